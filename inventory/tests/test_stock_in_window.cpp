// The stock-in window as the stock keeper uses it: lines checked in order as
// they are entered, a document posted whole under a number drawn at
// posting, a failed posting that leaves every line postable, and a posted
// document that can be printed but no longer changed.
#include "StockViewFixture.h"
#include "UFrame_3MLJianSuo.h"
#include "UGloResourceString_Inventory.h"
#include "UStockDocumentLines.h"
#include "UTextFormat.h"
#include "UWuPinRuKuDengJiFrm.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// The helpers drive the window through its own edits and buttons. pick comes before enter, because
// enter fills in prices, quantity, batch and dates but never the item, and a pick puts the
// catalogue's prices over those in the edits.
class StockInWindow : public StockViewTest
{
protected:
    void pick(TWuPinRuKuDengJiFrm &w, const QString &text) { PickInPanel(w.Frame_3MLJianSuo, text); }
    // Enters a line of the picked item.
    void enter(TWuPinRuKuDengJiFrm &w, const char *cost, const char *selling, const char *quantity,
               const char *batch = "P-1", const char *produced = "20240101", const char *expires = "20270101")
    {
        // Text set this way is not typed key by key, so the checks behind the button have to deal
        // with it as it stands.
        w.Edit_DJ_JJ->setText(QString::fromLatin1(cost));
        w.Edit_DJ_SJ->setText(QString::fromLatin1(selling));
        w.Edit_SL->setText(QString::fromLatin1(quantity));
        w.Edit_ChanPinPiHao->setText(QString::fromLatin1(batch));
        w.Edit_SCRQ->setText(QString::fromLatin1(produced));
        w.Edit_YXRQ->setText(QString::fromLatin1(expires));
        w.Button_NaRuDengJi->click();
    }
    // Every message box shown from now on.
    QStringList shownSince(int from) const { return shown.mid(from); }
};

} // namespace

