/*
 * Runs the list queries for barcodes and item insurance codes and the small reads for a single
 * item. Each list class hands its SELECT to TKeptListQuery; its methods append their own
 * condition, order and limit of 200 rows to SQLString and pass the result to run. TItemCodeData
 * holds only the data module and looks items up by MLSN.
 */
#include "UItemCodeData.h"

#include "USqlKit.h"
#include "UTextFormat.h"

#include <QSqlQuery>

namespace {

// The LEFT JOIN keeps a barcode in the list even when no catalogue row matches, with the item
// columns null. The statement ends without WHERE or ORDER BY because the methods append these.
const QString kBarcodeList = QStringLiteral(
    "SELECT A.MLSN, A.TIAOXINGMA, A.SHULIANG, B.MC, B.GG, B.DW, B.LB_3MDLB, B.SCDWDZ, B.ISLOCKED "
    "FROM G_3MMX_A2 A LEFT JOIN G_3MMX B ON B.MLSN = A.MLSN ");

// The item is joined with INNER and the operator with LEFT: an assignment without its item is left
// out, while one whose operator is not found still shows, with USERNAME null.
const QString kInsuranceCodeList = QStringLiteral(
    "SELECT B.LB_3MDLB, A.MLSN, B.MC, B.GG, B.JX, B.DW, A.GUOJIA_FUMA, A.SHENGJI_FUMA, A.SHIZHOU_FUMA, "
    "A.JIWEI_FUMA, B.SCDWDZ, A.DUIMASHIJIAN, C.USERNAME, A.BEIZHUXINXI FROM G_3MMX_A3 A "
    "INNER JOIN G_3MMX B ON B.MLSN = A.MLSN LEFT JOIN G_AE01_A1 C ON C.USERSN = A.CAOZUOYUANSN ");
const QString kNewestAssignments = QStringLiteral(" ORDER BY A.DUIMASHIJIAN DESC FETCH FIRST 200 ROWS ONLY ");

const QString kCountBarcodes = QStringLiteral("SELECT COUNT(*) FROM G_3MMX_A2 WHERE MLSN = :MLSN");
const QString kCountInsuranceCodes = QStringLiteral("SELECT COUNT(*) FROM G_3MMX_A3 WHERE MLSN = :MLSN");
const QString kInsuranceCodes =
    QStringLiteral("SELECT GUOJIA_FUMA, SHENGJI_FUMA, SHIZHOU_FUMA FROM G_3MMX_A3 WHERE MLSN = :MLSN");

} // namespace

// ---------------------------------------------------------------------------
// Barcodes

TBarcodeListQuery::TBarcodeListQuery(TMyDataModule &dm) : TKeptListQuery(dm, kBarcodeList) {}

TQueryRows TBarcodeListQuery::OpenFirst()
{
    return run(SQLString() + QStringLiteral(" FETCH FIRST 200 ROWS ONLY "));
}

TQueryRows TBarcodeListQuery::Search(const QString &text)
{
    // Blanks go first and the cut to ten characters comes after, so leading blanks do not use up
    // the limit.
    const QString typed = TrimBlanks(text).left(kSearchBoxMax);
    QString appendix;
    // The number of patterns must match the columns given to likeAny: three with the condition,
    // none without it.
    int patterns = 0;
    if (!typed.isEmpty()) {
        appendix = QStringLiteral(" WHERE ")
            + likeAny({QStringLiteral("UPPER(B.MC)"), QStringLiteral("UPPER(B.JSM)"), QStringLiteral("UPPER(A.TIAOXINGMA)")});
        patterns = 3;
    }
    // The order is added for an empty text too, so an empty search is sorted by class and name,
    // which OpenFirst is not.
    return run(SQLString() + appendix + QStringLiteral(" ORDER BY B.LB_3MDLB ASC, B.MC ASC FETCH FIRST 200 ROWS ONLY "),
               patterns, typed);
}

TQueryRows TBarcodeListQuery::OpenNewestFirst()
{
    return run(SQLString() + QStringLiteral(" ORDER BY A.R_LASTMODIFYTIME DESC FETCH FIRST 200 ROWS ONLY "));
}

// ---------------------------------------------------------------------------
// Item insurance codes

TInsuranceCodeListQuery::TInsuranceCodeListQuery(TMyDataModule &dm) : TKeptListQuery(dm, kInsuranceCodeList) {}

TQueryRows TInsuranceCodeListQuery::OpenNewestFirst()
{
    return run(SQLString() + kNewestAssignments);
}

TQueryRows TInsuranceCodeListQuery::Search(const QString &text)
{
    const QString typed = TrimBlanks(text).left(kSearchBoxMax);
    // An empty text must return here, as the search below sorts by name and not by DUIMASHIJIAN.
    if (typed.isEmpty())
        return OpenNewestFirst();
    const QString appendix = QStringLiteral(" WHERE ")
        + likeAny({QStringLiteral("UPPER(B.MC)"), QStringLiteral("UPPER(B.JSM)"), QStringLiteral("UPPER(A.GUOJIA_FUMA)"),
                   QStringLiteral("UPPER(A.SHENGJI_FUMA)"), QStringLiteral("UPPER(A.SHIZHOU_FUMA)"),
                   QStringLiteral("UPPER(A.JIWEI_FUMA)")})
        + QStringLiteral(" ORDER BY B.MC ASC FETCH FIRST 200 ROWS ONLY ");
    // The 6 counts the columns in likeAny above; a column added there needs the number raised as
    // well.
    return run(SQLString() + appendix, 6, typed);
}

// ---------------------------------------------------------------------------
// Reads of the entry panels

int TItemCodeData::CountBarcodes(qint64 mlsn)
{
    // COUNT returns a row even when nothing matches, so an item without a barcode gives 0.
    return SqlKit(m_dm).DBExecProc_LookupSingleton(kCountBarcodes, {{QStringLiteral("MLSN"), mlsn}}, QStringLiteral("INTEGER"))
        .toInt();
}

int TItemCodeData::CountInsuranceCodes(qint64 mlsn)
{
    return SqlKit(m_dm)
        .DBExecProc_LookupSingleton(kCountInsuranceCodes, {{QStringLiteral("MLSN"), mlsn}}, QStringLiteral("INTEGER"))
        .toInt();
}

std::optional<TItemInsuranceCodes> TItemCodeData::ReadInsuranceCodes(qint64 mlsn)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kInsuranceCodes, {{QStringLiteral("MLSN"), mlsn}});
    const TQueryRows rows = ReadQueryRows(q);
    // No assignment and several assignments both give nullopt, so a caller never gets codes picked
    // from one of several rows.
    if (rows.Rows.size() != 1)
        return std::nullopt;
    TItemInsuranceCodes codes;
    // A null column becomes an empty string, so a returned structure can still hold empty codes.
    codes.GUOJIA_FUMA = TrimBlanks(rows.Value(0, QStringLiteral("GUOJIA_FUMA")).toString());
    codes.SHENGJI_FUMA = TrimBlanks(rows.Value(0, QStringLiteral("SHENGJI_FUMA")).toString());
    codes.SHIZHOU_FUMA = TrimBlanks(rows.Value(0, QStringLiteral("SHIZHOU_FUMA")).toString());
    return codes;
}
