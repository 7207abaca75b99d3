// Charge documents: writing, revocation, the arrears of the patient's own
// share with their write-off and repayment, and the document as printed.
#include "UChargeDocumentData.h"

#include "UDataGuards.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UMemberPoints.h"
#include "UPrintSubtotals.h"
#include "USqlKit.h"

namespace {

// a / b to the cent, halves away from zero (b > 0; both in 1/10000).
Money proportionToCents(__int128 numerator, __int128 denominator)
{
    // Both arguments are in 1/10000, or a product of such, so the extra factor 100 makes the
    // quotient come out in cents. The type has 128 bits because the caller multiplies two 64-bit
    // amounts, which may not fit into 64. For 10.00 * 3.33 / 9.99 the raw values are 100000 *
    // 33300 / (99900 * 100), which gives q = 333 cents with a remainder below half.
    const __int128 divisor = denominator * 100; // result in cents
    __int128 q = numerator / divisor;
    const __int128 r = numerator % divisor;
    // C++ division cuts towards zero and gives the remainder the numerator's sign. The test
    // therefore takes the remainder's absolute value, and the correction moves q by one in the
    // numerator's direction.
    if ((r < 0 ? -r : r) * 2 >= divisor)
        q += numerator < 0 ? -1 : 1;
    // Turns whole cents back into the raw unit of 1/10000: 333 cents become raw 33300, which is
    // 3.33.
    return Money::fromRaw(int64_t(q * 100));
}

} // namespace

// Adds up the lines at list price and at the price due, then splits both totals between the payer
// (XJ_A1...) and the patient (XJ_A2...). The split of the due total is given by payerDue, and the
// list total follows in the same proportion. With list 10.00, due 8.00 and payerDue 6.00, the
// patient owes 2.00, his list share is 10.00 * 2.00 / 8.00 = 2.50 and the payer's is 7.50. A payer
// share that is negative or above the due total answers nullopt.
std::optional<TChargeAmounts> ChargeAmounts(const TShouFeiDanMingXiDic &lines, Money payerDue)
{
    TChargeAmounts a;
    for (const auto &entry : lines) {
        const _TShouFeiDanJuMingXiTempRec &line = entry.second;
        // The running total is rounded after each line, so fractions of a cent never pile up
        // across lines. Two lines of 0.126 give 0.13 and then 0.26, where rounding just the final
        // sum of 0.252 would give 0.25. Anyone who recomputes these totals has to round at the
        // same point, or headerMoneyHolds will refuse the document.
        a.LIST_TOTAL = (a.LIST_TOTAL + line.ListAmount()).roundedToCents();
        a.DUE_TOTAL = (a.DUE_TOTAL + line.Amount()).roundedToCents();
    }
    const Money payer = payerDue.roundedToCents();
    // Without lines the due total is zero, so nothing but a payer share of zero passes here.
    if (payer.isNegative() || payer > a.DUE_TOTAL)
        return std::nullopt;
    a.XJ_A1K2 = payer;
    // Taken as the difference, not worked out on its own, so the two dues add up to DUE_TOTAL to
    // the cent.
    a.XJ_A2K2 = a.DUE_TOTAL - payer;
    // A due total of zero would be the divisor of the proportion below, so this case is settled
    // without dividing.
    if (a.DUE_TOTAL.isZero())
        a.XJ_A2K1 = a.LIST_TOTAL; // nothing is due: the list price is the patient's
    else
        a.XJ_A2K1 = proportionToCents(__int128(a.LIST_TOTAL.raw()) * a.XJ_A2K2.raw(), a.DUE_TOTAL.raw());
    // Also a difference, so a rounding remainder ends up on the payer's side and the two list
    // shares still meet LIST_TOTAL. With list 10.00, due 9.99 and payer 6.66 the patient's share
    // is 3.33 and the payer's 6.67.
    a.XJ_A1K1 = a.LIST_TOTAL - a.XJ_A2K1;
    return a;
}

const QString kChargeRefused_DocumentNumber = QStringLiteral("收费单据号无效");
const QString kChargeRefused_DocumentMoney =
    QStringLiteral("收费单金额不正确:金额须为整分且不为负数,个人实付不超过个人应付,两方应付之和等于明细合计");
const QString kChargeRefused_LineNumbers = QStringLiteral("收费明细的单据号或明细号不正确");
const QString kChargeRefused_NoPayer = QStringLiteral("付款病人的档案不存在");
const QString kChargeRefused_StockOutLink = QStringLiteral("关联的出库单不存在,或已属于其他收费单");
const QString kChargeRefused_OrderLink = QStringLiteral("关联的医嘱不存在,或已属于其他收费单");
const QString kChargeRefused_DeductionLink = QStringLiteral("关联的预付费扣款不存在,或已属于其他收费单");
const QString kChargeRefused_NoDocument = QStringLiteral("收费单不存在或已经撤销");
const QString kChargeRefused_StockNotReturned = QStringLiteral("收费单对应的出库单不能撤销,药品材料无法退回库存");
const QString kChargeRefused_PrepaymentNotReturned = QStringLiteral("收费单使用的预付费无法退回预付费账户");
const QString kChargeRefused_WriteOffAmount = QStringLiteral("核销金额必须大于0");
// Stands for several cases that the guarded UPDATE can't tell apart: the amount differs from the
// open arrears, nothing is open, or there is no such document. In each of them no row is changed.
const QString kChargeRefused_WriteOffArrears = QStringLiteral("核销金额与该收费单的欠费金额不符,或该收费单没有欠费");
const QString kChargeRefused_RepaymentAmount = QStringLiteral("回款金额必须大于0,且不超过欠费金额");
// Given when the arrears differ from what the caller read, and also when the document number
// matches nothing, because both leave the UPDATE without a row.
const QString kChargeRefused_RepaymentArrears = QStringLiteral("该收费单的欠费已经变化,请重新读取后再回款");
const QString kChargeRefused_RepaymentPrepayment = QStringLiteral("预付费账户扣款失败,不能用预付费回款");

