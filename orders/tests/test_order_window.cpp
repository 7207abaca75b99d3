// The order writing window: its results, read-only orders, a failed save,
// the patient's key data and the earlier orders and records.
#include "OrderFrameFixture.h"

#include "UYiZhuShuXieFrm.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Opens the order writing window on a chosen order, presses its buttons and checks how it ends:
// the result code, whether it is still visible and what reached the database. The window wraps the
// order sheet frame, which holds the edits and the order number, so the tests reach through it for
// both. A save, a push or a cancel closes the window with its own result, while a refused save or
// a stray key leaves it open with the result still 0. The popup with earlier orders and records is
// filled from the window and read through its data sets.
class OrderWindowTest : public OrderFrameTest
{
protected:
    // The default order number -1 opens a new order. The window has no Qt parent, so the returned
    // pointer is its sole owner; assigning a new window to the same variable destroys the previous
    // one after the new one is built. It is shown without waiting for it to end, which lets a test
    // act on it and then read result().
    std::unique_ptr<TYiZhuShuXieFrm> window(qint64 order = -1, bool browse = false)
    {
        auto w = std::make_unique<TYiZhuShuXieFrm>(nullptr, &usd, pd, order, browse);
        w->show();
        return w;
    }
};

TEST_F(OrderWindowTest, SavingPushingAndCancellingEndWithTheirResults)
{
    auto w = window();
    EXPECT_FALSE(w->Button_Save->isHidden());
    EXPECT_FALSE(w->Button_PushBacklog->isHidden());
    EXPECT_EQ(w->Label_XingMing->text(), QStringLiteral("王小明"));
    EXPECT_EQ(w->Label_HuiYuan->text(), _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan);
    // An order without any rows can be saved: the sheet is still empty here, and one order is
    // found in the table afterwards.
    QTest::mouseClick(w->Button_Save, Qt::LeftButton);
    EXPECT_EQ(w->result(), TYiZhuShuXieFrm::kSaved);
    EXPECT_FALSE(w->isVisible());
    // Closing hides the window but does not delete it, so the frame can still be asked for the
    // number of the order just saved.
    const qint64 order = w->Frame_YiZhuShuXie1->YiZhuJiLuSN();
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A1"), QStringLiteral("YIZHUJILUSN = %1").arg(order)), 1);

    w = window(order);
    QTest::mouseClick(w->Button_PushBacklog, Qt::LeftButton);
    EXPECT_EQ(w->result(), TYiZhuShuXieFrm::kSavedAndPushed);
    // One backlog entry in the whole table means that pushing added one and that the plain save
    // before it added none.
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 1);

    w = window(order);
    QTest::mouseClick(w->Button_Cancel, Qt::LeftButton);
    EXPECT_EQ(w->result(), TYiZhuShuXieFrm::kCancelled);
    w = window(order);
    // Closing the window by its frame must end with the same result as the cancel button, so a
    // caller needs no separate case for it.
    w->close();
    EXPECT_EQ(w->result(), TYiZhuShuXieFrm::kCancelled);
}

TEST_F(OrderWindowTest, AStrayEscapeKeepsTheWindowAndTheEdits)
{
    // Escape closes lists and menus on the sheet; pressed once too often in
    // a field, it must not throw the order away with the window.
    auto w = window();
    w->activateWindow();
    TFrame_YiZhuShuXie *f = w->Frame_YiZhuShuXie1;
    f->Edit_LinChuangZhenDuan->setFocus();
    f->Edit_LinChuangZhenDuan->setText(QStringLiteral("急性咽炎"));
    // A line edit leaves Escape unhandled and the key travels up to the window, where a Qt dialog
    // would by default reject and close.
    QTest::keyClick(f->Edit_LinChuangZhenDuan, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->result(), 0);
    EXPECT_EQ(f->Edit_LinChuangZhenDuan->text(), QStringLiteral("急性咽炎"));
    // Here the key goes straight to the window, with no field in between that could take it.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    // Cancelling stays a deliberate press of "取消" or of the close button.
    w->close();
    EXPECT_EQ(w->result(), TYiZhuShuXieFrm::kCancelled);
}

TEST_F(OrderWindowTest, AReadOnlyOrChargedOrderHasNothingToSave)
{
    const qint64 order = saveOrder(patient, {});
    auto w = window(order, true);
    EXPECT_TRUE(w->Button_Save->isHidden());
    EXPECT_TRUE(w->Button_PushBacklog->isHidden());
    // A read-only order can still be left, and the patient's history can still be looked up from
    // it.
    EXPECT_FALSE(w->Button_JiWangZhenLiao->isHidden());
    EXPECT_FALSE(w->Button_Cancel->isHidden());

    exec(QStringLiteral("UPDATE G_YIZHU_A1 SET SHOUFEIBIAOZHI = TRUE WHERE YIZHUJILUSN = %1").arg(order));
    // Browse mode is not asked for this time. The charged mark on the stored order has to switch
    // the frame into it.
    w = window(order, false);
    EXPECT_TRUE(w->Frame_YiZhuShuXie1->IfBrowseMode());
    EXPECT_TRUE(w->Button_Save->isHidden());
    EXPECT_TRUE(w->Button_PushBacklog->isHidden());
    // The slot is called directly because a hidden button cannot be pressed with the mouse; the
    // slot itself must hold back too.
    w->Button_SaveClick(); // nothing to save: the window stays
    EXPECT_TRUE(w->isVisible());
}

