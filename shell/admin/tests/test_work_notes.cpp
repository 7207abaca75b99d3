// The work notes window on a fresh clinic database, driven through its controls.
#include "TestProgramFolder.h"

#include "UControlEffects.h"
#include "UGloResourceString.h"
#include "UWoDeGongZuoBiJiFrm.h"
#include "UjzqFunPack.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test gets a fresh database, an operator numbered 1 and a responder that answers message
// boxes in place of the user. The texts of those boxes collect in asked, so a test can check both
// what was said and that nothing was said.
class WorkNotesWindow : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        usd.UserSN = 1;
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind, const QString &msg) {
            asked << msg;
            return answer;
        });
    }
    // The window goes first, while the responder and the database it works with still exist.
    void TearDown() override
    {
        window.reset();
        TjzqFunPack::SetDialogResponder(nullptr);
        FreshDatabaseTest::TearDown();
    }
    TWoDeGongZuoBiJiFrm &open()
    {
        window = std::make_unique<TWoDeGongZuoBiJiFrm>(nullptr, &usd);
        // The unique_ptr owns the window. If closing also deleted it, reset() would free it a
        // second time.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        return *window;
    }
    int rows() { return window->StringGrid->rowCount(); }
    // Column 0 holds the time a note was added, column 1 its summary.
    QString summaryAt(int row) { return window->StringGrid->item(row, 1)->text(); }

    // Declared before window, so it is destroyed after the window that received its address.
    TmyUserSecurityData usd;
    std::unique_ptr<TWoDeGongZuoBiJiFrm> window;
    QStringList asked;
    // A question a test did not prepare for is declined, so nothing is deleted by accident.
    int answer = mrNo;
};

} // namespace

TEST_F(WorkNotesWindow, ANewNoteIsListedFirstEmptyAndSelected)
{
    dm().GeRenBiJi_ZengJia(&usd, QStringLiteral("旧笔记"), QStringLiteral("内容"));
    TmyUserSecurityData colleague;
    colleague.UserSN = 2;
    dm().GeRenBiJi_ZengJia(&colleague, QStringLiteral("同事的笔记"), QString());
    // Moves the notes stored so far back in time, so the note added by the button is strictly
    // newer and its place at the top does not depend on clock resolution.
    exec(QStringLiteral("UPDATE G_GERENDINGZHI_BIJI SET TIANJIASHIJIAN = TIANJIASHIJIAN - 1"));
    TWoDeGongZuoBiJiFrm &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("我的工作笔记"));
    ASSERT_EQ(rows(), 1) << "another operator's notes never appear";
    EXPECT_EQ(w.Edit_ZhaiYao->text(), QStringLiteral("旧笔记"));

    w.Button_TianJia->click();
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(w.StringGrid->currentRow(), 0);
    EXPECT_EQ(summaryAt(0), QString());
    EXPECT_EQ(summaryAt(1), QStringLiteral("旧笔记"));
    EXPECT_TRUE(w.Edit_ZhaiYao->text().isEmpty());
    EXPECT_TRUE(w.Memo_NeiRong->toPlainText().isEmpty());
}

TEST_F(WorkNotesWindow, SavingTrimsTheSummaryAndOnlyTheEndOfTheText)
{
    TWoDeGongZuoBiJiFrm &w = open();
    w.Button_TianJia->click();
    w.Edit_ZhaiYao->setText(QStringLiteral("  交班事项  "));
    // The leading line break and the two-space indent must survive. The two spaces and two line
    // breaks after the last item must go.
    w.Memo_NeiRong->setPlainText(QStringLiteral("\n  1. 药房盘点\n2. 补货  \n\n"));
    w.Button_CunPan->click();
    EXPECT_EQ(summaryAt(0), QStringLiteral("交班事项"));
    // Read back from the database, because the list alone would not prove that the trimmed text
    // was stored.
    const TWorkNoteRow stored = dm().ReadWorkNotes(1).first();
    EXPECT_EQ(stored.ZHAIYAO, QStringLiteral("交班事项"));
    EXPECT_EQ(stored.NEIRONG, QStringLiteral("\n  1. 药房盘点\n2. 补货"));
    EXPECT_EQ(w.Edit_ZhaiYao->text(), QStringLiteral("交班事项")) << "back on the same note";
}

TEST_F(WorkNotesWindow, ANoteWithNothingInItIsRefusedWithABalloon)
{
    dm().GeRenBiJi_ZengJia(&usd, QStringLiteral("交班"), QStringLiteral("内容"));
    TWoDeGongZuoBiJiFrm &w = open();
    w.show();
    // The first pass leaves both fields empty, the second fills them with white space that trims
    // to nothing. Both must be refused in the same way.
    for (const auto &[summary, text] : {std::pair{"", ""}, std::pair{"   ", " \n\t "}}) {
        w.Edit_ZhaiYao->setText(QString::fromUtf8(summary));
        w.Memo_NeiRong->setPlainText(QString::fromUtf8(text));
        w.Button_CunPan->click();
        auto *balloon = w.findChild<TCalloutBalloon *>(QStringLiteral("__GlobalHintSpecailPopup_"), Qt::FindDirectChildrenOnly);
        ASSERT_NE(balloon, nullptr);
        EXPECT_TRUE(balloon->isVisible());
        EXPECT_EQ(balloon->findChild<QLabel *>(QStringLiteral("__GlobalHintSpecailText_"))->text(),
                  _ucsvWoDeGongZuoBiJi_KongBiJi);
        EXPECT_EQ(balloon->PlacementTarget(), w.Edit_ZhaiYao);
        // The refusal comes as a balloon at the summary field, not as a message box that has to be
        // answered.
        EXPECT_TRUE(asked.isEmpty());
        const TWorkNoteRow stored = dm().ReadWorkNotes(1).first();
        EXPECT_EQ(stored.ZHAIYAO, QStringLiteral("交班"));
        EXPECT_EQ(stored.NEIRONG, QStringLiteral("内容"));
        // Hidden again so that the visibility check of the next pass needs a newly shown balloon.
        balloon->hide();
    }
    // A text alone is a note.
    w.Memo_NeiRong->setPlainText(QStringLiteral("只有内容"));
    w.Button_CunPan->click();
    EXPECT_EQ(dm().ReadWorkNotes(1).first().NEIRONG, QStringLiteral("只有内容"));
}

