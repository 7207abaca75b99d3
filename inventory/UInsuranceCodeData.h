#pragma once
// The codes by which the medical insurance knows the clinic: the
// institution's codes and the interface's access data (the first row of
// G_AC01_A2), the codes and certificate numbers of the operators, and the
// departments' codes. The institution insurance-code window edits them row
// by row. No widget here.

#include "UChangedColumns.h"
#include "UMainDataModule.h"

class TInsuranceCodeData
{
public:
    explicit TInsuranceCodeData(TMyDataModule &dm) : m_dm(dm) {}

    // The institution name of the rule parameters.
    QString ReadInstitutionName();
    // The first institution row (LIUSHUISN and the four codes), with the
    // authorization code as the code itself; no row when there is none. A
    // stored code that does not open reads as empty.
    TQueryRows ReadInstitution();
    // Every operator and every department that is not locked, with their
    // codes, by number.
    TQueryRows ReadStaff();
    TQueryRows ReadDepartments();

    // Write the changed columns of one row by its key. The authorization
    // code is stored protected; one stored before it was protected is
    // stored protected with any change of its row.
    bool UpdateInstitution(qint64 liushuisn, const TColumnValues &changed);
    bool UpdateStaff(qint64 usersn, const TColumnValues &changed);
    bool UpdateDepartment(qint64 deptsn, const TColumnValues &changed);

    // The authorization code of the first institution row, as the insurance
    // interface uses it (empty when there is none or it does not open).
    QString ReadAuthorizationCode();

    static const QVector<TEditableColumn> &InstitutionColumns();
    static const QVector<TEditableColumn> &StaffColumns();
    static const QVector<TEditableColumn> &DepartmentColumns();

private:
    QByteArray clinicKey();

    TMyDataModule &m_dm;
};
