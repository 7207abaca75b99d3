#include "UStockDocumentData.h"

#include "URowReader.h"
#include "USqlKit.h"

namespace {

const QString kStockInHistory = QStringLiteral(
    "SELECT FIRST 20 A.RUKUSHIJIAN, C.MINGCHENG AS GONGHUOSHANGMINGCHENG, B.MC, B.GG, B.DW, B.RUKUSHULIANG, "
    "B.JJ, B.SJ, A.RUKUDANLEIXING, B.SHENGCHANRIQI, B.YOUXIAORIQI "
    "FROM G_KC_R1 A JOIN G_KC_R2 B ON A.RUKUDANJUHAO = B.RUKUDANJUHAO "
    "LEFT JOIN G_GONGHUOSHANG C ON A.GONGHUOSHANGSN = C.GONGHUOSHANGSN "
    "WHERE B.MLSN = :MLSN ORDER BY A.RUKUSHIJIAN DESC, B.MINGXIJILUSN DESC");

} // namespace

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
