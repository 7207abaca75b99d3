/*
 * Runs the data module's outpatient record operations (save, sign, clone, delete and template
 * save) against a test database and compares the stored rows with what was passed in. Records come
 * from two builders, are numbered from a sequence before the save, and are read back as text
 * snapshots in which NULL shows as "<null>". Tests that watch a patient's last-visit stamp age it
 * first, so that a fresh stamp can only come from the call under test. Refused or failing
 * operations are checked twice: by their return value and by the rows and counts they must leave
 * alone.
 */
#include "ClinicalFixture.h"
#include "UClinicalWriteHelpers.h"
#include "UPatientData.h"
#include "URecordData.h"

namespace {

// Builds a complete record that the save accepts, so a test can change one field and put the
// outcome down to that change. The texts mix quotes, an apostrophe, full-width signs, a
// superscript and a line break, to show that they reach the table unchanged.
_MenZhenRiZhiRec westernRecord(qint64 number, qint64 patient)
{
    _MenZhenRiZhiRec r;
    r.MENZHENJILUSN = number;
    r.SHUXIEZHESN = 1;
    r.MENZHENSHIJIAN = QDateTime(QDate(2024, 3, 5), QTime(9, 30));
    r.BINGRENSN = patient;
    r.MENZHENLEIXING = _dbFieldValue_MenZhenRiZhiLeiXing_FaRe;
    r.CHUZHENFUZHEN = _dbFieldValue_MenZhenRiZhiLeiXing_ChuZhen;
    r.FABINGSHIJIAN = QDateTime(QDate(2024, 3, 3), QTime(20, 0));
    r.ZHILIAOXIAOGUO = QStringLiteral("好转");
    // The two leading spaces and the trailing one are part of the test: the save must not trim
    // them.
    r.ZHUSHU = QStringLiteral("  发热2天，咳嗽。 ");
    r.BINGSHI = QStringLiteral("患者自述\"受凉\"后发热；体温最高39.2℃——无寒战。O'Brien 试验（－）");
    r.TIGEJIANCHA = QStringLiteral("咽红，双肺呼吸音粗。\r\n心率 96 次/分");
    r.FUZHUJIANCHA = QStringLiteral("血常规：WBC 11.2×10⁹/L");
    r.MENZHENZHENDUAN = QStringLiteral("急性上呼吸道感染");
    r.MENZHENCHULI = QStringLiteral("对症处理");
    r.TIWEN = 38.65;
    r.XUEYA1 = 120;
    r.XUEYA2 = 80;
    r.XUETANG = 5.6;
    // Four decimals, so a column or conversion that kept fewer digits than Money compares would
    // show up.
    r.TIZHONG = 62.3456;
    r.SHUXIESHIJIAN = QDateTime(QDate(2024, 3, 5), QTime(9, 41, 7));
    r.SHIFOUDAIBAN = false;
    r.MENZHENYIZHU = QStringLiteral("多饮水，不适随诊。");
    r.SHIFOUZHONGYI = false;
    r.ICDBIANMA = QStringLiteral("J06.900");
    return r;
}

// Starts from the western record and changes what differs. Two measurements are -1, the value a
// clone also carries in its vitals, and the ICD code is a null string.
_MenZhenRiZhiRec chineseRecord(qint64 number, qint64 patient)
{
    _MenZhenRiZhiRec r = westernRecord(number, patient);
    r.MENZHENLEIXING = _dbFieldValue_MenZhenRiZhiLeiXing_ManBing;
    r.BIANZHENGFENXI = QStringLiteral("风热犯表，肺失宣肃。治以疏风清热、宣肺止咳；方选《银翘散》加减。");
    r.SHIFOUZHONGYI = true;
    r.TIWEN = -1;
    r.XUETANG = -1;
    r.ICDBIANMA = QString();
    return r;
}

} // namespace

