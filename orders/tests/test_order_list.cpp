// The patient's order list driven as a doctor drives it: what each state of
// an order allows, one-click charging with its refusals, the revocation of
// a charge, the prints, pushing, copying, deleting and collecting.
#include "OrderListFixture.h"

#include "UFrame_PRN_JianYaoKa.h"
#include "UFrame_PRN_ShouFeiDan.h"
#include "UFrame_PRN_YiZhu.h"
#include "UOrderData.h"
#include "RowSnapshot.h"
#include "UTextFormat.h"
#include "UYiZhuShuXieFrm.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// Builds the text an error box leaves in shown. Questions are recorded there with "confirm: " and
// notices with "info: ", so comparing the prefix also checks which kind of box appeared.
QString error(const QString &text)
{
    return QStringLiteral("error: ") + text;
}

// Runs 7 operations over 3 states and 2 owners, 42 combinations, each with an order and a frame of
// its own. The table gives the expected refusal, and the loop at the end checks either that
// refusal or the effect of an allowed run.
TEST_F(OrderListTest, EveryOperationFollowsTheOrdersStateAsStoredNow)
{
    useContractTemplate(TFrame_PRN_YiZhu::FrameContract());
    enum class Outcome { Allowed, Refused, Nothing };
    struct Operation {
        const char *name;
        std::function<void()> run;
        // The expected refusal by state (written, pushed, charged) and
        // owner; empty: allowed (or nothing to do, see below).
        std::function<QString(State, bool own)> refusal;
        // What an allowed run leaves behind.
        std::function<bool(qint64 id)> done;
    };
    // A pushed order and a charged one are refused a charge with the same text, so the charge
    // entry needs only one message for both.
    const QString chargedOrPushed = _ucsvMenZhenYiZhu_ShouFei_YiShouFei;
    // The lambdas capture by reference on purpose: frame is destroyed and rebuilt for each
    // combination, and run must reach the one open at the time of the call.
    const Operation operations[] = {
        {"modify",
         [&] {
             answerModalsWith(TYiZhuShuXieFrm::kCancelled);
             frame->MenuItem2Click();
         },
         [&](State s, bool own) {
             // The charge is tested before the ownership: another doctor's charged order is
             // refused as charged, not for the missing right. An own order that is pushed can
             // still be modified.
             return s == State::Charged ? _ucsvMenZhenYiZhu_BianGengError_YiShouFei
                 : own                  ? QString()
                                        : FormatText(_ucsvMenZhenYiZhu_BianGengError_WuQuanXian, {QStringLiteral("李卫东")});
         },
         [&](qint64) { return modals.size() == 1; }},
        {"delete",
         [&] {
             // The blanks around the remark are deliberate, since the check below looks for the
             // trimmed text in the table of deleted orders.
             inputs << QStringLiteral("  开错了  ");
             frame->MenuItem_ShanChuYiZhuClick();
         },
         [&](State s, bool) { return s == State::Charged ? _ucsvMenZhenYiZhu_ShanChu_YiShouFeiCuoWu : QString(); },
         [&](qint64 id) {
             // The order must turn up among the deleted ones with its remark, and no backlog item
             // may still refer to it. The second half matters for the pushed state, where such an
             // item can exist.
             return count(QStringLiteral("G_YIZHU_A1T2"),
                          QStringLiteral("YIZHUJILUSN = %1 AND CHEXIAOBEIZHUXINXI = '开错了'").arg(id))
                 == 1
                 && count(QStringLiteral("G_DAIBAN_A1"), QStringLiteral("GUANLIANDANJUHAO = %1").arg(id)) == 0;
         }},
        {"push",
         [&] { frame->MenuItem11Click(); },
         [&](State s, bool own) {
             // The order of the tests decides the message: charged first, then another doctor's
             // order, then already pushed. Another doctor's pushed order is therefore refused for
             // the right and not as a repetition.
             return s == State::Charged ? _ucsvMenZhenYiZhu_PushBackLogError_YiShouFei
                 : !own ? FormatText(_ucsvMenZhenYiZhu_PushBackLogError_WuQuanXian, {QStringLiteral("李卫东")})
                 : s == State::Pushed ? _ucsvMenZhenYiZhu_PushBackLogError_ChongFu
                                      : QString();
         },
         [&](qint64 id) {
             // A push has two halves, the flag on the order and exactly one backlog item, and both
             // must be there.
             return dm().ReadOrderState(id).SHIFOUDAIBAN
                 && count(QStringLiteral("G_DAIBAN_A1"), QStringLiteral("GUANLIANDANJUHAO = %1").arg(id)) == 1;
         }},
        {"print the prescription",
         [&] { frame->MenuItem10Click(); },
         [&](State s, bool) { return s == State::Pushed ? _ucsvMenZhenYiZhu_DaYinCuoWu_PushBack : QString(); },
         [&](qint64) { return printed(); }},
        {"charge",
         [&] {
             // The first answer is the index of the way of payment, the second the amount paid:
             // 12.35 + 15 = 27.35, the whole of the order built in the loop.
             inputs << 0 << Yuan("27.35").toDouble();
             frame->Button8->click();
         },
         [&](State s, bool) { return s == State::Written ? QString() : chargedOrPushed; },
         [&](qint64 id) { return dm().ReadOrderCharge(id).has_value(); }},
        {"revoke the charge",
         [&] {
             inputs << QStringLiteral("退费");
             frame->Button11->click();
         },
         [&](State, bool) { return QString(); },
         [&](qint64 id) { return dm().ReadOrderState(id).Chargeable(); }},
        {"print the charge slip",
         [&] {
             // Replaces the prescription template set at the top of the test. This entry stands
             // last, so the prescription prints before it still find their own template.
             useContractTemplate(TFrame_PRN_ShouFeiDan::FrameContract());
             frame->Button10->click();
         },
         [&](State, bool) { return QString(); },
         [&](qint64) { return printed(); }},
    };
    for (const Operation &op : operations) {
        for (const State state : {State::Written, State::Pushed, State::Charged}) {
            for (const bool own : {true, false}) {
                // A new order for each combination, because an allowed run deletes, pushes or
                // charges it and would spoil the next one.
                const qint64 id = order({line(drug, 1, 1, 1, "12.35"), line(service, 1, 1, 1, "15")},
                                        own ? usd.UserSN : other, state);
                // The order is stored before the frame opens, so the list already holds it when
                // select looks for it.
                open();
                select(id);
                // The recorders are emptied for each run. Answers matter as much as messages: a
                // refused charge can leave 0 and 27.35 unused, and the next run would be fed with
                // them.
                shown.clear();
                modals.clear();
                inputs.clear();
                forgetPrint();
                const QString context = QStringLiteral("%1 / state %2 / %3")
                                            .arg(QLatin1String(op.name))
                                            .arg(int(state))
                                            .arg(own ? QStringLiteral("own") : QStringLiteral("other's"));
                // Taken after the order is stored and just before the run, so any difference comes
                // from the operation alone.
                const auto before = clinicState();
                op.run();
                const QString refusal = op.refusal(state, own);
                // Revoking and printing a slip have nothing to do for an
                // uncharged order: nothing happens and nothing is said.
                const bool nothingToDo = (QString::fromLatin1(op.name) == QStringLiteral("revoke the charge")
                                          || QString::fromLatin1(op.name) == QStringLiteral("print the charge slip"))
                    && state != State::Charged;
                // A refusal and having nothing to do share the checks on the stored data, the
                // printer and the dialogs. They differ only in what is said: the refusal text in
                // one case, silence in the other.
                if (!refusal.isEmpty() || nothingToDo) {
                    EXPECT_EQ(clinicState(), before) << context.toStdString();
                    EXPECT_FALSE(printed()) << context.toStdString();
                    EXPECT_TRUE(modals.isEmpty()) << context.toStdString();
                    if (refusal.isEmpty())
                        EXPECT_TRUE(shown.isEmpty()) << context.toStdString() << shown.join('|').toStdString();
                    else
                        EXPECT_TRUE(shown.contains(error(refusal)))
                            << context.toStdString() << ": " << shown.join('|').toStdString();
                } else {
                    // An allowed run has to leave its effect and show no error box. Questions and
                    // notices are accepted here, as operations may ask or confirm.
                    EXPECT_TRUE(op.done(id)) << context.toStdString() << ": " << shown.join('|').toStdString();
                    for (const QString &s : shown)
                        EXPECT_FALSE(s.startsWith(QStringLiteral("error: "))) << context.toStdString() << s.toStdString();
                }
                // Closes this frame before the next combination opens another one on a new order.
                frame.reset();
            }
        }
    }
}

