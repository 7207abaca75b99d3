#pragma once
// "门诊随访执行处理": carrying out the follow-ups planned. Page one lists the
// pending appointments of the days around today, from which a follow-up is
// recorded as done (date, actual method, result, doctor); page two lists the
// follow-ups carried out in a period, from which one can be taken back to
// its plan, and exports them.

#include "UFollowUpData.h"
#include "UGloDefinition.h"

#include <QVector>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class TExportPopup;
class TLinkGridToDataSource;
class TMemDataSet;
class TPeriodPresetMenu;

class TMenZhenSuiFangZhiXingFrm : public QWidget
{
    Q_OBJECT
public:
    TMenZhenSuiFangZhiXingFrm(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD = nullptr;

    QTabWidget *TabControl1 = nullptr;
    QWidget *TabItem_SuiFangDengJi = nullptr;
    QWidget *TabItem_YiDengJiChaXunJiChuLi = nullptr;
    QPushButton *CornerButton_JiaoNa = nullptr;
    QPushButton *CornerButton_KouKuan = nullptr;
    QPushButton *Button_Exit = nullptr;

    // Page one.
    QSpinBox *NumberBox_YuYueZuiJinTianShu = nullptr;
    QPushButton *Button_XianShiYuYue = nullptr;
    QTableView *StringGrid_YuYue = nullptr;
    TMemDataSet *FDQuery_YuYueDengJi = nullptr;
    QDateEdit *DateEdit_SuiFangRiQi = nullptr;
    QComboBox *ComboEdit_SuiFangFangShi_K2 = nullptr;
    QComboBox *ComboEdit_SuiFangJieGuo = nullptr;
    QComboBox *ComboBox_YiShengXinXi = nullptr;
    QPushButton *Button_JieDai = nullptr;

    // Page two.
    QDateEdit *DateEdit_Dt1 = nullptr;
    QDateEdit *DateEdit_Dt2 = nullptr;
    TPeriodPresetMenu *PopupMenu_ShiJianDuanXuanZe = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button_TiChuTiaoMu = nullptr;
    QPushButton *CornerButton2 = nullptr;
    QTableView *StringGrid_SuiFangJieGuo = nullptr;
    TMemDataSet *FDQuery_SuiFangJieGuo = nullptr;
    TLinkGridToDataSource *LinkGridToDataSource_SuiFangJieGuo = nullptr;
    TExportPopup *Popup_DaoChuShuJu = nullptr;

    const QVector<TFollowUpRow> &Appointments() const { return m_appointments; }
    const QVector<TFollowUpRow> &Executed() const { return m_executed; }
    // The period the appointments were read for.
    QDate From() const { return m_from; }
    QDate To() const { return m_to; }

public slots:
    void Button_XianShiYuYueClick();
    void Button_JieDaiClick();
    void Button3Click();
    void Button_TiChuTiaoMuClick();
    void CornerButton2Click();
    void Button_ExitClick();

private:
    QWidget *buildAppointmentsPage();
    QWidget *buildExecutedPage();
    void readAppointments();
    void readExecuted();

    QVector<TFollowUpRow> m_appointments;
    QVector<TFollowUpRow> m_executed;
    QDate m_from;
    QDate m_to;
    QDate m_executedFrom;
    QDate m_executedTo;
};
