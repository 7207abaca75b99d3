/*
 * Runs SQL text with named values through Bare and builds on it the steps that post and undo a
 * charge. BareDeductPrepayment and BareStockOut go first and leave their rows unlinked, with -1 as
 * the document number; BareWriteDocument then takes the numbers they answered and ties those rows
 * to the new document. BareRevokeDocument finds the rows again by that link and reverses their
 * effects. Failed statements surface as EPardexaError, and the posting steps neither commit nor
 * roll back, so their caller must do that and call endTransaction as well.
 */
#include "BareCharge.h"

#include "BenchDatabase.h"
#include "UGloResourceString.h"
#include "UPardexaError.h"

#include <QHash>
#include <QSqlError>
#include <QStringList>

// Answers a query that Bare owns, executed but not yet on a row, so a reader calls next() first.
// Bind names come without the colon, which is added here: the pair B, 7 fills :B. In prepared mode
// a query keeps its earlier values until they are bound again, so pass the full set on each call.
QSqlQuery &Bare::run(const QString &sql, const QVector<QPair<QString, QVariant>> &binds)
{
    QSqlQuery &q = statement(sql);
    for (const auto &b : binds)
        q.bindValue(QLatin1Char(':') + b.first, b.second);
    if (!q.exec())
        throw EPardexaError(q.lastError().text() + QStringLiteral(": ") + sql);
    return q;
}

