// The record list of the visit window: rights, signatures and their day
// limit, deletion, pushing, clones, printing, and the text beside the list.
#include "VisitFixture.h"

#include "UFrame_MenZhenRiZhi.h"
#include "UFrame_MenZhenRiZhi_ShuXie.h"
#include "UFrame_PRN_MenZhenRiZhi.h"
#include "UGridLink.h"
#include "URecordData.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QWheelEvent>
#include <memory>

namespace {

// Drives the visit window's record list and follows its menu actions into the database, the
// messages and the reloaded rows. A test writes rows with record(), opens the frame, picks a row
// with select() and triggers an action. Replies to dialogs are laid out beforehand in shared
// fixture state: inputs for remarks, answer and onConfirm for questions, and a modal runner for
// the writing windows. Messages collect in `shown`, which tests clear between steps so that an
// earlier message cannot satisfy a later check.
class RecordListTest : public VisitTest
{
protected:
    // Destroys the frame while the session data it was attached to is still in place.
    void TearDown() override
    {
        frame.reset();
        VisitTest::TearDown();
    }
    // Replaces any frame opened before, so references to the earlier one become invalid. The list
    // is read during AttachToData; rows written later show up only after a refresh.
    TFrame_MenZhenRiZhi &open(const TPatientData &shown)
    {
        frame = std::make_unique<TFrame_MenZhenRiZhi>();
        frame->resize(1100, 420);
        frame->show();
        frame->AttachToData(&usd, shown);
        return *frame;
    }
    TFrame_MenZhenRiZhi &open() { return open(pd); }
    // Makes the record the current row, on which the menu actions work. It searches only the rows
    // already loaded, and if the record is missing the test fails but runs on with the old row
    // current.
    void select(qint64 number)
    {
        TMemDataSet *d = frame->FDQuery_MZRZ;
        const int key = d->FindField(QStringLiteral("MENZHENJILUSN"));
        for (int r = 0; r < d->RecordCount(); ++r)
            if (d->Value(r, key).toLongLong() == number) {
                // Row numbers start at 0, so the last row is RecordCount() - 1.
                d->SetRecNo(r);
                return;
            }
        ADD_FAILURE() << "record " << number << " is not listed";
    }
    // The session holds rights control on and only these rights.
    void onlyRights(std::initializer_list<int> rights)
    {
        usd.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = true;
        // All rights are withdrawn first, so nothing granted by an earlier call remains.
        for (auto it = usd._RightsList.begin(); it != usd._RightsList.end(); ++it)
            it->SHIFOUSHOUQUAN = false;
        for (int r : rights)
            usd._RightsList[r].SHIFOUSHOUQUAN = true;
    }
    // Signs by the database's clock: 2 days gives DATEADD(-2 DAY TO LOCALTIMESTAMP). Only the
    // table changes, and a list already open keeps its old row.
    void signedDaysAgo(qint64 number, int days)
    {
        exec(QStringLiteral("UPDATE G_MR_A1 SET SHENQIANZHESN = 1, SHENQIANSHIJIAN = DATEADD(%1 DAY TO LOCALTIMESTAMP) "
                            "WHERE MENZHENJILUSN = %2")
                 .arg(-days)
                 .arg(number));
    }
    // The writing windows the list opens end with `result`, after `edit`.
    void writingWindowsEndWith(int result, std::function<void(TMenZhenRiZhiShuXieFrm *)> edit = {})
    {
        // The runner stands in for the modal loop: it receives the window, lets `edit` work on it
        // and returns the result as if the user had closed it. `result` and `edit` are captured by
        // value because the runner outlives this call.
        TMenZhenRiZhiShuXieFrm::SetModalRunner([this, result, edit](TMenZhenRiZhiShuXieFrm *w) {
            // The number is noted before `edit` runs, since a save inside it gives a new record
            // its number. A new record is thus logged as -1.
            opened << w->m_menzhenjilusn;
            if (edit)
                edit(w);
            return result;
        });
    }

