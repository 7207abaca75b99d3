// The registration queue of the visit window: which slips a doctor sees on
// which day, accepting, opening and giving slips back (also against another
// workstation), and calling a number by the recorded voice or the TV apps.
#include "VisitWindowFixture.h"

#include "UMediaDataModule.h"
#include "UMediaModule.h"
#include "UTextFormat.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <algorithm>

namespace {

// Sets up two doctors, the user of the window and a colleague with a department of his own, so
// that slips can be addressed to either one, to a department or to nobody.
class VisitQueueTest : public VisitWindowTest
{
protected:
    void SetUp() override
    {
        VisitWindowTest::SetUp();
        usd.ZhenDuanShi = QStringLiteral("3诊室");
        // Checked before the department's number goes into the UPDATE below; without a real
        // department the prefix would be set nowhere and the later texts could not match.
        ASSERT_GT(usd.UserDeptSN, 0);
        // The prefix is the first part of a called number: A, then the priority B, then the
        // sequence number, as in AB12.
        exec(QStringLiteral("UPDATE G_AE02_A1 SET GUAHAODANQIANZHUI = 'A' WHERE DEPTSN = %1").arg(usd.UserDeptSN));
        colleagueSN = colleague();
        // The colleague's user data is filled just far enough for accepting slips in his name.
        colleagueUsd.UserSN = int(colleagueSN);
        colleagueUsd.UserDeptSN = scalar(QStringLiteral("SELECT DEPTSN FROM G_AE01_A1 WHERE USERSN = %1").arg(colleagueSN)).toInt();
        // Taken from the database server's clock, not the workstation's, as the base for the days
        // of the slips and for the expected dates.
        today = dm().DBExecProc_GetDBServerDateTime().date();
    }
    void TearDown() override
    {
        // The TV destination and the media pointer are global. They are reset here as well, so
        // that a test that stops early at an assertion does not pass them on to the next one.
        TjzqFunPack::SetTVNoticeDestination(QString(), 0);
        MediaDataModule = nullptr;
        VisitWindowTest::TearDown();
    }

    // A slip for the day (days from today) addressed to a doctor and a
    // department (-1: none), priority B, in the morning.
    qint64 slip(qint64 doctor, qint64 department, int days = 0, qint64 bingrensn = -1)
    {
        // The slip number is drawn first and the slip is then registered under it; the caller gets
        // it back as the key for later queries.
        const qint64 n = dm().NewRegistrationSlipNumber();
        _TGuaHaoDanDengJiRec r;
        r.YUYUESHIJIAN = QDateTime(today.addDays(days), QTime(8, 0));
        r.YUYUEYISHENGSN = int(doctor);
        r.YUYUEKESHISN = int(department);
        // Without a patient of its own, the slip belongs to the fixture's patient.
        r.BINGRENSN = int(bingrensn > 0 ? bingrensn : patient);
        r.JIUZHENYOUXIANJIBIE = _dbFieldValue_GuaHaoJiuZhenYouXianJiBie_B;
        r.JIUZHENSHIJIANDUAN = _dbFieldValue_GuaHaoJiuZhenShiJianDuan_ShangWu;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(dm().GuaHaoDan_DengJi(int(n), &usd, r)) << TMyDataModule::LastFailure().Reason.toStdString();
        return n;
    }
    // Sorted by slip number, so the tests compare which slips are listed and say nothing about
    // their order on the screen.
    QList<qint64> listedSlips() const
    {
        QList<qint64> slips;
        for (const TQueueSlipRow &r : window->QueueRows())
            slips << r.DANJUHAO;
        std::sort(slips.begin(), slips.end());
        return slips;
    }
    // Makes the slip the current row, which the menu and its actions work on. It must be called
    // again after the list has been read for another day. A slip that is not listed is recorded as
    // a failure and the test runs on with the old row.
    void select(qint64 danjuhao)
    {
        TMemDataSet *d = window->FDQuery_GuaHao;
        const int field = d->FindField(QStringLiteral("DANJUHAO"));
        for (int r = 0; r < d->RecordCount(); ++r)
            if (d->Value(r, field).toLongLong() == danjuhao) {
                d->SetRecNo(r);
                return;
            }
        ADD_FAILURE() << "slip " << danjuhao << " is not listed";
    }
    // The drawer opened, the queue of today read.
    void openQueue(qint64 bingrensn = -1)
    {
        openWindow(bingrensn);
        window->Button_JieGuaHaoDan->click();
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(window->MultiView_GuaHaoJieZhen->isVisible());
    }
    // A slip counts as accepted while it has a row in G_GUAHAO_A2; giving it back removes that
    // row.
    bool accepted(qint64 danjuhao)
    {
        return count(QStringLiteral("G_GUAHAO_A2"), QStringLiteral("DANJUHAO = %1").arg(danjuhao)) == 1;
    }

