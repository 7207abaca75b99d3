/*
 * Reads and writes the supplier table G_GONGHUOSHANG for the supplier window. Reads go straight
 * through the SQL kit, while adding a supplier and changing one run as named write operations. The
 * name is set on adding and is not among the columns that can be changed later. A condition in the
 * update's own SQL, not a check beforehand, keeps built-in suppliers from being changed.
 */
#include "USupplierData.h"

#include "USqlKit.h"

#include "UGloResourceString.h"

#include <QSqlQuery>
#include <QUuid>

namespace {

const QString kSuppliers = QStringLiteral(
    "SELECT GONGHUOSHANGSN, ISLOCKED, MINGCHENG, DIZHI, DIANHUA, JSM, LIANXIREN, LIANXIRENDIANHUA, CHUANZHENHAOMA, "
    "DIANZIYOUJIAN, KAIHUYINHANG, KAIHUMINGCHENG, KAIHUZHANGHAO, BEIZHUXINXI, R_GUID, R_LASTMODIFYTIME, "
    "SHIFOUXITONGGUANLI FROM G_GONGHUOSHANG ORDER BY GONGHUOSHANGSN");
// Only the stored name is trimmed, so the caller passes a name already free of blanks around it.
// Should several rows share the name, the lowest number is taken.
const QString kSupplierNamed = QStringLiteral(
    "SELECT FIRST 1 GONGHUOSHANGSN FROM G_GONGHUOSHANG WHERE TRIM(MINGCHENG) = :MINGCHENG ORDER BY GONGHUOSHANGSN");
// RETURNING hands back the number of the new row from the insert itself, with no second read. The
// row is marked as not built in, which leaves it open to UpdateSupplier.
const QString kInsertSupplier = QStringLiteral(
    "INSERT INTO G_GONGHUOSHANG (MINGCHENG, JSM, ISLOCKED, R_GUID, R_LASTMODIFYTIME, SHIFOUXITONGGUANLI) "
    "VALUES (:MINGCHENG, :JSM, FALSE, :R_GUID, :R_LASTMODIFYTIME, FALSE) RETURNING GONGHUOSHANGSN");
// A built-in supplier is never changed, whatever the grid held.
const QString kEditableSupplier =
    QStringLiteral("GONGHUOSHANGSN = :GONGHUOSHANGSN AND COALESCE(SHIFOUXITONGGUANLI, FALSE) = FALSE");

} // namespace

// Also the list of what UpdateSupplier may write: MINGCHENG and the stamp are absent on purpose of
// the rule that neither changes there. The list is built on the first call and shared afterwards.
const QVector<TEditableColumn> &TSupplierData::EditableColumns()
{
    static const QVector<TEditableColumn> columns = {
        {QStringLiteral("ISLOCKED"), 0},          {QStringLiteral("DIZHI"), 100},
        {QStringLiteral("DIANHUA"), 50},          {QStringLiteral("JSM"), kSearchCodeMax},
        {QStringLiteral("LIANXIREN"), 50},        {QStringLiteral("LIANXIRENDIANHUA"), 50},
        {QStringLiteral("CHUANZHENHAOMA"), 50},   {QStringLiteral("DIANZIYOUJIAN"), 50},
        {QStringLiteral("KAIHUYINHANG"), 50},     {QStringLiteral("KAIHUMINGCHENG"), 50},
        {QStringLiteral("KAIHUZHANGHAO"), 50},    {QStringLiteral("BEIZHUXINXI"), 100}};
    return columns;
}

TQueryRows TSupplierData::ReadSuppliers()
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kSuppliers);
    return ReadQueryRows(q);
}

std::optional<qint64> TSupplierData::SupplierNamed(const QString &name)
{
    const QVariant key =
        SqlKit(m_dm).DBExecProc_LookupSingleton(kSupplierNamed, {{QStringLiteral("MINGCHENG"), name}}, QStringLiteral("INTEGER"));
    // No match is an ordinary answer here and comes back as an empty optional, not as a number
    // such as 0.
    if (!key.isValid() || key.isNull())
        return std::nullopt;
    return key.toLongLong();
}

// A name that is empty or above 100 characters is refused before anything is inserted, but a
// search code that is too long is cut: of 12 characters the first 10 are stored.
qint64 TSupplierData::AddSupplier(const QString &name, const QString &jsm)
{
    return SqlKit(m_dm).RunKeyOperation({"GongHuoShang_ZengJia", {}}, [&](WriteTransaction &tx) -> qint64 {
        if (name.isEmpty() || name.size() > kNameMax)
            throw ERefusal(_ucsvShuRu_NeiRongGuoChang);
        QSqlQuery q = tx.Query(kInsertSupplier,
                               {{QStringLiteral("MINGCHENG"), name},
                                {QStringLiteral("JSM"), jsm.left(kSearchCodeMax)},
                                {QStringLiteral("R_GUID"), QUuid::createUuid().toString(QUuid::WithBraces).toUpper()},
                                {QStringLiteral("R_LASTMODIFYTIME"), m_dm.DBExecProc_GetDBServerDateTime()}});
        // An insert that returns no row has no number to report, so it is raised as a failure
        // inside the operation and does not end as a success.
        TRowReader row(q);
        if (!row.Next())
            throw EGuardFailed();
        return row.Int64("GONGHUOSHANGSN");
    });
}

// The key binds the :GONGHUOSHANGSN of kEditableSupplier. Through its COALESCE, a row whose
// built-in flag is null counts as an ordinary supplier and can be changed.
bool TSupplierData::UpdateSupplier(qint64 gonghuoshangsn, const TColumnValues &changed)
{
    // As the grid wrote them: the row keeps the time it was added.
    return WriteChangedColumns(m_dm, {"GongHuoShang_XiuGai", {{"GONGHUOSHANGSN", gonghuoshangsn}}},
                               QStringLiteral("G_GONGHUOSHANG"), false, kEditableSupplier, EditableColumns(), changed);
}