    std::unique_ptr<TFrame_MenZhenRiZhi> frame;
    QList<qint64> opened;
};

TEST_F(RecordListTest, ListsTheRecordsNewestFirstWithTheTextOfTheCurrentOne)
{
    // This visit is in March 2024, before the default one of record(), so it must be listed
    // second.
    record([](_MenZhenRiZhiRec &r) { r.MENZHENSHIJIAN = QDateTime(QDate(2024, 3, 1), QTime(9, 0)); });
    const qint64 newest = record([](_MenZhenRiZhiRec &r) {
        r.SHIFOUZHONGYI = true;
        r.XUETANG = 6.2;
    });
    TFrame_MenZhenRiZhi &f = open();
    ASSERT_EQ(f.FDQuery_MZRZ->RecordCount(), 2);
    EXPECT_EQ(f.CurrentRecord()->MENZHENJILUSN, newest);
    // Column 1 marks the kind of the record, here "中" for the Chinese one.
    EXPECT_EQ(f.StringGrid_MZRZ->model()->index(0, 1).data().toString(), QStringLiteral("中"));
    const QString text = f.Memo_MZRZ_NeiRong->toPlainText();
    // The stored 6.2 is shown with two decimals.
    EXPECT_TRUE(text.contains(QStringLiteral("【血糖】:6.20mmol/L")));
    EXPECT_TRUE(text.contains(QStringLiteral("发病时间:2024-05-04")));

    // Ctrl with the wheel sizes the text, never below 12.
    const auto wheel = [&](int delta) {
        // A delta of 120 is one notch of a common wheel. The event goes to the viewport because
        // that is where a scroll area receives its wheel events.
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.Memo_MZRZ_NeiRong->viewport(), &e);
    };
    // The text starts at the lower limit, so the first notch down changes nothing. Two notches up
    // give 14 and one down gives 13.
    wheel(-120);
    EXPECT_EQ(f.Memo_MZRZ_NeiRong->font().pointSizeF(), 12);
    wheel(120);
    wheel(120);
    EXPECT_EQ(f.Memo_MZRZ_NeiRong->font().pointSizeF(), 14);
    wheel(-120);
    EXPECT_EQ(f.Memo_MZRZ_NeiRong->font().pointSizeF(), 13);

    // Another patient empties the text with the list.
    TPatientData nobody = dm().RenYuan_DuQuDangAn(addPatient(QStringLiteral("赵六")), &usd);
    f.AttachToData(&usd, nobody);
    EXPECT_EQ(f.FDQuery_MZRZ->RecordCount(), 0);
    EXPECT_TRUE(f.Memo_MZRZ_NeiRong->toPlainText().isEmpty());
}

// Triggers the actions on a frame with no patient and no current record. The runner would log any
// window that opened, so the empty list proves that none did.
TEST_F(RecordListTest, WithoutAPatientOrARecordNothingHappens)
{
    writingWindowsEndWith(TMenZhenRiZhiShuXieFrm::mrSaved);
    TPatientData none;
    none.EmptyAllValues();
    TFrame_MenZhenRiZhi &f = open(none);
    for (QAction *a : {f.MenuItem_XiYi, f.MenuItem_ZhongYi, f.MenuItem7, f.MenuItem9, f.MenuItem11, f.MenuItem12,
                       f.MenuItem2, f.MenuItem_ShanChuRiZhi, f.MenuItem_DaYinRiZhi})
        a->trigger();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(printed());
}

TEST_F(RecordListTest, NewRecordsNeedTheWritingRightAndRefreshOnSaveOrPush)
{
    // With no right granted, the action must warn and stop before it creates a window.
    onlyRights({});
    TFrame_MenZhenRiZhi &f = open();
    writingWindowsEndWith(TMenZhenRiZhiShuXieFrm::mrSaved);
    f.MenuItem_XiYi->trigger();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(shownContains(usd.NoPermitWarning(_TQuanXian_Rec::MenZhenDengJiRiZhiShuXie)));

    onlyRights({_TQuanXian_Rec::MenZhenDengJiRiZhiShuXie});
    // The edit really pushes a record from inside the window, so the list has a new row to find
    // when mrPushed comes back.
    writingWindowsEndWith(TMenZhenRiZhiShuXieFrm::mrPushed, [](TMenZhenRiZhiShuXieFrm *w) {
        w->Editor()->Edit_ZhuSu->setText(QStringLiteral("眩晕"));
        ASSERT_TRUE(w->m_ShiFouZhongYi);
        ASSERT_TRUE(w->Editor()->SaveToDB(true));
    });
    f.MenuItem_ZhongYi->trigger();
    // -1 shows that the window was opened for a new record, not an existing one.
    ASSERT_EQ(opened, QList<qint64>{-1});
    // The row was written after the list was read, so it can only be there because the list was
    // refreshed.
    ASSERT_EQ(f.FDQuery_MZRZ->RecordCount(), 1);
    EXPECT_TRUE(f.CurrentRecord()->SHIFOUDAIBAN);
}

