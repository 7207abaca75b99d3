// Outpatient records as the editors and the record list keep them.
#include "UVisitRecordData.h"

#include "UClinicalWriteHelpers.h"
#include "UGloResourceString.h"
#include "USqlKit.h"

#include <QSqlQuery>

namespace {

// The column list is the same as in the record list below, and ReadPatientRecordColumns() reads
// both results back.
const QString kReadRecord =
    QStringLiteral("SELECT %1 FROM G_MR_A1 A WHERE A.MENZHENJILUSN = :MENZHENJILUSN").arg(PatientRecordColumns());

// Zero means either that the number is unknown or that the record is of the other kind.
const QString kCountRecordsOfKind = QStringLiteral(
    "SELECT COUNT(*) AS SL FROM G_MR_A1 WHERE MENZHENJILUSN = :MENZHENJILUSN AND SHIFOUZHONGYI = :SHIFOUZHONGYI");

// The left joins keep a record whose writer or signer is not found. The record number settles the
// order of visits with the same time.
const QString kRecordList = QStringLiteral(
    "SELECT %1, B.USERNAME AS SHUXIEZHE, C.USERNAME AS SHENQIANZHE FROM G_MR_A1 A "
    "LEFT JOIN G_AE01_A1 B ON A.SHUXIEZHESN = B.USERSN LEFT JOIN G_AE01_A1 C ON A.SHENQIANZHESN = C.USERSN "
    "WHERE A.BINGRENSN = :BINGRENSN ORDER BY A.MENZHENSHIJIAN DESC, A.MENZHENJILUSN DESC")
                                 .arg(PatientRecordColumns());

// An unsigned record gives -1, the value ReadSigner() also returns when there is no such record.
const QString kReadSigner =
    QStringLiteral("SELECT COALESCE(SHENQIANZHESN, -1) AS SHENQIANZHESN FROM G_MR_A1 WHERE MENZHENJILUSN = :MENZHENJILUSN");

// The pending mark never stands without its backlog item.
const QString kBacklogItemRefused = QStringLiteral("待办事项未能推送,门诊日志未保存");

const QString kCountBacklogItems = QStringLiteral(
    "SELECT COUNT(*) AS SL FROM G_DAIBAN_A1 WHERE GUANLIANDANJUHAO = :GUANLIANDANJUHAO AND LEIXING = :LEIXING");

// Only a record not pending yet: a second push (here or at another
// workstation) changes no row.
const QString kMarkRecordPushed = QStringLiteral(
    "UPDATE G_MR_A1 SET SHIFOUDAIBAN = TRUE, R_LASTMODIFYTIME = LOCALTIMESTAMP "
    "WHERE MENZHENJILUSN = :MENZHENJILUSN AND SHIFOUDAIBAN = FALSE");

// The parentheses make the kind apply to shared templates as well as to the user's own; without
// them the AND would bind to GONGXIANG alone.
const QString kRecordTemplates = QStringLiteral(
    "SELECT LIUSHUISN, USERSN, GONGXIANG, SHIFOUZHONGYI, ZIDINGFENLEI, MINGCHENG, ZHUSHU, BINGSHI, TIGEJIANCHA, "
    "FUZHUJIANCHA, BIANZHENGFENXI, MENZHENZHENDUAN, MENZHENCHULI, MENZHENYIZHU FROM G_GERENDINGZHI_A3 "
    "WHERE (USERSN = :SQLUSERSN OR GONGXIANG) AND SHIFOUZHONGYI = :SHIFOUZHONGYI "
    "ORDER BY ZIDINGFENLEI ASC, MINGCHENG ASC");

// Pushes the backlog item of the record unless it has one of that kind, as a
// nested level of the caller's transaction. A failure raises, so that the
// caller's transaction takes the record's mark back with it.
void pushItem(TMyDataModule &dm, WriteTransaction &tx, TmyUserSecurityData *usd, qint64 record,
              const QString &backlogType, const QString &summary)
{
    // A record saved again while it is pending already has its item, and this count keeps the
    // second save from adding another. It runs in the caller's transaction.
    QSqlQuery q = tx.Query(kCountBacklogItems, {{QStringLiteral("GUANLIANDANJUHAO"), record},
                                                {QStringLiteral("LEIXING"), backlogType}});
    TRowReader row(q);
    const int items = row.Next() ? row.Int("SL") : 0;
    if (items > 0)
        return;
    // The item's own failure is the reason: it stays for the caller.
    if (!dm.DaiBan_TuiSong(record, usd->UserSN, usd->UserSN, backlogType, summary.left(kBacklogSummaryMax), QString()))
        throw ERefusal(kBacklogItemRefused);
}

} // namespace

// Name and sex stand before the complaint, so when the text is too long the cut falls on the end
// of the complaint first.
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

// An unknown number gives an empty optional, so the caller must test the result before using it.
std::optional<_MenZhenRiZhiRec> TVisitRecordData::ReadRecord(qint64 menzhenjilusn)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kReadRecord, {{QStringLiteral("MENZHENJILUSN"), menzhenjilusn}});
    TRowReader row(q);
    if (!row.Next())
        return std::nullopt;
    TPatientRecordRow r;
    ReadPatientRecordColumns(row, r);
    return _MenZhenRiZhiRec(r);
}