// Goes from a fresh window through the refusals to one accepted line. The list stays empty until
// then, so the count of 1 at the end also shows that no refused line was kept.
TEST_F(StockInWindow, LinesAreCheckedInOrderAndABadOneAddsNothing)
{
    const qint64 mlsn = item(QStringLiteral("阿莫西林胶囊"));
    auto &w = open<TWuPinRuKuDengJiFrm>();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("品目进货登记"));
    EXPECT_EQ(w.ComboBox_RuKuDanLeiXing->count(), 2);
    EXPECT_EQ(w.ComboBox_RuKuDanLeiXing->currentText(), _dbFieldValue_RuKuDanLeiXing_PuTongRuKu);
    // -1 stands for none: no supplier is chosen yet, and no document number exists before a
    // posting has succeeded.
    EXPECT_EQ(w.GongHuoShangTag(), -1);
    EXPECT_EQ(w.Edit_GongHuoShang->text(), QStringLiteral("(无)"));
    EXPECT_EQ(w.CurrentRuKuDanJuHao(), -1);

    // Nothing picked yet.
    w.Button_NaRuDengJi->click();
    // The missing item is what gets reported, and the balloon points to the search box where it
    // can be picked.
    EXPECT_EQ(balloonText(&w), _ucsvWuPinRuKuDengJi_XuanZe_Error);
    EXPECT_EQ(balloonTarget(&w), w.Frame_3MLJianSuo->Edit_3MLJianSuo);

    pick(w, QStringLiteral("阿莫"));
    EXPECT_EQ(w.Edit_MC->text(), QStringLiteral("阿莫西林胶囊"));
    // The pick brings the catalogue's prices and leads to the cost price.
    EXPECT_EQ(w.Edit_DJ_JJ->text(), QStringLiteral("2.000"));
    EXPECT_EQ(w.Edit_DJ_SJ->text(), QStringLiteral("3.000"));
    EXPECT_EQ(w.focusWidget(), w.Edit_DJ_JJ);

    // Prices and quantity share one message and both dates another, so the control in the last
    // column tells which check refused. 2023 has no 30 February, and 1e3 must not pass as 1000: a
    // quantity is plain digits.
    const struct {
        const char *name, *cost, *selling, *quantity, *produced, *expires;
        QString message;
        QLineEdit *at;
    } refused[] = {
        {"empty cost price", "", "3", "5", "20240101", "20270101", _ucsvWuPinRuKuDengJi_XuanZe_Error, w.Edit_DJ_JJ},
        {"cost price 1.2.3", "1.2.3", "3", "5", "20240101", "20270101", _ucsvWuPinRuKuDengJi_XuanZe_Error, w.Edit_DJ_JJ},
        {"negative cost price", "-1", "3", "5", "20240101", "20270101", _ucsvWuPinRuKuDengJi_XuanZe_Error, w.Edit_DJ_JJ},
        {"selling price 1.2.3", "2", "1.2.3", "5", "20240101", "20270101", _ucsvWuPinRuKuDengJi_XuanZe_Error,
         w.Edit_DJ_SJ},
        {"quantity 0", "2", "3", "0", "20240101", "20270101", _ucsvWuPinRuKuDengJi_XuanZe_Error, w.Edit_SL},
        {"quantity -1", "2", "3", "-1", "20240101", "20270101", _ucsvWuPinRuKuDengJi_XuanZe_Error, w.Edit_SL},
        {"quantity 1e3", "2", "3", "1e3", "20240101", "20270101", _ucsvWuPinRuKuDengJi_XuanZe_Error, w.Edit_SL},
        {"no quantity", "2", "3", "", "20240101", "20270101", _ucsvWuPinRuKuDengJi_XuanZe_Error, w.Edit_SL},
        {"30 February", "2", "3", "5", "20230230", "20270101", _ucsvWuPinRuKuDengJi_XuanZe_RiQi_Error, w.Edit_SCRQ},
        {"year 2101", "2", "3", "5", "20240101", "21010101", _ucsvWuPinRuKuDengJi_XuanZe_RiQi_Error, w.Edit_YXRQ},
        {"seven digits", "2", "3", "5", "2024011", "20270101", _ucsvWuPinRuKuDengJi_XuanZe_RiQi_Error, w.Edit_SCRQ},
        // The cost price is checked before the date.
        {"two faults", "x", "3", "5", "20230230", "20270101", _ucsvWuPinRuKuDengJi_XuanZe_Error, w.Edit_DJ_JJ},
    };
    // enter refills the edits, so no case inherits a fault from the one before. The refused edit
    // must get the focus as well as the balloon.
    for (const auto &c : refused) {
        enter(w, c.cost, c.selling, c.quantity, "P-1", c.produced, c.expires);
        EXPECT_EQ(balloonText(&w), c.message) << c.name;
        EXPECT_EQ(balloonTarget(&w), c.at) << c.name;
        EXPECT_EQ(w.focusWidget(), c.at) << c.name;
        EXPECT_TRUE(w.RKNR->IsEmpty()) << c.name;
    }
    // The edit itself takes no more than five digits.
    w.Edit_SL->clear();
    // Typed as keys this time, to test the edit and not the button: the sixth digit is dropped.
    // The 99999 entered below is therefore the largest quantity there is room for.
    QTest::keyClicks(w.Edit_SL, QStringLiteral("100000"));
    EXPECT_EQ(w.Edit_SL->text(), QStringLiteral("10000"));

    // Prices of 0 and the oldest day are taken; the expiry may come before
    // the production date.
    const QStringList before = shown;
    // 31 December 1899 lies one day before 1 January 1900, the expiry that the next call gets
    // accepted.
    enter(w, "0", "0", "99999", " B-7 ", "19000101", "18991231");
    EXPECT_EQ(balloonText(&w), _ucsvWuPinRuKuDengJi_XuanZe_RiQi_Error) << "1899 is not a day the edit takes";
    enter(w, "0", "0", "99999", " B-7 ", "20250101", "19000101");
    // An assertion, because the reads below need a current line.
    ASSERT_EQ(w.RKNR->Count(), 1);
    EXPECT_EQ(w.RKNR->Current(QStringLiteral("MLSN")).toLongLong(), mlsn);
    EXPECT_EQ(w.RKNR->Current(QStringLiteral("RUKUSHULIANG")).toInt(), 99999);
    // The remaining quantity of a new line starts at the full quantity entered.
    EXPECT_EQ(w.RKNR->Current(QStringLiteral("SHENGYUSHULIANG")).toInt(), 99999);
    // The batch was entered as " B-7 "; the blanks around it are cut off.
    EXPECT_EQ(w.RKNR->Current(QStringLiteral("CHANPINPIHAO")).toString(), QStringLiteral("B-7"));
    EXPECT_EQ(w.RKNR->Current(QStringLiteral("YOUXIAORIQI")).toDate(), QDate(1900, 1, 1));
    // The catalogue's selling price of 3 is kept beside the entered 0, so the line itself shows
    // that the price was changed.
    EXPECT_EQ(Money::fromDouble(w.RKNR->Current(QStringLiteral("DJ_SJ_before")).toDouble()), Money::fromInt(3));
    EXPECT_EQ(shown, before) << "a first line of an item asks nothing";
    // Quantity and batch go; prices, dates and the item stay for the next batch.
    EXPECT_TRUE(w.Edit_SL->text().isEmpty());
    EXPECT_TRUE(w.Edit_ChanPinPiHao->text().isEmpty());
    EXPECT_EQ(w.Edit_DJ_SJ->text(), QStringLiteral("0"));
    EXPECT_EQ(w.Edit_MC->text(), QStringLiteral("阿莫西林胶囊"));
    EXPECT_EQ(w.focusWidget(), w.Frame_3MLJianSuo->Edit_3MLJianSuo);
}

