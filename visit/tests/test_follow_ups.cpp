// Follow-ups as the clinic plans and carries them out: the remark proposed
// from a recent record, the duplicate question, removing an appointment
// another workstation carried out meanwhile, the days listed for execution,
// recording a follow-up and taking it back.
#include "VisitWindowFixture.h"

#include "UMenZhenSuiFangYuYueFrm.h"
#include "UMenZhenSuiFangZhiXingFrm.h"
#include "UPeriodQueryKit.h"
#include "UTextFormat.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Works the two follow-up windows, one that plans appointments and one that carries them out,
// against the database. Pending appointments are rows of G_SF_A1. Carrying one out takes it from
// there and adds a row to G_SF_A2, and taking it back reverses this. Tests also change these
// tables directly through the data module, playing another workstation, and then check how a
// window with an older list reacts. Person picker and questions are answered beforehand, and
// messages collect in shown.
class FollowUpTest : public VisitWindowTest
{
protected:
    void SetUp() override
    {
        VisitWindowTest::SetUp();
        // The database server's date, which the appointments below are counted from.
        today = dm().DBExecProc_GetDBServerDateTime().date();
    }

    // The person picked next is this one.
    void pickNext(qint64 aac001) { pickPatientNamed(dm().RenYuan_DuQuDangAn(aac001, &usd).aac003.toString()); }
    // Plans a follow-up without a window, the given number of days from today; negative days lie
    // in the past. Reason and remark are fixed, and the test that takes a follow-up back expects
    // exactly these texts again.
    qint64 appointment(qint64 bingrensn, int days, const QString &method = QStringLiteral("电话随访"))
    {
        const qint64 n = dm().MenZhenSuiFang_YuYueDengJi(&usd, bingrensn, usd.UserSN, today.addDays(days), method,
                                                         QStringLiteral("慢病一般随访"), QStringLiteral("血压"));
        EXPECT_GT(n, 0);
        return n;
    }
    // Keeps the order of the rows, so comparing the result with a list checks the sorting as well.
    static QList<qint64> numbers(const QVector<TFollowUpRow> &rows)
    {
        QList<qint64> n;
        for (const TFollowUpRow &r : rows)
            n << r.SUIFANGJILUHAO;
        return n;
    }

    QDate today;
};

