// The health-monitoring and family-archive tabs: measurements of every type
// with both values, their rights and refusals; families created, numbered,
// joined, left and gone with their last member.
#include "VisitWindowFixture.h"

#include "UFrame_JiaTingDangAn.h"
#include "UFrame_JianKangJianCe.h"
#include "UTextFormat.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

namespace {

// Keeps one health frame per test, attached to the base fixture's user and patient. The tests work
// its public widgets and then compare three things: the messages gathered in shown, the frame's
// data set and the rows of G_JCXXB_A2.
class HealthTest : public VisitWindowTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because usd and pd, handed to AttachToData below, belong to
        // it.
        VisitWindowTest::SetUp();
        frame = std::make_unique<TFrame_JianKangJianCe>();
        frame->show();
        frame->AttachToData(&usd, pd);
    }
    void TearDown() override
    {
        // The frame was given the address of usd, so it is destroyed before the base class takes
        // its own state down.
        frame.reset();
        VisitWindowTest::TearDown();
    }
    // Makes one entry through the widgets, ending with the click that stores it. The date and time
    // edits are not touched, so a caller that cares about them sets them first. Leaving out the
    // remark writes an empty one over whatever the previous entry left there.
    void enter(const QString &type, const QString &v1, const QString &v2, const QString &remark = QString())
    {
        frame->ComboBox_JianCeXiangMu->setCurrentText(type);
        frame->Edit_JieGuo1->setText(v1);
        frame->Edit_JieGuo2->setText(v2);
        frame->ComboEdit_JianCeBeiZhu->setEditText(remark);
        frame->Button_LuRu->click();
    }
    QString stored(const char *column, qint64 key)
    {
        return scalar(QStringLiteral("SELECT CAST(%1 AS VARCHAR(120)) FROM G_JCXXB_A2 WHERE MINGXIJILUSN = %2")
                          .arg(QLatin1String(column))
                          .arg(key))
            .toString();
    }
    std::unique_ptr<TFrame_JianKangJianCe> frame;
};

TEST_F(HealthTest, EveryTypeStoresBothValuesAndListsOnlyItsOwnNewestFirst)
{
    // The state before any entry: the first type is chosen, the list is closed and the second
    // value is hidden.
    EXPECT_EQ(frame->ComboBox_JianCeXiangMu->count(), 10);
    EXPECT_EQ(frame->ComboBox_JianCeXiangMu->currentText(), QStringLiteral("体温"));
    EXPECT_FALSE(frame->FDQuery_JieGuo->Active()) << "closed until asked";
    EXPECT_TRUE(frame->Edit_JieGuo2->isHidden());
    frame->DateEdit_JianCeShiJian_RiQi->setDate(QDate(2024, 6, 1));
    frame->DateEdit_JianCeShiJian_ShiJian->setTime(QTime(7, 30));
    // Each pass adds one row of another type at the same date and time, so the table grows while
    // the list of the chosen type must stay at one row.
    for (const QString &type : TFrame_JianKangJianCe::JianCeXiangMu()) {
        SCOPED_TRACE(type.toStdString());
        // Messages pile up in shown across entries; clearing it makes the size check below speak
        // of this pass alone.
        shown.clear();
        enter(type, QStringLiteral("36.55"), QStringLiteral("1.5"), QStringLiteral("空腹"));
        // The second edit shows for blood pressure only, but enter() fills it in every pass. The
        // hidden 1.5 must still reach the confirmation and the row.
        EXPECT_EQ(frame->Edit_JieGuo2->isVisible(), type == _dbFieldValue_JianKangJianCeLeiXing_XueYa);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0], QStringLiteral("confirm: ") + FormatText(_ucsvJianKangJianCe_LuRu_QueRen, {type, 36.55, 1.5}));
        // After a successful entry the cursor stands on the new row, so this is the measurement
        // just stored. It is a pointer and may be null, hence the ASSERT before it is used.
        const TMeasurementRow *row = frame->CurrentMeasurement();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->JIANCEXIANGMU, type);
        // The expected value goes through Money as well, because 36.55 has no exact binary form
        // and a plain double could differ in its last digits.
        EXPECT_EQ(row->JIEGUO1, Money::fromDouble(36.55));
        EXPECT_EQ(row->JIEGUO2, Money::fromDouble(1.5)) << "the second value is stored for every type";
        EXPECT_EQ(row->JIANCESHIJIAN, QDateTime(QDate(2024, 6, 1), QTime(7, 30)));
        EXPECT_EQ(row->JIANCEBEIZHU, QStringLiteral("空腹"));
        EXPECT_EQ(frame->FDQuery_JieGuo->RecordCount(), 1) << "only this type";
        EXPECT_TRUE(frame->Edit_JieGuo1->text().isEmpty());
        EXPECT_TRUE(frame->Edit_JieGuo2->text().isEmpty());
        EXPECT_EQ(frame->ComboEdit_JianCeBeiZhu->currentText(), QStringLiteral("空腹")) << "kept for the next entry";
    }
    // Newest measurement first; empty values store 0 and 0.
    frame->DateEdit_JianCeShiJian_RiQi->setDate(QDate(2024, 6, 2));
    // Blood pressure now has two rows: 1 June with 36.55 and 1.5 from the loop, and 2 June with
    // two zeros. The time is still 07:30, so only the date can decide their order.
    enter(QStringLiteral("血压"), QString(), QString());
    ASSERT_EQ(frame->FDQuery_JieGuo->RecordCount(), 2);
    EXPECT_EQ(frame->CurrentMeasurement()->JIEGUO1, Money());
    // Record numbers start at 0, so this is the top of the list, where the later date has to be.
    frame->FDQuery_JieGuo->SetRecNo(0);
    EXPECT_EQ(frame->CurrentMeasurement()->JIANCESHIJIAN.date(), QDate(2024, 6, 2));
}