// The refusals are tried in the order in which they end: printing and posting before a supplier is
// chosen, then a declined question, then the posting itself, and last the attempts to change what
// is posted.
TEST_F(StockInWindow, ADocumentIsPostedWholeAndThenOnlyPrinted)
{
    const qint64 amox = item(QStringLiteral("阿莫西林胶囊"));
    const qint64 gauze = item(QStringLiteral("医用纱布"), _dbFieldValue_3MDLB_WeiCai);
    const qint64 huadong = supplier(QStringLiteral("华东医药"));
    auto &w = open<TWuPinRuKuDengJiFrm>();
    pick(w, QStringLiteral("阿莫"));
    enter(w, "2.5", "3", "12", "A-1");
    // A second batch of the same item only informs.
    const int before = int(shown.size());
    // No new pick is needed, as the item stays after a line. This batch keeps the picked cost
    // price of 2 but raises the selling price from 3 to 3.25, while the first did the reverse; the
    // price checks after posting rest on that.
    enter(w, "2", "3.25", "10", "A-2");
    EXPECT_EQ(shownSince(before),
              QStringList({QStringLiteral("info: ") +
                           FormatText(_ucsvWuPinRuKuDengJi_ChongFuLuRuTiShi, {QStringLiteral("阿莫西林胶囊")})}));
    pick(w, QStringLiteral("纱布"));
    enter(w, "1", "1.5", "4", "G-1");
    // The batches of one item stay separate lines. The last figure of the label is the difference
    // between the selling and cost amounts, 74.5 - 54 = 20.5.
    ASSERT_EQ(w.RKNR->Count(), 3);
    // 12 x 2.5 + 10 x 2 + 4 x 1 = 54; 12 x 3 + 10 x 3.25 + 4 x 1.5 = 74.5.
    EXPECT_EQ(w.Label_ZongJi->text(),
              FormatText(_ucsvWuPinRuKuDengJi_HuiZong, {3, 54.0, 74.5, 20.5}));

    // Printing waits for the posting; posting for the supplier.
    shown.clear();
    w.DaYinRuKuDanClick();
    EXPECT_EQ(shown, QStringList({QStringLiteral("error: ") + _ucsvWuPinRuKuDengJi_DaYin_TiShi}));
    w.Button_DanJuCunPan->click();
    EXPECT_EQ(balloonText(&w), _ucsvWuPinRuKuDengJi_CunPan_XuanGongHuoShang_Error);
    EXPECT_EQ(balloonTarget(&w), w.Edit_GongHuoShang);

    // The supplier comes from the quick list.
    w.CornerButton2Click();
    // The supplier list is found by its object name and its entry by the visible text, so renaming
    // either breaks this step.
    auto *list = w.PopupMenu_GongHuoShang->findChild<QMenu *>(QStringLiteral("MenuItem_GongHuoShangLieBiao"));
    ASSERT_NE(list, nullptr);
    QAction *choice = nullptr;
    for (QAction *a : list->actions())
        if (a->text() == QStringLiteral("华东医药"))
            choice = a;
    ASSERT_NE(choice, nullptr);
    choice->trigger();
    w.PopupMenu_GongHuoShang->close();
    // The choice stores the supplier's number, which is what the posted document is checked for
    // below.
    EXPECT_EQ(w.GongHuoShangTag(), huadong);

    // Declining the question posts nothing.
    answer = mrNo;
    // No leaves the number at -1, so a declined posting uses none up for the document.
    w.Button_DanJuCunPan->click();
    EXPECT_EQ(w.CurrentRuKuDanJuHao(), -1);
    EXPECT_EQ(count(QStringLiteral("G_KC_R1")), 0);

    answer = mrYes;
    shown.clear();
    w.Button_DanJuCunPan->click();
    ASSERT_GT(w.CurrentRuKuDanJuHao(), 0);
    // The question comes first and the success message last; anything shown between them is not
    // looked at.
    EXPECT_EQ(shown.last(), QStringLiteral("info: 操作成功!"));
    EXPECT_EQ(shown.first(), QStringLiteral("confirm: ") +
                                 FormatText(_ucsvWuPinRuKuDengJi_CunPan_TiShi, {3, _dbFieldValue_RuKuDanLeiXing_PuTongRuKu}));
    const qint64 djh = w.CurrentRuKuDanJuHao();
    EXPECT_EQ(scalar(QStringLiteral("SELECT GONGHUOSHANGSN FROM G_KC_R1 WHERE RUKUDANJUHAO = %1").arg(djh)).toLongLong(),
              huadong);
    EXPECT_EQ(count(QStringLiteral("G_KC_R2"), QStringLiteral("RUKUDANJUHAO = %1").arg(djh)), 3);
    // Both batches count: 12 + 10.
    EXPECT_EQ(kcsl(amox), 22);
    EXPECT_EQ(kcsl(gauze), 4);
    // A cost price that differs from the pick's becomes the catalogue's (the
    // second batch kept the picked 2); a changed selling price is an
    // adjustment of its own, one per line that changed it.
    EXPECT_EQ(Money::fromVariant(StockTest::item(amox, "DJ_JJ")), Money::fromRaw(25000));
    // Raw money counts ten-thousandths, so 32500 is 3.25, the price of the second batch. The
    // qualified StockTest::item reads a column of an item; the plain item() above creates one.
    EXPECT_EQ(Money::fromVariant(StockTest::item(amox, "DJ_SJ")), Money::fromRaw(32500));
    EXPECT_EQ(Money::fromVariant(StockTest::item(gauze, "DJ_SJ")), Money::fromRaw(15000));
    // The second batch and the gauze each changed the selling price. The first batch kept the
    // picked 3 and adds no adjustment.
    EXPECT_EQ(count(QStringLiteral("G_KC_T1")), 2);
    EXPECT_FALSE(w.ComboBox_RuKuDanLeiXing->isEnabled());
    EXPECT_FALSE(w.CornerButton2->isEnabled());

    // Posted: nothing more is added, removed, modified or posted again.
    const QStringList stock = stockState();
    // These are values the window accepted before, so the refusal can come from the posted state
    // alone.
    enter(w, "1", "1.5", "4", "G-2");
    EXPECT_EQ(balloonText(&w), _ucsvWuPinRuKuDengJi_YiCunPan_JinZhiCaoZuo);
    w.Button_TiChuTiaoMu->click();
    EXPECT_EQ(balloonText(&w), _ucsvWuPinRuKuDengJi_YiCunPan_JinZhiCaoZuo);
    // The callout for changing a line must not even open on a posted document.
    w.StringGrid_RKNRCellDblClick();
    EXPECT_FALSE(w.CalloutRectangle_XiuGai->isVisible());
    w.Button_DanJuCunPan->click();
    EXPECT_EQ(balloonText(&w), _ucsvWuPinRuKuDengJi_YiCunPan_ChongFu);
    EXPECT_EQ(w.RKNR->Count(), 3);
    // Compared with the state taken after the posting: none of the attempts above reached the
    // stock.
    EXPECT_EQ(stockState(), stock);

    // A posted window closes without asking.
    shown.clear();
    QPointer<QWidget> alive(&w);
    w.close();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alive->isVisible(); }));
}

