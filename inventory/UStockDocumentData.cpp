/*
 * Draws ids for stock documents and reads stock-in lines, either the latest of one item or those
 * of a period, totalled or in detail. The two period queries each keep a TPeriodQuery over a fixed
 * SQL text; Run resets it, adds the conditions, sets the period and opens it. The query texts
 * therefore have to leave a place where text starting with " AND " can follow.
 */
#include "UStockDocumentData.h"

#include "URowReader.h"
#include "USqlKit.h"

namespace {

// The limit of 20 applies after sorting, so it keeps the newest lines; the line id orders lines of
// the same time. The left join keeps a line whose supplier is not found, with a null name.
const QString kStockInHistory = QStringLiteral(
    "SELECT FIRST 20 A.RUKUSHIJIAN, C.MINGCHENG AS GONGHUOSHANGMINGCHENG, B.MC, B.GG, B.DW, B.RUKUSHULIANG, "
    "B.JJ, B.SJ, A.RUKUDANLEIXING, B.SHENGCHANRIQI, B.YOUXIAORIQI "
    "FROM G_KC_R1 A JOIN G_KC_R2 B ON A.RUKUDANJUHAO = B.RUKUDANJUHAO "
    "LEFT JOIN G_GONGHUOSHANG C ON A.GONGHUOSHANGSN = C.GONGHUOSHANGSN "
    "WHERE B.MLSN = :MLSN ORDER BY A.RUKUSHIJIAN DESC, B.MINGXIJILUSN DESC");

const TSqlText kStockInSummary =
    "SELECT T.MLSN, T.MC, T.GG, T.DW, T.ZONGRUKUSHULIANG, T.JJ_MAX, T.JJ_MIN, T.RUKUJINE, "
    "C.LB_3MDLB, C.YPSFJY, C.YBLB, C.SCDWDZ, C.JX "
    "FROM (SELECT B.MLSN, MAX(B.MC) AS MC, MAX(B.GG) AS GG, MAX(B.DW) AS DW, "
    "CAST(SUM(B.RUKUSHULIANG) AS BIGINT) AS ZONGRUKUSHULIANG, MAX(B.JJ) AS JJ_MAX, MIN(B.JJ) AS JJ_MIN, "
    "SUM(B.RUKUSHULIANG * B.JJ) AS RUKUJINE "
    "FROM G_KC_R1 A INNER JOIN G_KC_R2 B ON A.RUKUDANJUHAO = B.RUKUDANJUHAO "
    "WHERE TRUE !TIAOJIAN1 AND A.RUKUSHIJIAN >= :SQLDt1 AND A.RUKUSHIJIAN <= :SQLDt2 "
    "GROUP BY B.MLSN) T "
    "LEFT JOIN G_3MMX C ON T.MLSN = C.MLSN "
    "WHERE TRUE";

const TSqlText kStockInDetail =
    "SELECT A.RUKUDANJUHAO, A.CAOZUOYUANSN, A.RUKUSHIJIAN, A.GONGHUOSHANGSN, A.RUKUDANLEIXING, A.DENGJISHIJIAN, "
    "B.MINGXIJILUSN, B.MLSN, B.MC, B.GG, B.DW, B.RUKUSHULIANG, B.SHENGYUSHULIANG, B.JJ, B.SJ, "
    "B.RUKUSHULIANG * B.JJ AS RKXJ, B.CHANPINPIHAO, B.SHENGCHANRIQI, B.YOUXIAORIQI, C.USERNAME, D.MINGCHENG, "
    "E.LB_3MDLB, E.SCDWDZ, E.JX "
    "FROM G_KC_R1 A INNER JOIN G_KC_R2 B ON A.RUKUDANJUHAO = B.RUKUDANJUHAO "
    "LEFT JOIN G_AE01_A1 C ON A.CAOZUOYUANSN = C.USERSN "
    "LEFT JOIN G_GONGHUOSHANG D ON A.GONGHUOSHANGSN = D.GONGHUOSHANGSN "
    "LEFT JOIN G_3MMX E ON B.MLSN = E.MLSN "
    "WHERE A.RUKUSHIJIAN >= :SQLDt1 AND A.RUKUSHIJIAN <= :SQLDt2";

} // namespace

// TStockRegisterData::NewRegisterLineId draws from this same sequence, so ids are shared with the
// registers and can have gaps here.
qint64 TStockDocumentData::NewLineId()
{
    return SqlKit(m_dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
}

qint64 TStockDocumentData::NewDocumentNumber()
{
    return SqlKit(m_dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
}

TQueryRows TStockDocumentData::ReadStockInHistory(qint64 mlsn)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kStockInHistory, {{QStringLiteral("MLSN"), mlsn}});
    return ReadQueryRows(q);
}

TStockInSummaryQuery::TStockInSummaryQuery(TMyDataModule &dm) : m_query(dm, kStockInSummary) {}

TQueryRows TStockInSummaryQuery::Run(const TQueryPeriod &period, const TStockInConditions &c)
{
    m_query.Reset();
    // These conditions choose lines, so they must go inside the subquery, before the sums. The
    // class is a column of C, known only outside it; choosing one also drops items without a
    // catalogue row.
    m_query.Place("TIAOJIAN1")
        .AndKey(" AND B.MLSN = ", c.Item)
        .AndValue(" AND A.RUKUDANLEIXING = ", c.Type)
        .AndKey(" AND A.GONGHUOSHANGSN = ", c.Supplier);
    m_query.Conditions().AndValue(" AND C.LB_3MDLB = ", c.StockClass);
    m_query.SetPeriod(period);
    return m_query.Open();
}

TStockInDetailQuery::TStockInDetailQuery(TMyDataModule &dm) : m_query(dm, kStockInDetail) {}

TQueryRows TStockInDetailQuery::Run(const TQueryPeriod &period, const TStockInConditions &c)
{
    m_query.Reset();
    // Nothing is grouped here, so all four conditions go to the end of the one WHERE; the class
    // belongs to alias E in this text.
    m_query.Conditions()
        .AndKey(" AND B.MLSN = ", c.Item)
        .AndValue(" AND E.LB_3MDLB = ", c.StockClass)
        .AndValue(" AND A.RUKUDANLEIXING = ", c.Type)
        .AndKey(" AND A.GONGHUOSHANGSN = ", c.Supplier);
    m_query.SetPeriod(period);
    return m_query.Open();
}
