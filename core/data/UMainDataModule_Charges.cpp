// Charge documents: writing, revocation, and the arrears of the patient's
// own share with their write-off and repayment.
#include "UMainDataModule.h"
#include "UMemberPoints.h"
#include "USqlKit.h"

#include "UDataGuards.h"
#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

// a / b to the cent, halves away from zero (b > 0; both in 1/10000).
Money proportionToCents(__int128 numerator, __int128 denominator)
{
    const __int128 divisor = denominator * 100; // result in cents
    __int128 q = numerator / divisor;
    const __int128 r = numerator % divisor;
    if ((r < 0 ? -r : r) * 2 >= divisor)
        q += numerator < 0 ? -1 : 1;
    return Money::fromRaw(int64_t(q * 100));
}

} // namespace

std::optional<TChargeAmounts> ChargeAmounts(const TShouFeiDanMingXiDic &lines, Money payerDue)
{
    TChargeAmounts a;
    for (const auto &entry : lines) {
        const _TShouFeiDanJuMingXiTempRec &line = entry.second;
        a.LIST_TOTAL = (a.LIST_TOTAL + line.ListAmount()).roundedToCents();
        a.DUE_TOTAL = (a.DUE_TOTAL + line.Amount()).roundedToCents();
    }
    const Money payer = payerDue.roundedToCents();
    if (payer.isNegative() || payer > a.DUE_TOTAL)
        return std::nullopt;
    a.XJ_A1K2 = payer;
    a.XJ_A2K2 = a.DUE_TOTAL - payer;
    if (a.DUE_TOTAL.isZero())
        a.XJ_A2K1 = a.LIST_TOTAL; // nothing is due: the list price is the patient's
    else
        a.XJ_A2K1 = proportionToCents(__int128(a.LIST_TOTAL.raw()) * a.XJ_A2K2.raw(), a.DUE_TOTAL.raw());
    a.XJ_A1K1 = a.LIST_TOTAL - a.XJ_A2K1;
    return a;
}