class OutpatientRecords : public ClinicalTest
{
protected:
    // The caller fixes the record's key before saving; the save then inserts or overwrites under
    // that number.
    qint64 newNumber() { return SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZRZ_SN")); }
    QMap<QString, QString> row(qint64 number)
    {
        return RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_MR_A1 WHERE MENZHENJILUSN = %1").arg(number));
    }
    // Compares a stored row with the record by kind of value, naming the column on a mismatch. A
    // null QString equals an empty one but not "<null>", so the Chinese record's missing ICD code
    // must be stored as empty text and not as NULL.
    void expectStoredAsGiven(const _MenZhenRiZhiRec &r)
    {
        const auto stored = row(r.MENZHENJILUSN);
        const QList<QPair<const char *, QString>> texts = {
            {"MENZHENLEIXING", r.MENZHENLEIXING}, {"CHUZHENFUZHEN", r.CHUZHENFUZHEN},   {"ZHILIAOXIAOGUO", r.ZHILIAOXIAOGUO},
            {"ZHUSHU", r.ZHUSHU},                 {"BINGSHI", r.BINGSHI},               {"TIGEJIANCHA", r.TIGEJIANCHA},
            {"FUZHUJIANCHA", r.FUZHUJIANCHA},     {"MENZHENZHENDUAN", r.MENZHENZHENDUAN}, {"MENZHENCHULI", r.MENZHENCHULI},
            {"MENZHENYIZHU", r.MENZHENYIZHU},     {"BIANZHENGFENXI", r.BIANZHENGFENXI}, {"ICDBIANMA", r.ICDBIANMA},
        };
        for (const auto &t : texts)
            EXPECT_EQ(stored[QString::fromLatin1(t.first)], t.second) << t.first;
        const QList<QPair<const char *, double>> vitals = {
            {"TIWEN", r.TIWEN}, {"XUEYA1", r.XUEYA1}, {"XUEYA2", r.XUEYA2}, {"XUETANG", r.XUETANG}, {"TIZHONG", r.TIZHONG}};
        // Both sides pass through Money, because a value such as 38.65 has no exact binary form
        // and raw doubles could differ in the last bits.
        for (const auto &v : vitals)
            EXPECT_EQ(Money::fromDouble(stored[QString::fromLatin1(v.first)].toDouble()), Money::fromDouble(v.second))
                << v.first;
        const QList<QPair<const char *, QDateTime>> times = {
            {"MENZHENSHIJIAN", r.MENZHENSHIJIAN}, {"FABINGSHIJIAN", r.FABINGSHIJIAN}, {"SHUXIESHIJIAN", r.SHUXIESHIJIAN}};
        // Each time is fetched by its own query as a QDateTime, so the check does not hang on how
        // a snapshot formats timestamps.
        for (const auto &t : times)
            EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM G_MR_A1 WHERE MENZHENJILUSN = %2").arg(QString::fromLatin1(t.first)).arg(r.MENZHENJILUSN))
                          .toDateTime(),
                      t.second)
                << t.first;
        EXPECT_EQ(stored[QStringLiteral("BINGRENSN")].toLongLong(), r.BINGRENSN);
        EXPECT_EQ(stored[QStringLiteral("SHUXIEZHESN")].toLongLong(), r.SHUXIEZHESN);
        EXPECT_EQ(stored[QStringLiteral("SHIFOUZHONGYI")], r.SHIFOUZHONGYI ? QStringLiteral("true") : QStringLiteral("false"));
        EXPECT_EQ(stored[QStringLiteral("SHIFOUDAIBAN")], r.SHIFOUDAIBAN ? QStringLiteral("true") : QStringLiteral("false"));
    }
};

TEST_F(OutpatientRecords, WesternAndChineseRecordsRoundTripFieldByField)
{
    const qint64 patient = addPatient();
    for (const _MenZhenRiZhiRec &r : {westernRecord(newNumber(), patient), chineseRecord(newNumber(), patient)}) {
        SCOPED_TRACE(r.SHIFOUZHONGYI ? "Chinese" : "Western");
        // Repeated for each record: without it, the stamp from the western save would still be
        // fresh and would hide a missing one from the Chinese save.
        ageLastVisit(patient);
        ASSERT_TRUE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, r));
        expectStoredAsGiven(r);
        const auto stored = row(r.MENZHENJILUSN);
        EXPECT_EQ(stored[QStringLiteral("SHENQIANZHESN")], QStringLiteral("<null>"));
        EXPECT_EQ(stored[QStringLiteral("SHENQIANSHIJIAN")], QStringLiteral("<null>"));
        EXPECT_NE(stored[QStringLiteral("R_GUID")], QStringLiteral("<null>"));
        EXPECT_TRUE(lastVisitStamped(patient));
    }
    EXPECT_EQ(count(QStringLiteral("G_MR_A1")), 2);
}

