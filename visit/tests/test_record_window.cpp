// The record-writing window: the editor of the asked kind, its three ends
// and the earlier records beside it.
#include "VisitFixture.h"

#include "UEarlierTreatmentPopup.h"
#include "UFrame_MenZhenRiZhi_ShuXie.h"
#include "UGridLink.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

// Owns the window under test. The tests reach its controls directly and then count database rows
// to see what was written.
class RecordWindowTest : public VisitTest
{
protected:
    void TearDown() override
    {
        // The window was given the address of usd, so it goes before the base class clears up;
        // left to the member's destructor, it would outlive that step.
        window.reset();
        VisitTest::TearDown();
    }
    // Shows the window without blocking, so the test can go on clicking. A second call destroys
    // the previous window, and references from an earlier call must not be used after it. With the
    // default number -1 a save adds a new row.
    TMenZhenRiZhiShuXieFrm &open(bool chinese, qint64 number = -1)
    {
        window = std::make_unique<TMenZhenRiZhiShuXieFrm>(nullptr, &usd, pd, number, chinese);
        window->show();
        return *window;
    }
    std::unique_ptr<TMenZhenRiZhiShuXieFrm> window;
};

TEST_F(RecordWindowTest, OnlyTheEditorOfTheAskedKindIsAttachedAndReachable)
{
    for (const bool chinese : {false, true}) {
        TMenZhenRiZhiShuXieFrm &w = open(chinese);
        TFrame_MenZhenRiZhi_ShuXie *used = w.Editor();
        // The two editors have different classes, so one branch is cast to their common base to
        // give the conditional a single type.
        TFrame_MenZhenRiZhi_ShuXie *other = chinese ? static_cast<TFrame_MenZhenRiZhi_ShuXie *>(w.Frame_MenZhenRiZhi_ShuXieXY1)
                                                    : w.Frame_MenZhenRiZhi_ShuXieZhongYi1;
        EXPECT_EQ(used->Kind().shifouZhongYi, chinese);
        EXPECT_TRUE(used->isVisible());
        EXPECT_FALSE(other->isVisible());
        // Hidden and disabled are checked separately: the unused editor must be out of sight and
        // also out of reach of the keyboard.
        EXPECT_FALSE(other->isEnabled());
        EXPECT_EQ(w.Label_MainTitle->text(),
                  chinese ? _ucsvMenZhenRiZhiShuXie_BiaoTi_ZhongYi : _ucsvMenZhenRiZhiShuXie_BiaoTi_XiYi);
        EXPECT_EQ(w.Label_XingMing->text(), QStringLiteral("王小明"));
        EXPECT_EQ(w.Label_XingBie->text(), QStringLiteral("男"));
    }
}

TEST_F(RecordWindowTest, AnInvalidSaveStaysOpenAndAValidOneEndsWithOk)
{
    TMenZhenRiZhiShuXieFrm &w = open(false);
    // A temperature of 50 is refused and 36.8 further down is accepted; the complaint is filled in
    // so that the temperature is the one thing wrong.
    w.Editor()->Edit_TiWen->setText(QStringLiteral("50"));
    w.Editor()->Edit_ZhuSu->setText(QStringLiteral("头痛"));
    w.Button_Save->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(shownContains(QStringLiteral("Error!")));
    EXPECT_EQ(balloon(&w), _ucsvMenZhenRiZhi_X_SaveError_TiWen);
    // The refused save has left no half-written record behind.
    EXPECT_EQ(count(QStringLiteral("G_MR_A1")), 0);
    w.Editor()->Edit_TiWen->setText(QStringLiteral("36.8"));
    w.Button_Save->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), TMenZhenRiZhiShuXieFrm::mrSaved);
    // An ordinary save stores the record with the pending flag off; the push in the next test
    // stores it with the flag on.
    EXPECT_EQ(count(QStringLiteral("G_MR_A1"), QStringLiteral("NOT SHIFOUDAIBAN")), 1);
}

