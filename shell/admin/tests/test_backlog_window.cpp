// The backlog window on a real database: the operator's items, deleting and
// taking them up.
#include "VisitFixture.h"

#include "UBacklogProcessDlg.h"
#include "UGridLink.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

// Tests push items through the data module, open the window on them with open() and click its real
// buttons. Results are checked twice: in the window's list and directly in the tables. Record
// editors are replaced by a runner that only notes what it was asked to open, so a click never
// waits for a user.
class BacklogWindowTest : public VisitTest
{
protected:
    void SetUp() override
    {
        VisitTest::SetUp();
        // Runs in place of the modal editor. It notes the record number and kind, such as "12:中"
        // for record 12 of the Chinese kind, and answers cancelled, so any change a test sees in
        // the tables comes from the backlog window and not from an editor.
        TMenZhenRiZhiShuXieFrm::SetModalRunner([this](TMenZhenRiZhiShuXieFrm *w) {
            editors << QStringLiteral("%1:%2").arg(w->m_menzhenjilusn).arg(w->m_ShiFouZhongYi ? "中" : "西");
            return TMenZhenRiZhiShuXieFrm::mrCancelled;
        });
    }
    void TearDown() override
    {
        // The window goes first, while the fixture state it was opened on is still in place.
        window.reset();
        VisitTest::TearDown();
    }
    // Clicks the query button as part of opening, so items pushed before this call are listed at
    // once. Items pushed later need another click.
    TBacklogProcessDlg &open()
    {
        window = std::make_unique<TBacklogProcessDlg>(nullptr, &usd);
        window->show();
        window->Button_Query->click();
        return *window;
    }
    // A pending record with its item for the receiver.
    qint64 pendingRecord(bool chinese, qint64 receiver = -1)
    {
        // The mark on the record and the backlog item are stored separately. Both are made here
        // because the window has to clear the one when it removes the other.
        const qint64 number = record([chinese](_MenZhenRiZhiRec &r) {
            r.SHIFOUDAIBAN = true;
            r.SHIFOUZHONGYI = chinese;
        });
        // Without a receiver the operator sends the item to himself. EXPECT is used because ASSERT
        // cannot stand in a function that returns a value.
        EXPECT_TRUE(dm().DaiBan_TuiSong(number, usd.UserSN, receiver > 0 ? receiver : usd.UserSN,
                                        chinese ? _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_Z
                                                : _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X,
                                        QStringLiteral("姓名:王小明"), QString()));
        return number;
    }
    // CurrentItem() follows the data set's cursor, so the cursor is moved over each record,
    // counted from 0.
    QList<qint64> listedDocuments()
    {
        QList<qint64> documents;
        TMemDataSet *d = window->FDQuery_Backlog;
        for (int r = 0; r < d->RecordCount(); ++r) {
            d->SetRecNo(r);
            documents << window->CurrentItem()->GUANLIANDANJUHAO;
        }
        // Back to the first record, so that a button clicked next acts on the top item and not on
        // the last one visited.
        if (d->RecordCount() > 0)
            d->SetRecNo(0);
        return documents;
    }
    void selectDocument(qint64 document)
    {
        TMemDataSet *d = window->FDQuery_Backlog;
        for (int r = 0; r < d->RecordCount(); ++r) {
            d->SetRecNo(r);
            if (window->CurrentItem()->GUANLIANDANJUHAO == document)
                return;
        }
        ADD_FAILURE() << "document " << document << " is not listed";
    }
    // Reads the table itself, so it shows what was stored and not what the window displays.
    bool pending(qint64 record)
    {
        return scalar(QStringLiteral("SELECT SHIFOUDAIBAN FROM G_MR_A1 WHERE MENZHENJILUSN = %1").arg(record)).toBool();
    }

    std::unique_ptr<TBacklogProcessDlg> window;
    // One entry for each record editor the window asked for, as "number:中" or "number:西".
    QStringList editors;
};

TEST_F(BacklogWindowTest, ListsTheOperatorsItemsNewestFirstByKind)
{
    const qint64 western = pendingRecord(false);
    const qint64 chinese = pendingRecord(true);
    pendingRecord(false, colleague()); // somebody else's backlog
    TBacklogProcessDlg &w = open();
    // The Chinese record was pushed second and so comes first.
    EXPECT_EQ(listedDocuments(), (QList<qint64>{chinese, western}));

    // Another kind empties the list until it is queried again.
    w.ComboBox_DaiBanLeiXing->setCurrentText(_dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X);
    EXPECT_FALSE(w.FDQuery_Backlog->Active());
    EXPECT_EQ(w.FDQuery_Backlog->RecordCount(), 0);
    w.Button_Query->click();
    EXPECT_EQ(listedDocuments(), QList<qint64>{western});
    w.ComboBox_DaiBanLeiXing->setCurrentText(_dbFieldValue_DaiBanLeiXing_MenZhenYiZhu);
    w.Button_Query->click();
    EXPECT_TRUE(listedDocuments().isEmpty());

    // With the list closed or empty the buttons do nothing.
    w.Button_Delete->click();
    w.Button_Reply->click();
    w.StringGrid_BacklogCellDblClick();
    // An empty list of messages means that not even the delete question was asked.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(w.Rectangle_ChuLiDaiBan->isHidden());
}