// Charges through the button that leaves the stock alone, and follows each case from the boxes
// asked, through the question and its figures, to the stored document, the account balance and the
// list.
TEST_F(OrderListTest, AChargeAsksTheWayOfPaymentAndConfirmsTheFigures)
{
    struct Case {
        const char *what;
        QVector<_YiZhuMingXiRec> lines;
        int method;                // index in the list of ways
        std::optional<double> paid; // none: no amount is asked
        QString confirmation;      // the figures part of the question
        const char *arrears;
        // Rows expected in the charge document, which can be fewer than the order's rows because
        // rows of the same item are merged.
        int documentLines;
    };
    const QString deduct = _dbFieldValue_FuKuan_A2_YuFuFeiDiKou;
    // The totals come from quantities times price. First case: 3 x 12.35 + 2 x 11.00 = 37.05 +
    // 22.00 = 59.05, two order rows but one item. The others: 2 x 1.5 + 0.25 = 3.25, paid in full,
    // deducted from the prepayment account, or left wholly in arrears by paying 0.
    const Case cases[] = {
        {"one item in two rows", {line(drug, 1, 3, 1, "12.35"), line(drug, 2, 1, 1, "11.00", _dbFieldValue_YiZhuMingXiFenLei_ZuYao)},
         0, 59.05, QStringLiteral("收费项目共 1 项\r\n合计共  59.05 元"), "0", 1},
        {"2 x 1.5 and 1 x 0.25", {line(drug, 2, 1, 1, "1.5"), line(service, 1, 1, 1, "0.25")}, 3, 3.25,
         QStringLiteral("收费项目共 2 项\r\n合计共   3.25 元\r\n\r\n其中个人应支付   3.25 元\r\n其中个人欠费   0.00 元"), "0", 2},
        {"from the prepayment account", {line(drug, 2, 1, 1, "1.5"), line(service, 1, 1, 1, "0.25")}, 5, std::nullopt,
         QStringLiteral("其中个人欠费   0.00 元"), "0", 2},
        {"nothing paid in cash", {line(drug, 2, 1, 1, "1.5"), line(service, 1, 1, 1, "0.25")}, 0, 0.0,
         QStringLiteral("其中个人应支付   3.25 元\r\n其中个人欠费   3.25 元"), "3.25", 2},
    };
    for (const Case &c : cases) {
        const qint64 id = order(c.lines);
        open();
        select(id);
        shown.clear();
        prompts.clear();
        // Answers are used up in the order the boxes appear: the way of payment first, then the
        // amount. For a deduction from the account no amount is queued, since no such box is
        // expected.
        inputs = {c.method};
        if (c.paid)
            inputs << *c.paid;
        // Read again for each case, because the deduction in one case lowers the balance the next
        // one starts from.
        const Money balanceBefore = balance();
        frame->Button9->click();
        // The document number on the order is the proof that it was charged. The checks below
        // query by it, so the test stops here if there is none.
        const qint64 n = dm().ReadOrderState(id).SHOUFEIDANJUHAO;
        ASSERT_GT(n, 0) << c.what << ": " << shown.join('|').toStdString();
        EXPECT_EQ(prompts.size(), c.paid ? 2 : 1) << c.what;
        EXPECT_EQ(prompts.value(0), _ucsvMenZhenYiZhu_ShouFei_ShouFeiFangShiXuanZe) << c.what;
        ASSERT_GE(shown.size(), 2) << c.what;
        // The first box is the question before saving and the last one the notice of success.
        // Beginning, figures and ending are checked apart, so the text between them may vary.
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("confirm: 存盘后不允许修改,确认要存盘吗?"))) << c.what;
        EXPECT_TRUE(shown[0].contains(c.confirmation)) << c.what << ": " << shown[0].toStdString();
        EXPECT_TRUE(shown[0].endsWith(QStringLiteral("本单药材是否出库: 仅收费不出库"))) << c.what;
        EXPECT_EQ(shown.last(), QStringLiteral("info: ") + _ucsvT_CaoZuo_ChengGong) << c.what;
        EXPECT_EQ(count(QStringLiteral("G_AE23_A2"), QStringLiteral("SHOUFEIDANJUHAO = %1").arg(n)), c.documentLines)
            << c.what;
        // The difference of the two amounts is the arrears. It is cast to text so that Money
        // receives decimal digits.
        const auto header = RowSnapshot(dm(), QStringLiteral("SELECT FUKUAN_A2, CAST(XJ_A2K2 - XJ_A2K3 AS VARCHAR(20)) "
                                                              "AS QIANFEI FROM G_AE23_A1 WHERE SHOUFEIDANJUHAO = %1")
                                                  .arg(n));
        // The document stores the way of payment as text, taken from the same list the index
        // pointed into.
        EXPECT_EQ(header["FUKUAN_A2"], OneClickChargeData::PaymentMethods().at(c.method)) << c.what;
        EXPECT_EQ(Money::fromVariant(header["QIANFEI"]), Yuan(c.arrears)) << c.what;
        // Only the deduction touches the prepayment account, and it takes the full 3.25. With the
        // other ways, even with 3.25 left in arrears, the balance must not move.
        EXPECT_EQ(balanceBefore - balance(),
                  OneClickChargeData::PaymentMethods().at(c.method) == deduct ? Yuan("3.25") : Money())
            << c.what;
        // The list shows the order charged, the panel closed.
        EXPECT_TRUE(listed("SHOUFEIBIAOZHI").toBool()) << c.what;
        EXPECT_FALSE(frame->PanelShown()) << c.what;
        frame.reset();
    }
}

