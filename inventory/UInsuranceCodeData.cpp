/*
 * Reads and writes the insurance codes of the institution, the operators and the departments. Each
 * list is read whole into rows; each update hands the changed columns to WriteChangedColumns with
 * an operation name, a key condition and the columns that may be edited. Only the authorization
 * code is transformed on the way: ReadInstitution opens it and UpdateInstitution seals it, both
 * with the key that clinicKey reads from the database for that call.
 */
#include "UInsuranceCodeData.h"

#include "UGloResourceString.h"
#include "UInsuranceAccessCode.h"
#include "USqlKit.h"

#include <QSqlQuery>

namespace {

// This query and kClinicKey use the same order, so the name and the key come from the same row,
// the one with the lowest LIUSHUISN.
const QString kInstitutionName = QStringLiteral("SELECT FIRST 1 JIGOUMINGCHENG FROM G_AC01 ORDER BY LIUSHUISN");
// The clinic's key: the identity of its rule row, made when the database was.
const QString kClinicKey = QStringLiteral("SELECT FIRST 1 R_GUID FROM G_AC01 ORDER BY LIUSHUISN");
const QString kInstitution = QStringLiteral(
    "SELECT LIUSHUISN, YBJK_JIGOUBIANMA, YBJK_SHOUQUANMA, YBJK_JIEKOUDIZHI, YBJK_DENGLUHAO FROM G_AC01_A2 "
    "ORDER BY LIUSHUISN FETCH FIRST 1 ROWS ONLY");
const QString kStoredAuthorizationCode =
    QStringLiteral("SELECT YBJK_SHOUQUANMA FROM G_AC01_A2 WHERE LIUSHUISN = :LIUSHUISN");
const QString kStaff = QStringLiteral(
    "SELECT USERSN, USERNAME, USERSEX, IDNO, ZHIWU, YBJK_YISHIBIANMA, YBJK_HUSHIBIANMA, YBJK_YAOSHIBIANMA, "
    "YISHIZHENGJIANHAO, HUSHIZHENGJIANHAO, YAOSHIZHENGJIANHAO FROM G_AE01_A1 WHERE NOT ISLOCKED ORDER BY USERSN");
const QString kDepartments = QStringLiteral(
    "SELECT DEPTSN, DEPTNAME, DEPTKIND, YBJK_YIBAOBIANMA FROM G_AE02_A1 WHERE NOT ISLOCKED ORDER BY DEPTSN");

// This one name finds the code in the rows read, in the changes to write and in the editable
// columns, so it must stay equal to the column name in kInstitution.
const QString kAuthorizationCode = QStringLiteral("YBJK_SHOUQUANMA");

} // namespace

const QVector<TEditableColumn> &TInsuranceCodeData::InstitutionColumns()
{
    // The limit for the authorization code is that of its stored form, because UpdateInstitution
    // has already replaced the plain code when the columns are written.
    static const QVector<TEditableColumn> columns = {{QStringLiteral("YBJK_JIGOUBIANMA"), 100},
                                                     {kAuthorizationCode, InsuranceAccessCode::kStoredMax},
                                                     {QStringLiteral("YBJK_JIEKOUDIZHI"), 300},
                                                     {QStringLiteral("YBJK_DENGLUHAO"), 50}};
    return columns;
}

const QVector<TEditableColumn> &TInsuranceCodeData::StaffColumns()
{
    static const QVector<TEditableColumn> columns = {
        {QStringLiteral("YBJK_YISHIBIANMA"), 100},  {QStringLiteral("YBJK_HUSHIBIANMA"), 100},
        {QStringLiteral("YBJK_YAOSHIBIANMA"), 100}, {QStringLiteral("YISHIZHENGJIANHAO"), 100},
        {QStringLiteral("HUSHIZHENGJIANHAO"), 100}, {QStringLiteral("YAOSHIZHENGJIANHAO"), 100}};
    return columns;
}

const QVector<TEditableColumn> &TInsuranceCodeData::DepartmentColumns()
{
    static const QVector<TEditableColumn> columns = {{QStringLiteral("YBJK_YIBAOBIANMA"), 100}};
    return columns;
}

// The key is the UTF-8 text of R_GUID exactly as the database returns it. If that value changed,
// codes already protected under it would no longer open.
QByteArray TInsuranceCodeData::clinicKey()
{
    return SqlKit(m_dm).DBExecProc_LookupSingleton(kClinicKey, TBinds{}, QStringLiteral("VARCHAR")).toString().toUtf8();
}

QString TInsuranceCodeData::ReadInstitutionName()
{
    return SqlKit(m_dm).DBExecProc_LookupSingleton(kInstitutionName, TBinds{}, QStringLiteral("VARCHAR")).toString();
}