// The price adjustment belongs to the posting. When its insert is refused, document, lines and
// stock must be undone with it, and the window must still treat the document as unposted.
TEST_F(StockInWindow, AFailedPriceAdjustmentFailsThePostingAndKeepsTheLinesPostable)
{
    const qint64 amox = item(QStringLiteral("阿莫西林胶囊"));
    const qint64 huadong = supplier(QStringLiteral("华东医药"));
    auto &w = open<TWuPinRuKuDengJiFrm>();
    w.SetGongHuoShang(huadong, QStringLiteral("华东医药"));
    pick(w, QStringLiteral("阿莫"));
    enter(w, "2", "3", "12", "A-1");
    enter(w, "2", "4", "10", "A-2"); // a new selling price: an adjustment
    const QStringList before = stockState();
    // 0 lets no insert through, so the first adjustment, the one from 3 to 4 for the second batch,
    // already fails.
    refuseInsertAfter(QStringLiteral("G_KC_T1"), 0);

    shown.clear();
    w.Button_DanJuCunPan->click();
    // Exactly two boxes: the question and the error, with no success message.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("error: 操作失败!"))) << shown[1].toStdString();
    EXPECT_TRUE(shown[1].contains(QStringLiteral("refused by the test"))) << "the reason is shown: " << shown[1].toStdString();
    // The number drawn for the failed attempt is not kept; a number here would lock the window as
    // posted.
    EXPECT_EQ(w.CurrentRuKuDanJuHao(), -1);
    EXPECT_EQ(stockState(), before);
    EXPECT_EQ(count(QStringLiteral("G_KC_R1")), 0);
    EXPECT_EQ(kcsl(amox), 0);
    EXPECT_TRUE(w.ComboBox_RuKuDanLeiXing->isEnabled());
    EXPECT_TRUE(w.CornerButton2->isEnabled());
    EXPECT_EQ(w.RKNR->Count(), 2);

    // The lines can still be changed: the second batch keeps the old price.
    w.RKNR->Grid->selectRow(1);
    // Row 1 is the second batch, counted from 0. The callout must open with that line's own
    // values, hence the 4.000 and the date as eight digits.
    w.StringGrid_RKNRCellDblClick();
    ASSERT_TRUE(w.CalloutRectangle_XiuGai->isVisible());
    EXPECT_EQ(w.Edit_XG_DJ_SJ->text(), QStringLiteral("4.000"));
    EXPECT_EQ(w.Edit_XG_SCRQ->text(), QStringLiteral("20240101"));
    w.Edit_XG_DJ_SJ->setText(QStringLiteral("3"));
    // A refused change keeps the callout open with what was entered, so the price of 3 need not be
    // set again before the next try.
    w.Edit_XG_SL->setText(QStringLiteral("0"));
    w.Button_XiuGaiCunPan->click();
    EXPECT_EQ(balloonTarget(&w), w.Edit_XG_SL);
    EXPECT_TRUE(w.CalloutRectangle_XiuGai->isVisible());
    w.Edit_XG_SL->setText(QStringLiteral("11"));
    w.Button_XiuGaiCunPan->click();
    EXPECT_FALSE(w.CalloutRectangle_XiuGai->isVisible());
    // Quantity and remaining quantity have to change together, and the cost amount is worked out
    // again: 11 x 2 = 22.
    EXPECT_EQ(w.RKNR->Current(QStringLiteral("RUKUSHULIANG")).toInt(), 11);
    EXPECT_EQ(w.RKNR->Current(QStringLiteral("SHENGYUSHULIANG")).toInt(), 11);
    EXPECT_EQ(Money::fromDouble(w.RKNR->Current(QStringLiteral("XJ_JJ")).toDouble()), Money::fromInt(22));

    // Closing an unposted document asks; No keeps the window.
    answer = mrNo;
    shown.clear();
    w.close();
    EXPECT_EQ(shown, QStringList({QStringLiteral("confirm: ") + _ucsvWuPinRuKuDengJi_TuiChu_TiShi}));
    // Lets pending events run first, so a close that was merely delayed would show here.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isVisible());

    // Posted again, under a number of its own.
    answer = mrYes;
    w.Button_DanJuCunPan->click();
    ASSERT_GT(w.CurrentRuKuDanJuHao(), 0);
    // 12 + 11. Had the failed attempt left anything behind, the stock would be higher.
    EXPECT_EQ(kcsl(amox), 23);
    // Nothing in this test lifts the refusal set on G_KC_T1, so a line that still changed the
    // price would make this posting fail too.
    EXPECT_EQ(count(QStringLiteral("G_KC_T1")), 0) << "no line changes the price now";
    // The batches' remaining quantities must add up to the stock of the item.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(SHENGYUSHULIANG) FROM G_KC_R2 WHERE MLSN = %1").arg(amox)).toInt(),
              kcsl(amox));
}

