/*
 * Reads the destruction and disinfection registers for a period, lists the suppliers that can be
 * chosen, and draws register line ids. Both register queries keep their TPeriodQuery between runs,
 * so each Run resets it before setting conditions and period.
 */
#include "UStockRegisterData.h"

#include "USqlKit.h"

namespace {

// The user table is joined twice, as B for the operator and C for the supervisor. Left joins keep
// a line whose user or supplier is not found. Item name, specification and unit come from the
// register line itself, not from the catalogue.
const TSqlText kDestructionRegister =
    "SELECT A.MINGXIJILUHAO, A.HUISUNRIQI, A.YOUXIAORIQI, A.CAOZUOYUANSN, A.JIANDUYUANSN, A.MLSN, A.MC, A.GG, "
    "A.DW, A.HUISUNSHULIANG, A.SCDWDZ, A.CHANPINPIHAO, A.GONGHUOSHANGSN, A.XIAODUFANGSHI, A.HUISUNFANGSHI, "
    "A.ZHONGMOCHULI, A.BEIZHUXINXI, B.USERNAME AS CAOZUOYUANMINGCHENG, C.USERNAME AS JIANDUYUANMINGCHENG, "
    "D.MINGCHENG AS GONGHUOSHANGMINGCHENG "
    "FROM G_YLYP_HSDJ A "
    "LEFT JOIN G_AE01_A1 B ON A.CAOZUOYUANSN = B.USERSN "
    "LEFT JOIN G_AE01_A1 C ON A.JIANDUYUANSN = C.USERSN "
    "LEFT JOIN G_GONGHUOSHANG D ON A.GONGHUOSHANGSN = D.GONGHUOSHANGSN "
    "WHERE A.HUISUNRIQI >= :SQLDt1 AND A.HUISUNRIQI <= :SQLDt2";

const TSqlText kDisinfectionRegister =
    "SELECT A.MINGXIJILUHAO, A.CAOZUOSHIJIAN, A.CHIXUSHIJIAN, A.CAOZUOYUANSN, A.XIAODUFANGSHI, A.XIAODUDUIXIANG, "
    "A.XIAODUYINZI, A.YINZINONGDU, A.BEIZHUXINXI, B.USERNAME AS CAOZUOYUANMINGCHENG "
    "FROM G_XDMJDJ A LEFT JOIN G_AE01_A1 B ON A.CAOZUOYUANSN = B.USERSN "
    "WHERE A.CAOZUOSHIJIAN >= :SQLDt1 AND A.CAOZUOSHIJIAN <= :SQLDt2";

// A supplier whose ISLOCKED is null is left out as well, since null never equals FALSE. The
// register query has no such test, so lines of a locked supplier still show its name.
const QString kActiveSuppliers = QStringLiteral(
    "SELECT GONGHUOSHANGSN, MINGCHENG FROM G_GONGHUOSHANG WHERE ISLOCKED = FALSE ORDER BY GONGHUOSHANGSN");

} // namespace

TDestructionRegisterQuery::TDestructionRegisterQuery(TMyDataModule &dm) : m_query(dm, kDestructionRegister) {}

TQueryRows TDestructionRegisterQuery::Run(const TQueryPeriod &period, qint64 item)
{
    m_query.Reset();
    m_query.Conditions().AndKey(" AND A.MLSN = ", item);
    // This register is limited by SetPeriodDates, the disinfection register by SetPeriod; both SQL
    // texts include the two ends of the period.
    m_query.SetPeriodDates(period);
    return m_query.Open();
}

TDisinfectionRegisterQuery::TDisinfectionRegisterQuery(TMyDataModule &dm) : m_query(dm, kDisinfectionRegister) {}

TQueryRows TDisinfectionRegisterQuery::Run(const TQueryPeriod &period)
{
    m_query.Reset();
    m_query.SetPeriod(period);
    return m_query.Open();
}

TQueryRows TStockRegisterData::ReadActiveSuppliers()
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kActiveSuppliers);
    return ReadQueryRows(q);
}

// Uses the same sequence as TStockDocumentData::NewLineId, so a register line and a stock document
// line do not draw the same value.
qint64 TStockRegisterData::NewRegisterLineId()
{
    return SqlKit(m_dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
}