int TVisitRecordData::CountRecordsOfKind(qint64 menzhenjilusn, bool shifouzhongyi)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kCountRecordsOfKind, {{QStringLiteral("MENZHENJILUSN"), menzhenjilusn},
                                                               {QStringLiteral("SHIFOUZHONGYI"), shifouzhongyi}});
    TRowReader row(q);
    return row.Next() ? row.Int("SL") : 0;
}

// Only draws a number. No record stands under it until SaveRecord() stores one.
qint64 TVisitRecordData::NewRecordNumber()
{
    return SqlKit(m_dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZRZ_SN"));
}

// Stores the record and, if it is marked pending, its backlog item in one write operation, so that
// a failure of either undoes both. For a record that is not pending, the backlog type and summary
// go unused. Without a session nothing is written and the result is false.
bool TVisitRecordData::SaveRecord(TmyUserSecurityData *usd, const _MenZhenRiZhiRec &record,
                                  const QString &backlogType, const QString &summary)
{
    if (!usd)
        return false;
    const TOperation operation{"MenZhenRiZhi_BaoCun",
                               {{"MENZHENJILUSN", record.MENZHENJILUSN}, {"BINGRENSN", record.BINGRENSN}}};
    return SqlKit(m_dm).RunWriteOperation(operation, [&](WriteTransaction &tx) {
        // The store's own reason (a signed record, an unknown patient) stays
        // the reason of the whole save.
        if (!m_dm.MenZhenRiZhi_ZengJiaHuoFuGai(usd, record))
            throw EGuardFailed();
        // A pending mark without its backlog item would keep the record
        // pending with nothing in anybody's backlog to finish it.
        if (record.SHIFOUDAIBAN)
            pushItem(m_dm, tx, usd, record.MENZHENJILUSN, backlogType, summary);
    });
}

// Each row holds the full record, not just a heading, together with the names of its writer and
// signer. A patient without records gives an empty list.
QVector<TRecordListRow> TVisitRecordData::ReadRecordList(qint64 bingrensn)
{
    QVector<TRecordListRow> rows;
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kRecordList, {{QStringLiteral("BINGRENSN"), bingrensn}});
    TRowReader row(q);
    while (row.Next()) {
        TRecordListRow r;
        ReadPatientRecordColumns(row, r);
        r.SHUXIEZHE = row.Text("SHUXIEZHE");
        r.SHENQIANZHE = row.Text("SHENQIANZHE");
        rows.append(r);
    }
    return rows;
}

qint64 TVisitRecordData::ReadSigner(qint64 menzhenjilusn)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kReadSigner, {{QStringLiteral("MENZHENJILUSN"), menzhenjilusn}});
    TRowReader row(q);
    return row.Next() ? row.Int64("SHENQIANZHESN") : -1;
}

// Marks a stored record pending and pushes its item in one write operation. Unlike SaveRecord() it
// does not count existing items: the mark itself is the guard, as only the caller whose update
// changes the row goes on to push.
TRecordPush TVisitRecordData::PushRecordToBacklog(TmyUserSecurityData *usd, qint64 menzhenjilusn,
                                                  const QString &backlogType, const QString &summary)
{
    if (!usd)
        return TRecordPush::Failed;
    // Declared outside the operation because the result is chosen from it after the operation has
    // ended.
    bool marked = false;
    const bool stored = SqlKit(m_dm).RunWriteOperation(
        {"MenZhenRiZhi_TuiSongDaiBan", {{"MENZHENJILUSN", menzhenjilusn}}}, [&](WriteTransaction &tx) {
            // One changed row means that this call set the mark. No changed row leaves the
            // operation successful but without a push; an unknown record number also ends this way
            // and is reported as AlreadyPushed.
            marked = tx.Execute(kMarkRecordPushed, {{QStringLiteral("MENZHENJILUSN"), menzhenjilusn}}) == 1;
            // Throwing here takes the mark back, so the record can be pushed again later.
            if (marked && !m_dm.DaiBan_TuiSong(menzhenjilusn, usd->UserSN, usd->UserSN, backlogType,
                                               summary.left(kBacklogSummaryMax), QString()))
                throw ERefusal(kBacklogItemRefused);
        });
    // This test has to come before the one on marked: when the item fails, marked is still true
    // although the update was undone.
    if (!stored)
        return TRecordPush::Failed;
    return marked ? TRecordPush::Pushed : TRecordPush::AlreadyPushed;
}

// Templates come back as generic query rows, ordered by category and then by name, with the user's
// own and the shared ones mixed.
TQueryRows TVisitRecordData::ReadRecordTemplates(int usersn, bool shifouzhongyi)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kRecordTemplates, {{QStringLiteral("SQLUSERSN"), usersn},
                                                            {QStringLiteral("SHIFOUZHONGYI"), shifouzhongyi}});
    return ReadQueryRows(q);
}

// Templates draw from a sequence of their own, so a template and a record may carry the same
// number.
qint64 TVisitRecordData::NewTemplateNumber()
{
    return SqlKit(m_dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
}