namespace {

// The charge time and the row stamp come from the database's clock, not from the caller. XJ_A1K4
// and XJ_A2K4 start at 0, so a new document has nothing written off. XJ_A2K3_INIT receives the
// same amount as XJ_A2K3 and keeps the first payment, as later repayments raise XJ_A2K3 alone.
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
// A document number of -1 marks an order as free. The flag and the number change together here,
// and kReleaseOrder puts both back, so the two must stay in step.
const QString kLinkOrder = QStringLiteral(
    "UPDATE G_YIZHU_A1 SET SHOUFEIBIAOZHI = TRUE, R_LASTMODIFYTIME = LOCALTIMESTAMP, "
    "SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO WHERE YIZHUJILUSN = :YIZHUJILUSN AND SHOUFEIDANJUHAO = -1");
// The deduction must be free, not voided and of the desk-charge kind. The kind matters later: a
// revocation looks for deductions of this kind by document number, so one of another kind would
// not be found there and its money would not go back.
const QString kLinkDeskDeduction = QStringLiteral(
    "UPDATE G_AE22_A3 SET GUANLIANDANJUHAO = :GUANLIANDANJUHAO WHERE MINGXIJILUHAO = :MINGXIJILUHAO "
    "AND GUANLIANDANJUHAO = -1 AND ZUOFEIBIAOZHI = FALSE AND KOUFEIFANGSHI = :KOUFEIFANGSHI");

// The whole open arrears, when it still is what the caller says.
const QString kWriteOff = QStringLiteral(
    "UPDATE G_AE23_A1 SET XJ_A2K4 = :XJ_A2K4, R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO "
    "AND XJ_A2K2 - (XJ_A2K3 + XJ_A2K4) > 0 AND XJ_A2K2 - (XJ_A2K3 + XJ_A2K4) = :QIANFEI");
const QString kLogWriteOff = QStringLiteral(
    "INSERT INTO G_AE23_GR_HX (SHOUFEIDANJUHAO, A2K4, R_GUID, R_LASTMODIFYTIME, CAOZUOYUANSN, HEXIAOSHIJIAN) "
    "VALUES (:SHOUFEIDANJUHAO, :A2K4, FUN_GENUUID_D(), LOCALTIMESTAMP, :CAOZUOYUANSN, LOCALTIMESTAMP)");

// Compares and changes in one statement: the payment is added only while the open arrears still
// equal what the caller was shown. With 100.00 due, 60.00 paid and nothing written off, a caller
// who says 40.00 may repay 15.00. That leaves 25.00 open, and a second desk still holding the
// figure 40.00 changes no row.
const QString kRepay = QStringLiteral(
    "UPDATE G_AE23_A1 SET XJ_A2K3 = XJ_A2K3 + :HUIKUAN, R_LASTMODIFYTIME = LOCALTIMESTAMP "
    "WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO AND XJ_A2K2 - (XJ_A2K3 + XJ_A2K4) = :QIANFEI");
const QString kLogRepayment = QStringLiteral(
    "INSERT INTO G_AE23_GR_HK (MINGXIJILUSN, SHOUFEIDANJUHAO, A2K3, R_GUID, R_LASTMODIFYTIME, CAOZUOYUANSN, "
    "HUIKUANSHIJIAN, FUKUAN_A2) VALUES (:MINGXIJILUSN, :SHOUFEIDANJUHAO, :A2K3, FUN_GENUUID_D(), LOCALTIMESTAMP, "
    ":CAOZUOYUANSN, LOCALTIMESTAMP, :FUKUAN_A2)");
// Here GUANLIANDANJUHAO receives the id of the repayment row, not the number of the charge
// document as in kLinkDeskDeduction. KOUFEIFANGSHI tells which of the two the column holds.
const QString kLinkRepaymentDeduction = QStringLiteral(
    "UPDATE G_AE22_A3 SET GUANLIANDANJUHAO = :GUANLIANDANJUHAO WHERE MINGXIJILUHAO = :MINGXIJILUHAO");

const QString kDocumentPayer =
    QStringLiteral("SELECT BINGRENSN FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO");
// The key is named ID because keysOf reads it under that name; the other key lists follow the same
// rule. The ordering makes repeated attempts work through the rows in the same sequence.
const QString kDocumentStockOuts =
    QStringLiteral("SELECT CHUKUDANJUHAO AS ID FROM G_KC_C1 WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO ORDER BY 1");
const QString kDocumentOrders =
    QStringLiteral("SELECT YIZHUJILUSN AS ID FROM G_YIZHU_A1 WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO ORDER BY 1");
// Brings the order back to the state kLinkOrder asks for, so it can be charged again by a later
// document. The statement doesn't check the document number itself; its ids come from
// kDocumentOrders in the same transaction.
const QString kReleaseOrder = QStringLiteral(
    "UPDATE G_YIZHU_A1 SET SHOUFEIBIAOZHI = FALSE, SHOUFEIDANJUHAO = -1, R_LASTMODIFYTIME = LOCALTIMESTAMP "
    "WHERE YIZHUJILUSN = :YIZHUJILUSN");
// For desk deductions the link column holds the charge document's number, so no join is needed.
const QString kDeskDeductions = QStringLiteral(
    "SELECT MINGXIJILUHAO AS ID FROM G_AE22_A3 WHERE KOUFEIFANGSHI = :KOUFEIFANGSHI "
    "AND GUANLIANDANJUHAO = :SHOUFEIDANJUHAO ORDER BY 1");
// Repayment deductions point to a repayment row, so the document is reached through G_AE23_GR_HK.
// This has to be read before kDeleteRepayments runs; afterwards the join would find nothing and
// the prepayments would stay deducted.
const QString kRepaymentDeductions = QStringLiteral(
    "SELECT B.MINGXIJILUHAO AS ID FROM G_AE22_A3 B JOIN G_AE23_GR_HK A ON A.MINGXIJILUSN = B.GUANLIANDANJUHAO "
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
// Reads the live lines, so it must run before kDeleteLines. A column added to G_AE23_A2 has to be
// added to both lists here, or its value is lost when a document is revoked.
const QString kLinesToHistory = QStringLiteral(
    "INSERT INTO G_AE23_A2T2 (SHOUFEIDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, DJ_K1, DJ_K2, YPSFJY, YBLB) "
    "SELECT SHOUFEIDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, DJ_K1, DJ_K2, YPSFJY, YBLB FROM G_AE23_A2 "
    "WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO");
const QString kDeleteLines = QStringLiteral("DELETE FROM G_AE23_A2 WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO");
const QString kDeleteHeader = QStringLiteral("DELETE FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO");

// The outer joins keep the document in the result when its patient, doctor, department or cashier
// has no row, as with a walk-in who has no file. G_AE01_A1 is joined twice, once for the doctor
// and once for the cashier. The total ZJE is the sum of the two dues and not of the lines.
const QString kChargeSlipHeader = QStringLiteral(
    "SELECT A.XM, A.XB, A.SHOUFEISHIJIAN, A.BINGRENSN, A.FUKUAN_A1, A.FUKUAN_A2, "
    "CAST(A.XJ_A1K2 AS VARCHAR(40)) AS XJ_A1K2, CAST(A.XJ_A2K2 AS VARCHAR(40)) AS XJ_A2K2, "
    "CAST(A.XJ_A1K2 + A.XJ_A2K2 AS VARCHAR(40)) AS ZJE, B.CSRQ, B.CARD_SBK, B.BM1, "
    "B.BM2, C.USERNAME AS YISHENGMINGCHENG, D.DEPTNAME, E.USERNAME AS SHOUFEIYUANMINGCHENG "
    "FROM G_AE23_A1 A LEFT JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 LEFT JOIN G_AE01_A1 C ON A.YISHENGSN = C.USERSN "
    "LEFT JOIN G_AE02_A1 D ON A.KESHISN = D.DEPTSN LEFT JOIN G_AE01_A1 E ON A.SHOUFEIYUANSN = E.USERSN "
    "WHERE A.SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO");

// The placeholder must stay :KEY, since ReadChargeSlipSubtotals binds under that name. The text is
// put together once, during static initialisation, so PrintSubtotalsStatement must not depend on
// global objects of other source files that may be constructed later.
const QString kChargeSlipSubtotals =
    PrintSubtotalsStatement(QStringLiteral("A.SL * A.DJ_K2"),
                            QStringLiteral("G_AE23_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN "
                                           "WHERE A.SHOUFEIDANJUHAO = :KEY"));

// Lines whose item is no longer in the catalogue are kept by the outer join and fall into one
// group with a NULL category. The groups come in no promised order.
const QString kChargeSlipCategories = QStringLiteral(
    "SELECT B.LB_3MDLB, CAST(COALESCE(SUM(A.SL * A.DJ_K2), 0) AS VARCHAR(40)) AS LB_3MDLB_XJ_K2 "
    "FROM G_AE23_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN WHERE A.SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO "
    "GROUP BY B.LB_3MDLB");

// Name, specification, unit and price are those stored with the line at the time of the charge.
// Category, manufacturer text and JX come from the catalogue as it is now, so they can change
// between two printings of the same document.
const QString kChargeSlipLines = QStringLiteral(
    "SELECT B.LB_3MDLB, A.MLSN, A.MC, A.GG, A.DW, A.SL, C.LBMC, B.SCDWDZ, B.JX, CAST(A.DJ_K2 AS VARCHAR(40)) AS DJ_K2, "
    "CAST(A.SL * A.DJ_K2 AS VARCHAR(40)) AS XJ_K2, A.YBLB, A.YPSFJY "
    "FROM G_AE23_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN LEFT JOIN G_3MLB C ON B.LBSN = C.LBSN "
    "WHERE A.SHOUFEIDANJUHAO = :SHOUFEIDANJUHAO ORDER BY A.MINGXIJILUSN");

// A write that meets another desk's change of the same document starts
// over this many times in all, and then sees that change.
constexpr int kDocumentAttempts = 3;

// The header money as it is stored: whole cents, none negative, the patient
// never paid more than his due, and with lines the two dues make up their
// total.
bool headerMoneyHolds(const _TShouFeiDanJuTempRec &d, const TShouFeiDanMingXiDic &lines)
{
    // Comparing an amount with its own rounding finds fractions of a cent: 1.005 differs from its
    // rounded value and fails, 1.01 passes.
    for (const Money m : {d.XJ_A1K1, d.XJ_A1K2, d.XJ_A1K3, d.XJ_A2K1, d.XJ_A2K2, d.XJ_A2K3})
        if (m.isNegative() || m != m.roundedToCents())
            return false;
    if (d.XJ_A2K3 > d.XJ_A2K2)
        return false;
    // Without lines there is no total to compare the dues with, so such a header passes on the
    // checks above alone.
    if (lines.isEmpty())
        return true;
    // The payer's due from the header is fed back into the same calculation. Lines due at 8.00
    // with dues of 6.00 and 2.00 hold; 6.00 and 1.99 do not. The sums may raise an error when they
    // grow too large for Money, which the caller has to catch.
    const auto amounts = ChargeAmounts(lines, d.XJ_A1K2);
    return amounts && amounts->DUE_TOTAL == d.XJ_A1K2 + d.XJ_A2K2;
}

// Runs a link of the document; one that does not name exactly one free row
// is refused with its reason.
void link(WriteTransaction &tx, const QString &statement, const TBinds &binds, const QString &refusal)
{
    // Each link statement carries its own condition of being free, so a count of 0 means the row
    // is missing or already taken. Testing the count of the UPDATE leaves no gap between looking
    // and writing, as a SELECT beforehand would.
    if (tx.Execute(statement, binds) != 1)
        throw ERefusal(refusal);
}

// Reads the whole list before it returns, so the query is finished when the caller starts to
// change the same tables. Releasing an order, for example, alters the very column kDocumentOrders
// filters on.
QVector<qint64> keysOf(WriteTransaction &tx, const QString &sql, const TBinds &binds)
{
    QVector<qint64> keys;
    QSqlQuery q = tx.Query(sql, binds);
    TRowReader row(q);
    while (row.Next())
        keys << row.Int64("ID");
    return keys;
}

// A remark is kept as text, an empty one too: a text never given would
// otherwise be stored as NULL.
QVariant remark(const QString &text)
{
    // A remark of nothing but blanks becomes an empty text, the same as one left empty.
    const QString trimmed = text.trimmed();
    return QVariant(trimmed.isNull() ? QStringLiteral("") : trimmed);
}

} // namespace

// Takes the statement kit that belongs to this data module, so calls made through the facade below
// work on the module's own connection and transaction.
ChargeDocumentData::ChargeDocumentData(TMyDataModule &dm) : m_kit(SqlKit(dm)) {}

// Checks the whole document first, then stores the header, the lines and the links to stock-out,
// order and prepayment deduction, and refreshes the payer's points last. It all happens in one
// write operation, so a refusal at a late step leaves no half-written document. A link id of 0 or
// below means there is nothing to link. Unlike the other writes here it passes no number of
// attempts.
bool ChargeDocumentData::ShouFeiDan_XieShouFeiDan(const _TShouFeiDanJuTempRec &djrec, const TShouFeiDanMingXiDic &mxdic,
                                                  qint64 guanlian_chukudanjuhao, qint64 guanlian_yizhujiluhao,
                                                  qint64 guanlian_kouyufufeimingxijiluhao)
{
    const int n = djrec.SHOUFEIDANJUHAO;
    const TOperation operation{"ShouFeiDan_XieShouFeiDan", {{"SHOUFEIDANJUHAO", n}, {"BINGRENSN", djrec.BINGRENSN}}};
    // The checks sit inside the operation rather than before it, so a refusal reaches the caller
    // the same way as a database failure does: the answer is False and the reason is kept.
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        if (n <= 0)
            throw ERefusal(kChargeRefused_DocumentNumber);
        // The range check comes before headerMoneyHolds, which adds and compares these amounts.
        for (const Money m : {djrec.XJ_A1K1, djrec.XJ_A1K2, djrec.XJ_A1K3, djrec.XJ_A2K1, djrec.XJ_A2K2, djrec.XJ_A2K3})
            RequireAmountInRange(m);
        // Two outcomes are kept apart: money that doesn't add up leaves holds at False and is
        // refused below, while sums that overflow raise and are refused as out of range.
        bool holds = false;
        try {
            holds = headerMoneyHolds(djrec, mxdic);
        } catch (const EPardexaError &) {
            throw ERefusal(kReasonAmountOutOfRange); // lines beyond what money can carry
        }
        if (!holds)
            throw ERefusal(kChargeRefused_DocumentMoney);
        // A line under another number would belong to no document, or to the
        // wrong one, and stay behind when this one is revoked.
        for (const auto &entry : mxdic)
            if (entry.second.SHOUFEIDANJUHAO != n || entry.second.MINGXIJILUSN <= 0
                || entry.second.MINGXIJILUSN != entry.first)
                throw ERefusal(kChargeRefused_LineNumbers);
        // A payer number names a patient on file; 0 or less is a walk-in.
        if (djrec.BINGRENSN > 0 && !PatientOnFile(tx, djrec.BINGRENSN))
            throw ERefusal(kChargeRefused_NoPayer);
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
                    {QStringLiteral("XJ_A1K1"), Bind::Amount(djrec.XJ_A1K1)},
                    {QStringLiteral("XJ_A1K2"), Bind::Amount(djrec.XJ_A1K2)},
                    {QStringLiteral("XJ_A1K3"), Bind::Amount(djrec.XJ_A1K3)},
                    {QStringLiteral("XJ_A2K1"), Bind::Amount(djrec.XJ_A2K1)},
                    {QStringLiteral("XJ_A2K2"), Bind::Amount(djrec.XJ_A2K2)},
                    {QStringLiteral("XJ_A2K3"), Bind::Amount(djrec.XJ_A2K3)},
                    {QStringLiteral("XJ_A2K3_INIT"), Bind::Amount(djrec.XJ_A2K3)},
                    {QStringLiteral("YISHENGSN"), djrec.YISHENGSN},
                    {QStringLiteral("KESHISN"), djrec.KESHISN},
                    {QStringLiteral("BZXX"), QVariant(djrec.BZXX)},
                    {QStringLiteral("YAOPINCAILIAOCHUKU"), QVariant(djrec.YAOPINCAILIAOCHUKU)},
                    {QStringLiteral("SHOUFEIFANGSHI"), QVariant(djrec.SHOUFEIFANGSHI)},
                    {QStringLiteral("MENZHENZHENDUAN"), QVariant(djrec.MENZHENZHENDUAN)},
                    {QStringLiteral("ICDBIANMA"), QVariant(djrec.ICDBIANMA)}},
                   TRowGuard::ExactlyOne);
        // The lines go in after their header, under the number checked above. An empty set of
        // lines stores the header alone, and that is accepted.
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
                        {QStringLiteral("DJ_K1"), Bind::Amount(line.DJ_K1)},
                        {QStringLiteral("DJ_K2"), Bind::Amount(line.DJ_K2)},
                        {QStringLiteral("YPSFJY"), line.YPSFJY},
                        {QStringLiteral("YBLB"), QVariant(line.YBLB)}},
                       TRowGuard::ExactlyOne);
        }
        // The links come after the inserts but in the same transaction. If order 57 already
        // belongs to another charge, its UPDATE counts 0 rows and the refusal takes the header and
        // lines just written with it.
        if (guanlian_chukudanjuhao > 0)
            link(tx, kLinkStockOut,
                 {{QStringLiteral("SHOUFEIDANJUHAO"), n}, {QStringLiteral("CHUKUDANJUHAO"), guanlian_chukudanjuhao}},
                 kChargeRefused_StockOutLink);
        if (guanlian_yizhujiluhao > 0)
            link(tx, kLinkOrder,
                 {{QStringLiteral("SHOUFEIDANJUHAO"), n}, {QStringLiteral("YIZHUJILUSN"), guanlian_yizhujiluhao}},
                 kChargeRefused_OrderLink);
        if (guanlian_kouyufufeimingxijiluhao > 0)
            link(tx, kLinkDeskDeduction,
                 {{QStringLiteral("GUANLIANDANJUHAO"), n},
                  {QStringLiteral("MINGXIJILUHAO"), guanlian_kouyufufeimingxijiluhao},
                  {QStringLiteral("KOUFEIFANGSHI"), _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei}},
                 kChargeRefused_DeductionLink);
        // The payer's points count this document. A payer who is no open
        // member has none to refresh; a refresh that fails (another desk
        // refreshed him since this charge began) fails the charge rather
        // than leave his points without it.
        if (djrec.BINGRENSN > 0)
            RefreshMemberPoints(tx, djrec.BINGRENSN);
    });
}

