#include "UCatalogueData.h"

#include "UGloResourceString.h"
#include "USqlKit.h"
#include "UTextFormat.h"

#include <QSqlQuery>

namespace {

// The pattern parameter is cast to a text longer than any column it is
// compared with, so a long typed text finds nothing instead of overflowing.
constexpr int kPatternLength = 4 * TKeptListQuery::kSearchTextMax + 2;

const QString kCatalogueColumns = QStringLiteral(
    "SELECT A.MLSN, A.ISLOCKED, A.LB_3MDLB, A.LBSN, B.LBMC, A.MC, A.JX, A.GG, A.DW, A.JSM, A.YBLB, A.DJ_JJ, "
    "A.DJ_SJ, A.YPSLBJ, A.YBJKBM, A.SCDWDZ, A.PZWH, A.YPCFYF1, A.YPCFYF2, A.MRYL, A.YPSFCFY, A.YPSFJY, "
    "A.BAIFANGWEIZHI, A.BZXX, A.SHIFOUXITONGGUANLI ");
const QString kCatalogueList = kCatalogueColumns + QStringLiteral("FROM G_3MMX A LEFT JOIN G_3MLB B ON B.LBSN = A.LBSN ");
// A text that finds few items: their keys are found and sorted first, on
// small records (the name as an expression keeps the name index out of it),
// and only those 300 items are read whole.
const QString kCatalogueFewMatches = kCatalogueColumns + QStringLiteral(
    "FROM (SELECT A.MLSN AS KEYMLSN FROM G_3MMX A WHERE %1 ORDER BY A.MC || '' FETCH FIRST 300 ROWS ONLY) S "
    "JOIN G_3MMX A ON A.MLSN = S.KEYMLSN LEFT JOIN G_3MLB B ON B.LBSN = A.LBSN ORDER BY A.MC ");

const QString kSubCategories = QStringLiteral("SELECT LBSN, LBMC, SHIFOUXITONGGUANLI FROM G_3MLB");
const QString kSubCategoriesNamed =
    QStringLiteral("SELECT COUNT(*) FROM G_3MLB WHERE LBMC = :LBMC AND LBSN <> :LBSN");
const QString kManufacturers = QStringLiteral(
    "SELECT DISTINCT TRIM(SCDWDZ) AS SCDWDZ FROM G_3MMX WHERE SCDWDZ IS NOT NULL AND TRIM(SCDWDZ) <> '' ORDER BY 1");

// Whether the item is built in, and its insurance code as stored; no row
// when it is gone. The save's snapshot makes a change or deletion by another
// workstation after this read fail the write as an update conflict.
const QString kItemForSave = QStringLiteral("SELECT SHIFOUXITONGGUANLI, YBJKBM, MC FROM G_3MMX WHERE MLSN = :MLSN");

const QString kPickerItems = QStringLiteral(
    "SELECT B.LBMC, A.MLSN, A.MC, A.JX, A.GG, A.DW, A.DJ_JJ, A.DJ_SJ, A.YBLB, A.JSM, A.LB_3MDLB, A.SCDWDZ, "
    "A.YPSFCFY, A.YPSFJY, A.BZXX, A.YPCFYF1, A.YPCFYF2, A.KCSL FROM G_3MMX A "
    "LEFT JOIN G_3MLB B ON B.LBSN = A.LBSN WHERE NOT A.ISLOCKED");

QString rangeCondition(TCatalogueRange range)
{
    switch (range) {
    case TCatalogueRange::Listed:
        return QStringLiteral(" NOT A.ISLOCKED ");
    case TCatalogueRange::Delisted:
        return QStringLiteral(" A.ISLOCKED ");
    case TCatalogueRange::All:
        break;
    }
    return QStringLiteral(" TRUE ");
}

} // namespace

// ---------------------------------------------------------------------------
// Kept list queries

TKeptListQuery::TKeptListQuery(TMyDataModule &dm, QString sqlString) : m_dm(dm), m_SQLString(std::move(sqlString)) {}

QString TKeptListQuery::likeAny(const QStringList &columns)
{
    QStringList terms;
    for (int i = 0; i < columns.size(); ++i)
        terms << QStringLiteral("%1 LIKE CAST(:P%2 AS VARCHAR(%3))").arg(columns[i]).arg(i + 1).arg(kPatternLength);
    return QStringLiteral(" (") + terms.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
}

TQueryRows TKeptListQuery::run(const QString &statement, int patternCount, const QString &text)
{
    m_statement = statement;
    m_patternCount = patternCount;
    m_text = text;
    return Rerun();
}