// Uses the button that charges and moves stock in one go: first with nothing to take from stock,
// then with one item that cannot be supplied in full.
TEST_F(OrderListTest, StockLeavesWithTheChargeOnlyWhenAskedAndShortItemsAreNamed)
{
    // Services only, with stock-out: no stock document, the mode still reads so.
    const qint64 services = order({line(service, 1, 1, 1, "15"), line(exam, 1, 1, 1, "20")});
    open();
    select(services);
    inputs = {0, 35.0};
    frame->Button8->click();
    const qint64 n = dm().ReadOrderState(services).SHOUFEIDANJUHAO;
    ASSERT_GT(n, 0) << shown.join('|').toStdString();
    EXPECT_EQ(count(QStringLiteral("G_KC_C1")), 0);
    EXPECT_EQ(listed("YAOPINCAILIAOCHUKU").toString(), _dbFieldValue_ShouFeiChuKu_ChuKu);

    // One short item among three: nothing written, only that item named.
    const qint64 shortOne = order({line(gauze, 1, 1, 1, "2.5"), line(drug, 41, 1, 1, "12.35"), line(herb, 10, 1, 7, "0.083", _dbFieldValue_YiZhuMingXiFenLei_CaoYao)});
    // This order was stored after the frame opened, so the list is refreshed before the order can
    // be selected.
    frame->MenuItem5Click();
    select(shortOne);
    shown.clear();
    // The full total, so that the amount cannot be the reason for the refusal: 2.5 + 41 x 12.35 +
    // 10 x 7 x 0.083 = 2.5 + 506.35 + 5.81 = 514.66.
    inputs = {0, 514.66};
    const auto before = clinicState();
    frame->Button8->click();
    EXPECT_EQ(clinicState(), before);
    ASSERT_FALSE(shown.isEmpty());
    // The whole text is compared, which also proves that the gauze and the herb are not named. A
    // shortage of 1 for 41 boxes means 40 were available.
    EXPECT_EQ(shown.last(), error(FormatText(_ucsvHuaJiaShouFei_CunPan_ShiBai,
                                              {_ucsvHuaJiaShouFei_CunPan_KuCunBuZu
                                               + QStringLiteral("\r\n\r\n[西药]  阿莫西林胶囊(0.25g*24粒)    41  盒    库存少 1 < 盒 >")})));
    EXPECT_TRUE(dm().ReadOrderState(shortOne).Chargeable());
}