// Undoes what the charge set off in other tables, moves the document to the history and refreshes
// the payer's points. The body may run up to kDocumentAttempts times, so whatever it reads is read
// inside it, and a new attempt sees the current state. Keep values from an earlier attempt out of
// it.
bool ChargeDocumentData::ShouFeiDan_CheXiaoShouFeiDan(TmyUserSecurityData *usd, int shoufeidanjuhao,
                                                      const QString &beizhuxinxi)
{
    TMyDataModule &dm = m_kit.DataModule();
    const TBinds document{{QStringLiteral("SHOUFEIDANJUHAO"), shoufeidanjuhao}};
    const TOperation operation{"ShouFeiDan_CheXiaoShouFeiDan", {{"SHOUFEIDANJUHAO", shoufeidanjuhao}}};
    return m_kit.RunWriteOperation(operation, kDocumentAttempts, [&](WriteTransaction &tx) {
        // An unknown (or already revoked) document: nothing is done.
        int payer = -1;
        {
            // The braces end the query's life before the writes below begin; just the payer number
            // is carried out of them.
            QSqlQuery q = tx.Query(kDocumentPayer, document);
            TRowReader row(q);
            if (!row.Next())
                throw ERefusal(kChargeRefused_NoDocument);
            payer = row.Int("BINGRENSN");
        }

        // What the charge caused elsewhere is undone first: its stock goes
        // back to the batches it came from, its order is uncharged, and the
        // prepayment that paid it or its repayments goes back to the account.
        for (const qint64 stockOut : keysOf(tx, kDocumentStockOuts, document))
            if (!dm.WuPinChuKu_CheXiao(usd, stockOut))
                RefuseOrStartOver(kChargeRefused_StockNotReturned);
        // An order on the list that can't be released fails the revocation, because it would
        // otherwise stay marked as charged by a document that no longer exists.
        for (const qint64 order : keysOf(tx, kDocumentOrders, document))
            tx.Execute(kReleaseOrder, {{QStringLiteral("YIZHUJILUSN"), order}}, TRowGuard::ExactlyOne);
        // Both kinds are collected before the first one is voided and before the repayment rows
        // are deleted, because the second list is found through those rows.
        const QVector<qint64> deductions =
            keysOf(tx, kDeskDeductions,
                   TBinds{{QStringLiteral("KOUFEIFANGSHI"), _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei}}
                       + document)
            + keysOf(tx, kRepaymentDeductions,
                     TBinds{{QStringLiteral("KOUFEIFANGSHI"), _dbFieldValue_YuFuFei_KouKuanFangShi_QianFeiHuiKuan}}
                         + document);
        // The data module's methods report failure by their return value. Ignoring a False would
        // let the revocation go through while the money stayed deducted.
        for (const qint64 deduction : deductions)
            if (!dm.YuFuKuanZhangHu_CheXiaoYuFuFeiKouKuan(usd, deduction, true))
                RefuseOrStartOver(kChargeRefused_PrepaymentNotReturned);

        // Repayments and write-offs are not kept; the document moves into
        // the history tables with who, when and why.
        tx.Execute(kDeleteRepayments, document);
        tx.Execute(kDeleteWriteOffs, document);
        // The copies read the live tables, so both must be made before the deletes that follow.
        // Without a user -1 is recorded as the one who revoked.
        tx.Execute(kHeaderToHistory,
                   TBinds{{QStringLiteral("CHEXIAOZHESN"), usd ? usd->UserSN : -1},
                          {QStringLiteral("CHEXIAOBEIZHUXINXI"), remark(beizhuxinxi)}}
                       + document,
                   TRowGuard::ExactlyOne);
        // No row count is demanded here or for the deletion of the lines, since a document may
        // have been stored without any.
        tx.Execute(kLinesToHistory, document);
        tx.Execute(kDeleteLines, document);
        // The header must still be there to be deleted. If it is not, the guard fails the
        // operation rather than letting a history copy stand for a document this run didn't
        // remove.
        tx.Execute(kDeleteHeader, document, TRowGuard::ExactlyOne);

        // The revoked amounts leave the member's current points, or the
        // revocation fails as a whole.
        if (payer > 0)
            RefreshMemberPoints(tx, payer);
    });
}

