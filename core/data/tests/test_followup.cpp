/*
 * Follows a follow-up booking through two tables: registering puts it into G_SF_A1, carrying it
 * out moves it to G_SF_A2, revoking that moves it back, and deleting works only while it is in
 * G_SF_A1. The fixture books through the data module and reads the row back from whichever table
 * holds it, so a test can compare snapshots across a move. Calls in the wrong state or with bad
 * input have to return false or -1 and leave the row counts as they were.
 */
#include "ClinicalFixture.h"
#include "UArchiveData.h"

class FollowUps : public ClinicalTest
{
protected:
    // The three texts carry spaces at both ends, so the bare words expected later also prove that
    // registering trims them.
    qint64 book(qint64 patient)
    {
        return dm().MenZhenSuiFang_YuYueDengJi(&usd, patient, 1, QDate(2024, 7, 1), QStringLiteral(" 电话 "),
                                               QStringLiteral(" 血压复查 "), QStringLiteral(" 上午联系 "));
    }
    QMap<QString, QString> booking(qint64 number)
    {
        // Looks in G_SF_A1 first and falls back to G_SF_A2, so the same call works before and
        // after a move. Only booking columns are selected, which keeps the snapshots of both
        // tables comparable.
        return RowSnapshot(dm(), QStringLiteral("SELECT SUIFANGJILUHAO, BINGRENSN, R_GUID, ZHIZUOSHIJIAN, YUYUERIQI, "
                                                "SUIFANGFANGSHI_K1, SIUFANGYUANYIN, YUYUEBEIZHU, USERSN_K1 FROM %1 "
                                                "WHERE SUIFANGJILUHAO = %2")
                                     .arg(count(QStringLiteral("G_SF_A1"), QStringLiteral("SUIFANGJILUHAO = %1").arg(number))
                                              ? QStringLiteral("G_SF_A1")
                                              : QStringLiteral("G_SF_A2"))
                                     .arg(number));
    }
};