    qint64 colleagueSN = -1;
    TmyUserSecurityData colleagueUsd;
    QDate today;
};

TEST_F(VisitQueueTest, EachDayAndTheSwitchListTheSlipsOfTheDoctorHisDepartmentAndNobody)
{
    const qint64 otherDepartment = colleagueUsd.UserDeptSN;
    const qint64 mine = slip(usd.UserSN, -1);
    const qint64 department = slip(-1, usd.UserDeptSN);
    const qint64 nobodys = slip(-1, -1);
    // Addressed to the colleague but to the user's own department, which is enough for it to be
    // listed.
    const qint64 departmentForColleague = slip(colleagueSN, usd.UserDeptSN);
    // These two slips belong to the colleague's department and must not appear. Their numbers are
    // not kept, since comparing whole lists already exposes an extra entry.
    slip(colleagueSN, otherDepartment);
    slip(-1, otherDepartment);
    const qint64 tomorrow = slip(usd.UserSN, -1, 1);
    const qint64 twoDaysAgo = slip(-1, -1, -2);
    const qint64 acceptedByMe = slip(-1, -1);
    ASSERT_TRUE(dm().GuaHaoDan_QueRenJieZhen(int(acceptedByMe), &usd));
    const qint64 acceptedByColleague = slip(-1, -1);
    ASSERT_TRUE(dm().GuaHaoDan_QueRenJieZhen(int(acceptedByColleague), &colleagueUsd));
    const qint64 returned = slip(-1, -1);
    ASSERT_TRUE(dm().GuaHaoDan_QueRenJieZhen(int(returned), &usd));
    // The row of acceptance stays but is marked as returned, which must keep the slip out of the
    // list even with the switch on.
    exec(QStringLiteral("UPDATE G_GUAHAO_A2 SET SHIFOUTUIHAO = TRUE WHERE DANJUHAO = %1").arg(returned));

    openQueue();
    // Written in the order the slips were made, which is also ascending by number, so it can be
    // compared with the sorted list as it stands.
    const QList<qint64> todays{mine, department, nobodys, departmentForColleague};
    EXPECT_EQ(listedSlips(), todays) << "no day pressed: today, without the accepted ones";
    EXPECT_EQ(window->Label_GuaHaoRiQi->text(), today.toString(QStringLiteral("yyyy-MM-dd")));

    // One row for each press: the day button as a pointer to a member of the window, the state of
    // the switch, the distance from today and the slips expected. With the switch on, the slip
    // accepted by the user joins the list, but not the colleague's.
    const struct {
        QPushButton *TMenZhenJiuZhenFrm::*day;
        bool acceptedToo;
        int offset;
        QList<qint64> slips;
    } cases[] = {
        {&TMenZhenJiuZhenFrm::SpeedButton_JinRi, true, 0, {mine, department, nobodys, departmentForColleague, acceptedByMe}},
        {&TMenZhenJiuZhenFrm::SpeedButton_JinRi, false, 0, todays},
        {&TMenZhenJiuZhenFrm::SpeedButton_MingRi, false, 1, {tomorrow}},
        {&TMenZhenJiuZhenFrm::SpeedButton_MingRi, false, 1, {tomorrow}}, // twice keeps tomorrow
        {&TMenZhenJiuZhenFrm::SpeedButton_QianRi, true, -2, {twoDaysAgo}},
        {&TMenZhenJiuZhenFrm::SpeedButton_ZuoRi, true, -1, {}},
        {&TMenZhenJiuZhenFrm::SpeedButton_HouRi, false, 2, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset);
        // The switch is set before the day is pressed, so the list compared below reflects both.
        window->Switch_XianShiYiJie->setChecked(c.acceptedToo);
        (window.get()->*c.day)->click();
        QList<qint64> expected = c.slips;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listedSlips(), expected);
        EXPECT_EQ(window->QueueDay(), today.addDays(c.offset));
        EXPECT_EQ(window->Label_GuaHaoRiQi->text(), today.addDays(c.offset).toString(QStringLiteral("yyyy-MM-dd")));
        // Counting the pressed buttons shows that the days exclude one another, and that pressing
        // the same day twice does not release it.
        int pressed = 0;
        for (auto *b : window->Layout_DayButtons->findChildren<QPushButton *>())
            pressed += b->isChecked() ? 1 : 0;
        EXPECT_EQ(pressed, 1);
        EXPECT_TRUE((window.get()->*c.day)->isChecked());
    }
}