TEST_F(HealthTest, ValuesAreDigitsWithOnePointAndTheRemarkStopsAtItsColumn)
{
    frame->ComboBox_JianCeXiangMu->setCurrentText(QStringLiteral("血糖"));
    // The edit at fault is named by a pointer to member and looked up with ->* on the frame.
    // "6.1.2" has one point too many, "1..2" fails in the second value although the first is good,
    // and "." has no digit. ".5" and "7." pass: a single point may stand at either end.
    const struct {
        const char *v1;
        const char *v2;
        QLineEdit *TFrame_JianKangJianCe::*refused; // null: stored
    } cases[] = {
        {"6.1.2", "", &TFrame_JianKangJianCe::Edit_JieGuo1},
        {"6.1", "1..2", &TFrame_JianKangJianCe::Edit_JieGuo2},
        {".", "", &TFrame_JianKangJianCe::Edit_JieGuo1},
        {".5", "7.", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.v1);
        shown.clear();
        // Counted anew for each case, since an accepted entry adds a row that the next case must
        // not mistake for its own.
        const int before = count(QStringLiteral("G_JCXXB_A2"));
        // setText bypasses the keyboard, so these strings arrive whole and the check behind the
        // button has to catch them. The typed path is tested after the loop.
        enter(QStringLiteral("血糖"), QString::fromLatin1(c.v1), QString::fromLatin1(c.v2));
        if (c.refused) {
            EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + _ucsvJianKangJianCe_LuRu_CuoWu});
            EXPECT_TRUE(glows(frame.get()->*c.refused));
            EXPECT_EQ(count(QStringLiteral("G_JCXXB_A2")), before);
        } else {
            EXPECT_EQ(count(QStringLiteral("G_JCXXB_A2")), before + 1);
        }
    }
    // Letters never reach the edits; the remark takes at most 100 characters.
    frame->Edit_JieGuo1->clear();
    // Of the seven keys, a and e are dropped and the rest close up to 12.53. The e in particular
    // must not survive, or 5e3 could be read as an exponent.
    QTest::keyClicks(frame->Edit_JieGuo1, QStringLiteral("12a.5e3"));
    EXPECT_EQ(frame->Edit_JieGuo1->text(), QStringLiteral("12.53"));
    frame->ComboEdit_JianCeBeiZhu->setEditText(QString());
    // The keys go to the line edit inside the combo box. Of 120 characters the last 20 are lost.
    QTest::keyClicks(frame->ComboEdit_JianCeBeiZhu->lineEdit(), QString(120, QLatin1Char('x')));
    EXPECT_EQ(frame->ComboEdit_JianCeBeiZhu->currentText().size(), 100);
}