TEST_F(FollowUpTest, PickingAPersonProposesTheComplaintOfHisRecordOfTodayOrYesterday)
{
    // One window serves all the cases, so anything left over from the person before would be
    // noticed.
    TMenZhenSuiFangYuYueFrm w(nullptr, &usd);
    // The border lies between one and two days: a record of yesterday still gives its complaint,
    // one of the day before yesterday gives nothing.
    const struct {
        const char *name;
        int daysAgo; // -1: no record
        const char *remark;
    } cases[] = {
        {"今日", 0, "头痛三天"},
        {"昨日", 1, "头痛三天"},
        {"前日", 2, ""},
        {"无日志", -1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 who = person(QString::fromUtf8(c.name), [](TPatientData &p) {
            p.csrq = QDateTime(QDate(1960, 5, 1), QTime(0, 0));
        });
        if (c.daysAgo >= 0)
            record(
                [&](_MenZhenRiZhiRec &r) {
                    r.BINGRENSN = who;
                    r.MENZHENSHIJIAN = QDateTime::currentDateTime().addDays(-c.daysAgo);
                    // The blanks around the complaint must be gone in the proposed remark.
                    r.ZHUSHU = QStringLiteral("  头痛三天  ");
                });
        // Old entries are typed in before each pick. The remark must be replaced, even by an empty
        // one, and reason and method must be cleared, so that nothing meant for one person is
        // registered for the next.
        w.Edit_YuYueBeiZhu->setText(QStringLiteral("旧备注"));
        w.ComboEdit_SuiFangYuanYin->setEditText(QStringLiteral("术后随访"));
        w.ComboEdit_SuiFangFangShi_K1->setEditText(QStringLiteral("门诊随访"));
        pickNext(who);
        w.Button_XuanZeRenYuan->click();
        EXPECT_EQ(w.ChosenPerson().aac001.toLongLong(), who);
        EXPECT_EQ(w.Edit_NEW_AAC003->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(w.DateEdit_NEW_CSRQ->date(), QDate(1960, 5, 1));
        // Only the unit is checked, because the number of years depends on the day the test runs.
        EXPECT_TRUE(w.Edit_New_Age->text().endsWith(QStringLiteral("岁")));
        EXPECT_EQ(w.Edit_YuYueBeiZhu->text(), QString::fromUtf8(c.remark));
        EXPECT_TRUE(w.ComboEdit_SuiFangYuanYin->currentText().isEmpty());
        EXPECT_TRUE(w.ComboEdit_SuiFangFangShi_K1->currentText().isEmpty());
    }
    // Cancelling the picker changes nothing.
    w.Edit_YuYueBeiZhu->setText(QStringLiteral("留着"));
    answerPicker(false);
    w.Button_XuanZeRenYuan->click();
    EXPECT_EQ(w.Edit_YuYueBeiZhu->text(), QStringLiteral("留着"));
    // Still the person of the last case.
    EXPECT_EQ(w.Edit_NEW_AAC003->text(), QStringLiteral("无日志"));
}

TEST_F(FollowUpTest, RegisteringAsksAgainForADuplicateDayAndReportsAFailedStore)
{
    // Belongs to another patient, and is counted in each total over G_SF_A1 below.
    const qint64 elsewhere = appointment(person(QStringLiteral("李梅")), 10);
    TMenZhenSuiFangYuYueFrm w(nullptr, &usd);
    EXPECT_EQ(numbers(w.Appointments()), QList<qint64>{elsewhere}) << "every patient's appointments";

    // Nobody is chosen yet: the window points to the button to press first, and the count stays at
    // the one row from above.
    w.Button_DengJi->click();
    EXPECT_EQ(balloon(&w), _ucsvMenZhenSuiFangYuYue_XuanZeRenYuanTiShi);
    EXPECT_TRUE(glows(w.Button_XuanZeRenYuan));
    EXPECT_EQ(count(QStringLiteral("G_SF_A1")), 1);
    closeBalloons(&w);

    pickNext(patient);
    w.Button_XuanZeRenYuan->click();
    const QDate day = today.addDays(3);
    w.DateEdit_YuYueRiQi->setDate(day);
    w.ComboEdit_SuiFangFangShi_K1->setEditText(QStringLiteral(" 门诊随访 "));
    w.ComboEdit_SuiFangYuanYin->setEditText(QStringLiteral("术后随访"));
    // The quotes must reach the table unchanged; put into an SQL text as they are, they would end
    // the string.
    w.Edit_YuYueBeiZhu->setText(QStringLiteral("复查 'O' 型"));
    shown.clear();
    w.Button_DengJi->click();
    const QStringList args{QStringLiteral("王小明"), day.toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("门诊随访")};
    // First the question, then the report of success.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("confirm: ") + FormatText(_ucsvMenZhenSuiFangYuYue_YuYueQueRen, {args[0], args[1], args[2]}));
    EXPECT_EQ(shown[1], QStringLiteral("info: ") + _ucsvT_CaoZuo_ChengGong);
    const qint64 first = w.Appointments().first().SUIFANGJILUHAO;
    ASSERT_NE(w.CurrentAppointment(), nullptr);
    EXPECT_EQ(w.CurrentAppointment()->SUIFANGJILUHAO, first) << "the new one at the top, current";
    EXPECT_EQ(w.CurrentAppointment()->YUYUEBEIZHU, QStringLiteral("复查 'O' 型"));
    EXPECT_EQ(w.CurrentAppointment()->SUIFANGFANGSHI_K1, QStringLiteral("门诊随访"));

    // The same day again: the duplicate question; No writes nothing.
    answer = mrNo;
    shown.clear();
    w.Button_DengJi->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("confirm: ")
                                 + FormatText(_ucsvMenZhenSuiFangYuYue_DengJiChongFuQueRen, {args[0], args[1], args[2]})});
    // The two rows are the other patient's and the first registration.
    EXPECT_EQ(count(QStringLiteral("G_SF_A1")), 2);
    // A day whose follow-up was carried out already asks the same.
    ASSERT_TRUE(dm().MenZhenSuiFang_YuYueZhiXing(&usd, first, usd.UserSN, usd.UserSN, day, QString(), QString()));
    shown.clear();
    w.Button_DengJi->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("confirm: 这个人同一天已经有随访预约了!")));
    answer = mrYes;
    shown.clear();
    w.Button_DengJi->click();
    // One row and not two: the first appointment left this table when it was carried out, so only
    // the new one is pending.
    EXPECT_EQ(count(QStringLiteral("G_SF_A1"), QStringLiteral("BINGRENSN = %1").arg(patient)), 1);

    // The store fails: said so, and the list stays as it was.
    failInsertsInto(QStringLiteral("G_SF_A1"));
    const QList<qint64> before = numbers(w.Appointments());
    shown.clear();
    // A day that has no appointment yet, so the only thing that can go wrong is the store.
    w.DateEdit_YuYueRiQi->setDate(today.addDays(20));
    w.Button_DengJi->click();
    ASSERT_EQ(shown.size(), 2);
    // The question still comes first, which makes the error the second message.
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("error: ") + _ucsvT_CaoZuo_ShiBai)) << shown[1].toStdString();
    EXPECT_EQ(numbers(w.Appointments()), before);
}