namespace {

const QString kInsertHeader = QStringLiteral(
    "INSERT INTO G_AE23_A1 (SHOUFEIDANPICIHAO, SHOUFEIDANJUHAO, SHOUFEIYUANSN, SHOUFEISHIJIAN, R_GUID, "
    "R_LASTMODIFYTIME, BINGRENSN, XM, XB, FUKUAN_A1, FUKUAN_A2, XJ_A1K1, XJ_A1K2, XJ_A1K3, XJ_A1K4, XJ_A2K1, XJ_A2K2, "
    "XJ_A2K3, XJ_A2K3_INIT, XJ_A2K4, YISHENGSN, KESHISN, BZXX, YAOPINCAILIAOCHUKU, SHOUFEIFANGSHI, MENZHENZHENDUAN, "
    "ICDBIANMA) VALUES (:SHOUFEIDANPICIHAO, :SHOUFEIDANJUHAO, :SHOUFEIYUANSN, LOCALTIMESTAMP, FUN_GENUUID_D(), "
    "LOCALTIMESTAMP, :BINGRENSN, :XM, :XB, :FUKUAN_A1, :FUKUAN_A2, :XJ_A1K1, :XJ_A1K2, :XJ_A1K3, 0, :XJ_A2K1, "
    ":XJ_A2K2, :XJ_A2K3, :XJ_A2K3_INIT, 0, :YISHENGSN, :KESHISN, :BZXX, :YAOPINCAILIAOCHUKU, :SHOUFEIFANGSHI, "
    ":MENZHENZHENDUAN, :ICDBIANMA)");

const QString kInsertLine = QStringLiteral(
    "INSERT INTO G_AE23_A2 (SHOUFEIDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, DJ_K1, DJ_K2, YPSFJY, YBLB) "
    "VALUES (:SHOUFEIDANJUHAO, :MINGXIJILUSN, :MLSN, :MC, :GG, :DW, :SL, :DJ_K1, :DJ_K2, :YPSFJY, :YBLB)");

// Each link names exactly one row that belongs to no other charge yet: a
// link to nothing would leave the stock-out, the order or the prepayment
// deduction behind when the document is revoked, and an order charged by
// another document would be charged twice.
const QString kLinkStockOut = QStringLiteral(
    "UPDATE G_KC_C1 SET SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO, R_LASTMODIFYTIME = LOCALTIMESTAMP "
    "WHERE CHUKUDANJUHAO = :CHUKUDANJUHAO AND SHOUFEIDANJUHAO = -1");
const QString kLinkOrder = QStringLiteral(
    "UPDATE G_YIZHU_A1 SET SHOUFEIBIAOZHI = TRUE, R_LASTMODIFYTIME = LOCALTIMESTAMP, "
    "SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO WHERE YIZHUJILUSN = :YIZHUJILUSN AND SHOUFEIDANJUHAO = -1");
const QString kLinkDeskDeduction = QStringLiteral(
    "UPDATE G_AE22_A3 SET GUANLIANDANJUHAO = :GUANLIANDANJUHAO WHERE MINGXIJILUHAO = :MINGXIJILUHAO "
    "AND GUANLIANDANJUHAO = -1 AND ZUOFEIBIAOZHI = FALSE AND KOUFEIFANGSHI = :KOUFEIFANGSHI");

// The caller's step before the stock-out: the order is taken for this charge,
// so that a second workstation charging it at the same time fails. An order
// pushed to a doctor's backlog waits until the backlog releases it.
const QString kMarkOrder = QStringLiteral(
    "UPDATE G_YIZHU_A1 SET SHOUFEIBIAOZHI = TRUE, R_LASTMODIFYTIME = LOCALTIMESTAMP "
    "WHERE YIZHUJILUSN = :YIZHUJILUSN AND SHOUFEIBIAOZHI = FALSE AND SHIFOUDAIBAN = FALSE "
    "AND SHOUFEIDANJUHAO = -1");

// The whole open arrears, when it still is what the caller says.
const QString kWriteOff = QStringLiteral(
    "UPDATE G_AE23_A1 SET XJ_A2K4 = :XJ_A2K4, R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO "
    "AND XJ_A2K2 - (XJ_A2K3 + XJ_A2K4) > 0 AND XJ_A2K2 - (XJ_A2K3 + XJ_A2K4) = :QIANFEI");
const QString kLogWriteOff = QStringLiteral(
    "INSERT INTO G_AE23_GR_HX (SHOUFEIDANJUHAO, A2K4, R_GUID, R_LASTMODIFYTIME, CAOZUOYUANSN, HEXIAOSHIJIAN) "
    "VALUES (:SHOUFEIDANJUHAO, :A2K4, FUN_GENUUID_D(), LOCALTIMESTAMP, :CAOZUOYUANSN, LOCALTIMESTAMP)");

const QString kRepay = QStringLiteral(
    "UPDATE G_AE23_A1 SET XJ_A2K3 = XJ_A2K3 + :HUIKUAN, R_LASTMODIFYTIME = LOCALTIMESTAMP "
    "WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO AND XJ_A2K2 - (XJ_A2K3 + XJ_A2K4) = :QIANFEI");
const QString kLogRepayment = QStringLiteral(
    "INSERT INTO G_AE23_GR_HK (MINGXIJILUSN, SHOUFEIDANJUHAO, A2K3, R_GUID, R_LASTMODIFYTIME, CAOZUOYUANSN, "
    "HUIKUANSHIJIAN, FUKUAN_A2) VALUES (:MINGXIJILUSN, :SHOUFEIDANJUHAO, :A2K3, FUN_GENUUID_D(), LOCALTIMESTAMP, "
    ":CAOZUOYUANSN, LOCALTIMESTAMP, :FUKUAN_A2)");
const QString kLinkRepaymentDeduction = QStringLiteral(
    "UPDATE G_AE22_A3 SET GUANLIANDANJUHAO = :GUANLIANDANJUHAO WHERE MINGXIJILUHAO = :MINGXIJILUHAO");

// The header money as it is stored: whole cents, none negative, the patient
// never paid more than his due, and with lines the two dues make up their
// total.
bool headerMoneyHolds(const _TShouFeiDanJuTempRec &d, const TShouFeiDanMingXiDic &lines)
{
    for (const Money m : {d.XJ_A1K1, d.XJ_A1K2, d.XJ_A1K3, d.XJ_A2K1, d.XJ_A2K2, d.XJ_A2K3})
        if (m.isNegative() || m != m.roundedToCents())
            return false;
    if (d.XJ_A2K3 > d.XJ_A2K2)
        return false;
    if (lines.isEmpty())
        return true;
    const auto amounts = ChargeAmounts(lines, d.XJ_A1K2);
    return amounts && amounts->DUE_TOTAL == d.XJ_A1K2 + d.XJ_A2K2;
}

} // namespace

