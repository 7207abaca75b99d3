#pragma once
// "药品不良反应及事件报告": the adverse drug reaction and event report sheet,
// filled for a chosen patient, saved as a whole, turned into a picture or
// printed, and the list of the reports of a period to load or delete.

#include "UReportFormFrm.h"

class QRadioButton;

class TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm : public TReportFormFrm
{
    Q_OBJECT
public:
    TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm(QWidget *Owner, TmyUserSecurityData *usd);

    QLineEdit *Edit_BR_XingMing;
    QRadioButton *RadioButton_BR_Nan;
    QRadioButton *RadioButton_BR_Nv;
    QLineEdit *Edit_BR_ChuShengRiQi;
    QLineEdit *Edit_BR_MinZu;
    QLineEdit *Edit_BR_LianXiFangShi;
    QLineEdit *Edit_BaoGaoRiQi;
    // The search buttons of the six generic-name edits; their Tag names the
    // drug line (11..13 suspected, 21..23 concomitant).
    QVector<QPushButton *> DrugButtons;

    QString ProposedPictureName() const override;

public slots:
    // The drug pick of the button whose Tag names the line.
    void PickDrug(int tag);

protected:
    void PrefillNewReport(const TPatientData &pd) override;
    void ShowListRow(const std::function<QVariant(const char *)> &row) override;
    bool CheckBeforeDates() override;
    QStringList DatesInCheckOrder() const override;
    QString DeleteQuestion(const std::function<QVariant(const char *)> &row) const override;

private:
    TReportSheet *buildSheet();
    void sign(const QString &name);
};
