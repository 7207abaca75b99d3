// Doctor's orders: a header in G_YIZHU_A1 with its lines in G_YIZHU_A2.
// Saving replaces all lines of an uncharged order; deleting moves the order
// into the history twins; cloning starts a new order from an old one.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UClinicalWriteHelpers.h"
#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UQueryRows.h"
#include "UTextFormat.h"

#include <QSqlQuery>

namespace {

// Shared by the insert, the clone and the move to history. Both VALUES lists follow this order, so
// a new column must be added here, in both lists, in lineValues and in the clone's binds, and must
// exist in G_YIZHU_A2T2 too.
const QString kLineColumns = QStringLiteral(
    "YIZHUJILUSN, MINGXIJILUSN, MLSN, MC, GG, DW, FENLEI, YONGLIANG, PINDU, TIANSHU, LINCHUANGYONGLIANG, YONGFA, "
    "DANJIA_K1, DANJIA_K2, FENZUDADANHAO, ZUNEIPAIXUHAO, SHIFOUZIBEI, CAOYAOPAOZHI, SHIFOUZHENGDAN, ZHENGDANLEIXINGSN, "
    "YPSFJY, YBLB");

// Serves two purposes in a save: a row means that the order is already stored, and its value is
// the patient the order belongs to.
const QString kReadOrderPatient = QStringLiteral("SELECT BINGRENSN FROM G_YIZHU_A1 WHERE YIZHUJILUSN = :YIZHUJILUSN");

// Only an uncharged order is rewritten; its patient, charge columns, R_GUID
// and request summary stay. Leading blanks of the advice are its layout.
const QString kOverwriteUnchargedHeader = QStringLiteral(
    "UPDATE G_YIZHU_A1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, YIZHUZHESN = :YIZHUZHESN, YIZHUSHIJIAN = :YIZHUSHIJIAN, "
    "YONGYAOYIZHU = :YONGYAOYIZHU, LINCHUANGZHENDUAN = :LINCHUANGZHENDUAN, YONGYAOLEIXING = :YONGYAOLEIXING, "
    "SHIFOUDAIBAN = :SHIFOUDAIBAN, ICDBIANMA = :ICDBIANMA WHERE YIZHUJILUSN = :YIZHUJILUSN AND SHOUFEIBIAOZHI = FALSE");

// Has no charge test of its own. Both callers run it only after a header statement limited to
// uncharged orders has matched its one row.
const QString kDeleteLines = QStringLiteral("DELETE FROM G_YIZHU_A2 WHERE YIZHUJILUSN = :YIZHUJILUSN");

// The charge flag and document number are fixed in the text, so a new order cannot start out
// charged. The request summary starts as null and is written by its own update.
const QString kInsertHeader = QStringLiteral(
    "INSERT INTO G_YIZHU_A1 (BINGRENSN, R_GUID, R_LASTMODIFYTIME, YIZHUZHESN, YIZHUSHIJIAN, YONGYAOYIZHU, "
    "LINCHUANGZHENDUAN, YIZHUJILUSN, YONGYAOLEIXING, SHOUFEIBIAOZHI, SHOUFEIDANJUHAO, SHIFOUDAIBAN, ICDBIANMA, "
    "JC_SHENQINGDAN_BINGSHIZHAIYAO) VALUES (:BINGRENSN, FUN_GENUUID_D(), LOCALTIMESTAMP, :YIZHUZHESN, :YIZHUSHIJIAN, "
    ":YONGYAOYIZHU, :LINCHUANGZHENDUAN, :YIZHUJILUSN, :YONGYAOLEIXING, FALSE, -1, :SHIFOUDAIBAN, :ICDBIANMA, NULL)");

// The placeholders are the names lineValues binds. Line id and sort number come from the caller
// here, whereas the cloned insert draws both from the sequence.
const QString kInsertLine = QStringLiteral(
    "INSERT INTO G_YIZHU_A2 (%1) VALUES (:YIZHUJILUSN, :MINGXIJILUSN, :MLSN, :MC, :GG, :DW, :FENLEI, :YONGLIANG, "
    ":PINDU, :TIANSHU, :LINCHUANGYONGLIANG, :YONGFA, :DANJIA_K1, :DANJIA_K2, :FENZUDADANHAO, :ZUNEIPAIXUHAO, "
    ":SHIFOUZIBEI, :CAOYAOPAOZHI, :SHIFOUZHENGDAN, :ZHENGDANLEIXINGSN, :YPSFJY, :YBLB)")
                                    .arg(kLineColumns);

// The order keeps its R_GUID in the history, while R_LASTMODIFYTIME becomes the time of the move.
// The casts give the two bound values in the select list a definite type. For a charged order this
// copies no row and raises no error; the header delete that follows detects the case.
const QString kHeaderToHistory = QStringLiteral(
    "INSERT INTO G_YIZHU_A1T2 (BINGRENSN, R_GUID, R_LASTMODIFYTIME, YIZHUZHESN, YIZHUSHIJIAN, YONGYAOYIZHU, "
    "LINCHUANGZHENDUAN, YIZHUJILUSN, YONGYAOLEIXING, SHOUFEIBIAOZHI, SHOUFEIDANJUHAO, SHIFOUDAIBAN, ICDBIANMA, "
    "JC_SHENQINGDAN_BINGSHIZHAIYAO, CHEXIAOSHIJIAN, CHEXIAOZHESN, CHEXIAOBEIZHUXINXI) "
    "SELECT BINGRENSN, R_GUID, LOCALTIMESTAMP, YIZHUZHESN, YIZHUSHIJIAN, YONGYAOYIZHU, LINCHUANGZHENDUAN, YIZHUJILUSN, "
    "YONGYAOLEIXING, SHOUFEIBIAOZHI, SHOUFEIDANJUHAO, SHIFOUDAIBAN, ICDBIANMA, JC_SHENQINGDAN_BINGSHIZHAIYAO, "
    "LOCALTIMESTAMP, CAST(:CHEXIAOZHESN AS INTEGER), CAST(:CHEXIAOBEIZHUXINXI AS VARCHAR(200)) "
    "FROM G_YIZHU_A1 WHERE YIZHUJILUSN = :YIZHUJILUSN AND SHOUFEIBIAOZHI = FALSE");

// One arg call fills both %1 places, so source and target columns stay in step. Lines are copied
// without looking at the charge flag, which is harmless only because the later header delete fails
// the whole transaction for a charged order.
const QString kLinesToHistory = QStringLiteral(
    "INSERT INTO G_YIZHU_A2T2 (%1) SELECT %1 FROM G_YIZHU_A2 WHERE YIZHUJILUSN = :YIZHUJILUSN").arg(kLineColumns);

// Its row count is the actual check of a deletion: 1 means the order was there and uncharged, 0
// that it is charged or gone.
const QString kDeleteUnchargedHeader = QStringLiteral(
    "DELETE FROM G_YIZHU_A1 WHERE YIZHUJILUSN = :YIZHUJILUSN AND SHOUFEIBIAOZHI = FALSE");

// The lines of the old order whose item is still listed, in the order the
// new line ids are drawn so that every group keeps its inner order.
const QString kReadListedLines = QStringLiteral(
    "SELECT A.MLSN, A.MC, A.GG, A.DW, A.FENLEI, A.YONGLIANG, A.PINDU, A.TIANSHU, A.LINCHUANGYONGLIANG, A.YONGFA, "
    "A.FENZUDADANHAO, A.SHIFOUZIBEI, A.CAOYAOPAOZHI, A.SHIFOUZHENGDAN, A.ZHENGDANLEIXINGSN, B.YPSFJY, B.YBLB, "
    "A.DANJIA_K1, A.DANJIA_K2, B.DJ_SJ FROM G_YIZHU_A2 A JOIN G_3MMX B ON B.MLSN = A.MLSN "
    "WHERE A.YIZHUJILUSN = :YIZHUJILUSN AND B.ISLOCKED = FALSE "
    "ORDER BY A.FENLEI, A.FENZUDADANHAO, A.ZUNEIPAIXUHAO, A.MINGXIJILUSN");

// Line id and sort number are drawn as each row is inserted, so rows inserted in reading order get
// rising sort numbers. Old sort numbers 3, 8 and 20 within a group become three new ones in the
// same sequence.
const QString kInsertClonedLine = QStringLiteral(
    "INSERT INTO G_YIZHU_A2 (%1) VALUES (:YIZHUJILUSN, NEXT VALUE FOR SEQ_KB02, :MLSN, :MC, :GG, :DW, :FENLEI, "
    ":YONGLIANG, :PINDU, :TIANSHU, :LINCHUANGYONGLIANG, :YONGFA, :DANJIA_K1, :DANJIA_K2, :FENZUDADANHAO, "
    "NEXT VALUE FOR SEQ_KB02, :SHIFOUZIBEI, :CAOYAOPAOZHI, :SHIFOUZHENGDAN, :ZHENGDANLEIXINGSN, :YPSFJY, :YBLB)")
                                          .arg(kLineColumns);

// Patient, advice, diagnosis, kind and request summary are taken over; number, R_GUID, doctor and
// time are new, and the clone is neither charged nor pushed. The old order's charge state is not
// tested, so a charged order can be cloned too.
const QString kCloneHeader = QStringLiteral(
    "INSERT INTO G_YIZHU_A1 (BINGRENSN, R_GUID, R_LASTMODIFYTIME, YIZHUZHESN, YIZHUSHIJIAN, YONGYAOYIZHU, "
    "LINCHUANGZHENDUAN, YIZHUJILUSN, YONGYAOLEIXING, SHOUFEIBIAOZHI, SHOUFEIDANJUHAO, SHIFOUDAIBAN, ICDBIANMA, "
    "JC_SHENQINGDAN_BINGSHIZHAIYAO) SELECT BINGRENSN, FUN_GENUUID_D(), LOCALTIMESTAMP, CAST(:YIZHUZHESN AS INTEGER), "
    "LOCALTIMESTAMP, YONGYAOYIZHU, LINCHUANGZHENDUAN, CAST(:NEW_YIZHUJILUSN AS INTEGER), YONGYAOLEIXING, FALSE, -1, "
    "FALSE, ICDBIANMA, JC_SHENQINGDAN_BINGSHIZHAIYAO FROM G_YIZHU_A1 WHERE YIZHUJILUSN = :OLD_YIZHUJILUSN");

// Has no charge condition, so the summary can still be changed after the order has been charged.
const QString kSetRequestSummary = QStringLiteral(
    "UPDATE G_YIZHU_A1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, JC_SHENQINGDAN_BINGSHIZHAIYAO = :BINGSHIZHAIYAO "
    "WHERE YIZHUJILUSN = :YIZHUJILUSN");

// Left joins keep orders that have no matching user or charge document, as with the -1 of an
// uncharged order. The order number settles the sequence of orders with the same time.
const QString kReadPatientOrders = QStringLiteral(
    "SELECT A.YIZHUJILUSN, A.BINGRENSN, A.YIZHUZHESN, B.USERNAME, A.YIZHUSHIJIAN, A.YONGYAOYIZHU, A.LINCHUANGZHENDUAN, "
    "A.ICDBIANMA, A.YONGYAOLEIXING, A.SHOUFEIBIAOZHI, A.SHOUFEIDANJUHAO, A.SHIFOUDAIBAN, C.YAOPINCAILIAOCHUKU "
    "FROM G_YIZHU_A1 A LEFT JOIN G_AE01_A1 B ON A.YIZHUZHESN = B.USERSN "
    "LEFT JOIN G_AE23_A1 C ON A.SHOUFEIDANJUHAO = C.SHOUFEIDANJUHAO WHERE A.BINGRENSN = :BINGRENSN "
    "ORDER BY A.YIZHUSHIJIAN DESC, A.YIZHUJILUSN DESC");

// Only an order that is neither pushed nor charged is pushed.
const QString kMarkOrderPushed = QStringLiteral(
    "UPDATE G_YIZHU_A1 SET SHIFOUDAIBAN = TRUE, R_LASTMODIFYTIME = LOCALTIMESTAMP "
    "WHERE YIZHUJILUSN = :YIZHUJILUSN AND SHIFOUDAIBAN = FALSE AND SHOUFEIBIAOZHI = FALSE");

// The column order is the one OrderLineFromQuery expects, the same as columns 0 to 20 of the order
// sheet's statement. Change them together.
const QString kReadOrderLines = QStringLiteral(
    "SELECT MINGXIJILUSN, MLSN, MC, GG, DW, FENLEI, YONGLIANG, PINDU, TIANSHU, LINCHUANGYONGLIANG, YONGFA, "
    "FENZUDADANHAO, ZUNEIPAIXUHAO, SHIFOUZIBEI, CAOYAOPAOZHI, SHIFOUZHENGDAN, ZHENGDANLEIXINGSN, YPSFJY, YBLB, "
    "DANJIA_K1, DANJIA_K2 FROM G_YIZHU_A2 WHERE YIZHUJILUSN = :YIZHUJILUSN "
    "ORDER BY FENLEI, FENZUDADANHAO, ZUNEIPAIXUHAO, MINGXIJILUSN");

// Binds all 22 columns of kLineColumns. The order number is passed separately from the line, so
// lines loaded from another order are stored under the order being saved.
TBinds lineValues(qint64 yizhujilusn, const _YiZhuMingXiRec &l)
{
    return {{QStringLiteral("YIZHUJILUSN"), yizhujilusn},
            {QStringLiteral("MINGXIJILUSN"), l.MINGXIJILUSN},
            {QStringLiteral("MLSN"), l.MLSN},
            {QStringLiteral("MC"), Bind::Text(l.MC)},
            {QStringLiteral("GG"), Bind::Text(l.GG)},
            {QStringLiteral("DW"), Bind::Text(l.DW)},
            {QStringLiteral("FENLEI"), Bind::Text(l.FENLEI)},
            {QStringLiteral("YONGLIANG"), l.YONGLIANG},
            {QStringLiteral("PINDU"), l.PINDU},
            {QStringLiteral("TIANSHU"), l.TIANSHU},
            {QStringLiteral("LINCHUANGYONGLIANG"), Bind::Text(l.LINCHUANGYONGLIANG)},
            {QStringLiteral("YONGFA"), Bind::Text(l.YONGFA)},
            {QStringLiteral("DANJIA_K1"), DecimalValue(l.DANJIA_K1)},
            {QStringLiteral("DANJIA_K2"), DecimalValue(l.DANJIA_K2)},
            {QStringLiteral("FENZUDADANHAO"), l.FENZUDADANHAO},
            {QStringLiteral("ZUNEIPAIXUHAO"), l.ZUNEIPAIXUHAO},
            {QStringLiteral("SHIFOUZIBEI"), l.SHIFOUZIBEI},
            {QStringLiteral("CAOYAOPAOZHI"), Bind::Text(l.CAOYAOPAOZHI)},
            {QStringLiteral("SHIFOUZHENGDAN"), l.SHIFOUZHENGDAN},
            {QStringLiteral("ZHENGDANLEIXINGSN"), l.ZHENGDANLEIXINGSN},
            {QStringLiteral("YPSFJY"), l.YPSFJY},
            {QStringLiteral("YBLB"), Bind::Text(l.YBLB)}};
}

} // namespace