bool TMyDataModule::MarkOrderForCharge(qint64 yizhujilusn)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kMarkOrder, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}}, TRowGuard::ExactlyOne);
    });
}

bool TMyDataModule::ShouFeiDan_XieShouFeiDan(const _TShouFeiDanJuTempRec &djrec, const TShouFeiDanMingXiDic &mxdic,
                                             qint64 guanlian_chukudanjuhao, qint64 guanlian_yizhujiluhao,
                                             qint64 guanlian_kouyufufeimingxijiluhao)
{
    const int n = djrec.SHOUFEIDANJUHAO;
    if (n <= 0 || !headerMoneyHolds(djrec, mxdic))
        return false;
    // A line under another number would belong to no document, or to the
    // wrong one, and stay behind when this one is revoked.
    for (const auto &entry : mxdic)
        if (entry.second.SHOUFEIDANJUHAO != n || entry.second.MINGXIJILUSN <= 0
            || entry.second.MINGXIJILUSN != entry.first)
            return false;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // A payer number names a patient on file; 0 or less is a walk-in.
        if (djrec.BINGRENSN > 0 && !PatientOnFile(tx, djrec.BINGRENSN))
            throw EGuardFailed();
        // The texts are stored as the caller gives them.
        tx.Execute(kInsertHeader,
                   {{QStringLiteral("SHOUFEIDANPICIHAO"), djrec.SHOUFEIDANPICIHAO},
                    {QStringLiteral("SHOUFEIDANJUHAO"), n},
                    {QStringLiteral("SHOUFEIYUANSN"), djrec.SHOUFEIYUANSN},
                    {QStringLiteral("BINGRENSN"), djrec.BINGRENSN},
                    {QStringLiteral("XM"), QVariant(djrec.XM)},
                    {QStringLiteral("XB"), QVariant(djrec.XB)},
                    {QStringLiteral("FUKUAN_A1"), QVariant(djrec.FUKUAN_A1)},
                    {QStringLiteral("FUKUAN_A2"), QVariant(djrec.FUKUAN_A2)},
                    {QStringLiteral("XJ_A1K1"), djrec.XJ_A1K1.toVariant()},
                    {QStringLiteral("XJ_A1K2"), djrec.XJ_A1K2.toVariant()},
                    {QStringLiteral("XJ_A1K3"), djrec.XJ_A1K3.toVariant()},
                    {QStringLiteral("XJ_A2K1"), djrec.XJ_A2K1.toVariant()},
                    {QStringLiteral("XJ_A2K2"), djrec.XJ_A2K2.toVariant()},
                    {QStringLiteral("XJ_A2K3"), djrec.XJ_A2K3.toVariant()},
                    {QStringLiteral("XJ_A2K3_INIT"), djrec.XJ_A2K3.toVariant()},
                    {QStringLiteral("YISHENGSN"), djrec.YISHENGSN},
                    {QStringLiteral("KESHISN"), djrec.KESHISN},
                    {QStringLiteral("BZXX"), QVariant(djrec.BZXX)},
                    {QStringLiteral("YAOPINCAILIAOCHUKU"), QVariant(djrec.YAOPINCAILIAOCHUKU)},
                    {QStringLiteral("SHOUFEIFANGSHI"), QVariant(djrec.SHOUFEIFANGSHI)},
                    {QStringLiteral("MENZHENZHENDUAN"), QVariant(djrec.MENZHENZHENDUAN)},
                    {QStringLiteral("ICDBIANMA"), QVariant(djrec.ICDBIANMA)}},
                   TRowGuard::ExactlyOne);
        for (const auto &entry : mxdic) {
            const _TShouFeiDanJuMingXiTempRec &line = entry.second;
            tx.Execute(kInsertLine,
                       {{QStringLiteral("SHOUFEIDANJUHAO"), line.SHOUFEIDANJUHAO},
                        {QStringLiteral("MINGXIJILUSN"), line.MINGXIJILUSN},
                        {QStringLiteral("MLSN"), line.MLSN},
                        {QStringLiteral("MC"), QVariant(line.MC)},
                        {QStringLiteral("GG"), QVariant(line.GG)},
                        {QStringLiteral("DW"), QVariant(line.DW)},
                        {QStringLiteral("SL"), line.SL},
                        {QStringLiteral("DJ_K1"), line.DJ_K1.toVariant()},
                        {QStringLiteral("DJ_K2"), line.DJ_K2.toVariant()},
                        {QStringLiteral("YPSFJY"), line.YPSFJY},
                        {QStringLiteral("YBLB"), QVariant(line.YBLB)}},
                       TRowGuard::ExactlyOne);
        }
        if (guanlian_chukudanjuhao > 0)
            tx.Execute(kLinkStockOut,
                       {{QStringLiteral("SHOUFEIDANJUHAO"), n}, {QStringLiteral("CHUKUDANJUHAO"), guanlian_chukudanjuhao}},
                       TRowGuard::ExactlyOne);
        if (guanlian_yizhujiluhao > 0)
            tx.Execute(kLinkOrder,
                       {{QStringLiteral("SHOUFEIDANJUHAO"), n}, {QStringLiteral("YIZHUJILUSN"), guanlian_yizhujiluhao}},
                       TRowGuard::ExactlyOne);
        if (guanlian_kouyufufeimingxijiluhao > 0)
            tx.Execute(kLinkDeskDeduction,
                       {{QStringLiteral("GUANLIANDANJUHAO"), n},
                        {QStringLiteral("MINGXIJILUHAO"), guanlian_kouyufufeimingxijiluhao},
                        {QStringLiteral("KOUFEIFANGSHI"), _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei}},
                       TRowGuard::ExactlyOne);
        // The payer's points count this document. A payer who is no open
        // member has none to refresh; a refresh that fails (another desk
        // refreshed him since this charge began) fails the charge rather
        // than leave his points without it.
        if (djrec.BINGRENSN > 0)
            RefreshMemberPoints(tx, djrec.BINGRENSN);
    });
}