// Two windows in turn: one closed without any line, one closed with a line still in it. The
// question depends on whether there are lines that would be lost.
TEST_F(StockInWindow, AnUnpostedDocumentClosesOnlyOnYesAndAnEmptyOneAtOnce)
{
    item(QStringLiteral("阿莫西林胶囊"));
    auto &empty = open<TWuPinRuKuDengJiFrm>();
    QPointer<QWidget> emptyAlive(&empty);
    empty.close();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !emptyAlive->isVisible(); }));

    auto &w = open<TWuPinRuKuDengJiFrm>();
    pick(w, QStringLiteral("阿莫"));
    enter(w, "2", "3", "1");
    // Removing asks first.
    answer = mrNo;
    w.Button_TiChuTiaoMu->click();
    EXPECT_EQ(w.RKNR->Count(), 1);
    answer = mrYes;
    // A second line makes sure that one is left after the removal; an empty document would close
    // without the question tested below.
    enter(w, "2", "3", "2", "P-2");
    w.Button_TiChuTiaoMu->click();
    EXPECT_EQ(w.RKNR->Count(), 1);
    QPointer<QWidget> alive(&w);
    shown.clear();
    // The answer is still Yes from the removal, so this question is confirmed and the window goes.
    w.close();
    EXPECT_EQ(shown, QStringList({QStringLiteral("confirm: ") + _ucsvWuPinRuKuDengJi_TuiChu_TiShi}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alive->isVisible(); }));
}