TEST_F(FollowUps, CarriedOutAndRevokedBookingKeepsItsBookingData)
{
    const qint64 number = book(addPatient());
    ASSERT_GT(number, 0);
    const auto booked = booking(number);
    EXPECT_EQ(booked[QStringLiteral("SUIFANGFANGSHI_K1")], QStringLiteral("电话"));
    EXPECT_EQ(booked[QStringLiteral("SIUFANGYUANYIN")], QStringLiteral("血压复查"));
    EXPECT_EQ(booked[QStringLiteral("YUYUEBEIZHU")], QStringLiteral("上午联系"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT YUYUERIQI FROM G_SF_A1")).toDate(), QDate(2024, 7, 1));

    ASSERT_TRUE(dm().MenZhenSuiFang_YuYueZhiXing(&usd, number, 12, 13, QDate(2024, 7, 2), QStringLiteral(" 血压平稳 "),
                                                 QStringLiteral(" 上门 ")));
    EXPECT_EQ(count(QStringLiteral("G_SF_A1")), 0);
    // The booking now comes from G_SF_A2. Equality covers R_GUID and ZHIZUOSHIJIAN too, so the
    // move has to copy them and not make new ones.
    EXPECT_EQ(booking(number), booked);
    const auto done = RowSnapshot(dm(), QStringLiteral("SELECT SUIFANGRIQI, SUIFANGCHULIJIEGUO, SUIFANGZHESN, "
                                                        "SUIFANGFANGSHI_K2, USERSN_K2 FROM G_SF_A2"));
    EXPECT_EQ(done[QStringLiteral("SUIFANGCHULIJIEGUO")], QStringLiteral("血压平稳"));
    EXPECT_EQ(done[QStringLiteral("SUIFANGZHESN")], QStringLiteral("12"));
    EXPECT_EQ(done[QStringLiteral("SUIFANGFANGSHI_K2")], QStringLiteral("上门"));
    EXPECT_EQ(done[QStringLiteral("USERSN_K2")], QStringLiteral("13"));

    // Once carried out it cannot be carried out again nor deleted as a booking.
    EXPECT_FALSE(dm().MenZhenSuiFang_YuYueZhiXing(&usd, number, 12, 13, QDate(2024, 7, 3), QString(), QString()));
    EXPECT_FALSE(dm().MenZhenSuiFang_YuYueShanChu(&usd, number));
    EXPECT_EQ(count(QStringLiteral("G_SF_A2")), 1);

    ASSERT_TRUE(dm().MenZhenSuiFang_YuYueCheXiaoZhiXing(&usd, number));
    EXPECT_EQ(count(QStringLiteral("G_SF_A2")), 0);
    // Read from G_SF_A1 again: the round trip may not lose or renew a column.
    EXPECT_EQ(booking(number), booked);
    EXPECT_FALSE(dm().MenZhenSuiFang_YuYueCheXiaoZhiXing(&usd, number));
    EXPECT_EQ(count(QStringLiteral("G_SF_A1")), 1);

    ASSERT_TRUE(dm().MenZhenSuiFang_YuYueShanChu(&usd, number));
    EXPECT_FALSE(dm().MenZhenSuiFang_YuYueShanChu(&usd, number));
    EXPECT_FALSE(dm().MenZhenSuiFang_YuYueZhiXing(&usd, number, 12, 13, QDate(2024, 7, 3), QString(), QString()));
    // The sum is 0 only if deleting removed the row for good, without leaving it in the table of
    // carried-out follow-ups.
    EXPECT_EQ(count(QStringLiteral("G_SF_A1")) + count(QStringLiteral("G_SF_A2")), 0);
}

TEST_F(FollowUps, BadInputStoresNothing)
{
    const qint64 patient = addPatient();
    EXPECT_EQ(dm().MenZhenSuiFang_YuYueDengJi(&usd, 987654, 1, QDate(2024, 7, 1), QString(), QString(), QString()), -1);
    EXPECT_EQ(dm().MenZhenSuiFang_YuYueDengJi(&usd, patient, 1, QDate(), QString(), QString(), QString()), -1);
    // The way of contact is 21 characters long here, which is too long to be stored; the patient
    // and the date are good, so only the text can be the cause.
    EXPECT_EQ(dm().MenZhenSuiFang_YuYueDengJi(&usd, patient, 1, QDate(2024, 7, 1), QString(21, QLatin1Char('w')), QString(),
                                              QString()),
              -1);
    EXPECT_EQ(count(QStringLiteral("G_SF_A1")), 0);

    const qint64 number = book(patient);
    EXPECT_FALSE(dm().MenZhenSuiFang_YuYueZhiXing(&usd, number, 12, 13, QDate(), QString(), QString()));
    // A result of 101 characters fails the move as a whole: the booking has to stay in G_SF_A1
    // with no row in G_SF_A2.
    EXPECT_FALSE(dm().MenZhenSuiFang_YuYueZhiXing(&usd, number, 12, 13, QDate(2024, 7, 2), QString(101, QChar(0x7A33)),
                                                  QString()));
    EXPECT_EQ(count(QStringLiteral("G_SF_A1")), 1);
    EXPECT_EQ(count(QStringLiteral("G_SF_A2")), 0);
}

TEST_F(FollowUps, ABookingInTheWrongStateSaysSo)
{
    const qint64 number = book(addPatient());
    ASSERT_GT(number, 0);
    const QString key = QStringLiteral("SUIFANGJILUHAO=%1").arg(number);
    // The booking has not been carried out yet, so there is nothing to revoke.
    ExpectRefused(QStringLiteral("MenZhenSuiFang_YuYueCheXiaoZhiXing"), key, kArchiveRefused_NotCarriedOut,
                  [&] { EXPECT_FALSE(dm().MenZhenSuiFang_YuYueCheXiaoZhiXing(&usd, number)); });
    ASSERT_TRUE(dm().MenZhenSuiFang_YuYueZhiXing(&usd, number, 1, 1, QDate(2024, 7, 1), QStringLiteral("血压正常"),
                                                 QStringLiteral("电话")));
    ExpectRefused(QStringLiteral("MenZhenSuiFang_YuYueZhiXing"), key, kArchiveRefused_NotBooked, [&] {
        EXPECT_FALSE(dm().MenZhenSuiFang_YuYueZhiXing(&usd, number, 1, 1, QDate(2024, 7, 2), QString(), QString()));
    });
    // Deleting gets the same reason as carrying out twice, because both need a row that is still a
    // booking.
    ExpectRefused(QStringLiteral("MenZhenSuiFang_YuYueShanChu"), key, kArchiveRefused_NotBooked,
                  [&] { EXPECT_FALSE(dm().MenZhenSuiFang_YuYueShanChu(&usd, number)); });
    EXPECT_EQ(count(QStringLiteral("G_SF_A2")), 1);
    EXPECT_EQ(count(QStringLiteral("G_SF_A1")), 0);
}