// The count is read before finish() ends the active result. An UPDATE that matches no row is no
// error here: it answers 0, and only a failed prepare or exec throws.
int Bare::rows(const QString &sql, const QVector<QPair<QString, QVariant>> &binds)
{
    QSqlQuery &q = run(sql, binds);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

// Answers the first column of the first row and ignores the rest. No row gives an empty QVariant,
// whose toInt() and toLongLong() are 0; BareRevokeDocument relies on this and takes a number above
// 0 to mean found.
QVariant Bare::value(const QString &sql, const QVector<QPair<QString, QVariant>> &binds)
{
    QSqlQuery &q = run(sql, binds);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    return v;
}

// The sequence name is a bound value, not part of the text, so in prepared mode one statement
// serves all sequences.
qint64 Bare::sequence(const char *name)
{
    return value(QStringLiteral("EXECUTE PROCEDURE PROCE01(:SEQNAME)"), {{QStringLiteral("SEQNAME"), QLatin1String(name)}})
        .toLongLong();
}

// Destroys the queries, so a reference obtained from run() must not be used after this. It neither
// commits nor rolls back; the next statement is simply prepared afresh.
void Bare::endTransaction()
{
    m_prepared.clear();
    m_oneOff.reset();
}

// Finds a prepared statement by its exact text, so a different id list inside the SQL makes a
// separate entry. Each query sits behind its own pointer, which keeps references good while the
// map grows.
QSqlQuery &Bare::statement(const QString &sql)
{
    if (m_preparedOnce) {
        const auto it = m_prepared.find(sql);
        if (it != m_prepared.end())
            return *it->second;
    }
    auto q = std::make_unique<QSqlQuery>(ConnectionDatabase(BenchData().FDConnection_MainFireBird));
    // Rows are read once, front to back, with next(); in return the result need not be kept for
    // seeking backwards.
    q->setForwardOnly(true);
    if (!q->prepare(sql))
        throw EPardexaError(q->lastError().text());
    // The slot is taken only after prepare() has succeeded. m_prepared[sql] creates an empty
    // entry, and a throw after that would leave a null pointer for the next lookup to dereference.
    // In one-off mode the assignment below destroys the previous query.
    std::unique_ptr<QSqlQuery> &slot = m_preparedOnce ? m_prepared[sql] : m_oneOff;
    slot = std::move(q);
    return *slot;
}

// Sums the deductions afresh instead of adding or subtracting one, so the same statement serves
// after an insert and after a delete. With rows of 30 and 20 it stores 50; once the 20 is deleted
// it stores 30, and with no row left COALESCE makes it 0. Rows with ZUOFEIBIAOZHI set do not
// count.
const QString kBareRecomputeDeducted = QStringLiteral(
    "UPDATE G_AE22_A1 A SET R_LASTMODIFYTIME = LOCALTIMESTAMP, XJ_K2 = COALESCE((SELECT SUM(K.JINE_K2) "
    "FROM G_AE22_A3 K WHERE K.BINGRENSN = A.BINGRENSN AND K.ZUOFEIBIAOZHI = FALSE), 0) WHERE A.BINGRENSN = :B");
// Also a full recount, over the charges since the member's own start time, so it must run after
// the charge row was inserted or deleted. A patient without an active HUIYUANZHUANGTAI matches no
// row and nothing changes.
const QString kBareRefreshPoints = QStringLiteral(
    "UPDATE G_JCXXB_A3 M SET DANGQIANJIFEN = CAST(COALESCE((SELECT SUM(C.XJ_A1K2 + C.XJ_A2K2) FROM G_AE23_A1 C "
    "WHERE C.BINGRENSN = M.AAC001 AND C.SHOUFEISHIJIAN >= M.DANGQIANJIFENKAISHISHIJIAN), 0) AS INTEGER) "
    "WHERE M.AAC001 = :A AND M.HUIYUANZHUANGTAI = TRUE");

qint64 BareDeductPrepayment(Bare &b, int patient, Money amount)
{
    const QVector<QPair<QString, QVariant>> who{{QStringLiteral("B"), patient}};
    // Writing to the account row first makes this transaction hold it, so another writer of the
    // same account conflicts here, before the deduction is inserted.
    b.rows(QStringLiteral("UPDATE G_AE22_A1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE BINGRENSN = :B AND "
                          "ISLOCKED = FALSE"),
           who);
    b.value(QStringLiteral("SELECT BINGRENSN, XJ_K1, XJ_K2, ISLOCKED, CHUANGJIANSHIJIAN, USERSN FROM G_AE22_A1 "
                           "WHERE BINGRENSN = :B"),
            who);
    const qint64 deduction = b.sequence("SEQ_KB02");
    // GUANLIANDANJUHAO starts at -1 because the document has no number yet. BareWriteDocument
    // looks for exactly this -1 when it links the deduction.
    b.rows(QStringLiteral("INSERT INTO G_AE22_A3 (MINGXIJILUHAO, BINGRENSN, USERSN, KOUFEISHIJIAN, JINE_K2, "
                          "KOUFEIBEIZHU, ZUOFEIBIAOZHI, KOUFEIFANGSHI, ZUOFEIZHESN, ZUOFEISHIJIAN, GUANLIANDANJUHAO) "
                          "VALUES (:N, :B, 1, LOCALTIMESTAMP, :J, '', FALSE, :K, -1, NULL, -1)"),
           {{QStringLiteral("N"), deduction},
            {QStringLiteral("B"), patient},
            {QStringLiteral("J"), amount.toDouble()},
            {QStringLiteral("K"), _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei}});
    // Comes after the insert, since the sum has to include the new row; the transaction sees its
    // own changes.
    b.rows(kBareRecomputeDeducted, who);
    return deduction;
}

// Needs at least one line, because an empty IN list is not valid SQL. Each item should appear once
// and its first batch should cover the whole amount: a line draws from a single batch and is never
// split over several.
qint64 BareStockOut(Bare &b, const QVector<BillLine> &lines, const QString &type, int patient)
{
    QStringList ids;
    for (const BillLine &l : lines)
        ids << QString::number(l.mlsn);
    // The ids are plain integers, so joining them into the text needs no quoting. Among batches of
    // one item with the same expiry the smaller remainder goes first, so 5 left is used before 12
    // left; the batch number settles what is still equal.
    QSqlQuery &batches = b.run(QStringLiteral("SELECT MINGXIJILUSN, MLSN, SHENGYUSHULIANG, JJ FROM G_KC_R2 WHERE "
                                             "SHENGYUSHULIANG > 0 AND MLSN IN (%1) ORDER BY MLSN, YOUXIAORIQI NULLS "
                                             "LAST, SHENGYUSHULIANG, MINGXIJILUSN")
                                  .arg(ids.join(QLatin1Char(','))));
    struct Drawn {
        qint64 batch;
        int remainder;
        double jj;
    };
    // The rows arrive sorted, so the first one met for an item is the batch to draw from and later
    // ones are skipped.
    QHash<qint64, Drawn> first;
    while (batches.next())
        if (!first.contains(batches.value(1).toLongLong()))
            first.insert(batches.value(1).toLongLong(),
                         {batches.value(0).toLongLong(), batches.value(2).toInt(), batches.value(3).toDouble()});
    // The cursor must be done with before the next statement: in one-off mode the sequence call
    // below destroys this query.
    batches.finish();
    // Two draws from one sequence: the first becomes CHUKUPICIHAO, the second the number of the
    // stock-out document itself.
    const qint64 run = b.sequence("SEQ_KB01");
    const qint64 stockOut = b.sequence("SEQ_KB01");
    for (const BillLine &l : lines) {
        const Drawn d = first.value(l.mlsn);
        // The remainder read above is part of the condition. With 12 read and 2 drawn, the batch
        // goes to 10 only if it still holds 12.
        b.rows(QStringLiteral("UPDATE G_KC_R2 SET SHENGYUSHULIANG = SHENGYUSHULIANG - :T WHERE MINGXIJILUSN = :M AND "
                              "SHENGYUSHULIANG = :S"),
               {{QStringLiteral("T"), l.sl}, {QStringLiteral("M"), d.batch}, {QStringLiteral("S"), d.remainder}});
        const qint64 line = b.sequence("SEQ_KB02");
        // RUKU_MINGXIJILUSN records the batch drawn from. BareRevokeDocument has only this to tell
        // it where the stock goes back. JJ comes from the batch, SJ from the bill line.
        b.rows(QStringLiteral("INSERT INTO G_KC_C2 (CHUKUDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, SJ, JJ, "
                              "RUKU_MINGXIJILUSN, YPSFJY, YBLB) VALUES (:C, :L, :M, :MC, :GG, :DW, :SL, :SJ, :JJ, "
                              ":R, FALSE, '')"),
               {{QStringLiteral("C"), stockOut}, {QStringLiteral("L"), line}, {QStringLiteral("M"), l.mlsn},
                {QStringLiteral("MC"), l.mc}, {QStringLiteral("GG"), l.gg}, {QStringLiteral("DW"), l.dw},
                {QStringLiteral("SL"), l.sl}, {QStringLiteral("SJ"), l.price.toDouble()},
                {QStringLiteral("JJ"), d.jj}, {QStringLiteral("R"), d.batch}});
        // KCSL is a running total per item beside the batch remainders, so each change of a batch
        // needs the same change here.
        b.rows(QStringLiteral("UPDATE G_3MMX SET KCSL = KCSL - :SL WHERE MLSN = :M"),
               {{QStringLiteral("SL"), l.sl}, {QStringLiteral("M"), l.mlsn}});
    }
    // SHOUFEIDANJUHAO is -1 until BareWriteDocument puts the charge's number in.
    b.rows(QStringLiteral("INSERT INTO G_KC_C1 (CHUKUDANJUHAO, R_GUID, R_LASTMODIFYTIME, CAOZUOYUANSN, "
                          "HUAJIASHIJIAN, CHUKUDANLEIXING, SHIFOUPEISONG, PEISONGSHIJIAN, PEISONGYUANSN, "
                          "SHOUFEIDANJUHAO, BINGRENSN, XM, XB, CHUKUPICIHAO) VALUES (:C, FUN_GENUUID_D(), "
                          "LOCALTIMESTAMP, 1, LOCALTIMESTAMP, :T, TRUE, LOCALTIMESTAMP, 1, -1, :B, :XM, :XB, :R)"),
           {{QStringLiteral("C"), stockOut}, {QStringLiteral("T"), type},
            {QStringLiteral("B"), patient}, {QStringLiteral("XM"), QStringLiteral("黄敏")},
            {QStringLiteral("XB"), _dbFieldValue_SEX_Female}, {QStringLiteral("R"), run}});
    return stockOut;
}

// Expects the stock-out and the deduction to exist already, and leaves out the link for a number
// that is still -1. The whole total is recorded as paid.
qint64 BareWriteDocument(Bare &b, const QVector<BillLine> &lines, const BareDocument &d)
{
    // Two numbers in a row are drawn: with 41 and 42 the document is 42, and document - 1 gives 41
    // for SHOUFEIDANPICIHAO. This holds as long as the sequence steps by one and nobody draws in
    // between.
    b.sequence("SEQ_G_AE23_DANJUHAO");
    const qint64 document = b.sequence("SEQ_G_AE23_DANJUHAO");
    QVector<qint64> lineIds;
    // One id per line, drawn before anything is written; lineIds[i] belongs to lines[i] in the
    // loop further down.
    for (int i = 0; i < lines.size(); ++i)
        lineIds << b.sequence("SEQ_KB02");
    const double paid = d.total.toDouble();
    b.rows(QStringLiteral("INSERT INTO G_AE23_A1 (SHOUFEIDANPICIHAO, SHOUFEIDANJUHAO, SHOUFEIYUANSN, SHOUFEISHIJIAN, "
                          "R_GUID, R_LASTMODIFYTIME, BINGRENSN, XM, XB, FUKUAN_A1, FUKUAN_A2, XJ_A1K1, XJ_A1K2, "
                          "XJ_A1K3, XJ_A1K4, XJ_A2K1, XJ_A2K2, XJ_A2K3, XJ_A2K3_INIT, XJ_A2K4, YISHENGSN, KESHISN, "
                          "BZXX, YAOPINCAILIAOCHUKU, SHOUFEIFANGSHI, MENZHENZHENDUAN, ICDBIANMA) VALUES (:P, :D, 1, "
                          "LOCALTIMESTAMP, FUN_GENUUID_D(), LOCALTIMESTAMP, :B, :XM, :XB, :A1, :A2, 0, 0, 0, 0, "
                          ":K1, :K2, :K3, :K3I, 0, -1, -1, '', :CK, :FS, '', '')"),
           {{QStringLiteral("P"), document - 1}, {QStringLiteral("D"), document}, {QStringLiteral("B"), d.patient},
            {QStringLiteral("XM"), d.XM}, {QStringLiteral("XB"), d.XB},
            {QStringLiteral("A1"), _dbFieldValue_FuKuan_A1_WuDiSanFang}, {QStringLiteral("A2"), d.FUKUAN_A2},
            {QStringLiteral("K1"), d.listTotal.toDouble()}, {QStringLiteral("K2"), d.total.toDouble()},
            {QStringLiteral("K3"), paid}, {QStringLiteral("K3I"), paid},
            {QStringLiteral("CK"), _dbFieldValue_ShouFeiChuKu_ChuKu}, {QStringLiteral("FS"), d.SHOUFEIFANGSHI}});
    for (int i = 0; i < lines.size(); ++i) {
        const BillLine &l = lines[i];
        b.rows(QStringLiteral("INSERT INTO G_AE23_A2 (SHOUFEIDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, DJ_K1, "
                              "DJ_K2, YPSFJY, YBLB) VALUES (:D, :L, :M, :MC, :GG, :DW, :SL, :K1, :K2, FALSE, '')"),
               {{QStringLiteral("D"), document}, {QStringLiteral("L"), lineIds[i]}, {QStringLiteral("M"), l.mlsn},
                {QStringLiteral("MC"), l.mc}, {QStringLiteral("GG"), l.gg}, {QStringLiteral("DW"), l.dw},
                {QStringLiteral("SL"), l.sl}, {QStringLiteral("K1"), l.list.toDouble()},
                {QStringLiteral("K2"), l.price.toDouble()}});
    }
    // The test for -1 lets only a stock-out that belongs to no charge be linked; the order and the
    // deduction below are guarded the same way.
    if (d.stockOut > 0)
        b.rows(QStringLiteral("UPDATE G_KC_C1 SET SHOUFEIDANJUHAO = :D, R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE "
                              "CHUKUDANJUHAO = :C AND SHOUFEIDANJUHAO = -1"),
               {{QStringLiteral("D"), document}, {QStringLiteral("C"), d.stockOut}});
    if (d.order > 0)
        b.rows(QStringLiteral("UPDATE G_YIZHU_A1 SET SHOUFEIBIAOZHI = TRUE, R_LASTMODIFYTIME = LOCALTIMESTAMP, "
                              "SHOUFEIDANJUHAO = :D WHERE YIZHUJILUSN = :O AND SHOUFEIDANJUHAO = -1"),
               {{QStringLiteral("D"), document}, {QStringLiteral("O"), d.order}});
    if (d.deduction > 0)
        b.rows(QStringLiteral("UPDATE G_AE22_A3 SET GUANLIANDANJUHAO = :D WHERE MINGXIJILUHAO = :N AND GUANLIANDANJUHAO "
                              "= -1 AND ZUOFEIBIAOZHI = FALSE AND KOUFEIFANGSHI = :K"),
               {{QStringLiteral("D"), document}, {QStringLiteral("N"), d.deduction},
                {QStringLiteral("K"), _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei}});
    // Must follow the header insert, because the points are summed from G_AE23_A1 and this charge
    // has to be among its rows.
    b.rows(kBareRefreshPoints, {{QStringLiteral("A"), d.patient}});
    return document;
}

// Opens its own transaction on the main connection, so the caller must not have one open there.
// The links are followed while the rows still exist, and the document is deleted near the end.
bool BareRevokeDocument(Bare &b, int document)
{
    QSqlDatabase db = ConnectionDatabase(BenchData().FDConnection_MainFireBird);
    const QVector<QPair<QString, QVariant>> doc{{QStringLiteral("D"), document}};
    // Checked before the transaction starts, so an unknown number returns with nothing to roll
    // back.
    if (b.value(QStringLiteral("SELECT COUNT(*) FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = :D"), doc).toInt() == 0)
        return false;
    db.transaction();
    try {
        // Read now because the header row is gone by the time the account total and the points
        // need the payer.
        const int payer = b.value(QStringLiteral("SELECT BINGRENSN FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = :D"), doc).toInt();
        const qint64 stockOut =
            b.value(QStringLiteral("SELECT CHUKUDANJUHAO FROM G_KC_C1 WHERE SHOUFEIDANJUHAO = :D"), doc).toLongLong();
        if (stockOut > 0) {
            const QVector<QPair<QString, QVariant>> out{{QStringLiteral("C"), stockOut}};
            b.value(QStringLiteral("SELECT COUNT(*) FROM G_KC_C1 WHERE CHUKUDANJUHAO = :C"), out);
            QSqlQuery &lines = b.run(QStringLiteral("SELECT MLSN, SL, RUKU_MINGXIJILUSN FROM G_KC_C2 WHERE "
                                                    "CHUKUDANJUHAO = :C ORDER BY MINGXIJILUSN"),
                                     out);
            // The rows are copied out first: the updates in the loop run through the same Bare,
            // and in one-off mode the first of them would destroy the query still being read.
            QVector<std::tuple<qint64, int, qint64>> drawn;
            while (lines.next())
                drawn.append({lines.value(0).toLongLong(), lines.value(1).toInt(), lines.value(2).toLongLong()});
            lines.finish();
            // Mirrors the two updates of BareStockOut: a line of 2 takes its batch from 10 back to
            // 12 and adds 2 to the item's total.
            for (const auto &[mlsn, sl, batch] : drawn) {
                b.rows(QStringLiteral("UPDATE G_KC_R2 SET SHENGYUSHULIANG = SHENGYUSHULIANG + :SL WHERE MINGXIJILUSN = :M"),
                       {{QStringLiteral("SL"), sl}, {QStringLiteral("M"), batch}});
                b.rows(QStringLiteral("UPDATE G_3MMX SET KCSL = KCSL + :SL WHERE MLSN = :M"),
                       {{QStringLiteral("SL"), sl}, {QStringLiteral("M"), mlsn}});
            }
            // The lines can go only now that their batches and amounts are in drawn.
            b.rows(QStringLiteral("DELETE FROM G_KC_C2 WHERE CHUKUDANJUHAO = :C"), out);
            b.rows(QStringLiteral("DELETE FROM G_KC_C1 WHERE CHUKUDANJUHAO = :C"), out);
        }
        const qint64 order =
            b.value(QStringLiteral("SELECT YIZHUJILUSN FROM G_YIZHU_A1 WHERE SHOUFEIDANJUHAO = :D"), doc).toLongLong();
        // Back to -1, the value BareWriteDocument requires, so the order can be charged again.
        if (order > 0)
            b.rows(QStringLiteral("UPDATE G_YIZHU_A1 SET SHOUFEIBIAOZHI = FALSE, SHOUFEIDANJUHAO = -1, "
                                  "R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE YIZHUJILUSN = :O"),
                   {{QStringLiteral("O"), order}});
        const qint64 deduction =
            b.value(QStringLiteral("SELECT MINGXIJILUHAO FROM G_AE22_A3 WHERE KOUFEIFANGSHI = :K AND GUANLIANDANJUHAO = :D"),
                    {{QStringLiteral("K"), _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei}, {QStringLiteral("D"), document}})
                .toLongLong();
        b.value(QStringLiteral("SELECT B.MINGXIJILUHAO FROM G_AE22_A3 B JOIN G_AE23_GR_HK A ON A.MINGXIJILUSN = "
                               "B.GUANLIANDANJUHAO WHERE B.ZUOFEIBIAOZHI = FALSE AND B.KOUFEIFANGSHI = :K AND "
                               "A.SHOUFEIDANJUHAO = :D"),
                {{QStringLiteral("K"), _dbFieldValue_YuFuFei_KouKuanFangShi_QianFeiHuiKuan}, {QStringLiteral("D"), document}});
        // The deduction is deleted outright, then the total is summed again without it. The order
        // matters: a recount before the delete would still include it.
        if (deduction > 0) {
            const QVector<QPair<QString, QVariant>> ded{{QStringLiteral("N"), deduction}};
            b.value(QStringLiteral("SELECT BINGRENSN FROM G_AE22_A3 WHERE MINGXIJILUHAO = :N"), ded);
            b.rows(QStringLiteral("DELETE FROM G_AE22_A3 WHERE MINGXIJILUHAO = :N"), ded);
            b.rows(kBareRecomputeDeducted, {{QStringLiteral("B"), payer}});
        }
        b.rows(QStringLiteral("DELETE FROM G_AE23_GR_HK WHERE SHOUFEIDANJUHAO = :D"), doc);
        b.rows(QStringLiteral("DELETE FROM G_AE23_GR_HX WHERE SHOUFEIDANJUHAO = :D"), doc);
        // Copies the header into the history before the deletes below remove the source.
        // R_LASTMODIFYTIME is renewed and the three CHEXIAO columns are added; the other values
        // carry over, R_GUID included. A new column of G_AE23_A1 has to be added to both lists in
        // the same position.
        b.rows(QStringLiteral("INSERT INTO G_AE23_A1T2 (SHOUFEIDANPICIHAO, SHOUFEIDANJUHAO, SHOUFEIYUANSN, "
                              "SHOUFEISHIJIAN, R_GUID, R_LASTMODIFYTIME, BINGRENSN, XM, XB, FUKUAN_A1, FUKUAN_A2, XJ_A1K1, "
                              "XJ_A1K2, XJ_A1K3, XJ_A1K4, XJ_A2K1, XJ_A2K2, XJ_A2K3, XJ_A2K3_INIT, XJ_A2K4, YISHENGSN, "
                              "KESHISN, BZXX, YAOPINCAILIAOCHUKU, SHOUFEIFANGSHI, MENZHENZHENDUAN, ICDBIANMA, "
                              "CHEXIAOSHIJIAN, CHEXIAOZHESN, CHEXIAOBEIZHUXINXI) SELECT SHOUFEIDANPICIHAO, "
                              "SHOUFEIDANJUHAO, SHOUFEIYUANSN, SHOUFEISHIJIAN, R_GUID, LOCALTIMESTAMP, BINGRENSN, XM, XB, "
                              "FUKUAN_A1, FUKUAN_A2, XJ_A1K1, XJ_A1K2, XJ_A1K3, XJ_A1K4, XJ_A2K1, XJ_A2K2, XJ_A2K3, "
                              "XJ_A2K3_INIT, XJ_A2K4, YISHENGSN, KESHISN, BZXX, YAOPINCAILIAOCHUKU, SHOUFEIFANGSHI, "
                              "MENZHENZHENDUAN, ICDBIANMA, LOCALTIMESTAMP, 1, '基准' FROM G_AE23_A1 WHERE "
                              "SHOUFEIDANJUHAO = :D"),
               doc);
        b.rows(QStringLiteral("INSERT INTO G_AE23_A2T2 (SHOUFEIDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, DJ_K1, "
                              "DJ_K2, YPSFJY, YBLB) SELECT SHOUFEIDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, DJ_K1, "
                              "DJ_K2, YPSFJY, YBLB FROM G_AE23_A2 WHERE SHOUFEIDANJUHAO = :D"),
               doc);
        // Both copies must have been made by now, as these deletes remove the only other source.
        b.rows(QStringLiteral("DELETE FROM G_AE23_A2 WHERE SHOUFEIDANJUHAO = :D"), doc);
        b.rows(QStringLiteral("DELETE FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = :D"), doc);
        // Recounted after the delete, so the revoked charge no longer earns points.
        b.rows(kBareRefreshPoints, {{QStringLiteral("A"), payer}});
        // The queries are dropped before the transaction ends, here as in the catch, since none
        // may outlive it.
        b.endTransaction();
        db.commit();
        return true;
    } catch (const EPardexaError &) {
        // run() and statement() both throw EPardexaError, so a failure at any step lands here and
        // the rollback takes back the stock, order and account changes together.
        b.endTransaction();
        db.rollback();
        return false;
    }
}