TQueryRows TKeptListQuery::Rerun()
{
    TBinds binds;
    const QString pattern = QStringLiteral("%") + m_text.toUpper() + QStringLiteral("%");
    for (int i = 1; i <= m_patternCount; ++i)
        binds.append({QStringLiteral("P%1").arg(i), pattern});
    QSqlQuery q = SqlKit(m_dm).OpenQuery(m_statement, binds);
    return ReadQueryRows(q);
}

// ---------------------------------------------------------------------------
// The catalogue list

TCatalogueListQuery::TCatalogueListQuery(TMyDataModule &dm) : TKeptListQuery(dm, kCatalogueList) {}

TQueryRows TCatalogueListQuery::OpenFirst()
{
    return run(SQLString() + QStringLiteral(" FETCH FIRST 200 ROWS ONLY "));
}

TQueryRows TCatalogueListQuery::Search(TCatalogueRange range, const QString &text)
{
    const QString typed = TrimBlanks(text).left(kSearchTextMax);
    QString condition = rangeCondition(range);
    int patterns = 0;
    if (!typed.isEmpty()) {
        condition += QStringLiteral(" AND ") + likeAny({QStringLiteral("UPPER(A.MC)"), QStringLiteral("UPPER(A.JSM)")});
        patterns = 2;
    }
    if (typed.size() > kWalkTheIndexUpTo)
        return run(kCatalogueFewMatches.arg(condition), patterns, typed);
    return run(SQLString() + QStringLiteral(" WHERE ") + condition + QStringLiteral(" ORDER BY A.MC FETCH FIRST 300 ROWS ONLY "),
               patterns, typed);
}

TQueryRows TCatalogueListQuery::OpenWhole()
{
    return run(SQLString());
}

// ---------------------------------------------------------------------------
// Sub-categories, manufacturers, items

QVector<TSubCategoryRow> TCatalogueData::ReadSubCategories()
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kSubCategories);
    TRowReader row(q);
    QVector<TSubCategoryRow> rows;
    while (row.Next())
        rows << TSubCategoryRow{row.Int64("LBSN"), row.Text("LBMC"), row.Bool("SHIFOUXITONGGUANLI")};
    return rows;
}

int TCatalogueData::CountSubCategoriesNamed(const QString &name, qint64 exceptLbsn)
{
    return SqlKit(m_dm)
        .DBExecProc_LookupSingleton(kSubCategoriesNamed,
                                    {{QStringLiteral("LBMC"), name}, {QStringLiteral("LBSN"), exceptLbsn}},
                                    QStringLiteral("INTEGER"))
        .toInt();
}

QStringList TCatalogueData::ReadManufacturers()
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kManufacturers);
    TRowReader row(q);
    QStringList names;
    while (row.Next())
        names << row.Text("SCDWDZ");
    return names;
}

qint64 TCatalogueData::NewItemKey()
{
    return SqlKit(m_dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_3MMXSN"));
}

TItemSaveResult TCatalogueData::SaveItem(TmyUserSecurityData *usd, const _T3MLRec &rec, bool modifying)
{
    // The editors never set the insurance code (the item insurance-code
    // window does): a new item has none, a changed one keeps what it has.
    _T3MLRec written = rec;
    written.YBJKBM.clear();
    if (!modifying)
        return m_dm.SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(usd, written) ? TItemSaveResult::Saved
                                                                        : TItemSaveResult::Failed;
    TItemSaveResult refusal = TItemSaveResult::Failed;
    const bool ok = SqlKit(m_dm).RunWriteOperation(
        {"SanDaMulu_XiuGaiBaoCun", {{"MLSN", rec.MLSN}}}, [&](WriteTransaction &tx) {
            QSqlQuery q = tx.Query(kItemForSave, {{QStringLiteral("MLSN"), rec.MLSN}});
            TRowReader row(q);
            if (!row.Next()) {
                refusal = TItemSaveResult::Gone;
                throw ERefusal(_ucsvSanDaMuLu_XiangMuYiBuCunZai);
            }
            const bool builtIn = row.Bool("SHIFOUXITONGGUANLI");
            const QString name = row.Trimmed("MC");
            written.YBJKBM = row.Text("YBJKBM");
            q.finish();
            if (builtIn) {
                refusal = TItemSaveResult::BuiltIn;
                throw ERefusal(FormatText(_ucsvT_XiTongGuanLi_XiuGai_ErrOr, {name}));
            }
            // The write operation runs as a savepoint of this transaction;
            // its reason stays the reason of this save.
            if (!m_dm.SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(usd, written))
                throw EGuardFailed();
        });
    return ok ? TItemSaveResult::Saved : refusal;
}

TQueryRows TCatalogueData::ReadPickerItems()
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kPickerItems);
    return ReadQueryRows(q);
}