// Goes through the ways a charge can stop before saving, on one order and one frame, and compares
// the stored data with the same snapshot each time. Then come the missing right and an order with
// nothing to charge.
TEST_F(OrderListTest, BadAmountsAndCancelledBoxesWriteNothing)
{
    const qint64 id = order({line(drug, 2, 1, 1, "1.5"), line(service, 1, 1, 1, "0.25")});
    open();
    select(id);
    // The refusal quotes the order's total, 2 x 1.5 + 0.25 = 3.25, which is the upper limit for
    // the amount.
    const QString wrongAmount = error(FormatText(_ucsvMenZhenYiZhu_ShouFei_GeRenJiaoFeiJinELuRuCuoWu, {3.25}));
    struct Case {
        const char *what;
        // A box that finds no answer left counts as cancelled: an empty list cancels the way of
        // payment, a list holding only 0 cancels the amount.
        QVariantList inputs;
        int answer;
        QString last; // the last box shown (empty: none)
    } cases[] = {
        {"the way of payment cancelled", {}, mrYes, QString()},
        {"the amount cancelled", {0}, mrYes, QString()},
        {"a negative amount", {0, -0.01}, mrYes, wrongAmount},
        {"more than the total", {0, 3.26}, mrYes, wrongAmount},
        {"no number", {0, QStringLiteral("三块")}, mrYes, wrongAmount},
        {"the question answered No", {0, 3.25}, mrNo, QStringLiteral("confirm: ")},
        {"prepayment answered No", {5}, mrNo, QStringLiteral("confirm: ")},
    };
    // One snapshot serves all the cases, since none of them may write anything.
    const auto before = clinicState();
    for (const Case &c : cases) {
        shown.clear();
        inputs = c.inputs;
        answer = c.answer;
        frame->Button8->click();
        EXPECT_EQ(clinicState(), before) << c.what;
        // Cancelling a box is a decision of the user and not a mistake, so no message may follow
        // it.
        if (c.last.isEmpty())
            EXPECT_TRUE(shown.isEmpty()) << c.what << shown.join('|').toStdString();
        else
            EXPECT_TRUE(!shown.isEmpty() && shown.last().startsWith(c.last)) << c.what << shown.join('|').toStdString();
    }
    // The amount box offers the total and names it.
    EXPECT_EQ(initialValues.value(2).toDouble(), 3.25);
    EXPECT_EQ(prompts.value(2), FormatText(_ucsvMenZhenYiZhu_ShouFei_GeRenJiaoFeiJinELuRu, {3.25}));

    // Without the right to charge nothing is asked.
    withhold({_TQuanXian_Rec::HuaJiaShouFei});
    shown.clear();
    prompts.clear();
    inputs = {0, 3.25};
    answer = mrYes;
    frame->Button8->click();
    EXPECT_EQ(shown, QStringList{error(usd.NoPermitWarning(_TQuanXian_Rec::HuaJiaShouFei))});
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_EQ(clinicState(), before);

    // Only self-provided lines: nothing to charge.
    _YiZhuMingXiRec own = line(drug, 1, 1, 1, "12.35");
    // Marks the only line as provided by the patient, which leaves the charge without a single
    // item.
    own.SHIFOUZIBEI = true;
    const qint64 selfProvided = order({own});
    // Lifts the withheld right again. Otherwise the refusal for the right would come before the
    // one expected here.
    usd.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = false;
    frame->MenuItem5Click();
    select(selfProvided);
    shown.clear();
    inputs = {0};
    frame->Button8->click();
    EXPECT_EQ(shown, QStringList{error(_ucsvMenZhenYiZhu_ShouFei_WuXiangMu)});
}