TEST_F(VisitQueueTest, TheMenuNamesTheSlipAndOffersAcceptForWaitingAndGiveBackForAcceptedSlips)
{
    const qint64 waiting = slip(-1, usd.UserDeptSN);
    const qint64 taken = slip(-1, -1);
    ASSERT_TRUE(dm().GuaHaoDan_QueRenJieZhen(int(taken), &usd));
    // A fixed number makes the caption predictable: prefix A, priority B and 12 give AB12.
    exec(QStringLiteral("UPDATE G_GUAHAO_A1 SET JIUZHENSHUNXUHAO = 12 WHERE DANJUHAO = %1").arg(waiting));
    openQueue();
    window->Switch_XianShiYiJie->setChecked(true);
    select(waiting);
    // Called directly in place of a right click. It fills the captions and enables the items for
    // the current row, so it has to follow select().
    window->PopupMenu_GuaHaoPopup();
    EXPECT_EQ(window->MenuItem_GuaHao_HuJiaoGuaHao_TVAPP->text(),
              _ucsvPatientDataFrm_GuaHaoJieZhen_PopupMenu_JiaoHao_TVAPP + QStringLiteral(" - 王小明  AB12"));
    EXPECT_EQ(window->MenuItem_GuaHao_QueRenJieZhen->text(),
              _ucsvPatientDataFrm_GuaHaoJieZhen_PopupMenu_QueRen + QStringLiteral(" - 王小明  AB12"));
    EXPECT_TRUE(window->MenuItem_GuaHao_QueRenJieZhen->isEnabled());
    EXPECT_FALSE(window->MenuItem_GuaHao_TuiHaoGeiBingRen->isEnabled());
    EXPECT_TRUE(window->MenuItem_GuaHao_HuJiaoGuaHao_BenDi->isEnabled());
    select(taken);
    window->PopupMenu_GuaHaoPopup();
    EXPECT_FALSE(window->MenuItem_GuaHao_QueRenJieZhen->isEnabled());
    EXPECT_TRUE(window->MenuItem_GuaHao_TuiHaoGeiBingRen->isEnabled());
    // Calling stays possible for an accepted slip; accepting and giving back are the two that
    // change places.
    EXPECT_TRUE(window->MenuItem_GuaHao_HuJiaoGuaHao_TVAPP->isEnabled());
    // The grid's menu shows what the queue's row says.
    EXPECT_EQ(window->MenuItem_GuaHao_HuJiaoGuaHao_TVAPP->data().toInt(), kCallByTV);
    EXPECT_EQ(window->MenuItem_GuaHao_HuJiaoGuaHao_BenDi->data().toInt(), kCallByVoice);
    EXPECT_EQ(window->MenuItem_GuaHao_HuJiaoGuaHao_BenDiTTS->data().toInt(), kCallBySpeech);
}