// Closes the open arrears in one go; a part can't be written off. With 100.00 due and 60.00 paid,
// 40.00 is accepted and 30.00 changes no row. Setting XJ_A2K4 instead of adding to it is enough,
// because a write-off leaves nothing open and the statement then refuses a second one.
bool ChargeDocumentData::ShouFeiDan_GeRenQianFeiHeXiao(TmyUserSecurityData *usd, int shoufeidanjuhao, Money hexiaojine)
{
    // Rounded once, so the amount stored, the amount compared and the amount logged are the same.
    const Money amount = hexiaojine.roundedToCents();
    const TOperation operation{"ShouFeiDan_GeRenQianFeiHeXiao", {{"SHOUFEIDANJUHAO", shoufeidanjuhao}}};
    return m_kit.RunWriteOperation(operation, kDocumentAttempts, [&](WriteTransaction &tx) {
        // The test uses the rounded amount: 0.004 becomes 0.00 and is refused.
        if (amount <= Money())
            throw ERefusal(kChargeRefused_WriteOffAmount);
        // The same amount is bound twice, once as the new write-off and once as the arrears it has
        // to match.
        if (tx.Execute(kWriteOff,
                       {{QStringLiteral("XJ_A2K4"), Bind::Amount(amount)},
                        {QStringLiteral("SHOUFEIDANJUHAO"), shoufeidanjuhao},
                        {QStringLiteral("QIANFEI"), Bind::Amount(amount)}})
            != 1)
            throw ERefusal(kChargeRefused_WriteOffArrears);
        tx.Execute(kLogWriteOff,
                   {{QStringLiteral("SHOUFEIDANJUHAO"), shoufeidanjuhao},
                    {QStringLiteral("A2K4"), Bind::Amount(amount)},
                    {QStringLiteral("CAOZUOYUANSN"), usd ? usd->UserSN : -1}},
                   TRowGuard::ExactlyOne);
    });
}

