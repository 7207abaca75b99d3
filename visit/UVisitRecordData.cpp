// Outpatient records as the editors and the record list keep them.
#include "UVisitRecordData.h"

#include "UClinicalWriteHelpers.h"
#include "UGloResourceString.h"
#include "UQueryRows.h"
#include "UTextFormat.h"

#include <QSqlQuery>

namespace {

const QString kReadRecord =
    QStringLiteral("SELECT %1 FROM G_MR_A1 A WHERE A.MENZHENJILUSN = :MENZHENJILUSN").arg(PatientRecordColumns());

const QString kCountRecordsOfKind = QStringLiteral(
    "SELECT COUNT(*) FROM G_MR_A1 WHERE MENZHENJILUSN = :MENZHENJILUSN AND SHIFOUZHONGYI = :SHIFOUZHONGYI");

const QString kRecordList = QStringLiteral(
    "SELECT %1, B.USERNAME AS SHUXIEZHE, C.USERNAME AS SHENQIANZHE FROM G_MR_A1 A "
    "LEFT JOIN G_AE01_A1 B ON A.SHUXIEZHESN = B.USERSN LEFT JOIN G_AE01_A1 C ON A.SHENQIANZHESN = C.USERSN "
    "WHERE A.BINGRENSN = :BINGRENSN ORDER BY A.MENZHENSHIJIAN DESC, A.MENZHENJILUSN DESC")
                                 .arg(PatientRecordColumns());

const QString kReadSigner =
    QStringLiteral("SELECT COALESCE(SHENQIANZHESN, -1) FROM G_MR_A1 WHERE MENZHENJILUSN = :MENZHENJILUSN");

const QString kCountBacklogItems = QStringLiteral(
    "SELECT COUNT(*) FROM G_DAIBAN_A1 WHERE GUANLIANDANJUHAO = :GUANLIANDANJUHAO AND LEIXING = :LEIXING");

// Only a record not pending yet: a second push (here or at another
// workstation) changes no row.
const QString kMarkRecordPushed = QStringLiteral(
    "UPDATE G_MR_A1 SET SHIFOUDAIBAN = TRUE, R_LASTMODIFYTIME = LOCALTIMESTAMP "
    "WHERE MENZHENJILUSN = :MENZHENJILUSN AND SHIFOUDAIBAN = FALSE");

const QString kRecordTemplates = QStringLiteral(
    "SELECT LIUSHUISN, USERSN, GONGXIANG, SHIFOUZHONGYI, ZIDINGFENLEI, MINGCHENG, ZHUSHU, BINGSHI, TIGEJIANCHA, "
    "FUZHUJIANCHA, BIANZHENGFENXI, MENZHENZHENDUAN, MENZHENCHULI, MENZHENYIZHU FROM G_GERENDINGZHI_A3 "
    "WHERE (USERSN = :SQLUSERSN OR GONGXIANG) AND SHIFOUZHONGYI = :SHIFOUZHONGYI "
    "ORDER BY ZIDINGFENLEI ASC, MINGCHENG ASC");

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Pushes the backlog item of the record unless it has one of that kind, as a
// nested level of the caller's transaction. A failure raises, so that the
// caller's transaction takes the record's mark back with it.
void pushItem(TMyDataModule &dm, WriteTransaction &tx, TmyUserSecurityData *usd, qint64 record,
              const QString &backlogType, const QString &summary)
{
    QSqlQuery q = tx.Query(kCountBacklogItems, {{QStringLiteral("GUANLIANDANJUHAO"), record},
                                                {QStringLiteral("LEIXING"), backlogType}});
    const int items = FetchNext(q) ? q.value(0).toInt() : 0;
    q.finish();
    if (items > 0)
        return;
    if (!dm.DaiBan_TuiSong(record, usd->UserSN, usd->UserSN, backlogType, summary.left(kBacklogSummaryMax), QString()))
        throw EGuardFailed();
}

} // namespace

QString RecordBacklogSummary(const QString &name, const QString &sex, const QString &complaint)
{
    return (_ucsvT_Person_Name_1 + name.trimmed() + QStringLiteral("  ") + _ucsvT_Person_Sex_1 + sex.trimmed()
            + QStringLiteral("  ") + _ucsvMenZhenRiZhi_T_ZHUSHU + complaint.trimmed())
        .left(kBacklogSummaryMax);
}