// Saving again under the same number must change the row in place: the count stays 1 and R_GUID
// stays the same, even though the patient changes.
TEST_F(OutpatientRecords, OverwriteKeepsKeyGuidAndSignatureAndMayMoveToAnotherPatient)
{
    const qint64 first = addPatient(), second = addPatient(QStringLiteral("李四"));
    _MenZhenRiZhiRec r = westernRecord(newNumber(), first);
    ASSERT_TRUE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, r));
    const QString guid = row(r.MENZHENJILUSN)[QStringLiteral("R_GUID")];

    r.BINGRENSN = second;
    r.ZHUSHU = QStringLiteral("咳嗽加重");
    r.ICDBIANMA = QStringLiteral("J20.900");
    r.SHIFOUDAIBAN = true;
    // The second patient is aged, since the overwrite must stamp the patient the record now
    // belongs to.
    ageLastVisit(second);
    ASSERT_TRUE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, r));
    expectStoredAsGiven(r);
    EXPECT_EQ(row(r.MENZHENJILUSN)[QStringLiteral("R_GUID")], guid);
    EXPECT_EQ(count(QStringLiteral("G_MR_A1")), 1);
    EXPECT_TRUE(lastVisitStamped(second));
}

TEST_F(OutpatientRecords, SignedRecordIsNotOverwritten)
{
    _MenZhenRiZhiRec r = westernRecord(newNumber(), addPatient());
    ASSERT_TRUE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, r));
    ASSERT_TRUE(dm().MenZhenRiZhi_ShenQian(&usd, r.MENZHENJILUSN, true));
    // The whole row is kept, so the comparison after the refused save covers the signature columns
    // as well as the diagnosis.
    const auto signedRow = row(r.MENZHENJILUSN);

    _MenZhenRiZhiRec changed = r;
    changed.MENZHENZHENDUAN = QStringLiteral("改写的诊断");
    EXPECT_FALSE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, changed));
    EXPECT_EQ(row(r.MENZHENJILUSN), signedRow);

    // With the signature removed, the doctor can save his change.
    ASSERT_TRUE(dm().MenZhenRiZhi_ShenQian(&usd, r.MENZHENJILUSN, false));
    EXPECT_TRUE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, changed));
    expectStoredAsGiven(changed);
}

TEST_F(OutpatientRecords, SigningTwiceKeepsTheFirstSignerAndLeavesTheStampAlone)
{
    _MenZhenRiZhiRec r = westernRecord(newNumber(), addPatient());
    ASSERT_TRUE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, r));
    // A fixed old time makes a touched stamp visible. Had signing rewritten it, the prefix
    // 2020-01-01 would be gone.
    exec(QStringLiteral("UPDATE G_MR_A1 SET R_LASTMODIFYTIME = TIMESTAMP '2020-01-01 00:00:00'"));
    usd.UserSN = 5;
    ASSERT_TRUE(dm().MenZhenRiZhi_ShenQian(&usd, r.MENZHENJILUSN, true));
    // A different user tries the second signature, so the stored 5 proves that the first signer
    // was kept and not merely written again.
    usd.UserSN = 6;
    EXPECT_FALSE(dm().MenZhenRiZhi_ShenQian(&usd, r.MENZHENJILUSN, true));
    auto stored = row(r.MENZHENJILUSN);
    EXPECT_EQ(stored[QStringLiteral("SHENQIANZHESN")], QStringLiteral("5"));
    EXPECT_NE(stored[QStringLiteral("SHENQIANSHIJIAN")], QStringLiteral("<null>"));
    EXPECT_TRUE(stored[QStringLiteral("R_LASTMODIFYTIME")].startsWith(QStringLiteral("2020-01-01")));

    ASSERT_TRUE(dm().MenZhenRiZhi_ShenQian(&usd, r.MENZHENJILUSN, false));
    ASSERT_TRUE(dm().MenZhenRiZhi_ShenQian(&usd, r.MENZHENJILUSN, false)); // unsigned already: still one row
    stored = row(r.MENZHENJILUSN);
    EXPECT_EQ(stored[QStringLiteral("SHENQIANZHESN")], QStringLiteral("<null>"));
    EXPECT_EQ(stored[QStringLiteral("SHENQIANSHIJIAN")], QStringLiteral("<null>"));

    // A number without a row is refused in both directions, whereas removing the signature from an
    // existing unsigned record succeeds.
    EXPECT_FALSE(dm().MenZhenRiZhi_ShenQian(&usd, 999999, true));
    EXPECT_FALSE(dm().MenZhenRiZhi_ShenQian(&usd, 999999, false));
    TmyUserSecurityData nobody; // not logged in (UserSN -1): cannot sign
    EXPECT_FALSE(dm().MenZhenRiZhi_ShenQian(&nobody, r.MENZHENJILUSN, true));
}