// Takes a payment on the arrears, in full or in part. The caller passes the arrears he was shown
// along with the payment, and the operation stops if they have changed since. When the payment
// comes from the prepayment account, the order is: deduct, raise the paid amount, log the
// repayment, then tie the deduction to that log row.
bool ChargeDocumentData::ShouFeiDan_GeRenQianFeiHuiKuan(TmyUserSecurityData *usd, int bingrensn, int shoufeidanjuhao,
                                                        Money yuanqianfeijine, Money huikuanjine,
                                                        const QString &jiaofeifangshi)
{
    TMyDataModule &dm = m_kit.DataModule();
    const Money open = yuanqianfeijine.roundedToCents();
    const Money repaid = huikuanjine.roundedToCents();
    const int operatorSN = usd ? usd->UserSN : -1;
    const TOperation operation{"ShouFeiDan_GeRenQianFeiHuiKuan",
                               {{"SHOUFEIDANJUHAO", shoufeidanjuhao}, {"BINGRENSN", bingrensn}}};
    // The prepayment deduction is a nested level of the repayment's own
    // transaction: either both are stored or neither is.
    return m_kit.RunWriteOperation(operation, kDocumentAttempts, [&](WriteTransaction &tx) {
        // The lower bound is strict and the upper one is not: with 40.00 open, 0.00 and 40.01 are
        // refused and 40.00 settles the debt.
        if (!(Money() < repaid && repaid <= open))
            throw ERefusal(kChargeRefused_RepaymentAmount);
        // Checking the arrears is enough, since the payment is above zero and no larger.
        RequireAmountInRange(open);
        // Stays at -1 for payment methods other than the prepayment offset; the link at the end is
        // then skipped.
        qint64 deduction = -1;
        if (jiaofeifangshi == _dbFieldValue_FuKuan_A2_YuFuFeiDiKou) {
            // The deduction is made before the repayment has an id, so it starts without its link.
            // If a later step is refused, it is undone together with the repayment.
            deduction = dm.YuFuKuanZhangHu_KouYuFuFei(bingrensn, operatorSN, repaid,
                                                      _dbFieldValue_YuFuFei_KouKuanFangShi_QianFeiHuiKuan, QString(),
                                                      false);
            if (deduction < 1)
                RefuseOrStartOver(kChargeRefused_RepaymentPrepayment);
        }
        // The id is drawn here because two statements need it: it becomes the key of the logged
        // repayment and the link of the deduction.
        const qint64 id = m_kit.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
        if (tx.Execute(kRepay,
                       {{QStringLiteral("HUIKUAN"), Bind::Amount(repaid)},
                        {QStringLiteral("SHOUFEIDANJUHAO"), shoufeidanjuhao},
                        {QStringLiteral("QIANFEI"), Bind::Amount(open)}})
            != 1)
            throw ERefusal(kChargeRefused_RepaymentArrears);
        tx.Execute(kLogRepayment,
                   {{QStringLiteral("MINGXIJILUSN"), id},
                    {QStringLiteral("SHOUFEIDANJUHAO"), shoufeidanjuhao},
                    {QStringLiteral("A2K3"), Bind::Amount(repaid)},
                    {QStringLiteral("CAOZUOYUANSN"), operatorSN},
                    {QStringLiteral("FUKUAN_A2"), QVariant(jiaofeifangshi)}},
                   TRowGuard::ExactlyOne);
        // This link is how kRepaymentDeductions finds the deduction when the document is revoked.
        // Without it the prepayment would not go back to the account.
        if (deduction > 0)
            tx.Execute(kLinkRepaymentDeduction,
                       {{QStringLiteral("GUANLIANDANJUHAO"), id}, {QStringLiteral("MINGXIJILUHAO"), deduction}},
                       TRowGuard::ExactlyOne);
    });
}

