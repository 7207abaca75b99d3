#pragma once
// "传染病报告卡管护": the infectious disease report card, filled for a chosen
// patient, saved as a whole, turned into a picture or printed, and the list
// of the cards of a period to load or delete.

#include "UReportFormFrm.h"

class QRadioButton;

class TChuanRanBingBaoGaoKaFrm : public TReportFormFrm
{
    Q_OBJECT
public:
    TChuanRanBingBaoGaoKaFrm(QWidget *Owner, TmyUserSecurityData *usd);

    QLineEdit *Edit_KaPianBianHao;
    QLineEdit *Edit_BR_XingMing;
    QLineEdit *Edit_BR_ShenFenZhengHao;
    QRadioButton *RadioButton_BR_Nan;
    QRadioButton *RadioButton_BR_Nv;
    QLineEdit *Edit_BR_ChuShengRiQi;
    QLineEdit *Edit_BR_GongZuoDanWei;
    QLineEdit *Edit_BR_LianXiDianHua;
    QLineEdit *Edit_TianKaYiSheng;

    QString ProposedPictureName() const override;

protected:
    void PrefillNewReport(const TPatientData &pd) override;
    void ShowListRow(const std::function<QVariant(const char *)> &row) override;
    bool CheckBeforeDates() override;
    QStringList DatesInCheckOrder() const override;
    QString DeleteQuestion(const std::function<QVariant(const char *)> &row) const override;

private:
    TReportSheet *buildSheet();
};