TEST_F(RecordListTest, AFollowUpCopyStaysWhenItsWindowIsCancelled)
{
    // The source is Chinese, and the copy's window must open as the same kind, which the runner
    // checks.
    const qint64 source = record([](_MenZhenRiZhiRec &r) { r.SHIFOUZHONGYI = true; });
    TFrame_MenZhenRiZhi &f = open();
    writingWindowsEndWith(TMenZhenRiZhiShuXieFrm::mrCancelled,
                          [](TMenZhenRiZhiShuXieFrm *w) { EXPECT_TRUE(w->m_ShiFouZhongYi); });
    // The copy is stored before its window opens: the logged number is already a real one that
    // differs from the source, and cancelling does not take the row back.
    f.MenuItem7->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_NE(opened.first(), source);
    EXPECT_EQ(f.FDQuery_MZRZ->RecordCount(), 2);
    EXPECT_EQ(f.CurrentRecord()->MENZHENJILUSN, opened.first()) << "the copy is the newest visit";
    EXPECT_EQ(f.CurrentRecord()->CHUZHENFUZHEN, _dbFieldValue_MenZhenRiZhiLeiXing_FuZhen);

    // A record deleted at another desk meanwhile is not copied, and the list
    // says why.
    ASSERT_TRUE(f.FDQuery_MZRZ->SetRecNo(f.FDQuery_MZRZ->RecordCount() - 1));
    ASSERT_EQ(f.CurrentRecord()->MENZHENJILUSN, source);
    // Deletes behind the frame's back, so the list still shows the row when the action is
    // triggered.
    ASSERT_TRUE(dm().MenZhenRiZhi_ShanChu(&usd, source, QStringLiteral("重复")));
    opened.clear();
    shown.clear();
    f.MenuItem7->trigger();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + _ucsvT_CaoZuo_ShiBai + QStringLiteral("\r\n")
                                 + kRecordRefused_NotFound});
}

// Both reasons for a refusal apply here, the signature and the missing right. The message must
// name the signature, so that check has to come first.
TEST_F(RecordListTest, ASignedRecordCannotBeChangedEvenWithoutTheRight)
{
    const qint64 number = record();
    TFrame_MenZhenRiZhi &f = open();
    signedDaysAgo(number, 0); // signed after the list was read: looked up fresh
    onlyRights({});
    writingWindowsEndWith(TMenZhenRiZhiShuXieFrm::mrSaved);
    f.MenuItem9->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + _ucsvMenZhenRiZhi_XiuGai_CuoWu});
    EXPECT_TRUE(opened.isEmpty());
}

// Own and other people's records have separate rights, and holding one must not open the other.
TEST_F(RecordListTest, DeletingNeedsTheRightOfOwnOrOtherRecordsAndSaysWhenItFails)
{
    const qint64 other = colleague();
    const qint64 own = record();
    const qint64 theirs = record({}, other);
    TFrame_MenZhenRiZhi &f = open();
    struct Case {
        qint64 record;
        int right;
        bool allowed;
    };
    // The refused cases come first because the allowed ones remove the very rows that the refused
    // ones need.
    const Case cases[] = {{own, _TQuanXian_Rec::MenZhenDengJiRiZhiShanChuTaRen, false},
                          {theirs, _TQuanXian_Rec::MenZhenDengJiRiZhiShanChuBenRen, false},
                          {own, _TQuanXian_Rec::MenZhenDengJiRiZhiShanChuBenRen, true},
                          {theirs, _TQuanXian_Rec::MenZhenDengJiRiZhiShanChuTaRen, true}};
    for (const Case &c : cases) {
        onlyRights({c.right});
        shown.clear();
        // Reloads the list, so that select() works on the rows as they are now.
        f.MenuItem5->trigger();
        select(c.record);
        // The blanks around the remark are there to be trimmed, as the stored remark below shows.
        inputs = {QStringLiteral("  重复录入  ")};
        f.MenuItem_ShanChuRiZhi->trigger();
        EXPECT_EQ(count(QStringLiteral("G_MR_A1"), QStringLiteral("MENZHENJILUSN = %1").arg(c.record)), c.allowed ? 0 : 1);
        if (!c.allowed) {
            EXPECT_TRUE(shownContains(usd.NoPermitWarning(_TQuanXian_Rec::MenZhenDengJiRiZhiShanChuBenRen))
                        || shownContains(usd.NoPermitWarning(_TQuanXian_Rec::MenZhenDengJiRiZhiShanChuTaRen)));
        }
    }
    // A deleted record leaves G_MR_A1 and remains in G_MR_A1T2 together with the remark.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CHEXIAOBEIZHUXINXI FROM G_MR_A1T2 WHERE MENZHENJILUSN = %1").arg(own)).toString(),
              QStringLiteral("重复录入"));

    // A deletion the store refuses is reported, and the record stays listed.
    onlyRights({_TQuanXian_Rec::MenZhenDengJiRiZhiShanChuBenRen});
    const qint64 kept = record();
    // Deleting includes an insert into this second table. When that fails, the record must not
    // vanish from the first.
    failInsertsInto(QStringLiteral("G_MR_A1T2"));
    f.MenuItem5->trigger();
    select(kept);
    shown.clear();
    // One empty entry is a remark confirmed without text; an empty list would mean that the dialog
    // was cancelled.
    inputs = {QString()};
    f.MenuItem_ShanChuRiZhi->trigger();
    EXPECT_TRUE(shownContains(QStringLiteral("error: ") + _ucsvT_CaoZuo_ShiBai));
    EXPECT_EQ(f.CurrentRecord()->MENZHENJILUSN, kept);

    // Cancelling the remark or answering No deletes nothing.
    answer = mrNo;
    inputs = {QString()};
    // Uses up the one input and then meets the answer No.
    f.MenuItem_ShanChuRiZhi->trigger();
    f.MenuItem_ShanChuRiZhi->trigger(); // remark cancelled: no inputs left
    EXPECT_EQ(count(QStringLiteral("G_MR_A1"), QStringLiteral("MENZHENJILUSN = %1").arg(kept)), 1);
}