// Charges one order from the prepayment account and then tries to revoke it under changing
// conditions: too old, without the right, cancelled, answered No, and finally allowed.
TEST_F(OrderListTest, ARevocationHonoursItsRightAndDayLimitAndGivesEverythingBack)
{
    const qint64 id = order({line(drug, 3, 1, 1, "12.35"), line(service, 1, 1, 1, "15")});
    // Taken before the charge, so that the end of the test can show the revocation leads back to
    // this state.
    const auto before = clinicState();
    open();
    select(id);
    // Index 5 deducts from the account, so a single answer is enough and the refund can be seen in
    // the balance: 500 - (3 x 12.35 + 15) = 500 - 52.05 = 447.95.
    inputs = {5};
    frame->Button8->click();
    ASSERT_TRUE(dm().ReadOrderCharge(id).has_value()) << shown.join('|').toStdString();
    EXPECT_EQ(balance(), Yuan("447.95"));
    // Moves the charge back by one day. The snapshot of the charged state is taken after this, so
    // the shifted time does not count as a change.
    exec(QStringLiteral("UPDATE G_AE23_A1 SET SHOUFEISHIJIAN = DATEADD(-1 DAY TO LOCALTIMESTAMP)"));

    const auto charged = clinicState();
    // A charge one day old is already beyond a limit of 1 day. With the limit of 2 set further
    // down it is accepted.
    usd.XiTongGuiZeCanShuRec.GLO_TS_CHEXIAOSHOUFEIDAN = 1;
    shown.clear();
    inputs = {QStringLiteral("退费")};
    frame->Button11->click();
    EXPECT_EQ(shown, QStringList{error(FormatText(_ucsvShouFeiDanJuChaXun_CheXiao_ChaoGuoTianShu, {1}))});
    EXPECT_EQ(clinicState(), charged);

    withhold({_TQuanXian_Rec::CheXiaoShouFeiDan});
    // The limit is widened first, so that only the missing right can be the reason for the next
    // refusal.
    usd.XiTongGuiZeCanShuRec.GLO_TS_CHEXIAOSHOUFEIDAN = 2;
    shown.clear();
    frame->Button11->click();
    EXPECT_EQ(shown, QStringList{error(usd.NoPermitWarning(_TQuanXian_Rec::CheXiaoShouFeiDan))});
    usd.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = false;

    // The remark cancelled, then the question answered No.
    shown.clear();
    // With no answer queued the remark box is cancelled. The second attempt supplies the remark
    // and is then stopped at the question.
    inputs.clear();
    frame->Button11->click();
    inputs = {QStringLiteral("退费")};
    answer = mrNo;
    frame->Button11->click();
    EXPECT_EQ(clinicState(), charged);
    // One box for both attempts together: the cancelled remark ends silently, and the second
    // attempt shows only its question.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("confirm: 确认撤销该收费单据吗?\r\n\r\n收费日期: ")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("总金额:    52.05\r\n客户名:王小明"))) << shown[0].toStdString();

    answer = mrYes;
    shown.clear();
    inputs = {QStringLiteral("  收费有误  ")};
    frame->Button11->click();
    EXPECT_EQ(shown.last(), QStringLiteral("info: ") + _ucsvT_CaoZuo_ChengGong);
    EXPECT_EQ(balance(), Yuan("500"));
    EXPECT_TRUE(dm().ReadOrderState(id).Chargeable());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CHEXIAOBEIZHUXINXI FROM G_AE23_A1T2")).toString(), QStringLiteral("收费有误"));
    // Everything the charge changed is back but the revoked document, which
    // stays in its history table (the last line counts the rows).
    QStringList now = clinicState(), then = before;
    // The last line of the snapshot holds row counts separated by bars, and its fourth field must
    // now show one revoked document. The line is then taken off both snapshots, as this count is
    // the one expected difference.
    EXPECT_EQ(now.takeLast().section(QLatin1Char('|'), 3, 3), QStringLiteral("1"));
    then.takeLast();
    EXPECT_EQ(now, then);
    EXPECT_FALSE(listed("SHOUFEIBIAOZHI").toBool());
}