bool TMyDataModule::ShouFeiDan_GeRenQianFeiHeXiao(TmyUserSecurityData *usd, int shoufeidanjuhao, Money hexiaojine)
{
    const Money amount = hexiaojine.roundedToCents();
    if (amount <= Money())
        return false;
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kWriteOff,
                   {{QStringLiteral("XJ_A2K4"), amount.toVariant()},
                    {QStringLiteral("SHOUFEIDANJUHAO"), shoufeidanjuhao},
                    {QStringLiteral("QIANFEI"), amount.toVariant()}},
                   TRowGuard::ExactlyOne);
        tx.Execute(kLogWriteOff,
                   {{QStringLiteral("SHOUFEIDANJUHAO"), shoufeidanjuhao},
                    {QStringLiteral("A2K4"), amount.toVariant()},
                    {QStringLiteral("CAOZUOYUANSN"), usd ? usd->UserSN : -1}},
                   TRowGuard::ExactlyOne);
    });
}

bool TMyDataModule::ShouFeiDan_GeRenQianFeiHuiKuan(TmyUserSecurityData *usd, int bingrensn, int shoufeidanjuhao,
                                                   Money yuanqianfeijine, Money huikuanjine,
                                                   const QString &jiaofeifangshi)
{
    const Money open = yuanqianfeijine.roundedToCents();
    const Money repaid = huikuanjine.roundedToCents();
    if (!(Money() < repaid && repaid <= open))
        return false;
    const int operatorSN = usd ? usd->UserSN : -1;
    // The prepayment deduction is a nested level of the repayment's own
    // transaction: either both are stored or neither is.
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        qint64 deduction = -1;
        if (jiaofeifangshi == _dbFieldValue_FuKuan_A2_YuFuFeiDiKou) {
            deduction = YuFuKuanZhangHu_KouYuFuFei(bingrensn, operatorSN, repaid,
                                                   _dbFieldValue_YuFuFei_KouKuanFangShi_QianFeiHuiKuan, QString(), false);
            if (deduction < 1)
                throw EGuardFailed();
        }
        const qint64 id = Kit().DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
        tx.Execute(kRepay,
                   {{QStringLiteral("HUIKUAN"), repaid.toVariant()},
                    {QStringLiteral("SHOUFEIDANJUHAO"), shoufeidanjuhao},
                    {QStringLiteral("QIANFEI"), open.toVariant()}},
                   TRowGuard::ExactlyOne);
        tx.Execute(kLogRepayment,
                   {{QStringLiteral("MINGXIJILUSN"), id},
                    {QStringLiteral("SHOUFEIDANJUHAO"), shoufeidanjuhao},
                    {QStringLiteral("A2K3"), repaid.toVariant()},
                    {QStringLiteral("CAOZUOYUANSN"), operatorSN},
                    {QStringLiteral("FUKUAN_A2"), QVariant(jiaofeifangshi)}},
                   TRowGuard::ExactlyOne);
        if (deduction > 0)
            tx.Execute(kLinkRepaymentDeduction,
                       {{QStringLiteral("GUANLIANDANJUHAO"), id}, {QStringLiteral("MINGXIJILUHAO"), deduction}},
                       TRowGuard::ExactlyOne);
    });
}