TEST_F(FollowUpTest, RemovingAnAppointmentCarriedOutElsewhereMeanwhileSaysSoAndListsWhatIsLeft)
{
    const qint64 a = appointment(patient, 1);
    const qint64 b = appointment(patient, 2);
    TMenZhenSuiFangYuYueFrm w(nullptr, &usd);
    EXPECT_EQ(numbers(w.Appointments()), (QList<qint64>{b, a}));
    // Carried out on another workstation after the list was read.
    ASSERT_TRUE(dm().MenZhenSuiFang_YuYueZhiXing(&usd, b, usd.UserSN, usd.UserSN, today, QString(), QString()));
    // The window has not noticed: its list still has b, and b is current, so the removal is aimed
    // at a row that is no longer pending.
    ASSERT_EQ(w.CurrentAppointment()->SUIFANGJILUHAO, b);
    shown.clear();
    w.Button_TiChuTiaoMu->click();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], QStringLiteral("error: ") + _ucsvMenZhenSuiFangYuYue_ShanChu_Error);
    EXPECT_EQ(count(QStringLiteral("G_SF_A2")), 1) << "nothing taken from the execution";
    // The list was read again after the error, which leaves a as the row for the next click.
    EXPECT_EQ(numbers(w.Appointments()), QList<qint64>{a});
    // No keeps the appointment, and the same click with Yes then removes it.
    answer = mrNo;
    w.Button_TiChuTiaoMu->click();
    EXPECT_EQ(count(QStringLiteral("G_SF_A1")), 1);
    answer = mrYes;
    w.Button_TiChuTiaoMu->click();
    EXPECT_EQ(count(QStringLiteral("G_SF_A1")), 0);
    EXPECT_TRUE(w.Appointments().isEmpty());
}