// Answers nullopt when the live table has no such document, which includes a revoked one, as its
// header now stands in the history table.
std::optional<TChargeSlipHeader> ChargeDocumentData::ReadChargeSlipHeader(qint64 shoufeidanjuhao)
{
    QSqlQuery q = m_kit.OpenQuery(kChargeSlipHeader, {{QStringLiteral("SHOUFEIDANJUHAO"), shoufeidanjuhao}});
    TRowReader row(q);
    if (!row.Next())
        return std::nullopt;
    TChargeSlipHeader h;
    h.XM = row.Text("XM");
    h.XB = row.Text("XB");
    h.SHOUFEISHIJIAN = row.DateTime("SHOUFEISHIJIAN");
    // A document without a patient number is given -1, so the caller can test for a number above 0
    // as the writes here do.
    h.BINGRENSN = row.IsNull("BINGRENSN") ? -1 : row.Int64("BINGRENSN");
    h.FUKUAN_A1 = row.Text("FUKUAN_A1");
    h.FUKUAN_A2 = row.Text("FUKUAN_A2");
    h.XJ_A1K2 = row.Money("XJ_A1K2");
    h.XJ_A2K2 = row.Money("XJ_A2K2");
    h.ZJE = row.Money("ZJE");
    h.CSRQ = row.DateTime("CSRQ");
    h.CARD_SBK = row.Text("CARD_SBK");
    h.BM1 = row.Text("BM1");
    h.BM2 = row.Text("BM2");
    h.YISHENGMINGCHENG = row.Text("YISHENGMINGCHENG");
    h.DEPTNAME = row.Text("DEPTNAME");
    h.SHOUFEIYUANMINGCHENG = row.Text("SHOUFEIYUANMINGCHENG");
    return h;
}