namespace {

const QString kDocumentCount =
    QStringLiteral("SELECT COUNT(*) FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO");
const QString kDocumentPayer =
    QStringLiteral("SELECT BINGRENSN FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO");
const QString kDocumentStockOuts =
    QStringLiteral("SELECT CHUKUDANJUHAO FROM G_KC_C1 WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO ORDER BY 1");
const QString kDocumentOrders =
    QStringLiteral("SELECT YIZHUJILUSN FROM G_YIZHU_A1 WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO ORDER BY 1");
const QString kReleaseOrder = QStringLiteral(
    "UPDATE G_YIZHU_A1 SET SHOUFEIBIAOZHI = FALSE, SHOUFEIDANJUHAO = -1, R_LASTMODIFYTIME = LOCALTIMESTAMP "
    "WHERE YIZHUJILUSN = :YIZHUJILUSN");
const QString kDeskDeductions = QStringLiteral(
    "SELECT MINGXIJILUHAO FROM G_AE22_A3 WHERE KOUFEIFANGSHI = :KOUFEIFANGSHI AND GUANLIANDANJUHAO = :SHOUFEIDANJUHAO "
    "ORDER BY 1");
const QString kRepaymentDeductions = QStringLiteral(
    "SELECT B.MINGXIJILUHAO FROM G_AE22_A3 B JOIN G_AE23_GR_HK A ON A.MINGXIJILUSN = B.GUANLIANDANJUHAO "
    "WHERE B.ZUOFEIBIAOZHI = FALSE AND B.KOUFEIFANGSHI = :KOUFEIFANGSHI AND A.SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO "
    "ORDER BY 1");
const QString kDeleteRepayments = QStringLiteral("DELETE FROM G_AE23_GR_HK WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO");
const QString kDeleteWriteOffs = QStringLiteral("DELETE FROM G_AE23_GR_HX WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO");
// Every column as it was, the row stamp the time of the revocation, then who,
// when and why.
const QString kHeaderToHistory = QStringLiteral(
    "INSERT INTO G_AE23_A1T2 (SHOUFEIDANPICIHAO, SHOUFEIDANJUHAO, SHOUFEIYUANSN, SHOUFEISHIJIAN, R_GUID, "
    "R_LASTMODIFYTIME, BINGRENSN, XM, XB, FUKUAN_A1, FUKUAN_A2, XJ_A1K1, XJ_A1K2, XJ_A1K3, XJ_A1K4, XJ_A2K1, XJ_A2K2, "
    "XJ_A2K3, XJ_A2K3_INIT, XJ_A2K4, YISHENGSN, KESHISN, BZXX, YAOPINCAILIAOCHUKU, SHOUFEIFANGSHI, MENZHENZHENDUAN, "
    "ICDBIANMA, CHEXIAOSHIJIAN, CHEXIAOZHESN, CHEXIAOBEIZHUXINXI) SELECT SHOUFEIDANPICIHAO, SHOUFEIDANJUHAO, "
    "SHOUFEIYUANSN, SHOUFEISHIJIAN, R_GUID, LOCALTIMESTAMP, BINGRENSN, XM, XB, FUKUAN_A1, FUKUAN_A2, XJ_A1K1, "
    "XJ_A1K2, XJ_A1K3, XJ_A1K4, XJ_A2K1, XJ_A2K2, XJ_A2K3, XJ_A2K3_INIT, XJ_A2K4, YISHENGSN, KESHISN, BZXX, "
    "YAOPINCAILIAOCHUKU, SHOUFEIFANGSHI, MENZHENZHENDUAN, ICDBIANMA, LOCALTIMESTAMP, CAST(:CHEXIAOZHESN AS INTEGER), "
    "CAST(:CHEXIAOBEIZHUXINXI AS VARCHAR(200)) FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO");
const QString kLinesToHistory = QStringLiteral(
    "INSERT INTO G_AE23_A2T2 (SHOUFEIDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, DJ_K1, DJ_K2, YPSFJY, YBLB) "
    "SELECT SHOUFEIDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, DJ_K1, DJ_K2, YPSFJY, YBLB FROM G_AE23_A2 "
    "WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO");
const QString kDeleteLines = QStringLiteral("DELETE FROM G_AE23_A2 WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO");
const QString kDeleteHeader = QStringLiteral("DELETE FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO");

QVector<qint64> keysOf(WriteTransaction &tx, const QString &sql, const TBinds &binds)
{
    QVector<qint64> keys;
    QSqlQuery q = tx.Query(sql, binds);
    while (FetchNext(q))
        keys << q.value(0).toLongLong();
    q.finish();
    return keys;
}

} // namespace