// Stores an order in one transaction: header, all lines and the patient's last visit. An order
// already stored is overwritten, otherwise it is inserted. The lines given are the complete new
// set, so an empty list leaves the order without lines.
bool TMyDataModule::MenZhenYiZhu_ZengJiaHuoFuGai(TmyUserSecurityData *, qint64 yizhujilusn, qint64 yizhuzhesn,
                                                 qint64 bingrensn, const QDateTime &yizhushijian,
                                                 const QString &yongyaoyizhu, const QString &linchuangzhenduan,
                                                 const QString &icdbianma, const QString &yongyaoleixing,
                                                 bool SHIFOUDAIBAN, const QVector<_YiZhuMingXiRec> &shujubiao)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        const TBinds key{{QStringLiteral("YIZHUJILUSN"), yizhujilusn}};
        // Whether the order exists is decided inside the transaction, and that decides between
        // update and insert.
        QSqlQuery q = tx.Query(kReadOrderPatient, key);
        const bool stored = FetchNext(q);
        // The order keeps its own patient; that is the one whose visit it is.
        const qint64 patient = stored ? q.value(0).toLongLong() : bingrensn;
        q.finish();
        if (stored) {
            // For a stored order the bingrensn argument is not written; the patient in the header
            // stays. The update tests the charge flag itself, so an order charged after the read
            // above matches no row and the guard stops the save before any line is touched.
            tx.Execute(kOverwriteUnchargedHeader,
                       {{QStringLiteral("YIZHUZHESN"), yizhuzhesn},
                        {QStringLiteral("YIZHUSHIJIAN"), RequiredDateTime(yizhushijian)},
                        {QStringLiteral("YONGYAOYIZHU"), QVariant(WithoutTrailingBlanks(yongyaoyizhu))},
                        {QStringLiteral("LINCHUANGZHENDUAN"), Bind::Text(linchuangzhenduan)},
                        {QStringLiteral("YONGYAOLEIXING"), PlainText(yongyaoleixing)},
                        {QStringLiteral("SHIFOUDAIBAN"), SHIFOUDAIBAN},
                        {QStringLiteral("ICDBIANMA"), Bind::Text(icdbianma)},
                        {QStringLiteral("YIZHUJILUSN"), yizhujilusn}},
                       TRowGuard::ExactlyOne); // charged meanwhile: nothing of this save is stored
            // A sheet loaded from the order itself brings back the stored line ids, so the old
            // lines must go before the new ones are inserted.
            tx.Execute(kDeleteLines, key);
        } else {
            tx.Execute(kInsertHeader,
                       {{QStringLiteral("BINGRENSN"), bingrensn},
                        {QStringLiteral("YIZHUZHESN"), yizhuzhesn},
                        {QStringLiteral("YIZHUSHIJIAN"), RequiredDateTime(yizhushijian)},
                        {QStringLiteral("YONGYAOYIZHU"), Bind::Text(yongyaoyizhu)},
                        {QStringLiteral("LINCHUANGZHENDUAN"), Bind::Text(linchuangzhenduan)},
                        {QStringLiteral("YIZHUJILUSN"), yizhujilusn},
                        {QStringLiteral("YONGYAOLEIXING"), Bind::Text(yongyaoleixing)},
                        {QStringLiteral("SHIFOUDAIBAN"), SHIFOUDAIBAN},
                        {QStringLiteral("ICDBIANMA"), Bind::Text(icdbianma)}},
                       TRowGuard::ExactlyOne);
        }
        // Lines are inserted one at a time in the caller's sequence, but their order on later
        // reading comes from FENLEI, FENZUDADANHAO and ZUNEIPAIXUHAO, not from this loop.
        for (const _YiZhuMingXiRec &line : shujubiao)
            tx.Execute(kInsertLine, lineValues(yizhujilusn, line));
        // Uses the patient found in the stored header when there is one, so a differing argument
        // does not stamp someone else's visit.
        StampLastVisit(tx, patient);
    });
}

