#pragma once
// "随访预约计划": planning follow-ups. The operator picks a person from the
// archive, chooses the date, the planned method, a reason and a remark (the
// complaint of the person's record of today or yesterday is proposed), and
// registers the appointment; the window lists every pending appointment of
// the clinic, latest first, lets one be removed, and exports the list.

#include "UFollowUpData.h"
#include "UGloDefinition.h"

#include <QVector>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TExportPopup;
class TLinkGridToDataSource;
class TMemDataSet;

class TMenZhenSuiFangYuYueFrm : public QWidget
{
    Q_OBJECT
public:
    TMenZhenSuiFangYuYueFrm(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD = nullptr;

    QLabel *Label_BiaoTi = nullptr;
    QLineEdit *Edit_NEW_AAC003 = nullptr;
    QLineEdit *Edit_XB = nullptr;
    QDateEdit *DateEdit_NEW_CSRQ = nullptr;
    QLineEdit *Edit_New_Age = nullptr;
    QLineEdit *Edit_NEW_LXDZ_TXDZ = nullptr;
    QLineEdit *Edit_LXDH = nullptr;
    QPushButton *Button_XuanZeRenYuan = nullptr;
    QDateEdit *DateEdit_YuYueRiQi = nullptr;
    QComboBox *ComboEdit_SuiFangFangShi_K1 = nullptr;
    QComboBox *ComboEdit_SuiFangYuanYin = nullptr;
    QLineEdit *Edit_YuYueBeiZhu = nullptr;
    QPushButton *Button_DengJi = nullptr;
    QPushButton *Button_TiChuTiaoMu = nullptr;
    QPushButton *CornerButton2 = nullptr;
    QPushButton *Button_Exit = nullptr;
    QTableView *StringGrid = nullptr;
    TMemDataSet *FDQuery_YuYueDengJi = nullptr;
    TLinkGridToDataSource *LinkGridToDataSource1 = nullptr;
    TExportPopup *Popup_DaoChuShuJu = nullptr;

    // The person chosen (aac001 not given: none yet).
    const TPatientData &ChosenPerson() const { return m_person; }
    const QVector<TFollowUpRow> &Appointments() const { return m_rows; }
    const TFollowUpRow *CurrentAppointment() const;

public slots:
    void Button_XuanZeRenYuanClick();
    void Button_DengJiClick();
    void Button_TiChuTiaoMuClick();
    void CornerButton2Click();
    void Button_ExitClick();

private:
    bool personChosen() const;
    void showPerson();
    void refresh(qint64 standOn = -1);

    TPatientData m_person;
    QVector<TFollowUpRow> m_rows;
};