// A signature may be undone while its age in days is below the limit: with limit 3, an age of 2
// passes and 3 does not. Limit 0 refuses even a signature made today.
TEST_F(RecordListTest, UndoingASignatureHonoursTheDayLimit)
{
    struct Case {
        int limit;
        int daysAgo;
        bool allowed;
    };
    const Case cases[] = {{0, 0, false}, {1, 0, true},  {1, 2, false}, {3, 0, true},
                          {3, 2, true},  {3, 3, false}, {0, 3, false}};
    for (const Case &c : cases) {
        // Records of earlier cases stay listed, so each case writes its own and selects it by
        // number.
        const qint64 number = record();
        // The signature is written before open(), so the list already shows the record as signed.
        signedDaysAgo(number, c.daysAgo);
        usd.XiTongGuiZeCanShuRec.GLO_TS_CHEXIAOMENZHENRIZHISHENQIAN = c.limit;
        TFrame_MenZhenRiZhi &f = open();
        select(number);
        shown.clear();
        f.MenuItem12->trigger();
        EXPECT_EQ(shownContains(_ucsvMenZhenRiZhi_CheXiaoShenQianChengGong), c.allowed)
            << "limit " << c.limit << ", signed " << c.daysAgo << " days ago";
        EXPECT_EQ(shownContains(QStringLiteral("门诊日志审签已经超过 %1 天").arg(c.limit)), !c.allowed)
            << "limit " << c.limit << ", signed " << c.daysAgo << " days ago";
        // An undone signature is NULL, which COALESCE turns into -1. A kept one still holds the 1
        // written by signedDaysAgo.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(SHENQIANZHESN, -1) FROM G_MR_A1 WHERE MENZHENJILUSN = %1")
                             .arg(number))
                      .toInt(),
                  c.allowed ? -1 : 1);
    }
}

// Covers three refusals in turn: the record is pending, another desk signs during the question,
// and the record is already signed at the start.
TEST_F(RecordListTest, SigningIsRefusedWhilePendingAndFailsWhenAnotherDeskSignedFirst)
{
    const qint64 pending = record([](_MenZhenRiZhiRec &r) { r.SHIFOUDAIBAN = true; });
    const qint64 open1 = record([](_MenZhenRiZhiRec &r) { r.MENZHENSHIJIAN = QDateTime(QDate(2024, 1, 1), QTime(8, 0)); });
    TFrame_MenZhenRiZhi &f = open();
    select(pending);
    f.MenuItem11->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + _ucsvMenZhenRiZhi_ShenQianCuoWu_DaiBanZhuangTai});

    // Another workstation signs between the lookup and the update.
    QSqlDatabase second = QSqlDatabase::cloneDatabase(SqlKit(dm()).Database(), QStringLiteral("second"));
    ASSERT_TRUE(second.open());
    // Runs while the confirmation is being asked, after the frame has looked up the signature and
    // before it writes its own.
    onConfirm = [&](const QString &) {
        QSqlQuery q(second);
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE G_MR_A1 SET SHENQIANZHESN = 7, SHENQIANSHIJIAN = LOCALTIMESTAMP "
                                          "WHERE MENZHENJILUSN = %1")
                               .arg(open1)));
        second.commit();
    };
    select(open1);
    shown.clear();
    f.MenuItem11->trigger();
    // The update must notice the signature that arrived in between and report failure.
    EXPECT_TRUE(shownContains(QStringLiteral("error: ") + _ucsvMenZhenRiZhi_ShenQianShiBai));
    // The handler refers to local variables of this test and would sign again at the next
    // question.
    onConfirm = nullptr;
    second.close();
    // Qt wants no handle left on a connection when it is removed, so this one is emptied first.
    second = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("second"));

    // Now signed: a second signature is refused by the fresh lookup.
    shown.clear();
    // The message differs from the one before: now the lookup stops the action, not the update.
    f.MenuItem11->trigger();
    EXPECT_TRUE(shownContains(QStringLiteral("该门诊日志已经审签,不能重复审签")));
}

