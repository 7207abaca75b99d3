#pragma once
// The print-template manager ("打印样式模板管护"): the templates of one
// category, imported from and exported to files, deleted, made the
// category's preferred template and bound to one of this workstation's
// printers.

#include "UMainDataModule.h"

#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

class TDaYinMuBanGuanLiFrm : public QWidget
{
    Q_OBJECT
public:
    TDaYinMuBanGuanLiFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TDaYinMuBanGuanLiFrm() override;

    // The fifteen categories in the order of the category box.
    static const QStringList &Categories();

    TmyUserSecurityData *m_pUSD;
    // The printers installed when the window was created (names trimmed).
    QStringList m_PrinterNameList;

    QLabel *Label_FenLei;
    QComboBox *ComboBox_FenLei;
    QTableWidget *StringGrid_NeiRong;
    QPushButton *Button_DaYin;
    QPushButton *Button_Exit;
    QLabel *Label_ShuoMing;
    QMenu *PopupMenu1;
    QAction *MenuItem_MuBanMingCheng;
    QAction *MenuItem1;
    QAction *MenuItem3;
    QAction *MenuItem5;
    QMenu *MenuItem_SheZhiZhiDingDaYinJi;

    // The list: the templates of the selected category, by name.
    QString SQLMUBANFENLEI;
    QVector<TPrintTemplateRow> FDQuery_MuBan;
    bool ListOpen() const { return m_listOpen; }
    // The template of the grid's current row; nullptr when the list is
    // closed or empty.
    const TPrintTemplateRow *CurrentTemplate() const;
    // How the grid shows a stored printer name.
    QString FDQuery_MuBanZHIDINGDAYINJIGetText(const QString &stored) const;

    // Test seam: while set, the open dialog is not shown; the responder
    // answers with the chosen file ('' = cancelled).
    using OpenFileResponder = std::function<QString(const QString &title, const QString &filter)>;
    static void SetOpenFileResponder(OpenFileResponder responder);

public slots:
    void ComboBox_FenLeiChange();
    void Button_DaYinClick();
    void Button_ExitClick();
    void PopupMenu1Popup();
    void OnDaoChuMuBanClick();
    void OnSheWeiShouXuanClick();
    void OnShanChuClick();
    void OnDaYinJiXuanZeMenuItemClick();

private:
    // Re-reads the list and moves to the template with that id.
    void refreshList(qint64 locateId);
    QString askOpenFileName(const QString &title, const QString &filter);

    bool m_listOpen = false;
};

// The one open instance; the window clears it when it is destroyed.
extern TDaYinMuBanGuanLiFrm *DaYinMuBanGuanLiFrm;