TEST_F(WorkNotesWindow, MovingToAnotherNoteDiscardsAnUnsavedEdit)
{
    dm().GeRenBiJi_ZengJia(&usd, QStringLiteral("第一条"), QString());
    // Ages the first note, which puts the second one in row 0 and the first in row 1.
    exec(QStringLiteral("UPDATE G_GERENDINGZHI_BIJI SET TIANJIASHIJIAN = TIANJIASHIJIAN - 1"));
    dm().GeRenBiJi_ZengJia(&usd, QStringLiteral("第二条"), QString());
    TWoDeGongZuoBiJiFrm &w = open();
    ASSERT_EQ(rows(), 2);
    w.Edit_ZhaiYao->setText(QStringLiteral("改了没存"));
    w.StringGrid->setCurrentCell(1, 0);
    EXPECT_EQ(w.Edit_ZhaiYao->text(), QStringLiteral("第一条"));
    w.StringGrid->setCurrentCell(0, 0);
    EXPECT_EQ(w.Edit_ZhaiYao->text(), QStringLiteral("第二条"));
    // The fields alone could be reloaded after a silent save; the stored summary shows that the
    // edit was dropped.
    EXPECT_EQ(dm().ReadWorkNotes(1).first().ZHAIYAO, QStringLiteral("第二条"));
}

TEST_F(WorkNotesWindow, DeleteAsksFirstAndSaveAndDeleteDoNothingOnAnEmptyList)
{
    TWoDeGongZuoBiJiFrm &w = open();
    w.Button_CunPan->click();
    w.Button_ShanChu->click();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(rows(), 0);

    // Added behind the open window's back, with spaces around the summary that the question below
    // must show trimmed.
    dm().GeRenBiJi_ZengJia(&usd, QStringLiteral(" 复诊提醒 "), QString());
    w.Button_TianJia->click(); // refreshes the list: both notes show
    // Adding selected the new empty note in row 0; the note to delete is in row 1.
    w.StringGrid->setCurrentCell(1, 0);
    const QString time = w.StringGrid->item(1, 0)->text();
    answer = mrNo;
    w.Button_ShanChu->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QStringLiteral("确认要删除这条笔记吗?\r\n\r\n添加时间: %1\r\n\r\n笔记摘要:复诊提醒").arg(time));
    EXPECT_EQ(rows(), 2);
    answer = mrYes;
    w.Button_ShanChu->click();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(dm().ReadWorkNotes(1).size(), 1);
}

// A note deleted on another workstation: saving or deleting it here stores
// nothing, and the window says so.
TEST_F(WorkNotesWindow, ChangesAndDeletionsThatStoreNothingAreShown)
{
    const qint64 id = dm().GeRenBiJi_ZengJia(&usd, QStringLiteral("交班"), QStringLiteral("内容"));
    TWoDeGongZuoBiJiFrm &w = open();
    ASSERT_EQ(rows(), 1);
    // Removes the row while the window still lists it, as another workstation would.
    exec(QStringLiteral("DELETE FROM G_GERENDINGZHI_BIJI WHERE LIUSHUISN = %1").arg(id));
    w.Edit_ZhaiYao->setText(QStringLiteral("改过的摘要"));
    w.Button_CunPan->click();
    ASSERT_EQ(asked.size(), 1);
    // Compares the first line of the message, so the details after the line break may vary.
    EXPECT_EQ(asked[0].section(QStringLiteral("\r\n"), 0, 0), _ucsvT_CaoZuo_ShiBai);
    EXPECT_EQ(w.Edit_ZhaiYao->text(), QStringLiteral("改过的摘要")) << "the unsaved edit is not thrown away";

    asked.clear();
    answer = mrYes;
    w.Button_ShanChu->click();
    // The first message is the question answered with yes, the second reports that nothing was
    // deleted.
    ASSERT_EQ(asked.size(), 2) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(asked[1].section(QStringLiteral("\r\n"), 0, 0), _ucsvT_CaoZuo_ShiBai);
    // After the failed deletion the list no longer shows the note that is gone.
    EXPECT_EQ(rows(), 0);
}

TEST_F(WorkNotesWindow, TheTimeColumnShowsTheWholeTime)
{
    dm().GeRenBiJi_ZengJia(&usd, QStringLiteral("交班"), QString());
    TWoDeGongZuoBiJiFrm &w = open();
    w.show();
    ASSERT_EQ(rows(), 1);
    const QString time = w.StringGrid->item(0, 0)->text();
    // The bare text width is the lower bound: a narrower column would cut the time off.
    EXPECT_GE(w.StringGrid->columnWidth(0), w.StringGrid->fontMetrics().horizontalAdvance(time));
}