TQueryRows TInsuranceCodeData::ReadInstitution()
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kInstitution);
    TQueryRows rows = ReadQueryRows(q);
    const int code = rows.FieldIndex(kAuthorizationCode);
    // With no institution row there is nothing to open, so the key is not read and Rows[0] is not
    // touched.
    if (!rows.Rows.isEmpty() && code >= 0) {
        const QByteArray key = clinicKey();
        // A reference, so the assignment below replaces the stored form inside the rows that are
        // returned.
        QVariant &stored = rows.Rows[0][code];
        // A null column becomes an empty string, as does a protected value that fails its check; a
        // value without the prefix passes through unchanged.
        stored = stored.isNull() ? QString() : InsuranceAccessCode::Reveal(stored.toString(), key).value_or(QString());
    }
    return rows;
}

QString TInsuranceCodeData::ReadAuthorizationCode()
{
    // Goes through ReadInstitution so that the code is opened in one place only.
    const TQueryRows rows = ReadInstitution();
    return rows.Rows.isEmpty() ? QString() : rows.Value(0, kAuthorizationCode).toString();
}

TQueryRows TInsuranceCodeData::ReadStaff()
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kStaff);
    return ReadQueryRows(q);
}

TQueryRows TInsuranceCodeData::ReadDepartments()
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kDepartments);
    return ReadQueryRows(q);
}

bool TInsuranceCodeData::UpdateInstitution(qint64 liushuisn, const TColumnValues &changed)
{
    // A copy, since the caller's changes are const and the code in them is exchanged for its
    // stored form.
    TColumnValues stored = changed;
    bool codeGiven = false;
    const QByteArray key = clinicKey();
    for (auto &column : stored) {
        if (column.first != kAuthorizationCode)
            continue;
        codeGiven = true;
        // An emptied code comes back empty and without prefix, so clearing the field clears the
        // column instead of storing a sealed empty text.
        const std::optional<QString> protectedCode = InsuranceAccessCode::Protect(column.second.toString(), key);
        // The refusal is thrown inside an operation with the same name and key as the normal
        // write. The method returns here, so the other changed columns are not written either.
        if (!protectedCode) {
            // Its stored form would not fit the column: refused, never cut.
            return SqlKit(m_dm).RunWriteOperation({"YiBaoJiGou_XiuGai", {{"LIUSHUISN", liushuisn}}},
                                                  [](WriteTransaction &) { throw ERefusal(_ucsvShuRu_NeiRongGuoChang); });
        }
        column.second = *protectedCode;
    }
    // A new code overwrites the old one, so the old one matters only when the code is not among
    // the changes. Example: if only YBJK_DENGLUHAO was edited and the column holds a code without
    // the prefix, both columns are written, the code now sealed.
    if (!codeGiven) {
        const QVariant old = SqlKit(m_dm).DBExecProc_LookupSingleton(
            kStoredAuthorizationCode, {{QStringLiteral("LIUSHUISN"), liushuisn}}, QStringLiteral("VARCHAR"));
        const QString plain = old.toString();
        // The prefix test keeps a sealed value from being sealed a second time, after which one
        // Reveal would no longer give the code.
        if (!plain.isEmpty() && !InsuranceAccessCode::IsProtected(plain)) {
            const std::optional<QString> protectedCode = InsuranceAccessCode::Protect(plain, key);
            // If the old code cannot be sealed within the column it stays as it is, and the
            // operator's own change still goes through.
            if (protectedCode)
                stored.append({kAuthorizationCode, *protectedCode});
        }
    }
    // The institution row keeps no stamp.
    return WriteChangedColumns(m_dm, {"YiBaoJiGou_XiuGai", {{"LIUSHUISN", liushuisn}}}, QStringLiteral("G_AC01_A2"),
                               false, QStringLiteral("LIUSHUISN = :LIUSHUISN"), InstitutionColumns(), stored);
}

bool TInsuranceCodeData::UpdateStaff(qint64 usersn, const TColumnValues &changed)
{
    // The true asks for the row's stamp, unlike the institution row. StaffColumns limits the write
    // to the code and certificate columns, so the name and other details that ReadStaff returns
    // are not editable here.
    return WriteChangedColumns(m_dm, {"YiBaoRenYuan_XiuGai", {{"USERSN", usersn}}}, QStringLiteral("G_AE01_A1"), true,
                               QStringLiteral("USERSN = :USERSN"), StaffColumns(), changed);
}

bool TInsuranceCodeData::UpdateDepartment(qint64 deptsn, const TColumnValues &changed)
{
    return WriteChangedColumns(m_dm, {"YiBaoKeShi_XiuGai", {{"DEPTSN", deptsn}}}, QStringLiteral("G_AE02_A1"), true,
                               QStringLiteral("DEPTSN = :DEPTSN"), DepartmentColumns(), changed);
}