TEST_F(BacklogWindowTest, DeletingAnItemClearsThePendingMarkAndKeepsTheRecord)
{
    const qint64 number = pendingRecord(false);
    TBacklogProcessDlg &w = open();
    w.StringGrid_BacklogCellDblClick();
    EXPECT_TRUE(w.Rectangle_ChuLiDaiBan->isVisible());
    EXPECT_EQ(w.Edit_ZhaiYao->text(), QStringLiteral("姓名:王小明"));
    answer = mrNo;
    w.Button_Delete->click();
    // The answer No leaves the item where it was.
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 1);
    answer = mrYes;
    w.Button_Delete->click();
    EXPECT_TRUE(shownContains(QStringLiteral("确认删除该待办吗?")));
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 0);
    // A removed item moves from G_DAIBAN_A1 to G_DAIBAN_A2. The SHIFOUSHANCHU flag tells a deleted
    // item from a handled one, which is stored there with FALSE.
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A2"), QStringLiteral("SHIFOUSHANCHU")), 1);
    EXPECT_FALSE(pending(number));
    EXPECT_EQ(count(QStringLiteral("G_MR_A1")), 1);
    EXPECT_EQ(w.FDQuery_Backlog->RecordCount(), 0);
}

TEST_F(BacklogWindowTest, TakingUpAnItemMarksItHandledAndOpensTheRecordInItsEditor)
{
    const qint64 number = pendingRecord(true);
    TBacklogProcessDlg &w = open();
    answer = mrNo;
    w.Button_Reply->click();
    EXPECT_TRUE(editors.isEmpty());
    EXPECT_EQ(w.FDQuery_Backlog->RecordCount(), 1) << "the list is read again after a No as well";
    answer = mrYes;
    w.Button_Reply->click();
    EXPECT_EQ(editors, QStringList{QStringLiteral("%1:中").arg(number)});
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A2"), QStringLiteral("SHIFOUSHANCHU = FALSE")), 1);
    EXPECT_FALSE(pending(number));
    EXPECT_EQ(w.FDQuery_Backlog->RecordCount(), 0);
}

TEST_F(BacklogWindowTest, ASealedPatientsItemOrAGoneDocumentStaysOpen)
{
    const qint64 sealed = pendingRecord(false);
    ASSERT_TRUE(dm().RenYuan_FengCunHuoJieFengCunDangAn(patient, true, &usd));
    TBacklogProcessDlg &w = open();
    w.Button_Reply->click();
    EXPECT_TRUE(shownContains(QStringLiteral("error: ") + _ucsvDaiBan_ReplyError));
    EXPECT_TRUE(editors.isEmpty());
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 1);
    EXPECT_TRUE(pending(sealed));

    // Unsealed again, so that the missing record is the only reason left for a refusal.
    ASSERT_TRUE(dm().RenYuan_FengCunHuoJieFengCunDangAn(patient, false, &usd));
    exec(QStringLiteral("DELETE FROM G_MR_A1 WHERE MENZHENJILUSN = %1").arg(sealed));
    // Otherwise the error of the first attempt would satisfy the check below.
    shown.clear();
    w.Button_Reply->click();
    EXPECT_TRUE(shownContains(QStringLiteral("error: ") + _ucsvDaiBan_ReplyError));
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 1);
}

TEST_F(BacklogWindowTest, TakingUpAnOrderOpensItInTheOrderEditor)
{
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao);
    const qint64 order = newOrder(patient, {orderLine(_dbFieldValue_YiZhuMingXiFenLei_DanYao, drug, 2, 3, 5)});
    ASSERT_EQ(dm().PushOrderToBacklog(&usd, order), TOrderPush::Pushed);
    TBacklogProcessDlg &w = open();
    QStringList opened;
    // Set up before the click, because the click opens a modal dialog and returns only after
    // done() has ended it.
    whenModalShows(
        [&opened](QDialog *d) {
            opened << QString::fromLatin1(d->metaObject()->className());
            d->done(2);
        },
        &w);
    w.Button_Reply->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("TYiZhuShuXieFrm")});
    // An order carries its pending mark in its own table, G_YIZHU_A1, so pending() cannot be used
    // here.
    EXPECT_FALSE(scalar(QStringLiteral("SELECT SHIFOUDAIBAN FROM G_YIZHU_A1 WHERE YIZHUJILUSN = %1").arg(order)).toBool());
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 0);
}

} // namespace