TEST_F(VisitQueueTest, AcceptingOpensThePatientGivingBackKeepsTheNumberAndItCanBeAcceptedAgain)
{
    // A second person, because the window opens on the fixture's patient: the change of patient
    // then proves that accepting opened the slip's owner.
    const qint64 other = person(QStringLiteral("李梅"));
    const qint64 n = slip(-1, usd.UserDeptSN, 0, other);
    // The number given at registration is remembered here, to be compared after giving back and
    // after accepting again.
    const int number = scalar(QStringLiteral("SELECT JIUZHENSHUNXUHAO FROM G_GUAHAO_A1 WHERE DANJUHAO = %1").arg(n)).toInt();
    openQueue(patient);
    select(n);
    window->MenuItem_GuaHao_QueRenJieZhen->trigger();
    // One message, the question; the fixture answers it with Yes unless a test sets something
    // else.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("confirm: ")
                            + FormatText(_ucsvPatientDataFrm_GuaHao_JieZhenQueRen,
                                         {QStringLiteral("李梅"), QStringLiteral("男"), QStringLiteral("AB%1").arg(number)}));
    EXPECT_TRUE(accepted(n));
    EXPECT_EQ(window->m_CurrentPatientData.aac001.toLongLong(), other);
    EXPECT_FALSE(window->MultiView_GuaHaoJieZhen->isVisible());
    EXPECT_EQ(window->TabControl_DangAn->currentWidget(), window->TabItem_DangAn);

    // The switch off hides it; on, it can be given back.
    window->Button_JieGuaHaoDan->click();
    // The slip is accepted now, and with the switch off it drops out of the list.
    EXPECT_TRUE(listedSlips().isEmpty());
    window->Switch_XianShiYiJie->setChecked(true);
    select(n);
    shown.clear();
    // The row already says accepted, so the error comes at once, without the question being asked.
    window->MenuItem_GuaHao_QueRenJieZhen->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + _ucsvPatientDataFrm_GuaHao_JieZhenChongFu_Error});
    // The answer stays set until it is changed, so it is put back to Yes before the second
    // attempt.
    answer = mrNo;
    shown.clear();
    window->MenuItem_GuaHao_TuiHaoGeiBingRen->trigger();
    EXPECT_TRUE(accepted(n)) << "answered No";
    answer = mrYes;
    window->MenuItem_GuaHao_TuiHaoGeiBingRen->trigger();
    EXPECT_FALSE(accepted(n));
    EXPECT_EQ(scalar(QStringLiteral("SELECT JIUZHENSHUNXUHAO FROM G_GUAHAO_A1 WHERE DANJUHAO = %1").arg(n)).toInt(), number);
    // The list keeps the slip as its current row after giving back, so the actions below work
    // without a new select(). The pointer is checked before it is used.
    ASSERT_NE(window->CurrentSlip(), nullptr);
    EXPECT_EQ(window->CurrentSlip()->DANJUHAO, n);
    EXPECT_FALSE(window->CurrentSlip()->SHIFOUJIEZHEN) << "waiting again";

    shown.clear();
    // A slip that is waiting cannot be given back: again an error without a question.
    window->MenuItem_GuaHao_TuiHaoGeiBingRen->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + _ucsvPatientDataFrm_GuaHao_TuiHaoGeiBingRen_Error1});
    window->MenuItem_GuaHao_QueRenJieZhen->trigger();
    EXPECT_TRUE(accepted(n));
    // The new acceptance takes over the old number, so the patient keeps his place.
    EXPECT_EQ(scalar(QStringLiteral("SELECT JIUZHENSHUNXUHAO FROM G_GUAHAO_A2 WHERE DANJUHAO = %1").arg(n)).toInt(), number);
}