TEST_F(FollowUpTest, TheExecutionListsTheDaysAroundTodayAndAFollowUpCanBeTakenBack)
{
    // One appointment for each of nine days, from four days ago to four days ahead, so both ends
    // of a period can be checked.
    QMap<int, qint64> byDay;
    for (int d = -4; d <= 4; ++d)
        byDay[d] = appointment(patient, d);
    const qint64 doctor = colleague();
    TMenZhenSuiFangZhiXingFrm w(nullptr, &usd);
    EXPECT_EQ(w.NumberBox_YuYueZuiJinTianShu->minimum(), 1);
    EXPECT_EQ(w.NumberBox_YuYueZuiJinTianShu->maximum(), 180);
    EXPECT_EQ(w.NumberBox_YuYueZuiJinTianShu->value(), 3);
    EXPECT_EQ(w.DateEdit_SuiFangRiQi->date(), QDate::currentDate());
    ASSERT_GE(w.ComboBox_YiShengXinXi->count(), 2);
    EXPECT_TRUE(w.ComboBox_YiShengXinXi->itemText(0).contains(QStringLiteral("  [")));

    // Without a list, recording asks for one first.
    w.Button_JieDai->click();
    // Nothing is listed on opening, so there is no row to record and the window points to the
    // button that lists them.
    EXPECT_EQ(balloon(&w), _ucsvMenZhenSuiFangJieDai_XianShiYuYue);
    EXPECT_TRUE(glows(w.Button_XianShiYuYue));
    closeBalloons(&w);

    // n reaches n days to both sides of today: 1 gives three days and 3 gives seven. 200 is cut to
    // 180 by the box and still covers all nine.
    const struct {
        int n;
        QList<int> days;
    } cases[] = {{1, {-1, 0, 1}}, {3, {-3, -2, -1, 0, 1, 2, 3}}, {200, {-4, -3, -2, -1, 0, 1, 2, 3, 4}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        w.NumberBox_YuYueZuiJinTianShu->setValue(c.n);
        w.Button_XianShiYuYue->click();
        QList<qint64> expected;
        // Built from the earliest day to the latest, the order the list must have.
        for (int d : c.days)
            expected << byDay[d];
        EXPECT_EQ(numbers(w.Appointments()), expected) << "by date";
    }
    EXPECT_EQ(w.NumberBox_YuYueZuiJinTianShu->value(), 180) << "the box stops at 180";

    // Recorded with the colleague as the doctor and an empty result.
    w.ComboBox_YiShengXinXi->setCurrentIndex(w.ComboBox_YiShengXinXi->findData(doctor));
    w.ComboEdit_SuiFangJieGuo->setCurrentIndex(6); // the second empty entry
    w.ComboEdit_SuiFangFangShi_K2->setEditText(QStringLiteral("入户随访"));
    w.DateEdit_SuiFangRiQi->setDate(today);
    const qint64 done = byDay[0];
    // Makes today's appointment current. The list still holds all nine from the last case above.
    TMemDataSet *list = w.FDQuery_YuYueDengJi;
    for (int r = 0; r < list->RecordCount(); ++r)
        if (list->Value(r, list->FindField(QStringLiteral("SUIFANGJILUHAO"))).toLongLong() == done)
            list->SetRecNo(r);
    shown.clear();
    w.Button_JieDai->click();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("实际随访方式:入户随访\r\n随访医生:李卫东  [")));
    EXPECT_EQ(shown[1], QStringLiteral("info: ") + _ucsvT_CaoZuo_ChengGong);
    // The recorded one has left the pending list without the test asking for a new read.
    EXPECT_FALSE(numbers(w.Appointments()).contains(done));
    // The chosen colleague is stored as the doctor, not the user who is logged in.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUIFANGZHESN FROM G_SF_A2 WHERE SUIFANGJILUHAO = %1").arg(done)).toLongLong(), doctor);
    // A NULL would also read as an empty string here, so this says only that no text was stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUIFANGCHULIJIEGUO FROM G_SF_A2 WHERE SUIFANGJILUHAO = %1").arg(done)).toString(),
              QString());

    // Both ends belong to the period, so the follow-up recorded for today is found.
    w.DateEdit_Dt1->setDate(today.addDays(-1));
    w.DateEdit_Dt2->setDate(today);
    w.Button3->click();
    ASSERT_EQ(numbers(w.Executed()), QList<qint64>{done});
    EXPECT_EQ(w.Executed().first().SUIFANGYISHENGXINGMING, QStringLiteral("李卫东"));
    EXPECT_EQ(w.Executed().first().SUIFANGFANGSHI_K2, QStringLiteral("入户随访"));

    // Taken back: pending again with its plan; the execution is gone.
    shown.clear();
    w.Button_TiChuTiaoMu->click();
    // The question, then the success.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], QStringLiteral("info: ") + _ucsvT_CaoZuo_ChengGong);
    EXPECT_TRUE(w.Executed().isEmpty());
    EXPECT_EQ(count(QStringLiteral("G_SF_A2")), 0);
    // The three columns are read as one text. Joining with a NULL gives NULL in SQL, so losing any
    // one of them would fail the comparison.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUIFANGFANGSHI_K1 || '|' || SIUFANGYUANYIN || '|' || YUYUEBEIZHU FROM G_SF_A1 "
                                    "WHERE SUIFANGJILUHAO = %1")
                         .arg(done))
                  .toString(),
              QStringLiteral("电话随访|慢病一般随访|血压"));
    // Lists the pending ones again, since the test does not rely on the window having done so by
    // itself.
    w.Button_XianShiYuYue->click();
    EXPECT_TRUE(numbers(w.Appointments()).contains(done));

    // With no doctor chosen, recording does nothing.
    w.ComboBox_YiShengXinXi->setCurrentIndex(-1);
    shown.clear();
    w.Button_JieDai->click();
    // Not even the question is asked.
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(FollowUpTest, ThePeriodPresetsFillTheDatesWithoutReadingTheList)
{
    const qint64 a = appointment(patient, 0);
    // Carried out today, so it falls within the month chosen below.
    ASSERT_TRUE(dm().MenZhenSuiFang_YuYueZhiXing(&usd, a, usd.UserSN, usd.UserSN, today, QString(), QString()));
    TMenZhenSuiFangZhiXingFrm w(nullptr, &usd);
    w.PopupMenu_ShiJianDuanXuanZe->Entry(5)->trigger(); // this month
    EXPECT_EQ(w.DateEdit_Dt1->date(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    // The last day is the first of the next month less one day: from 1 April by way of 1 May to 30
    // April.
    EXPECT_EQ(w.DateEdit_Dt2->date(), w.DateEdit_Dt1->date().addMonths(1).addDays(-1));
    EXPECT_TRUE(w.Executed().isEmpty()) << "read on 提取执行表 only";
    w.Button3->click();
    // The same dates now give the one follow-up, so the list was empty before only because it had
    // not been read.
    EXPECT_EQ(w.Executed().size(), 1);
}

} // namespace
