#pragma once
// "医学证明文书管理": issues a medical certificate for a chosen patient (saved
// once, printed any number of times), lists the certificates written in a
// period, reprints them, and lets their writer revoke them.

#include "UGloDefinition.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TExportPopup;
class TFrame_PRN_YiXueZhengMingWenShu;
class TPeriodPresetMenu;
class TPickEdit;
class TQueryResult;

class TYiXueZhengMingWenShuGuanLiFrm : public QDialog
{
    Q_OBJECT
public:
    TYiXueZhengMingWenShuGuanLiFrm(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD; // not owned

    QTabWidget *TabControl1;
    QWidget *TabItem_KaiJu;
    QWidget *TabItem_ChaXun;
    // Issuing.
    QPushButton *Button_XuanBingRen;
    QLineEdit *Edit_NEW_AAC003; // the chosen patient in the property "Tag" (-1: none)
    QLineEdit *Edit_NEW_XB;
    QLineEdit *Edit_NEW_CSRQ;
    QLineEdit *Edit_NEW_AAC002;
    QLineEdit *Edit_NEW_LXDH;
    QLineEdit *Edit_NEW_LXDZ_TXDZ;
    QLineEdit *Edit_NEW_WORKPLACE;
    QComboBox *ComboEdit_WenShuBiaoTi;
    QPlainTextEdit *Memo_BingQing;
    QPlainTextEdit *Memo_ZhenDuanJiChuLi;
    QLineEdit *Edit_BeiZhuXinXi;
    QPushButton *Button_CunPan; // the saved certificate's number in the property "Tag" (-1: not saved)
    QPushButton *Button_DaYin;
    QPushButton *Button_Exit1;
    TFrame_PRN_YiXueZhengMingWenShu *Frame_PRN_YiXueZhengMingWenShu1;
    // The list.
    QDateEdit *DateEdit_Dt1;
    QDateEdit *DateEdit_Dt2;
    TPeriodPresetMenu *PopupMenu_Period;
    TPickEdit *Edit_ChaXunQingJiaRenXingMing;
    QPushButton *Button_ChaXun;
    QPushButton *Button_Exit2;
    TQueryResult *ChaXun; // FDQuery_ChaXun with its grid, filter and export
    QPushButton *Button_WenShuGuanHu;
    QMenu *PopupMenu_WenShuGuanHu;
    QAction *MenuItem_ChongDa;
    QAction *MenuItem_SheJi;
    QAction *MenuItem_CheXiao;

    qint64 ChosenPatient() const;
    qint64 SavedCertificate() const;

public slots:
    void Button_XuanBingRenClick();
    void Button_CunPanClick();
    void Button_DaYinClick();
    void Button_ChaXunClick();
    void MenuItem_ChongDaClick();
    void MenuItem_SheJiClick();
    void MenuItem_CheXiaoClick();

    // Fills the issuing tab for the archive (what a pick does).
    void ShowPatient(qint64 aac001);

private:
    QWidget *buildIssuing();
    QWidget *buildList();
    TExportPopup *m_export = nullptr;
};