TEST_F(OrderListTest, TheChargeSlipPrintsOnlyForAChargedOrder)
{
    useContractTemplate(TFrame_PRN_ShouFeiDan::FrameContract());
    const qint64 id = order({line(drug, 1, 1, 1, "12.35")});
    open();
    select(id);
    // Before the charge the button does nothing and says nothing. The same button on the same
    // order prints once the document exists.
    frame->Button10->click();
    EXPECT_FALSE(printed());
    EXPECT_TRUE(shown.isEmpty());
    inputs = {0, 12.35};
    frame->Button9->click();
    const qint64 n = dm().ReadOrderState(id).SHOUFEIDANJUHAO;
    ASSERT_GT(n, 0);
    frame->Button10->click();
    ASSERT_TRUE(printed());
    EXPECT_TRUE(printedText().contains(QString::number(n))) << printedText().toStdString();
    EXPECT_TRUE(printedText().contains(QStringLiteral("阿莫西林胶囊")));
}

// The card combines a figure counted from the order's herb rows, the doses, with one the user
// types in, the bags. Zero bags is refused, and a pushed order gets no card.
TEST_F(OrderListTest, TheDecoctionCardCarriesTheDosesAndAskedBags)
{
    useContractTemplate(TFrame_PRN_JianYaoKa::FrameContract());
    const qint64 herbs = order({line(herb, 15, 1, 7, "0.083", _dbFieldValue_YiZhuMingXiFenLei_CaoYao),
                                line(drug, 1, 1, 1, "12.35")});
    open();
    select(herbs);
    inputs = {0};
    frame->Button5->click();
    EXPECT_EQ(shown, QStringList{error(_ucsvMenZhenYiZhu_JianYaoKaDaYin_ShuRuCuoWu)});
    // The box offers 3 to begin with. The answer 4 used below differs from it, so the printed
    // value must come from the input.
    EXPECT_EQ(initialValues.value(0).toInt(), 3);
    EXPECT_EQ(prompts.value(0), _ucsvMenZhenYiZhu_JianYaoKaDaYin_ShuRuBiaoTi);
    EXPECT_FALSE(printed());
    inputs = {4};
    frame->Button5->click();
    ASSERT_TRUE(printed());
    const TPrintedValues values = printedValues();
    // 7 is the number of days on the herb row. The drug row with its single day must not change
    // it.
    EXPECT_TRUE(values.A.values().contains(QStringLiteral("7"))) << printedText().toStdString();
    EXPECT_TRUE(values.A.values().contains(QStringLiteral("4"))) << printedText().toStdString();
    // A pushed order prints no card.
    exec(QStringLiteral("UPDATE G_YIZHU_A1 SET SHIFOUDAIBAN = TRUE WHERE YIZHUJILUSN = %1").arg(herbs));
    forgetPrint();
    shown.clear();
    inputs = {3};
    frame->Button5->click();
    EXPECT_EQ(shown, QStringList{error(_ucsvMenZhenYiZhu_DaYinCuoWu_PushBack)});
    EXPECT_FALSE(printed());
}

// Needs neither fixture nor database, as the count is worked out from the given rows alone.
TEST(OrderList, TheDecoctionCardCountsTheDosesThePrescriptionPrints)
{
    auto line = [](const QString &kind, int days) {
        _YiZhuMingXiRec l;
        l.FENLEI = kind;
        l.TIANSHU = days;
        return l;
    };
    EXPECT_EQ(TFrame_YiZhu::HerbDoseCount({}), 0);
    EXPECT_EQ(TFrame_YiZhu::HerbDoseCount({line(_dbFieldValue_YiZhuMingXiFenLei_DanYao, 5)}), 0);
    // Two herb rows of 7 days give 7 doses and not 14, because the herbs of a prescription are
    // taken together. The 5 and the 1 on rows of other kinds do not count.
    EXPECT_EQ(TFrame_YiZhu::HerbDoseCount({line(_dbFieldValue_YiZhuMingXiFenLei_DanYao, 5),
                                           line(_dbFieldValue_YiZhuMingXiFenLei_CaoYao, 7),
                                           line(_dbFieldValue_YiZhuMingXiFenLei_CaoYao, 7),
                                           line(_dbFieldValue_YiZhuMingXiFenLei_ZhenLiao, 1)}),
              7);
}

