#pragma once
// The network edition's database server settings: edit, test with a
// connection of the window's own, and search the local network for servers.

#include "UDBServerSniffer.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

class TDBServerConnectConfigFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TDBServerConnectConfigFrm(QWidget *owner);
    ~TDBServerConnectConfigFrm() override;

    QLineEdit *Edit_ServerIP = nullptr;
    QToolButton *DropDownEditButton_PopServerListMenu = nullptr;
    QLineEdit *Edit_ServerPort = nullptr;
    QComboBox *ComboEdit_Protocol = nullptr;
    QLineEdit *Edit_DBUser = nullptr;
    QLineEdit *Edit_DBPassword = nullptr;
    QLineEdit *Edit_DBFullPathName = nullptr;
    QPushButton *Button_SelectDBFileOnServer = nullptr;
    QPushButton *Button_Test = nullptr;
    QPushButton *Button_OK = nullptr;
    QPushButton *Button1 = nullptr;
    QTabWidget *TabControl_HowToKnowDBServerName = nullptr;
    QMenu *PopupMenu_ServerList = nullptr;

    void FormCreate();
    void FormClose();
    void Button_OKClick();
    void Button_TestClick();
    void Button1Click();
    void Button_SelectDBFileOnServerClick();
    void DropDownEditButton_PopServerListMenuClick();

    // The probes of the server search (tests inject their own) and the local
    // address the search starts from (empty: the first non-loopback one).
    void SetServerProbe(TServerProbe probe) { m_probe = std::move(probe); }
    void SetLocalAddressForSearch(const QString &address) { m_localAddress = address; }
    std::shared_ptr<TServerSearchResults> SearchResults() const { return m_results; }

protected:
    void done(int result) override;

private:
    std::shared_ptr<TServerSearchResults> m_results;
    TServerProbe m_probe;
    QString m_localAddress;
    bool m_closed = false;
};

// Shows the server settings window modally and frees it.
void ShowServerSettings(QWidget *owner);