TEST_F(HealthTest, EnteringAndDeletingFollowTheirRightsAndAFailedStoreIsReported)
{
    TmyUserSecurityData colleagueUsd;
    colleagueUsd.UserSN = int(colleague());
    // Written through the data module under the colleague's number, because the frame enters rows
    // only for usd. The frame's next entry then lists both rows.
    ASSERT_TRUE(dm().JianKangJianCe_ZengJia(&colleagueUsd, TArchiveFramesData(dm()).NewMeasurementKey(), patient,
                                            QStringLiteral("体温"), QString(), 37.2, 0, QDateTime::currentDateTime()));
    enter(QStringLiteral("体温"), QStringLiteral("36.8"), QString());
    ASSERT_EQ(frame->FDQuery_JieGuo->RecordCount(), 2);
    // Moves the cursor to the first row entered by the given user, as deletion acts on the current
    // row. If there is none the test is marked failed but runs on, with the cursor on the last
    // row.
    const auto standOnOwner = [&](qint64 owner) {
        for (int r = 0; r < frame->FDQuery_JieGuo->RecordCount(); ++r) {
            frame->FDQuery_JieGuo->SetRecNo(r);
            if (frame->CurrentMeasurement()->CAOZUOYUANSN == owner)
                return;
        }
        ADD_FAILURE() << "no measurement of " << owner;
    };

    // Takes away the right to register and the right to delete other people's rows. The user's
    // right to delete his own is left alone, which the second deletion below relies on.
    withhold({_TQuanXian_Rec::JianKangJianCeShanChuTaRen, _TQuanXian_Rec::JianKangJianCeDengJi});
    shown.clear();
    enter(QStringLiteral("体温"), QStringLiteral("37"), QString());
    // The error is the only message, so the right is examined before the confirmation is asked.
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + usd.NoPermitWarning(_TQuanXian_Rec::JianKangJianCeDengJi)});
    standOnOwner(colleagueUsd.UserSN);
    shown.clear();
    frame->Button_ShanChu->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + usd.NoPermitWarning(_TQuanXian_Rec::JianKangJianCeShanChuTaRen)});
    standOnOwner(usd.UserSN);
    // A copy, not the pointer: the deletion removes the row, and its time is still needed to build
    // the expected text.
    const TMeasurementRow own = *frame->CurrentMeasurement();
    shown.clear();
    frame->Button_ShanChu->click();
    ASSERT_EQ(shown.size(), 1);
    // The second value was left empty on entry and is quoted as 0.0; the time is given to the
    // minute.
    EXPECT_EQ(shown[0], QStringLiteral("confirm: ")
                            + FormatText(_ucsvJianKangJianCe_ShanChu_QueRen,
                                         {QStringLiteral("体温"), 36.8, 0.0,
                                          own.JIANCESHIJIAN.toString(QStringLiteral("yyyy-MM-dd HH:mm"))}));
    EXPECT_EQ(frame->FDQuery_JieGuo->RecordCount(), 1);

    // The store fails: said so, the values stay to be put right.
    usd.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = false;
    // With the flag above cleared, the registration right withheld earlier no longer stops the
    // entry, so it gets as far as the insert that is made to fail here.
    failInsertsInto(QStringLiteral("G_JCXXB_A2"));
    shown.clear();
    enter(QStringLiteral("体温"), QStringLiteral("38.2"), QString());
    // The confirmation comes first and the error second. Only the start of the error is compared,
    // since the text after it is not fixed by this test.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("error: ") + _ucsvT_CaoZuo_ShiBai)) << shown[1].toStdString();
    EXPECT_EQ(frame->Edit_JieGuo1->text(), QStringLiteral("38.2"));
    EXPECT_EQ(frame->FDQuery_JieGuo->RecordCount(), 1);
}