// Each button is pressed twice, with the right and without it. The first press must open its own
// dialog, the second only show the refusal that names the right.
TEST_F(OrderListTest, TheSheetDialogsOpenUnderTheirRights)
{
    const qint64 id = order({line(service, 1, 1, 1, "15")});
    open();
    select(id);
    answerModalsWith(QDialog::Rejected);
    struct Case {
        QPushButton *button;
        int right;
        const char *dialog;
    } cases[] = {{frame->Button4, _TQuanXian_Rec::YiZhuShuYeDanDaYin, "TShuYeDanDaYinFrm"},
                 {frame->Button3, _TQuanXian_Rec::YiZhuZhiLiaoDanDaYin, "TZhiLiaoDanDaYinFrm"},
                 {frame->Button7, _TQuanXian_Rec::YiZhuJianChaJianYanDanDaYin, "TJianChaJianYanShenQingDanDaYinFrm"}};
    for (const Case &c : cases) {
        modals.clear();
        shown.clear();
        c.button->click();
        EXPECT_EQ(modals, QStringList{QString::fromLatin1(c.dialog)});
        withhold({c.right});
        modals.clear();
        c.button->click();
        EXPECT_TRUE(modals.isEmpty());
        EXPECT_EQ(shown, QStringList{error(usd.NoPermitWarning(c.right))});
        // Lifts the withheld right, so that the next button can open its dialog on the first
        // press.
        usd.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = false;
    }
}

TEST_F(OrderListTest, ACopyStaysWhenItsWindowIsCancelled)
{
    // Charged, three days old and at 9.99, so the copy can be told from its source by its state as
    // well as by its price.
    const qint64 id = order({line(drug, 1, 1, 1, "9.99"), line(service, 1, 1, 1, "15")},
                            -1, State::Charged, QDateTime::currentDateTime().addDays(-3));
    open();
    select(id);
    qint64 shownOrder = -1;
    // Notes which order the writing window was opened on before the window is cancelled, to show
    // that it works on the copy and not on the source.
    onModal = [&](QDialog *d) {
        if (auto *w = qobject_cast<TYiZhuShuXieFrm *>(d))
            shownOrder = w->m_YiZHuJiLuSN;
    };
    answerModalsWith(TYiZhuShuXieFrm::kCancelled);
    frame->MenuItem27Click();
    // The copy is stored before the window opens, so cancelling the window leaves two orders, with
    // the copy as the current one.
    ASSERT_EQ(frame->FDQuery_YZ->RecordCount(), 2);
    const qint64 copy = frame->CurrentOrder();
    EXPECT_NE(copy, id);
    EXPECT_EQ(shownOrder, copy);
    const TOrderState state = dm().ReadOrderState(copy);
    EXPECT_TRUE(state.Chargeable());
    // At the catalogue's current price, not the old one.
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT CAST(DANJIA_K2 AS VARCHAR(20)) FROM G_YIZHU_A2 WHERE "
                                                       "YIZHUJILUSN = %1 AND MLSN = %2")
                                            .arg(copy)
                                            .arg(drug))),
              Yuan("12.35"));
    // A patient without a number copies nothing.
    frame->AttachToData(&usd, TPatientData());
    modals.clear();
    frame->MenuItem_KaiYiZhu_KeLongDangQianYiZhuClick();
    frame->MenuItem_ZhiJieXinKaiYiZhuClick();
    EXPECT_TRUE(modals.isEmpty());
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A1")), 2);
}

TEST_F(OrderListTest, AnOrderDeletedAtAnotherDeskMeanwhileIsSaidToBeGone)
{
    const qint64 id = order({line(drug, 1, 1, 1, "12.35"), line(service, 1, 1, 1, "15")});
    open();
    select(id);
    // Deletes through the data module and not through the frame, so the list still shows and
    // selects an order that no longer exists.
    ASSERT_TRUE(dm().MenZhenYiZhu_ShanChu(&usd, id, QStringLiteral("重复开具")));
    const auto before = clinicState();

    // A copy of it cannot be made, and the list says why.
    shown.clear();
    frame->MenuItem27Click();
    EXPECT_TRUE(modals.isEmpty());
    // The copy reports the general failure with the reason on a second line, while modifying and
    // pushing below show the reason alone.
    EXPECT_EQ(shown, QStringList{error(_ucsvT_CaoZuo_ShiBai + QStringLiteral("\r\n") + kOrderRefused_NotFound)});

    // Changing it or pushing it says it is gone, not that another doctor wrote it.
    for (const auto &handler : {&TFrame_YiZhu::MenuItem2Click, &TFrame_YiZhu::MenuItem11Click}) {
        shown.clear();
        (frame.get()->*handler)();
        EXPECT_TRUE(modals.isEmpty());
        EXPECT_EQ(shown, QStringList{error(kOrderRefused_NotFound)});
    }
    EXPECT_EQ(clinicState(), before);

    // Deleting it again says it is gone, not that it was charged.
    shown.clear();
    inputs << QStringLiteral("开错了");
    frame->MenuItem_ShanChuYiZhuClick();
    ASSERT_FALSE(shown.isEmpty());
    // Only the last box is compared, since deleting may ask a question before it reports the
    // refusal.
    EXPECT_EQ(shown.last(), error(kOrderRefused_NotFound));
    EXPECT_EQ(clinicState(), before);

}

