#pragma once
// The registration desk ("个人信息登记及挂号"): a new person file is created
// or an existing one fetched and edited on the patient card, and the same
// save may issue a registration slip that puts the person in the queue of a
// doctor or a department. The slip just issued can then be printed.

#include "UFrontDeskData.h"
#include "UGloDefinition.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TFrame_PRN_GuaHaoDan;
class TPatientCard;

class TGuaHaoDengJiGuanLiFrm : public QWidget
{
    Q_OBJECT
public:
    TGuaHaoDengJiGuanLiFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TGuaHaoDengJiGuanLiFrm() override;

    TmyUserSecurityData *m_pUSD;
    // The person on the card (-1: a new person) and the slip the last save
    // issued (-1: none).
    qint64 m_CurrentAAC001 = -1;
    qint64 m_LastDANJUHAO = -1;

    TPatientCard *Card;
    QFrame *Layout_GuaHao;
    QLabel *Label_GuaHaoTitle;
    QCheckBox *Switch_GuaHao;
    QComboBox *ComboBox_GuaHaoShouFeiXiangMu;
    QComboBox *ComboBox_YuYueYiSheng;
    QDateEdit *DateEdit_GuaHao_YuYueShiJian;
    QComboBox *PopupBox_YuYueShiDuan;
    QComboBox *PopupBox_YuYueYouXianJiBie;
    QCheckBox *Switch_GuaHao_ShiFouFuKuan;
    QLineEdit *Edit_YuYue_BeiZhu;
    QPushButton *Button4; // 老病人挂号调档
    QPushButton *Button2; // 存盘
    QPushButton *Button_DaYinGuaHaoDan;
    QPushButton *Button3; // 退出
    TFrame_PRN_GuaHaoDan *Frame_PRN_GuaHaoDan1;

    // The fetch after the picker chose the person.
    void LoadPerson(qint64 aac001);
    void ChongZhiGuaHaoXinXi();

public slots:
    void Button4Click();
    void Button2Click();
    void Button_DaYinGuaHaoDanClick();
    void Switch_GuaHaoClick();
    void ComboBox_YuYueYiShengChange();

private:
    bool refuse(QWidget *control, const QString &message);
    void save(bool newPerson);

    FrontDeskData m_data;
    QVector<TRegistrationFeeItem> m_feeItems;     // entry i + 1 of the fee combo
    QVector<TRegistrationTarget> m_targets;       // entry i + 1 of the doctor combo
};

extern TGuaHaoDengJiGuanLiFrm *GuaHaoDengJiGuanLiFrm;