TEST_F(VisitQueueTest, ASlipAcceptedOnAnotherWorkstationFirstIsRefusedAsAlreadyAccepted)
{
    const qint64 n = slip(-1, -1);
    openQueue();
    select(n);
    {
        // A second data module plays the other workstation. Its connect hook is removed and the
        // first module's parameters are copied before it opens, so both work on the same database.
        // The block closes that connection before the window tries to accept.
        TMyDataModule second(nullptr, QStringLiteral("SecondWorkstation"));
        second.FDConnection_MainFireBird.OnBeforeConnect = nullptr;
        second.FDConnection_MainFireBird.Params = dm().FDConnection_MainFireBird.Params;
        second.FDConnection_MainFireBird.Open();
        ASSERT_TRUE(second.GuaHaoDan_QueRenJieZhen(int(n), &colleagueUsd));
    }
    shown.clear();
    window->MenuItem_GuaHao_QueRenJieZhen->trigger();
    // Two messages here: the window's list is out of date and still shows the slip as waiting, so
    // the question is asked first, and the error follows when the database is found to have it
    // accepted.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], QStringLiteral("error: ") + _ucsvPatientDataFrm_GuaHao_JieZhenChongFu_Error);
    // The first acceptance stands; the late one has not replaced the doctor.
    EXPECT_EQ(scalar(QStringLiteral("SELECT JIEZHENYISHENGSN FROM G_GUAHAO_A2 WHERE DANJUHAO = %1").arg(n)).toLongLong(),
              colleagueSN);
    EXPECT_FALSE(window->m_CurrentPatientData.aac001.isValid()) << "no patient opened";
}

TEST_F(VisitQueueTest, AnotherDoctorsSlipIsNeitherAcceptedNorCalledButItsArchiveOpens)
{
    const qint64 other = person(QStringLiteral("李梅"));
    // The user's department brings the slip into his list, while the named doctor is the
    // colleague.
    const qint64 n = slip(colleagueSN, usd.UserDeptSN, 0, other);
    openQueue();
    select(n);
    for (QAction *refusedAction : {window->MenuItem_GuaHao_QueRenJieZhen, window->MenuItem_GuaHao_HuJiaoGuaHao_TVAPP}) {
        shown.clear();
        refusedAction->trigger();
        // A single message means that the refusal comes before the confirmation.
        EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + _ucsvPatientDataFrm_GuaHao_JieZhenQiTaYiSheng_Error});
    }
    EXPECT_FALSE(accepted(n));
    shown.clear();
    window->MenuItem_GuaHao_DaKaiDangAn->trigger();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(window->m_CurrentPatientData.aac001.toLongLong(), other);
    EXPECT_FALSE(accepted(n));
}

TEST_F(VisitQueueTest, AcceptingCallingAndGivingBackNeedTheRightOpeningDoesNot)
{
    const qint64 n = slip(-1, -1);
    openQueue();
    // Withheld after the queue has been opened, so what is tested is the check made by the
    // actions, not the way into the drawer.
    withhold({_TQuanXian_Rec::JieZhenGuaHaoDan});
    select(n);
    for (QAction *action : {window->MenuItem_GuaHao_QueRenJieZhen, window->MenuItem_GuaHao_HuJiaoGuaHao_BenDi,
                            window->MenuItem_GuaHao_TuiHaoGeiBingRen}) {
        shown.clear();
        action->trigger();
        // The slip is still waiting, yet giving it back reports the missing right and not the
        // wrong state: the right is checked first.
        EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + usd.NoPermitWarning(_TQuanXian_Rec::JieZhenGuaHaoDan)});
    }
    EXPECT_FALSE(accepted(n));
    window->MenuItem_GuaHao_DaKaiDangAn->trigger();
    EXPECT_EQ(window->m_CurrentPatientData.aac001.toLongLong(), patient);

    // An empty queue: nothing at all.
    window->SpeedButton_HouRi->click();
    shown.clear();
    for (QAction *action : window->PopupMenu_GuaHao->actions())
        action->trigger();
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(VisitQueueTest, TheTVCallCarriesPrefixPriorityAndNumberToTheDisplayApps)
{
    const qint64 n = slip(-1, usd.UserDeptSN);
    exec(QStringLiteral("UPDATE G_GUAHAO_A1 SET JIUZHENSHUNXUHAO = 12 WHERE DANJUHAO = %1").arg(n));
    QUdpSocket tv;
    // Port 0 lets the system choose a free port, which is then read back for the destination.
    ASSERT_TRUE(tv.bind(QHostAddress::LocalHost, 0));
    TjzqFunPack::SetTVNoticeDestination(QStringLiteral("127.0.0.1"), tv.localPort());
    openQueue();
    select(n);
    // The spy is set up before the call is sent, so an early arrival is not missed.
    QSignalSpy arrived(&tv, &QUdpSocket::readyRead);
    window->MenuItem_GuaHao_HuJiaoGuaHao_TVAPP->trigger();
    // The datagram may already be there when the waiting would begin; pending data is therefore
    // looked at first, and the wait of up to ten seconds is for the other case.
    ASSERT_TRUE(tv.hasPendingDatagrams() || arrived.wait(10000));
    QByteArray datagram(int(tv.pendingDatagramSize()), Qt::Uninitialized);
    tv.readDatagram(datagram.data(), datagram.size());
    // The third field is the called number put together from prefix, priority and sequence number,
    // and the last is the consulting room set in SetUp.
    EXPECT_EQ(QString::fromUtf8(datagram), QStringLiteral("jiaohao_tvapp_quorisoft|1|AB12|1|0|0|0|0|3诊室"));
    EXPECT_FALSE(accepted(n)) << "calling accepts nothing";
}