// The same arrangement for the family frame. Its tests check membership from several sides: the
// family key on the person's own row, the member rows in G_JT_A2 and the names the frame lists.
class FamilyTest : public VisitWindowTest
{
protected:
    void SetUp() override
    {
        VisitWindowTest::SetUp();
        frame = std::make_unique<TFrame_JiaTingDangAn>();
        frame->show();
        frame->AttachToData(&usd, pd);
    }
    void TearDown() override
    {
        frame.reset();
        VisitWindowTest::TearDown();
    }
    // Reads the table directly instead of asking the frame. A person without a family has -1 here,
    // a member the positive key of the family.
    qint64 familyOf(qint64 aac001)
    {
        return scalar(QStringLiteral("SELECT JIATINGSN FROM G_JCXXB WHERE AAC001 = %1").arg(aac001)).toLongLong();
    }
    // Gives the names as the list displays them. They are sorted by character code to make the
    // comparison independent of row order, so an expected list must be written in that order too:
    // 李 (U+674E) comes before 王 (U+738B).
    QStringList members() const
    {
        QStringList names;
        TMemDataSet *d = frame->FDQuery_JiaTingDangAn;
        for (int r = 0; r < d->RecordCount(); ++r)
            names << d->DisplayText(r, d->FindField(QStringLiteral("AAC003")));
        names.sort();
        return names;
    }
    std::unique_ptr<TFrame_JiaTingDangAn> frame;
};

TEST_F(FamilyTest, AFamilyIsCreatedOnceUnderANumberNoOtherFamilyHolds)
{
    // Not in a family yet: nobody to add or remove.
    frame->CornerButton_JiaTingDangAn_JiaChengYuan->click();
    EXPECT_EQ(balloon(frame.get()), _ucsvJiaTingDangAn_ZengJiaChengYuanCuowWu);
    // Closed so that the next balloon read can only come from the next click.
    closeBalloons(frame.get());
    frame->CornerButton_JiaTingDangAn_ShanChengYuan->click();
    EXPECT_EQ(balloon(frame.get()), _ucsvJiaTingDangAn_ShanChuChengYuanCuoWu);
    closeBalloons(frame.get());

    // A number another family holds is refused with its first member's name.
    const qint64 neighbour = person(QStringLiteral("赵六"));
    // Creating a family yields its key but no members; the call below, with true for adding, puts
    // the neighbour in it.
    const qint64 other = dm().JiaTingDangAn_ChuangJian(&usd, QStringLiteral("F-001"));
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, other, neighbour));
    // The answer is queued before the click that asks for it. Its blanks are missing from the
    // expected message, so the number is trimmed before it is compared.
    queryAnswers << QStringList{QStringLiteral(" F-001 ")};
    frame->CornerButton_JiaTingDangAn_ChuangJian->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ")
                                 + FormatText(_ucsvJiaTingDangAn_JiaTingBianHaoChongFu, {QStringLiteral("F-001"), QStringLiteral("赵六")})});
    EXPECT_EQ(familyOf(patient), -1);

    // A number held by a family without members: the frame's own check
    // lets it through, the store refuses it, the list stays empty.
    const qint64 empty = dm().JiaTingDangAn_ChuangJian(&usd, QStringLiteral("F-002"));
    ASSERT_GT(empty, 0);
    shown.clear();
    queryAnswers << QStringList{QStringLiteral("F-002")};
    frame->CornerButton_JiaTingDangAn_ChuangJian->click();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(familyOf(patient), -1);
    EXPECT_FALSE(frame->FDQuery_JiaTingDangAn->Active());

    // Created: the patient its first member; a second creation is refused
    // before anything is asked. Empty numbers may repeat.
    queryAnswers << QStringList{QString()};
    frame->CornerButton_JiaTingDangAn_ChuangJian->click();
    // Read back from the patient's row, since the click itself returns nothing.
    const qint64 family = familyOf(patient);
    EXPECT_GT(family, 0);
    EXPECT_EQ(members(), QStringList{QStringLiteral("王小明")});
    // Emptied so that a prompt opened by the second click would be noticed.
    prompts.clear();
    frame->CornerButton_JiaTingDangAn_ChuangJian->click();
    EXPECT_EQ(balloon(frame.get()), _ucsvJiaTingDangAn_ChuangJianCuowWu);
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_GT(dm().JiaTingDangAn_ChuangJian(&usd, QString()), 0) << "another family without a number";
}