// Goes through a colleague's record, a push that fails halfway, a push that succeeds and a
// repeated one. The mark on the record and the backlog item must appear together or not at all.
TEST_F(RecordListTest, OnlyTheWriterPushesHisRecordOnceWithItsItemInOneTransaction)
{
    // The name is given because the refusal has to tell whose record it is.
    const qint64 other = colleague(QStringLiteral("张医生"));
    const qint64 theirs = record({}, other);
    const qint64 own = record([](_MenZhenRiZhiRec &r) { r.MENZHENSHIJIAN = QDateTime(QDate(2024, 1, 1), QTime(8, 0)); });
    TFrame_MenZhenRiZhi &f = open();
    select(theirs);
    f.MenuItem2->trigger();
    EXPECT_TRUE(shownContains(QStringLiteral("禁止将他人写的门诊日志推送到待办!\r\n\r\n日志者: 张医生")));

    // The item can no longer be stored, so the mark set in the same transaction must be rolled
    // back.
    failInsertsInto(QStringLiteral("G_DAIBAN_A1"));
    select(own);
    shown.clear();
    f.MenuItem2->trigger();
    EXPECT_TRUE(shownContains(QStringLiteral("error: ") + _ucsvT_CaoZuo_ShiBai));
    EXPECT_EQ(count(QStringLiteral("G_MR_A1"), QStringLiteral("SHIFOUDAIBAN")), 0) << "no mark without its item";
    // Removes the trigger behind the failure, so the same push can now succeed.
    exec(QStringLiteral("DROP TRIGGER PDX_TEST_FAIL_G_DAIBAN_A1"));

    shown.clear();
    f.MenuItem2->trigger();
    EXPECT_TRUE(shownContains(QStringLiteral("确认要将本日志推送到待办吗?")));
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1"),
                    QStringLiteral("GUANLIANDANJUHAO = %1 AND LEIXING = '西医门诊日志'").arg(own)),
              1);
    // Selects the record again, because the reload after a push may have moved the current row.
    select(own);
    EXPECT_TRUE(f.CurrentRecord()->SHIFOUDAIBAN);
    shown.clear();
    // The pending mark now blocks a second push, and the item count stays at 1.
    f.MenuItem2->trigger();
    EXPECT_TRUE(shownContains(_ucsvMenZhenRiZhi_PushBackLog_AlreadyDo));
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 1);
}

// Checks the print by reading field values back out of the finished output instead of looking into
// the frame. The record lacks its second pressure value, so printing must also cope with -1.
TEST_F(RecordListTest, ThePrintedRecordReadsBackFromThePdf)
{
    const qint64 number = record([](_MenZhenRiZhiRec &r) {
        r.ZHUSHU = QStringLiteral("反复咳嗽一周");
        r.TIWEN = 38.2;
        r.XUEYA2 = -1;
    });
    // The template is derived from the fields the print frame declares and must be in place before
    // printing starts.
    useContractTemplate(TFrame_PRN_MenZhenRiZhi::FrameContract());
    TFrame_MenZhenRiZhi &f = open();
    select(number);
    f.MenuItem_DaYinRiZhi->trigger();
    ASSERT_TRUE(printed());
    const TPrintedValues values = printedValues();
    // The values are looked up by their printed field names; the registration number is the
    // record's own number.
    EXPECT_EQ(values.A.value(QStringLiteral("门诊登记号")), QString::number(number));
    EXPECT_EQ(values.A.value(QStringLiteral("病人姓名")), QStringLiteral("王小明"));
    EXPECT_EQ(values.A.value(QStringLiteral("主诉")), QStringLiteral("反复咳嗽一周"));
}

} // namespace
