#pragma once
// The backup window: makes a backup file of the clinic database in a folder
// of this workstation, lists the backups found there, and restores the
// database from one of them, after which the program ends.

#include "UBackupFileOperations.h"

#include <QDialog>
#include <QVector>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TmyUserSecurityData;

class TShuJuBeiFenYuHuiFuFrm : public QDialog
{
    Q_OBJECT
public:
    TShuJuBeiFenYuHuiFuFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TShuJuBeiFenYuHuiFuFrm() override;

    TmyUserSecurityData *m_pUSD;

    QLabel *Label_BeiFenWenJianJia = nullptr;
    QLineEdit *Edit_BeiFen_WenJianJia = nullptr;
    QPushButton *CornerButton_XuanZeBeiFenWenJianJia = nullptr;
    QLabel *Label_LieBiao = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    QPushButton *Button_KaiShiBeiFen = nullptr;
    QPushButton *Button_HuanYuanBeiFen = nullptr;
    QPushButton *Button_TuiChu = nullptr;

    // The backup list, newest first, as the grid shows it.
    QVector<TBackupListRow> FDMemTable1;

    // What ends the process after a successful restore (exit code -1); tests
    // replace it.
    using ProcessEnder = std::function<void(int code)>;
    static void SetProcessEnder(ProcessEnder ender);

public slots:
    void CornerButton_XuanZeBeiFenWenJianJiaClick();
    void Button_KaiShiBeiFenClick();
    void Button_HuanYuanBeiFenClick();

protected:
    void done(int result) override;

private:
    void ListBackupFiles();
    void FormClose();
    // Empties the embedded engine's lock and temporary folder.
    void clearEngineTempFolder();
    void reopenConnection();

    bool m_closed = false;
};