TEST_F(OrderListTest, CollectingAnOrderWithoutHerbsLeavesNoEmptyProvenPrescription)
{
    const qint64 noHerbs = order({line(drug, 1, 1, 1, "12.35")});
    const qint64 herbs = order({line(herb, 15, 1, 7, "0.083", _dbFieldValue_YiZhuMingXiFenLei_CaoYao)});
    open();
    select(noHerbs);
    // Counted beforehand, so the checks below measure the change and do not depend on what the
    // table already holds.
    const int prescriptions = count(QStringLiteral("G_GERENDINGZHI_A2_B1"));
    queryAnswers = {{QStringLiteral("  补气方  "), QStringLiteral("补益")}};
    frame->MenuItem23Click();
    EXPECT_EQ(shown, QStringList{error(_ucsvYanFangChangYongYao_YanFang_FuZhiYiZhu_CuoWu)});
    // The refused attempt must not leave a prescription behind that has a name but no herbs.
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A2_B1")), prescriptions);

    shown.clear();
    // A name of blanks only counts as no name and is refused with a message of its own.
    queryAnswers = {{QStringLiteral("  "), QString()}};
    frame->MenuItem23Click();
    EXPECT_EQ(shown, QStringList{error(_ucsvYanFangChangYongYao_YanFang_JianLiTiShi_A12)});

    select(herbs);
    shown.clear();
    queryAnswers = {{QStringLiteral("  补气方  "), QStringLiteral("补益")}};
    frame->MenuItem23Click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("info: ") + _ucsvT_CaoZuo_ChengGong});
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A2_B1")), prescriptions + 1);

    shown.clear();
    queryAnswers = {{QStringLiteral("感冒整单"), QString()}};
    // Collects the whole order and not just its herbs. It goes into a different table, which must
    // hold exactly this one row afterwards.
    frame->MenuItem25Click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("info: ") + _ucsvT_CaoZuo_ChengGong});
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A4_B1")), 1);
}

TEST_F(OrderListTest, ThePanelOpensOnlyOverAnOrderAndEveryRefreshClosesIt)
{
    // Opened before any order exists: neither the menu nor a double click may show the panel, and
    // the detail query stays empty.
    open();
    frame->MenuItem30Click();
    frame->StringGrid_YZCellDblClick();
    EXPECT_FALSE(frame->PanelShown());
    EXPECT_EQ(frame->FDQuery_YiZhuMingXi->RecordCount(), 0);

    const qint64 id = order({line(drug, 1, 1, 1, "12.35"), line(service, 1, 1, 1, "15")});
    frame->MenuItem5Click();
    select(id);
    EXPECT_EQ(frame->FDQuery_YiZhuMingXi->RecordCount(), 2);
    frame->MenuItem30Click();
    EXPECT_TRUE(frame->PanelShown());
    EXPECT_EQ(frame->Label_YiZhuZhenDuan->text(), QStringLiteral("急性上呼吸道感染"));
    // A double click toggles the panel, closing it when it is open and opening it again the next
    // time. The menu entry is used here only to open it.
    frame->StringGrid_YZCellDblClick();
    EXPECT_FALSE(frame->PanelShown());
    frame->StringGrid_YZCellDblClick();
    EXPECT_TRUE(frame->PanelShown());
    // A refresh reloads the rows the panel belongs to, so the panel has to close with it.
    frame->MenuItem5Click();
    EXPECT_FALSE(frame->PanelShown());
    frame->MenuItem30Click();
    frame->Button12->click();
    EXPECT_FALSE(frame->PanelShown());
}

TEST_F(OrderListTest, APushThatCannotStoreItsBacklogItemSaysSoAndChangesNothing)
{
    const qint64 id = order({line(service, 1, 1, 1, "15")});
    open();
    select(id);
    // The exception is created first because the trigger refers to it. From then on each insert
    // into the backlog table fails inside the database, after the user has already agreed to the
    // push.
    exec(QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused by the test'"));
    exec(QStringLiteral("CREATE TRIGGER T_TEST_REFUSE_ITEM FOR G_DAIBAN_A1 BEFORE INSERT AS BEGIN "
                        "EXCEPTION E_TEST_REFUSED; END"));
    const auto before = clinicState();
    frame->MenuItem11Click();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("confirm: 确认将该医嘱推送待办吗?")));
    // Only the first line is compared. What follows is the detail of the failure, which this test
    // leaves open.
    EXPECT_EQ(shown[1].section(QStringLiteral("\r\n"), 0, 0), error(_ucsvT_CaoZuo_ShiBai));
    // The push is undone as a whole: the order must not stay marked as pushed without its backlog
    // item.
    EXPECT_EQ(clinicState(), before);
}

} // namespace
