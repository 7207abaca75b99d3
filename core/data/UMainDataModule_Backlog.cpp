// The backlog: records and orders a doctor put aside to finish later. Open
// items live in G_DAIBAN_A1; revoked and handled ones move to G_DAIBAN_A2
// with who and when, and their document stops being pending.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UGloResourceString.h"
#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

// Keeps the life of a backlog item: DaiBan_TuiSong inserts it into the open table, and
// DaiBan_CheXiao or DaiBan_XiangYingChuLi take it out again. Both ways out go through finishItem,
// which reads the item, copies it to the history, deletes it and clears the pending mark of its
// document inside one write operation. The caller passes the item's DANJUHAO, and a missing user
// or an item that is already gone stops the move.
const QString kPushItem = QStringLiteral(
    "INSERT INTO G_DAIBAN_A1 (DANJUSHIJIAN, LEIXING, GUANLIANDANJUHAO, FASONGZHESN, JIESHOUZHESN, ZHAIYAO, MINGXI) "
    "VALUES (LOCALTIMESTAMP, :LEIXING, :GUANLIANDANJUHAO, :FASONGZHESN, :JIESHOUZHESN, :ZHAIYAO, :MINGXI)");

const QString kReadItem = QStringLiteral("SELECT LEIXING, GUANLIANDANJUHAO FROM G_DAIBAN_A1 WHERE DANJUHAO = :DANJUHAO");

// Both history statements put this list into the INSERT and the SELECT through the same %1, since
// arg() replaces every occurrence. The two column orders therefore cannot drift apart.
const QString kItemColumns = QStringLiteral(
    "DANJUHAO, DANJUSHIJIAN, LEIXING, GUANLIANDANJUHAO, FASONGZHESN, JIESHOUZHESN, ZHAIYAO, MINGXI");

const QString kRevokedToHistory = QStringLiteral(
    "INSERT INTO G_DAIBAN_A2 (%1, SHIFOUSHANCHU, SHANCHUSHIJIAN, SHANCHUZHESN, BANLISHIJIAN, BANLIZHESN) "
    "SELECT %1, TRUE, LOCALTIMESTAMP, CAST(:USERSN AS INTEGER), NULL, NULL FROM G_DAIBAN_A1 WHERE DANJUHAO = :DANJUHAO")
                                      .arg(kItemColumns);

const QString kHandledToHistory = QStringLiteral(
    "INSERT INTO G_DAIBAN_A2 (%1, SHIFOUSHANCHU, SHANCHUSHIJIAN, SHANCHUZHESN, BANLISHIJIAN, BANLIZHESN) "
    "SELECT %1, FALSE, NULL, NULL, LOCALTIMESTAMP, CAST(:USERSN AS INTEGER) FROM G_DAIBAN_A1 WHERE DANJUHAO = :DANJUHAO")
                                      .arg(kItemColumns);

const QString kDeleteItem = QStringLiteral("DELETE FROM G_DAIBAN_A1 WHERE DANJUHAO = :DANJUHAO");

// The pending marks leave R_LASTMODIFYTIME alone: the document itself did
// not change.
const QString kRecordNotPending = QStringLiteral(
    "UPDATE G_MR_A1 SET SHIFOUDAIBAN = FALSE WHERE MENZHENJILUSN = :GUANLIANDANJUHAO");
const QString kOrderNotPending = QStringLiteral(
    "UPDATE G_YIZHU_A1 SET SHIFOUDAIBAN = FALSE WHERE YIZHUJILUSN = :GUANLIANDANJUHAO");

// The revoked flag selects only the history statement: true stamps SHANCHUSHIJIAN and
// SHANCHUZHESN, false stamps BANLISHIJIAN and BANLIZHESN. The other pair stays NULL.
bool finishItem(TMyDataModule &dm, qint64 djh, TmyUserSecurityData *usd, bool revoked)
{
    if (!usd)
        return false;
    return SqlKit(dm).RunWriteOperation([&](WriteTransaction &tx) {
        // Kind and document number must be read first, because the row that holds them is deleted
        // below.
        QSqlQuery q = tx.Query(kReadItem, {{QStringLiteral("DANJUHAO"), djh}});
        if (!FetchNext(q))
            throw EGuardFailed(); // revoked or handled meanwhile elsewhere
        const QString kind = q.value(0).toString().trimmed();
        const qint64 document = q.value(1).toLongLong();
        // Closes the cursor before the same transaction deletes the row it stood on; the values
        // are already copied out.
        q.finish();

        const TBinds item{{QStringLiteral("USERSN"), usd->UserSN}, {QStringLiteral("DANJUHAO"), djh}};
        // The copy selects from G_DAIBAN_A1, so it has to run before the delete.
        tx.Execute(revoked ? kRevokedToHistory : kHandledToHistory, item, TRowGuard::ExactlyOne);
        tx.Execute(kDeleteItem, {{QStringLiteral("DANJUHAO"), djh}}, TRowGuard::ExactlyOne);

        // A document deleted meanwhile changes no row; the item still moves.
        const TBinds doc{{QStringLiteral("GUANLIANDANJUHAO"), document}};
        // Two kinds share the record table G_MR_A1 and one uses the order table. An item of
        // another kind is moved without touching a document.
        if (kind == _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X || kind == _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_Z)
            tx.Execute(kRecordNotPending, doc);
        else if (kind == _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu)
            tx.Execute(kOrderNotPending, doc);
    });
}

} // namespace

// Writes only the backlog row and leaves the document's SHIFOUDAIBAN as it is. The time is the
// database server's, not the workstation's.
bool TMyDataModule::DaiBan_TuiSong(qint64 gldjh, qint64 sendersn, qint64 acceptersn, const QString &lx,
                                   const QString &zhaiyao, const QString &mingxi)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kPushItem,
                   {{QStringLiteral("LEIXING"), Bind::Text(lx)},
                    {QStringLiteral("GUANLIANDANJUHAO"), gldjh},
                    {QStringLiteral("FASONGZHESN"), sendersn},
                    {QStringLiteral("JIESHOUZHESN"), acceptersn},
                    {QStringLiteral("ZHAIYAO"), Bind::Text(zhaiyao)},
                    {QStringLiteral("MINGXI"), Bind::Text(mingxi)}},
                   TRowGuard::AtLeastOne);
    });
}

bool TMyDataModule::DaiBan_CheXiao(qint64 djh, TmyUserSecurityData *usd)
{
    return finishItem(*this, djh, usd, true);
}

bool TMyDataModule::DaiBan_XiangYingChuLi(qint64 djh, TmyUserSecurityData *usd)
{
    return finishItem(*this, djh, usd, false);
}