TEST_F(RecordWindowTest, APushEndsWithRetryAndEscapeCancelsWritingNothing)
{
    TMenZhenRiZhiShuXieFrm &w = open(true);
    w.Editor()->Edit_ZhuSu->setText(QStringLiteral("失眠"));
    w.Button_PushBacklog->click();
    EXPECT_EQ(w.result(), TMenZhenRiZhiShuXieFrm::mrPushed);
    // A push writes two rows: the record itself, marked pending, and an entry in the backlog
    // table.
    EXPECT_EQ(count(QStringLiteral("G_MR_A1"), QStringLiteral("SHIFOUDAIBAN AND SHIFOUZHONGYI")), 1);
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 1);

    // Escape from anywhere in the window, even with the push button focused,
    // cancels and writes nothing.
    TMenZhenRiZhiShuXieFrm &again = open(false);
    again.Editor()->Edit_ZhuSu->setText(QStringLiteral("咳嗽"));
    again.Button_PushBacklog->setFocus();
    QTest::keyClick(again.Button_PushBacklog, Qt::Key_Escape);
    EXPECT_EQ(again.result(), TMenZhenRiZhiShuXieFrm::mrCancelled);
    EXPECT_FALSE(again.isVisible());
    // The one row in each table is still that of the push above, so the count of 1 means that the
    // cancelled window added nothing.
    EXPECT_EQ(count(QStringLiteral("G_MR_A1")), 1);
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 1);

    TMenZhenRiZhiShuXieFrm &third = open(false);
    third.Button_Cancel->click();
    EXPECT_EQ(third.result(), TMenZhenRiZhiShuXieFrm::mrCancelled);
    EXPECT_EQ(count(QStringLiteral("G_MR_A1")), 1);
}

TEST_F(RecordWindowTest, TheEarlierRecordsAreReadOnFirstUseWithTheirStoredText)
{
    // Two records in a known order: this one is dated back to March 2024, the next keeps the visit
    // time that record() gives it and is expected first.
    const qint64 older = record([](_MenZhenRiZhiRec &r) {
        r.MENZHENSHIJIAN = QDateTime(QDate(2024, 3, 1), QTime(9, 0));
        r.XUETANG = 6.2;
    });
    const qint64 pushed = record([](_MenZhenRiZhiRec &r) {
        r.SHIFOUDAIBAN = true;
        r.MENZHENZHENDUAN = QStringLiteral("偏头痛");
    });
    // Opened on the older record, so that its stored text can be told from the text being edited.
    TMenZhenRiZhiShuXieFrm &w = open(false, older);
    EXPECT_FALSE(w.Popup_JiWangZhenLiao->FDQuery_JiWangMZRZ->Active()) << "nothing is read before the button is pressed";
    w.Editor()->Edit_ZhuSu->setText(QStringLiteral("编辑中未保存"));
    w.Button_JiWangZhenLiao->click();
    EXPECT_EQ(w.Popup_JiWangZhenLiao->TabControl_JiWangZhenLiao->currentIndex(), 1);
    ASSERT_EQ(w.Popup_JiWangZhenLiao->FDQuery_JiWangMZRZ->RecordCount(), 2);
    const int key = w.Popup_JiWangZhenLiao->FDQuery_JiWangMZRZ->FindField(QStringLiteral("MENZHENJILUSN"));
    EXPECT_EQ(w.Popup_JiWangZhenLiao->FDQuery_JiWangMZRZ->Value(0, key).toLongLong(), pushed) << "newest first, pending ones too";
    // Record numbers start at 0, so 1 is the second row, the older record. Moving there is what
    // puts its text into the memo.
    w.Popup_JiWangZhenLiao->FDQuery_JiWangMZRZ->SetRecNo(1);
    const QString text = w.Popup_JiWangZhenLiao->Memo_JiWangRiZhiNeiRong->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("【血糖】:6.2mmol/L"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("【主诉】:发热两天"))) << "the stored text, not the edited one";
    // One decimal for the sugar and no onset date are the marks of the side-panel layout; the list
    // layout would show 6.20 and the onset.
    EXPECT_FALSE(text.contains(QStringLiteral("发病时间")));
    w.Popup_JiWangZhenLiao->hide();
}

} // namespace