// Moves an uncharged order to the history tables and revokes its open backlog items. It returns
// true or throws EPardexaError with the text to show; it does not return false, so callers must be
// ready to catch.
bool TMyDataModule::MenZhenYiZhu_ShanChu(TmyUserSecurityData *usd, qint64 yizhujilusn, const QString &shanchubeizhuxinxi)
{
    // The order list shows the failure's own text: which one it was is kept
    // while the transaction unwinds.
    QString failure = _ucsvT_CaoZuo_ShiBai;
    // A null usd short-circuits here, before UserSN is read, and ends in the exception below with
    // the general failure text.
    const bool done = usd && Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // Passes on the affected row count. On a database error it notes the statement and the
        // message in failure, then rethrows so that the transaction is still given up.
        auto run = [&](const QString &sql, const TBinds &binds) {
            try {
                return tx.Execute(sql, binds);
            } catch (const EPardexaError &e) {
                failure = FormatText(_ucsvExeDelUpdSQLException, {sql, e.message()});
                throw;
            }
        };
        const TBinds key{{QStringLiteral("YIZHUJILUSN"), yizhujilusn}};
        // The copies come before the deletes because they select from the live tables. The row
        // count is not checked at this point: a charged order copies nothing here and is refused
        // at the header delete.
        run(kHeaderToHistory, {{QStringLiteral("CHEXIAOZHESN"), usd->UserSN},
                               {QStringLiteral("CHEXIAOBEIZHUXINXI"), Bind::Text(shanchubeizhuxinxi)},
                               {QStringLiteral("YIZHUJILUSN"), yizhujilusn}});
        run(kLinesToHistory, key);
        // A charged order (or one deleted meanwhile) is the refusal the user
        // must read, not a database failure.
        if (run(kDeleteUnchargedHeader, key) != 1) {
            // Set before throwing, because EGuardFailed is thrown without a text and failure is
            // all that remains once the transaction has ended.
            failure = _ucsvMenZhenYiZhu_ShanChu_YiShouFeiCuoWu;
            throw EGuardFailed();
        }
        // Safe to run by number alone now: the header delete has shown that the order was
        // uncharged, and the lines are already in the history.
        run(kDeleteLines, key);
        // Part of the same transaction, so an order whose backlog items cannot be revoked is not
        // deleted either, and no open item is left pointing to a missing order.
        if (!RevokeOpenBacklogItems(*this, tx, {_dbFieldValue_DaiBanLeiXing_MenZhenYiZhu}, yizhujilusn, usd)) {
            failure = _ucsvMenZhenYiZhu_ShanChu_DaiBanCuoWu;
            throw EGuardFailed();
        }
    });
    // Every failure arrives here as one exception type. A failure that none of the steps described
    // keeps the general text set at the start.
    if (!done)
        throw EPardexaError(failure);
    return true;
}