TEST_F(FamilyTest, AddingMovesAPersonAndRemovingTheLastMemberDeletesTheFamily)
{
    // The callback changes the record before it is stored. The birth date is what the age in the
    // member list is worked out from.
    const qint64 wife = person(QStringLiteral("李梅"), [](TPatientData &p) {
        p.xb = _dbFieldValue_SEX_Female;
        p.csrq = QDateTime(QDate(1985, 2, 3), QTime(0, 0));
    });
    const qint64 theirs = dm().JiaTingDangAn_ChuangJian(&usd, QStringLiteral("F-009"));
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, theirs, wife));
    // A second member stays behind when 李梅 moves, so exactly one row is expected under the old key
    // afterwards.
    ASSERT_TRUE(dm().JiaTingDangAn_XiuGaiChengYuan(&usd, true, theirs, person(QStringLiteral("李父"))));
    queryAnswers << QStringList{QStringLiteral("F-010")};
    frame->CornerButton_JiaTingDangAn_ChuangJian->click();
    const qint64 ours = familyOf(patient);

    // 李梅 leaves her family for ours.
    pickPatientNamed(QStringLiteral("李梅"));
    frame->CornerButton_JiaTingDangAn_JiaChengYuan->click();
    EXPECT_EQ(familyOf(wife), ours);
    EXPECT_EQ(members(), (QStringList{QStringLiteral("李梅"), QStringLiteral("王小明")}));
    EXPECT_EQ(count(QStringLiteral("G_JT_A2"), QStringLiteral("JIATINGSN = %1").arg(theirs)), 1);
    // Finds her row by person key and leaves the cursor on it, since the removal below applies to
    // the current row. The birth date column is displayed with an age, hence the ending 岁.
    TMemDataSet *d = frame->FDQuery_JiaTingDangAn;
    for (int r = 0; r < d->RecordCount(); ++r)
        if (d->Value(r, d->FindField(QStringLiteral("BINGRENSN"))).toLongLong() == wife) {
            d->SetRecNo(r);
            EXPECT_TRUE(d->DisplayText(r, d->FindField(QStringLiteral("CSRQ"))).endsWith(QStringLiteral("岁")));
        }

    // Removing: she leaves (No first, then Yes); then the patient himself,
    // the last member, and the family is gone.
    answer = mrNo;
    frame->CornerButton_JiaTingDangAn_ShanChengYuan->click();
    // After No nothing has changed and the cursor is still on her row, so the next click asks
    // about the same person.
    EXPECT_EQ(familyOf(wife), ours);
    answer = mrYes;
    shown.clear();
    frame->CornerButton_JiaTingDangAn_ShanChengYuan->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("confirm: ") + FormatText(_ucsvJiaTingDangAn_ShanChuChengYuanTiShi, {QStringLiteral("李梅")})});
    EXPECT_EQ(familyOf(wife), -1);
    EXPECT_EQ(members(), QStringList{QStringLiteral("王小明")});
    // No cursor move is needed: the patient's row is the only one left. The answer is still mrYes.
    frame->CornerButton_JiaTingDangAn_ShanChengYuan->click();
    EXPECT_EQ(familyOf(patient), -1);
    EXPECT_EQ(count(QStringLiteral("G_JT_A1"), QStringLiteral("JIATINGSN = %1").arg(ours)), 0);
    EXPECT_FALSE(frame->FDQuery_JiaTingDangAn->Active());
    // The frame has let go of the family too, so adding is refused just as it was before any
    // family existed.
    frame->CornerButton_JiaTingDangAn_JiaChengYuan->click();
    EXPECT_EQ(balloon(frame.get()), _ucsvJiaTingDangAn_ZengJiaChengYuanCuowWu);
}

} // namespace