bool TMyDataModule::ShouFeiDan_CheXiaoShouFeiDan(TmyUserSecurityData *usd, int shoufeidanjuhao,
                                                 const QString &beizhuxinxi)
{
    const TBinds document{{QStringLiteral("SHOUFEIDANJUHAO"), shoufeidanjuhao}};
    // An unknown (or already revoked) document: nothing is opened.
    try {
        QSqlQuery q = Kit().OpenQuery(kDocumentCount, document);
        const int found = FetchNext(q) ? q.value(0).toInt() : 0;
        q.finish();
        if (found == 0)
            return false;
    } catch (const std::exception &) {
        return Kit().Fail();
    }
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        const int payer = ReadSingleValue(tx, kDocumentPayer, document).toInt();

        // What the charge caused elsewhere is undone first: its stock goes
        // back to the batches it came from, its order is uncharged, and the
        // prepayment that paid it or its repayments goes back to the account.
        for (const qint64 stockOut : keysOf(tx, kDocumentStockOuts, document))
            if (!WuPinChuKu_CheXiao(usd, stockOut))
                throw EGuardFailed();
        for (const qint64 order : keysOf(tx, kDocumentOrders, document))
            tx.Execute(kReleaseOrder, {{QStringLiteral("YIZHUJILUSN"), order}}, TRowGuard::ExactlyOne);
        const QVector<qint64> deductions =
            keysOf(tx, kDeskDeductions,
                   TBinds{{QStringLiteral("KOUFEIFANGSHI"), _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei}}
                       + document)
            + keysOf(tx, kRepaymentDeductions,
                     TBinds{{QStringLiteral("KOUFEIFANGSHI"), _dbFieldValue_YuFuFei_KouKuanFangShi_QianFeiHuiKuan}}
                         + document);
        for (const qint64 deduction : deductions)
            if (!YuFuKuanZhangHu_CheXiaoYuFuFeiKouKuan(usd, deduction, true))
                throw EGuardFailed();

        // Repayments and write-offs are not kept; the document moves into
        // the history tables with who, when and why.
        tx.Execute(kDeleteRepayments, document);
        tx.Execute(kDeleteWriteOffs, document);
        tx.Execute(kHeaderToHistory,
                   TBinds{{QStringLiteral("CHEXIAOZHESN"), usd ? usd->UserSN : -1},
                          {QStringLiteral("CHEXIAOBEIZHUXINXI"), Bind::Text(beizhuxinxi)}}
                       + document,
                   TRowGuard::ExactlyOne);
        tx.Execute(kLinesToHistory, document);
        tx.Execute(kDeleteLines, document);
        // Revoked on another workstation meanwhile: this one stores nothing.
        tx.Execute(kDeleteHeader, document, TRowGuard::ExactlyOne);

        // The revoked amounts leave the member's current points, or the
        // revocation fails as a whole.
        if (payer > 0)
            RefreshMemberPoints(tx, payer);
    });
}