// Copies an order under a new number for the current user. shifouyuanjia chooses the recorded
// prices, otherwise today's list price is used. Lines whose item is delisted or gone are left out,
// so the clone can have fewer lines than the original, or none. The unnamed argument is ignored;
// the patient comes from the old header.
bool TMyDataModule::MenZhenYiZhu_KeLong(TmyUserSecurityData *usd, qint64 old_yizhujilusn, qint64 new_yizhujilusn,
                                        qint64, bool shifouyuanjia)
{
    if (!usd)
        return false;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // Lines are collected first and written later, so that the read is finished before the
        // inserts begin and the header can go in ahead of its lines.
        QVector<TBinds> lines;
        QSqlQuery q = tx.Query(kReadListedLines, {{QStringLiteral("YIZHUJILUSN"), old_yizhujilusn}});
        while (FetchNext(q)) {
            // At current prices the selling price is both the list price and
            // the price charged, self-provided lines included.
            auto price = [&](int column) {
                // A null price stays null in the clone instead of turning into a price of zero.
                const QVariant stored = q.value(column);
                return stored.isNull() ? stored : DecimalValue(Money::fromVariant(stored));
            };
            // Columns 17 and 18 are the recorded K1 and K2, column 19 is the list price. With
            // 10.00 and 8.00 recorded and 12.00 listed, the original prices give 10.00 and 8.00,
            // the current ones 12.00 for both.
            const QVariant k1 = price(shifouyuanjia ? 17 : 19);
            const QVariant k2 = price(shifouyuanjia ? 18 : 19);
            // MINGXIJILUSN and ZUNEIPAIXUHAO are not bound because the insert draws them itself.
            // YPSFJY and YBLB at 15 and 16 are today's catalogue values, not the old line's. The
            // other values pass through as read, nulls included.
            lines.append({{QStringLiteral("YIZHUJILUSN"), new_yizhujilusn},
                          {QStringLiteral("MLSN"), q.value(0)},
                          {QStringLiteral("MC"), q.value(1)},
                          {QStringLiteral("GG"), q.value(2)},
                          {QStringLiteral("DW"), q.value(3)},
                          {QStringLiteral("FENLEI"), q.value(4)},
                          {QStringLiteral("YONGLIANG"), q.value(5)},
                          {QStringLiteral("PINDU"), q.value(6)},
                          {QStringLiteral("TIANSHU"), q.value(7)},
                          {QStringLiteral("LINCHUANGYONGLIANG"), q.value(8)},
                          {QStringLiteral("YONGFA"), q.value(9)},
                          {QStringLiteral("DANJIA_K1"), k1},
                          {QStringLiteral("DANJIA_K2"), k2},
                          {QStringLiteral("FENZUDADANHAO"), q.value(10)},
                          {QStringLiteral("SHIFOUZIBEI"), q.value(11)},
                          {QStringLiteral("CAOYAOPAOZHI"), q.value(12)},
                          {QStringLiteral("SHIFOUZHENGDAN"), q.value(13)},
                          {QStringLiteral("ZHENGDANLEIXINGSN"), q.value(14)},
                          {QStringLiteral("YPSFJY"), q.value(15)},
                          {QStringLiteral("YBLB"), q.value(16)}});
        }
        q.finish();
        // The header first: an old order that does not exist leaves nothing.
        tx.Execute(kCloneHeader,
                   {{QStringLiteral("YIZHUZHESN"), usd->UserSN},
                    {QStringLiteral("NEW_YIZHUJILUSN"), new_yizhujilusn},
                    {QStringLiteral("OLD_YIZHUJILUSN"), old_yizhujilusn}},
                   TRowGuard::ExactlyOne);
        // Must keep the sequence in which the lines were read, since the new sort numbers are
        // handed out in the order of the inserts.
        for (const TBinds &line : lines)
            tx.Execute(kInsertClonedLine, line);
        // Reads the patient back from the clone's own header, inserted above in this same
        // transaction, because that is where the old order's patient was copied to.
        QSqlQuery patient = tx.Query(kReadOrderPatient, {{QStringLiteral("YIZHUJILUSN"), new_yizhujilusn}});
        const qint64 bingrensn = FetchNext(patient) ? patient.value(0).toLongLong() : -1;
        patient.finish();
        StampLastVisit(tx, bingrensn);
    });
}