TEST_F(VisitQueueTest, TheVoiceCallJoinsPleaseTheNumbersCharactersAndSeeTheDoctor)
{
    QTemporaryDir tmp;
    // Points temporary files at a directory that is deleted when the test ends.
    qputenv("TMP", tmp.path().toLocal8Bit());
    // The player lives in the media module the build made.
    MediaModule::SetFile(QStringLiteral(PARDEXA_MEDIA_MODULE));
    TMediaDataModule media(nullptr);
    ASSERT_TRUE(media.YuYinShiFouKeYong()) << "the clips in the program's resources";
    // A global pointer to a local object: it has to be moved on or cleared before the object goes
    // out of scope, as happens below.
    MediaDataModule = &media;
    const qint64 n = slip(-1, usd.UserDeptSN);
    exec(QStringLiteral("UPDATE G_GUAHAO_A1 SET JIUZHENSHUNXUHAO = 12 WHERE DANJUHAO = %1").arg(n));
    openQueue();
    select(n);
    window->MenuItem_GuaHao_HuJiaoGuaHao_BenDi->trigger();
    QFile call(media.YuYinTempFileName());
    ASSERT_TRUE(call.open(QIODevice::ReadOnly));
    // AB12 as sound: the opening clip, letters 0 and 1 for A and B, digits 1 and 2, then the
    // closing clip, joined byte for byte in that order.
    EXPECT_EQ(call.readAll(), media.yuyin_Qing + media.yuyin_ZiMu[0] + media.yuyin_ZiMu[1] + media.yuyin_ShuZi[1]
                                  + media.yuyin_ShuZi[2] + media.yuyin_JiuZhen);
    call.close();

    // Clips not loaded, or no media module at all: nothing, silently.
    TMediaDataModule silent(nullptr, tmp.filePath(QStringLiteral("no-clips/")));
    ASSERT_FALSE(silent.YuYinShiFouKeYong());
    MediaDataModule = &silent;
    shown.clear();
    window->MenuItem_GuaHao_HuJiaoGuaHao_BenDi->trigger();
    // From here on there is no module, and both the recorded and the spoken call must get by
    // without one.
    MediaDataModule = nullptr;
    window->MenuItem_GuaHao_HuJiaoGuaHao_BenDi->trigger();
    window->MenuItem_GuaHao_HuJiaoGuaHao_BenDiTTS->trigger();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(silent.YuYinTempFileName().isEmpty()) << "no call was assembled";
    // The media file and the environment variable hold for the whole process, so they are undone
    // for the tests that follow.
    MediaModule::SetFile(QString());
    qunsetenv("TMP");
}

} // namespace
