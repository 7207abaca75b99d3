#pragma once
// The family archive of the patient on display in the visit window: the
// members of his family, and creating a family for him, adding a member
// (who leaves his old family) and removing one (the last one takes the
// family with him). The family is always found through the patient's own
// archive, never through the member table.

#include "UArchiveFramesData.h"
#include "UGloDefinition.h"

#include <QVector>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class TLinkGridToDataSource;
class TMemDataSet;

class TFrame_JiaTingDangAn : public QWidget
{
    Q_OBJECT
public:
    explicit TFrame_JiaTingDangAn(QWidget *parent = nullptr);

    // Keeps the session and a copy of the patient; the list closes.
    void AttachToData(TmyUserSecurityData *usd, const TPatientData &pd);
    // Shows the patient's family (an empty list when he has none).
    void ShuaXinXianShi();

    TmyUserSecurityData *m_pUSD = nullptr;
    TPatientData m_CurrentPatientData;

    QLabel *Label_BiaoTi = nullptr;
    QTableView *StringGrid_JiaTingDangAn = nullptr;
    TMemDataSet *FDQuery_JiaTingDangAn = nullptr;
    QPushButton *CornerButton_JiaTingDangAn_ChuangJian = nullptr;
    QPushButton *CornerButton_JiaTingDangAn_JiaChengYuan = nullptr;
    QPushButton *CornerButton_JiaTingDangAn_ShanChengYuan = nullptr;

    // The member of the current row (none while the list is empty).
    const TFamilyMemberRow *CurrentMember() const;

public slots:
    void CornerButton_JiaTingDangAn_ChuangJianClick();
    void CornerButton_JiaTingDangAn_JiaChengYuanClick();
    void CornerButton_JiaTingDangAn_ShanChengYuanClick();

private:
    bool patientSet() const;
    qint64 patient() const;
    qint64 familyOfPatient();
    // Shows the members of the family; closes the list for none (< 1).
    void openFamily(qint64 jiatingsn);
    void refuse(QWidget *at, const QString &message);

    QVector<TFamilyMemberRow> m_rows;
    TLinkGridToDataSource *m_link = nullptr;
};