// Changes the summary and the modification time and nothing else. An unknown order number matches
// no row, which the guard treats as a failure rather than a silent success.
bool TMyDataModule::MenZhenYiZhu_GengXinJianChaHuaYan_BingShiZhaiYao(TmyUserSecurityData *, qint64 yizhujilusn,
                                                                     const QString &bingshizhaiyao)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kSetRequestSummary,
                   {{QStringLiteral("BINGSHIZHAIYAO"), QVariant(WithoutTrailingBlanks(bingshizhaiyao))},
                    {QStringLiteral("YIZHUJILUSN"), yizhujilusn}},
                   TRowGuard::ExactlyOne);
    });
}

// Returns the patient's orders, latest first, or an empty vector if there are none. Fields are
// read by position and must follow kReadPatientOrders.
QVector<TOrderListRow> TMyDataModule::ReadPatientOrders(qint64 bingrensn)
{
    QVector<TOrderListRow> rows;
    QSqlQuery q = Kit().OpenQuery(kReadPatientOrders, {{QStringLiteral("BINGRENSN"), bingrensn}});
    while (FetchNext(q)) {
        TOrderListRow r;
        r.YIZHUJILUSN = q.value(0).toLongLong();
        r.BINGRENSN = q.value(1).toLongLong();
        r.YIZHUZHESN = q.value(2).toLongLong();
        // Empty when the ordering user has no row in G_AE01_A1.
        r.USERNAME = q.value(3).toString();
        r.YIZHUSHIJIAN = q.value(4).toDateTime();
        r.YONGYAOYIZHU = q.value(5).toString();
        r.LINCHUANGZHENDUAN = q.value(6).toString();
        r.ICDBIANMA = q.value(7).toString();
        r.YONGYAOLEIXING = q.value(8).toString();
        r.SHOUFEIBIAOZHI = q.value(9).toBool();
        // Null and the stored -1 both end up as -1, so callers have one value to test for "no
        // charge document".
        r.SHOUFEIDANJUHAO = q.value(10).isNull() ? -1 : q.value(10).toLongLong();
        r.SHIFOUDAIBAN = q.value(11).toBool();
        // Comes from the joined charge document, so it is empty for an order without one.
        r.YAOPINCAILIAOCHUKU = q.value(12).toString();
        rows.append(r);
    }
    q.finish();
    return rows;
}