TEST_F(OutpatientRecords, CloneIsAnUnsignedFollowUpWithoutMeasurementsOrIcd)
{
    const qint64 patient = addPatient();
    const _MenZhenRiZhiRec source = chineseRecord(newNumber(), patient);
    // The ICD code, the backlog flag and the signature are all set on the source, because a clone
    // of a record without them could not show that they are reset.
    _MenZhenRiZhiRec withIcd = source;
    withIcd.ICDBIANMA = QStringLiteral("J06.900");
    withIcd.SHIFOUDAIBAN = true;
    ASSERT_TRUE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, withIcd));
    ASSERT_TRUE(dm().MenZhenRiZhi_ShenQian(&usd, source.MENZHENJILUSN, true));
    // Must follow the save, which stamps the visit itself. The later check then shows that cloning
    // leaves the stamp old.
    ageLastVisit(patient);

    // The source was written by user 1, so an 8 in the clone shows that its writer is the current
    // operator and not a copy.
    usd.UserSN = 8;
    const qint64 clone = dm().MenZhenRiZhi_KeLong(&usd, source.MENZHENJILUSN);
    ASSERT_GT(clone, 0);
    ASSERT_NE(clone, source.MENZHENJILUSN);
    const auto from = row(source.MENZHENJILUSN), to = row(clone);
    // These columns must match the source exactly; the checks after the loop cover those that are
    // reset or set anew.
    for (const char *copied : {"BINGRENSN", "MENZHENLEIXING", "FABINGSHIJIAN", "ZHILIAOXIAOGUO", "ZHUSHU", "BINGSHI",
                               "TIGEJIANCHA", "FUZHUJIANCHA", "MENZHENZHENDUAN", "MENZHENCHULI", "MENZHENYIZHU",
                               "BIANZHENGFENXI", "SHIFOUZHONGYI"})
        EXPECT_EQ(to[QString::fromLatin1(copied)], from[QString::fromLatin1(copied)]) << copied;
    EXPECT_EQ(to[QStringLiteral("CHUZHENFUZHEN")], QStringLiteral("复诊"));
    // Blood pressure 120 and 80 and weight 62.3456 in the source must all become -1. TIWEN and
    // XUETANG were -1 already and must stay so.
    for (const char *vital : {"TIWEN", "XUEYA1", "XUEYA2", "XUETANG", "TIZHONG"})
        EXPECT_EQ(to[QString::fromLatin1(vital)].toDouble(), -1.0) << vital;
    EXPECT_EQ(to[QStringLiteral("ICDBIANMA")], QStringLiteral("<null>"));
    EXPECT_EQ(to[QStringLiteral("SHENQIANZHESN")], QStringLiteral("<null>"));
    EXPECT_EQ(to[QStringLiteral("SHIFOUDAIBAN")], QStringLiteral("false"));
    EXPECT_EQ(to[QStringLiteral("SHUXIEZHESN")], QStringLiteral("8"));
    EXPECT_NE(to[QStringLiteral("R_GUID")], from[QStringLiteral("R_GUID")]);
    EXPECT_FALSE(lastVisitStamped(patient));

    // A record that does not exist is not cloned into a number without a row.
    EXPECT_EQ(dm().MenZhenRiZhi_KeLong(&usd, 999999), -1);
    // The source and one clone: the failed attempt on 999999 added no row.
    EXPECT_EQ(count(QStringLiteral("G_MR_A1")), 2);
}