TPrintSubtotals ChargeDocumentData::ReadChargeSlipSubtotals(qint64 shoufeidanjuhao)
{
    // The name passed here has to match the :KEY placeholder in kChargeSlipSubtotals.
    return ReadPrintSubtotals(m_kit, kChargeSlipSubtotals, QStringLiteral("KEY"), shoufeidanjuhao);
}

// Gives one row for each category found among the document's lines, and an empty list when there
// are no lines or no such document. Callers that need a fixed order have to sort.
QVector<TChargeSlipCategory> ChargeDocumentData::ReadChargeSlipCategories(qint64 shoufeidanjuhao)
{
    QVector<TChargeSlipCategory> rows;
    QSqlQuery q = m_kit.OpenQuery(kChargeSlipCategories, {{QStringLiteral("SHOUFEIDANJUHAO"), shoufeidanjuhao}});
    TRowReader row(q);
    while (row.Next())
        rows.append({row.Text("LB_3MDLB"), row.Money("LB_3MDLB_XJ_K2")});
    return rows;
}

// Returns the lines in ascending order of their line number. An unknown document gives an empty
// list and no error, so it takes ReadChargeSlipHeader to tell it from a document without lines.
QVector<TChargeSlipLine> ChargeDocumentData::ReadChargeSlipLines(qint64 shoufeidanjuhao)
{
    QVector<TChargeSlipLine> lines;
    QSqlQuery q = m_kit.OpenQuery(kChargeSlipLines, {{QStringLiteral("SHOUFEIDANJUHAO"), shoufeidanjuhao}});
    TRowReader row(q);
    while (row.Next()) {
        TChargeSlipLine l;
        l.LB_3MDLB = row.Text("LB_3MDLB");
        // A line without an item number is marked -1, the same convention as for a missing patient
        // in the header.
        l.MLSN = row.IsNull("MLSN") ? -1 : row.Int64("MLSN");
        l.MC = row.Text("MC");
        l.GG = row.Text("GG");
        l.DW = row.Text("DW");
        l.SL = row.Int("SL");
        l.LBMC = row.Text("LBMC");
        l.SCDWDZ = row.Text("SCDWDZ");
        l.JX = row.Text("JX");
        l.DJ_K2 = row.Money("DJ_K2");
        l.XJ_K2 = row.Money("XJ_K2");
        l.YBLB = row.Text("YBLB");
        l.YPSFJY = row.Bool("YPSFJY");
        lines.append(l);
    }
    return lines;
}