// Lines come grouped by FENLEI and FENZUDADANHAO, then by sort number, with the line id settling
// ties. An unknown order and an order without lines both give an empty vector.
QVector<_YiZhuMingXiRec> TMyDataModule::ReadOrderLines(qint64 yizhujilusn)
{
    QVector<_YiZhuMingXiRec> lines;
    QSqlQuery q = Kit().OpenQuery(kReadOrderLines, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}});
    while (FetchNext(q))
        lines.append(OrderLineFromQuery(q));
    q.finish();
    return lines;
}

// Marks the order as pushed and creates its backlog item. It handles the transaction itself, not
// through RunWriteOperation, so that it can report three outcomes: Pushed, NotPushable for an
// order in the wrong state, and Failed for everything else. Each return before Commit leaves the
// mark uncommitted.
TOrderPush TMyDataModule::PushOrderToBacklog(TmyUserSecurityData *usd, qint64 yizhujilusn)
{
    if (!usd)
        return TOrderPush::Failed;
    try {
        WriteTransaction tx(*this);
        // Pushed or charged meanwhile (also while another workstation holds
        // the order in a push of its own): nothing to push.
        int marked = 0;
        // Has its own catch because an error in this one update is reported as NotPushable, while
        // errors in later steps reach the outer catch and count as Failed.
        try {
            marked = tx.Execute(kMarkOrderPushed, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}});
        } catch (const EPardexaError &) {
            return TOrderPush::NotPushable;
        }
        // The update tests both flags itself, so 0 rows means that the order is already pushed,
        // already charged or does not exist.
        if (marked != 1)
            return TOrderPush::NotPushable;
        // A pending mark without its backlog item would hold the order with
        // nothing to release it.
        if (!DaiBan_TuiSong(yizhujilusn, usd->UserSN, usd->UserSN, _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu,
                            _ucsvYiZhuShuXie_DaiBan, QString()))
            return TOrderPush::Failed;
        // Comes last, so the mark becomes permanent only after the backlog item has been created.
        tx.Commit();
        return TOrderPush::Pushed;
    } catch (const std::exception &) {
        // Also covers a failing Commit, so callers get an outcome here instead of a standard
        // exception.
        return TOrderPush::Failed;
    }
}

// Draws a number without storing anything. Each call uses one up, so an order that is never saved
// leaves a gap in the numbering.
qint64 TMyDataModule::NewOrderNumber()
{
    return Kit().DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN"));
}

// The same sequence supplies the ids of cloned lines and of lines loaded from another order, so
// ids from these sources do not collide. Cloned sort numbers come from it as well, so line ids are
// not consecutive.
qint64 TMyDataModule::NewOrderLineId()
{
    return Kit().DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
}
