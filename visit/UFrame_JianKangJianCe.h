#pragma once
// The health-monitoring tab of the visit window: the patient's measurements
// of one type at a time (temperature, pulse, blood pressure ...), newest
// first; entering one with its time and a remark, deleting one (own and
// others' under two rights), and the export of the list.

#include "UArchiveFramesData.h"
#include "UGloDefinition.h"

#include <QVector>
#include <optional>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimeEdit;
class TExportPopup;
class TLinkGridToDataSource;
class TMemDataSet;

class TFrame_JianKangJianCe : public QWidget
{
    Q_OBJECT
public:
    explicit TFrame_JianKangJianCe(QWidget *parent = nullptr);

    // Keeps the session and a copy of the patient: the time is now, the list
    // closed, "体温" chosen, the second value hidden.
    void AttachToData(TmyUserSecurityData *usd, const TPatientData &pd);
    // Reads the chosen type's measurements of the patient.
    void ChaXunJianCeJieGuo();

    // The ten types in the order of the choice.
    static const QStringList &JianCeXiangMu();

    TmyUserSecurityData *m_pUSD = nullptr;
    TPatientData m_CurrentPatientData;

    QComboBox *ComboBox_JianCeXiangMu = nullptr;
    QDateEdit *DateEdit_JianCeShiJian_RiQi = nullptr;
    QTimeEdit *DateEdit_JianCeShiJian_ShiJian = nullptr;
    QLineEdit *Edit_JieGuo1 = nullptr;
    QLabel *Label_JieGuo2 = nullptr;
    QLineEdit *Edit_JieGuo2 = nullptr;
    QComboBox *ComboEdit_JianCeBeiZhu = nullptr;
    QPushButton *Button_LuRu = nullptr;
    QPushButton *Button_ShanChu = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *CornerButton_ExportToXls = nullptr;
    QTableView *StringGrid_JieGuo = nullptr;
    TMemDataSet *FDQuery_JieGuo = nullptr;
    TLinkGridToDataSource *LinkGridToDataSource_JianCeJieGuo = nullptr;
    TExportPopup *Popup_DaoChuShuJu = nullptr;

    // The measurement of the current row (none while the list is empty).
    const TMeasurementRow *CurrentMeasurement() const;

public slots:
    void ComboBox_JianCeXiangMuChange();
    void Button_LuRuClick();
    void ShanChu();
    void Button2Click();
    void CornerButton_ExportToXlsClick();

private:
    bool patientSet() const;
    // A typed value: empty is 0, otherwise digits with at most one point.
    static std::optional<double> parseValue(const QString &text);
    void refuseValue(QLineEdit *edit);

    QVector<TMeasurementRow> m_rows;
};