TEST_F(OutpatientRecords, DeleteMovesTheRecordToHistoryAndRevokesItsBacklogItem)
{
    const qint64 patient = addPatient();
    _MenZhenRiZhiRec r = westernRecord(newNumber(), patient);
    r.SHIFOUDAIBAN = true;
    ASSERT_TRUE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, r));
    // Backlog items are told apart by number and kind together. This one belongs to the record,
    // and the next shares its number but must survive the deletion.
    ASSERT_TRUE(dm().DaiBan_TuiSong(r.MENZHENJILUSN, 1, 1, _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X,
                                    QStringLiteral("张三"), QString()));
    // An item of another kind with the same number belongs to another document.
    ASSERT_TRUE(dm().DaiBan_TuiSong(r.MENZHENJILUSN, 1, 1, _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu,
                                    QStringLiteral("医嘱"), QString()));
    // Taken after the save and before the deletion, as the list of columns and values the history
    // row has to repeat.
    const auto before = row(r.MENZHENJILUSN);

    usd.UserSN = 3;
    // The reason holds two adjacent apostrophes and blanks at both ends. The history must keep
    // both apostrophes and lose just the outer blanks.
    ASSERT_TRUE(dm().MenZhenRiZhi_ShanChu(&usd, r.MENZHENJILUSN, QStringLiteral("  写错病人 'O''Neil'；重写  ")));
    EXPECT_EQ(count(QStringLiteral("G_MR_A1")), 0);
    const auto history = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_MR_A1T2"));
    // Driven by the columns of the live row, so a column added to it later is checked in the
    // history without a change here. R_LASTMODIFYTIME is exempt, as it need not carry over.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() != QStringLiteral("R_LASTMODIFYTIME")) {
            EXPECT_EQ(history[it.key()], it.value()) << it.key().toStdString();
        }
    }
    EXPECT_EQ(history[QStringLiteral("CHEXIAOZHESN")], QStringLiteral("3"));
    EXPECT_EQ(history[QStringLiteral("CHEXIAOBEIZHUXINXI")], QStringLiteral("写错病人 'O''Neil'；重写"));
    EXPECT_NE(history[QStringLiteral("CHEXIAOSHIJIAN")], QStringLiteral("<null>"));

    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 1);
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1"), QStringLiteral("LEIXING = '门诊医嘱'")), 1);
    // The revoked item is not simply dropped: it lands in G_DAIBAN_A2, flagged as deleted and
    // carrying the operator, 3.
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A2"), QStringLiteral("SHIFOUSHANCHU AND SHANCHUZHESN = 3")), 1);

    // A record without a backlog item leaves the backlog alone; a number that
    // is not there is not reported as deleted.
    const _MenZhenRiZhiRec plain = westernRecord(newNumber(), patient);
    ASSERT_TRUE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, plain));
    ASSERT_TRUE(dm().MenZhenRiZhi_ShanChu(&usd, plain.MENZHENJILUSN, QString()));
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A2")), 1);
    // The same number a second time: its row has already moved, so the call fails and the history
    // stays at two rows.
    EXPECT_FALSE(dm().MenZhenRiZhi_ShanChu(&usd, plain.MENZHENJILUSN, QString()));
    EXPECT_EQ(count(QStringLiteral("G_MR_A1T2")), 2);
}

TEST_F(OutpatientRecords, DeleteThatFailsAtTheBacklogLeavesNothingBehind)
{
    _MenZhenRiZhiRec r = westernRecord(newNumber(), addPatient());
    r.SHIFOUDAIBAN = true;
    ASSERT_TRUE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, r));
    ASSERT_TRUE(dm().DaiBan_TuiSong(r.MENZHENJILUSN, 1, 1, _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X,
                                    QStringLiteral("张三"), QString()));
    // Makes the deletion fail at the backlog, after a record and its item are in place, so that a
    // partly done deletion would show in the counts.
    failInsertsInto(QStringLiteral("G_DAIBAN_A2"));

    EXPECT_FALSE(dm().MenZhenRiZhi_ShanChu(&usd, r.MENZHENJILUSN, QStringLiteral("删除")));
    // The failed deletion must also close its transaction; a depth left above 0 would draw later
    // writes into it.
    EXPECT_EQ(dm().TransactionDepth(), 0);
    EXPECT_EQ(count(QStringLiteral("G_MR_A1")), 1);
    EXPECT_EQ(count(QStringLiteral("G_MR_A1T2")), 0);
    // The item is still in the open backlog and the record still has its flag, so the two agree
    // with each other after the rollback.
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 1);
    EXPECT_TRUE(row(r.MENZHENJILUSN)[QStringLiteral("SHIFOUDAIBAN")] == QStringLiteral("true"));
}