TEST_F(OrderWindowTest, AFailedSaveKeepsTheWindowAndTheEdits)
{
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "2");
    const qint64 order = saveOrder(patient, {orderLine(drug, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 2, "2", "2")});
    auto w = window(order);
    w->Frame_YiZhuShuXie1->Edit_LinChuangZhenDuan->setText(QStringLiteral("新的诊断"));
    // The order is charged after the window has loaded it. The check at opening therefore found it
    // editable, and it is the save that has to refuse.
    ASSERT_TRUE(dm().MarkOrderForCharge(order)); // charged at the desk meanwhile
    QTest::mouseClick(w->Button_Save, Qt::LeftButton);
    ASSERT_EQ(shown.size(), 1);
    // The message has the general failure on its first line and details after the line break; the
    // test compares the first line alone.
    EXPECT_EQ(shown[0].section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("error: 操作失败!"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->result(), 0);
    EXPECT_EQ(w->Frame_YiZhuShuXie1->Edit_LinChuangZhenDuan->text(), QStringLiteral("新的诊断"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LINCHUANGZHENDUAN FROM G_YIZHU_A1")).toString(), QStringLiteral("上呼吸道感染"));
}

TEST_F(OrderWindowTest, EarlierOrdersAndRecordsOfThePatient)
{
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "2.5");
    const qint64 old = saveOrder(patient, {orderLine(drug, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 2, "2.5", "2.5")});
    saveOrder(patient, {}, true); // pushed to the backlog: not listed
    saveOrder(addPatient(QStringLiteral("李四")), {});
    // The time is moved far back so that the order by date is certain; two orders saved in the
    // same moment could come in either order.
    exec(QStringLiteral("UPDATE G_YIZHU_A1 SET YIZHUSHIJIAN = TIMESTAMP '2024-01-01 08:00:00' WHERE YIZHUJILUSN = %1").arg(old));
    addRecord(patient, QDateTime(QDate(2024, 3, 1), QTime(9, 30)), QStringLiteral("急性咽炎"), QStringLiteral("J02.900"));

    auto w = window();
    QTest::mouseClick(w->Button_Save, Qt::LeftButton); // saved without pushing: listed too
    const qint64 current = w->Frame_YiZhuShuXie1->YiZhuJiLuSN();
    w = window(current);
    w->Button_JiWangZhenLiaoClick();
    TMemDataSet *orders = w->Popup_JiWangZhenLiao->FDQuery_JiWangYiZhuDanJu;
    // Four orders exist by now: the old one, the pushed one, another patient's and the current
    // one. The pushed one and the other patient's drop out, leaving 2.
    ASSERT_EQ(orders->RecordCount(), 2);
    EXPECT_EQ(orders->Value(0, 3).toLongLong(), current); // newest first
    EXPECT_EQ(orders->Value(1, 3).toLongLong(), old);
    EXPECT_EQ(w->Popup_JiWangZhenLiao->FDQuery_JiWangYiZhuDanJuMingXi->RecordCount(), 0); // the current order has no rows
    // Record numbers start at 0, so 1 is the old order. Moving the current record of the order
    // list makes the line list follow, from no lines to one.
    orders->SetRecNo(1);
    ASSERT_EQ(w->Popup_JiWangZhenLiao->FDQuery_JiWangYiZhuDanJuMingXi->RecordCount(), 1);
    // The grid formats the value with three decimals: the stored 2.5 is shown as 2.500.
    EXPECT_EQ(w->Popup_JiWangZhenLiao->StringGrid_JiWangYiZhuMingXI->model()->index(0, 4).data().toString(), QStringLiteral("2.500"));

    ASSERT_EQ(w->Popup_JiWangZhenLiao->FDQuery_JiWangMZRZ->RecordCount(), 1);
    EXPECT_TRUE(w->Popup_JiWangZhenLiao->Memo_JiWangRiZhiNeiRong->toPlainText().startsWith(QStringLiteral("门诊流水ID:")));
    EXPECT_TRUE(w->Popup_JiWangZhenLiao->Memo_JiWangRiZhiNeiRong->toPlainText().contains(QStringLiteral("【门诊诊断】:急性咽炎")));

    // A second look shows the lists as they were first read.
    saveOrder(patient, {});
    w->Popup_JiWangZhenLiao->hide();
    // One more order was just saved, which a fresh read would list as a third. The count stays 2
    // because this window keeps the lists it has already read.
    w->Button_JiWangZhenLiaoClick();
    EXPECT_EQ(orders->RecordCount(), 2);
}

} // namespace