QDateTime TVisitRecordData::ServerTime()
{
    return m_dm.DBExecProc_GetDBServerDateTime();
}

std::optional<_MenZhenRiZhiRec> TVisitRecordData::ReadRecord(qint64 menzhenjilusn)
{
    QSqlQuery q = m_dm.OpenQuery(kReadRecord, {{QStringLiteral("MENZHENJILUSN"), menzhenjilusn}});
    if (!FetchNext(q))
        return std::nullopt;
    TPatientRecordRow r;
    ReadPatientRecordColumns(q, r);
    q.finish();
    return _MenZhenRiZhiRec(r);
}

int TVisitRecordData::CountRecordsOfKind(qint64 menzhenjilusn, bool shifouzhongyi)
{
    QSqlQuery q = m_dm.OpenQuery(kCountRecordsOfKind, {{QStringLiteral("MENZHENJILUSN"), menzhenjilusn},
                                                       {QStringLiteral("SHIFOUZHONGYI"), shifouzhongyi}});
    const int n = FetchNext(q) ? q.value(0).toInt() : 0;
    q.finish();
    return n;
}

qint64 TVisitRecordData::NewRecordNumber()
{
    return m_dm.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZRZ_SN"));
}

bool TVisitRecordData::SaveRecord(TmyUserSecurityData *usd, const _MenZhenRiZhiRec &record,
                                  const QString &backlogType, const QString &summary)
{
    if (!usd)
        return false;
    return m_dm.RunWriteOperation([&](WriteTransaction &tx) {
        if (!m_dm.MenZhenRiZhi_ZengJiaHuoFuGai(usd, record))
            throw EGuardFailed();
        // A pending mark without its backlog item would keep the record
        // pending with nothing in anybody's backlog to finish it.
        if (record.SHIFOUDAIBAN)
            pushItem(m_dm, tx, usd, record.MENZHENJILUSN, backlogType, summary);
    });
}

QVector<TRecordListRow> TVisitRecordData::ReadRecordList(qint64 bingrensn)
{
    QVector<TRecordListRow> rows;
    QSqlQuery q = m_dm.OpenQuery(kRecordList, {{QStringLiteral("BINGRENSN"), bingrensn}});
    while (FetchNext(q)) {
        TRecordListRow r;
        ReadPatientRecordColumns(q, r);
        r.SHUXIEZHE = text(q.value(28));
        r.SHENQIANZHE = text(q.value(29));
        rows.append(r);
    }
    q.finish();
    return rows;
}

qint64 TVisitRecordData::ReadSigner(qint64 menzhenjilusn)
{
    QSqlQuery q = m_dm.OpenQuery(kReadSigner, {{QStringLiteral("MENZHENJILUSN"), menzhenjilusn}});
    const qint64 signer = FetchNext(q) && !q.value(0).isNull() ? q.value(0).toLongLong() : -1;
    q.finish();
    return signer;
}

TRecordPush TVisitRecordData::PushRecordToBacklog(TmyUserSecurityData *usd, qint64 menzhenjilusn,
                                                  const QString &backlogType, const QString &summary)
{
    if (!usd)
        return TRecordPush::Failed;
    bool marked = false;
    const bool stored = m_dm.RunWriteOperation([&](WriteTransaction &tx) {
        marked = tx.Execute(kMarkRecordPushed, {{QStringLiteral("MENZHENJILUSN"), menzhenjilusn}}) == 1;
        if (marked && !m_dm.DaiBan_TuiSong(menzhenjilusn, usd->UserSN, usd->UserSN, backlogType,
                                           summary.left(kBacklogSummaryMax), QString()))
            throw EGuardFailed();
    });
    if (!stored)
        return TRecordPush::Failed;
    return marked ? TRecordPush::Pushed : TRecordPush::AlreadyPushed;
}

TQueryRows TVisitRecordData::ReadRecordTemplates(int usersn, bool shifouzhongyi)
{
    QSqlQuery q = m_dm.OpenQuery(kRecordTemplates, {{QStringLiteral("SQLUSERSN"), usersn},
                                                    {QStringLiteral("SHIFOUZHONGYI"), shifouzhongyi}});
    return ReadQueryRows(q);
}

qint64 TVisitRecordData::NewTemplateNumber()
{
    return m_dm.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
}