// ---------------------------------------------------------------------------
// The facade's charge-document operations

bool TMyDataModule::ShouFeiDan_XieShouFeiDan(const _TShouFeiDanJuTempRec &djrec, const TShouFeiDanMingXiDic &mxdic,
                                             qint64 guanlian_chukudanjuhao, qint64 guanlian_yizhujiluhao,
                                             qint64 guanlian_kouyufufeimingxijiluhao)
{
    // The facade methods build a short-lived ChargeDocumentData for each call. Nothing carries
    // over from one call to the next in that object, so a value that must survive belongs in the
    // database or in the data module.
    return ChargeDocumentData(*this).ShouFeiDan_XieShouFeiDan(djrec, mxdic, guanlian_chukudanjuhao,
                                                              guanlian_yizhujiluhao, guanlian_kouyufufeimingxijiluhao);
}

bool TMyDataModule::ShouFeiDan_CheXiaoShouFeiDan(TmyUserSecurityData *usd, int shoufeidanjuhao,
                                                 const QString &beizhuxinxi)
{
    return ChargeDocumentData(*this).ShouFeiDan_CheXiaoShouFeiDan(usd, shoufeidanjuhao, beizhuxinxi);
}

bool TMyDataModule::ShouFeiDan_GeRenQianFeiHeXiao(TmyUserSecurityData *usd, int shoufeidanjuhao, Money hexiaojine)
{
    return ChargeDocumentData(*this).ShouFeiDan_GeRenQianFeiHeXiao(usd, shoufeidanjuhao, hexiaojine);
}

bool TMyDataModule::ShouFeiDan_GeRenQianFeiHuiKuan(TmyUserSecurityData *usd, int bingrensn, int shoufeidanjuhao,
                                                   Money yuanqianfeijine, Money huikuanjine,
                                                   const QString &jiaofeifangshi)
{
    // The order of the two amounts matters and the compiler can't catch a swap, as both are Money:
    // first the arrears as read, then the payment.
    return ChargeDocumentData(*this).ShouFeiDan_GeRenQianFeiHuiKuan(usd, bingrensn, shoufeidanjuhao, yuanqianfeijine,
                                                                    huikuanjine, jiaofeifangshi);
}

std::optional<TChargeSlipHeader> TMyDataModule::ReadChargeSlipHeader(qint64 shoufeidanjuhao)
{
    return ChargeDocumentData(*this).ReadChargeSlipHeader(shoufeidanjuhao);
}

TPrintSubtotals TMyDataModule::ReadChargeSlipSubtotals(qint64 shoufeidanjuhao)
{
    return ChargeDocumentData(*this).ReadChargeSlipSubtotals(shoufeidanjuhao);
}

QVector<TChargeSlipCategory> TMyDataModule::ReadChargeSlipCategories(qint64 shoufeidanjuhao)
{
    return ChargeDocumentData(*this).ReadChargeSlipCategories(shoufeidanjuhao);
}

QVector<TChargeSlipLine> TMyDataModule::ReadChargeSlipLines(qint64 shoufeidanjuhao)
{
    return ChargeDocumentData(*this).ReadChargeSlipLines(shoufeidanjuhao);
}