TEST_F(OutpatientRecords, BadInputStoresNothing)
{
    const qint64 patient = addPatient();
    // Each case spoils one field of an otherwise valid record, so the refusal can be traced to
    // that field; the text names the case in the failure output.
    struct Case {
        const char *what;
        std::function<void(_MenZhenRiZhiRec &)> spoil;
    };
    // The text cases sit one past the limit: 201 for 200, 2001 for 2000 and 51 for 50. The others
    // give no patient, a patient number without an archive, and a NaN that compares equal to
    // nothing.
    const QList<Case> cases = {
        {"chief complaint longer than 200", [](_MenZhenRiZhiRec &r) { r.ZHUSHU = QString(201, QChar(0x54B3)); }},
        {"history longer than 2000", [](_MenZhenRiZhiRec &r) { r.BINGSHI = QString(2001, QLatin1Char('x')); }},
        {"ICD code longer than 50", [](_MenZhenRiZhiRec &r) { r.ICDBIANMA = QString(51, QLatin1Char('J')); }},
        {"no patient", [](_MenZhenRiZhiRec &r) { r.BINGRENSN = -1; }},
        {"patient without archive", [](_MenZhenRiZhiRec &r) { r.BINGRENSN = 987654; }},
        {"temperature not a number", [](_MenZhenRiZhiRec &r) { r.TIWEN = std::numeric_limits<double>::quiet_NaN(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        _MenZhenRiZhiRec r = westernRecord(newNumber(), patient);
        c.spoil(r);
        // Aged again for each case, so that a stamp written before the refusal, and not rolled
        // back, is caught.
        ageLastVisit(patient);
        EXPECT_FALSE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, r));
        EXPECT_EQ(count(QStringLiteral("G_MR_A1")), 0);
        EXPECT_FALSE(lastVisitStamped(patient));
    }
    EXPECT_FALSE(dm().MenZhenRiZhi_ShanChu(&usd, 1, QString(201, QLatin1Char('x'))));
}

TEST_F(OutpatientRecords, TemplateStoresTheSectionsAsTyped)
{
    _MenZhenRiZhiMuBanRec t;
    t.LIUSHUISN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
    t.USERSN = 1;
    t.SHIFOUZHONGYI = true;
    // The braces and the outer blanks have to be stored as they are; saving a template does not
    // fill in {天数}.
    t.ZHUSHU = QStringLiteral(" 咳嗽{天数}天 ");
    t.BINGSHI = QStringLiteral("既往体健，否认\"药物过敏\"史。");
    t.BIANZHENGFENXI = QStringLiteral("风寒束表");
    t.MENZHENYIZHU = QStringLiteral("忌生冷");
    t.MINGCHENG = QStringLiteral("风寒感冒");
    t.ZIDINGFENLEI = QStringLiteral("呼吸");
    ASSERT_TRUE(dm().MenZhenRiZhiMuBan_ZengJia(&usd, t));
    const auto stored = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_GERENDINGZHI_A3"));
    EXPECT_EQ(stored[QStringLiteral("ZHUSHU")], t.ZHUSHU);
    EXPECT_EQ(stored[QStringLiteral("BINGSHI")], t.BINGSHI);
    EXPECT_EQ(stored[QStringLiteral("MINGCHENG")], t.MINGCHENG);
    EXPECT_EQ(stored[QStringLiteral("GONGXIANG")], QStringLiteral("false"));
    EXPECT_EQ(stored[QStringLiteral("SHIFOUZHONGYI")], QStringLiteral("true"));
    // A section left unset is stored as empty text, not as NULL, which would read "<null>" here.
    EXPECT_EQ(stored[QStringLiteral("TIGEJIANCHA")], QString());

    _MenZhenRiZhiMuBanRec tooLong = t;
    // A key of its own keeps a clash with the first template from being the cause of the refusal.
    // That leaves the name, at 31 characters.
    tooLong.LIUSHUISN += 1000;
    tooLong.MINGCHENG = QString(31, QChar(0x98CE));
    EXPECT_FALSE(dm().MenZhenRiZhiMuBan_ZengJia(&usd, tooLong));
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A3")), 1);
}

TEST_F(OutpatientRecords, EveryRefusalSaysWhyInTheClinicsWords)
{
    const qint64 patient = addPatient();
    const _MenZhenRiZhiRec r = westernRecord(newNumber(), patient);
    ASSERT_TRUE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, r));
    ASSERT_TRUE(dm().MenZhenRiZhi_ShenQian(&usd, r.MENZHENJILUSN, true));
    _MenZhenRiZhiRec changed = r;
    changed.MENZHENZHENDUAN = QStringLiteral("改写的诊断");
    const _MenZhenRiZhiRec orphan = westernRecord(newNumber(), 987654);
    const qint64 missing = 999999;
    // Builds the key text a refusal is expected to report, for example MENZHENJILUSN=999999. The
    // save cases append the patient number to it.
    const auto key = [](qint64 n) { return QStringLiteral("MENZHENJILUSN=%1").arg(n); };
    struct Case {
        QString operation, keys, reason;
        std::function<void()> write;
    };
    // The lambdas capture the test's locals by reference and run later in the loop, while those
    // locals still exist. The first case needs the record to be signed already, and no case may
    // change that for the ones after it.
    const Case cases[] = {
        {QStringLiteral("MenZhenRiZhi_ZengJiaHuoFuGai"), key(r.MENZHENJILUSN) + QStringLiteral(" BINGRENSN=%1").arg(patient),
         kRecordRefused_Signed, [&] { EXPECT_FALSE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, changed)); }},
        {QStringLiteral("MenZhenRiZhi_ZengJiaHuoFuGai"), key(orphan.MENZHENJILUSN) + QStringLiteral(" BINGRENSN=987654"),
         kPatientRefused_NotFound, [&] { EXPECT_FALSE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, orphan)); }},
        {QStringLiteral("MenZhenRiZhi_ShenQian"), key(r.MENZHENJILUSN), _ucsvMenZhenRiZhi_ShenQianShiBai,
         [&] { EXPECT_FALSE(dm().MenZhenRiZhi_ShenQian(&usd, r.MENZHENJILUSN, true)); }},
        {QStringLiteral("MenZhenRiZhi_ShenQian"), key(missing), kRecordRefused_NotFound,
         [&] { EXPECT_FALSE(dm().MenZhenRiZhi_ShenQian(&usd, missing, false)); }},
        {QStringLiteral("MenZhenRiZhi_ShanChu"), key(missing), kRecordRefused_NotFound,
         [&] { EXPECT_FALSE(dm().MenZhenRiZhi_ShanChu(&usd, missing, QStringLiteral("删除"))); }},
        {QStringLiteral("MenZhenRiZhi_ShanChu"), key(r.MENZHENJILUSN), kClinicalRefused_NoOperator,
         [&] { EXPECT_FALSE(dm().MenZhenRiZhi_ShanChu(nullptr, r.MENZHENJILUSN, QString())); }},
        {QStringLiteral("MenZhenRiZhi_KeLong"), key(missing), kRecordRefused_NotFound,
         [&] { EXPECT_EQ(dm().MenZhenRiZhi_KeLong(&usd, missing), -1); }},
    };
    // ExpectRefused gets the write as a callable, so the call happens inside it and can be matched
    // with the operation, keys and reason given.
    for (const Case &c : cases)
        ExpectRefused(c.operation, c.keys, c.reason, c.write);
    // After all the refusals the signed record is still the single row, and nothing has reached
    // the history.
    EXPECT_EQ(count(QStringLiteral("G_MR_A1")), 1);
    EXPECT_EQ(count(QStringLiteral("G_MR_A1T2")), 0);
}
