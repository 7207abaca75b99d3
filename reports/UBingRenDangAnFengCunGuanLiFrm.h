#pragma once
// "病人档案封存/解封存管理": seals patient archives that will no longer be used
// and unseals them again. The list shows every sealed archive (with who
// sealed and who created it) and searches them as the text is typed; an
// archive in use is chosen with the patient picker and sealed after a
// question. A seal or unseal that changed nothing says so before the list
// shows the real state.

#include "UGloDefinition.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TLinkGridToDataSource;
class TMemDataSet;

class TBingRenDangAnFengCunGuanLiFrm : public QDialog
{
    Q_OBJECT
public:
    TBingRenDangAnFengCunGuanLiFrm(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD; // not owned

    QLabel *Label1;
    QLineEdit *Edit_JieGuoZhongJianSuo;
    QLineEdit *Edit_BingRenXingMing; // the archive to seal: its number in the property "Tag" (-1: none)
    QPushButton *CornerButton_ZhiDingJiaoFeiRen;
    QPushButton *Button1;      // "2.封存病人档案"
    QPushButton *Button_TongJi; // "解除封存"
    QPushButton *Button_Exit;
    QTableView *StringGrid_PatientList;
    TMemDataSet *FDQuery_PatientList;
    TLinkGridToDataSource *LinkGridToDataSource1;

    // The archive chosen to seal (-1: none).
    qint64 ArchiveToSeal() const;
    // Chooses the archive to seal as the picker would (the picker's answer).
    void SetArchiveToSeal(qint64 aac001, const QString &name);

public slots:
    void Edit_JieGuoZhongJianSuoChangeTracking();
    void CornerButton_ZhiDingJiaoFeiRenClick();
    void Button1Click();
    void Button_TongJiClick();

private:
    void refresh();
};
