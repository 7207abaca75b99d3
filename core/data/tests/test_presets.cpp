/*
 * Checks how the data module stores reusable order templates: herb prescriptions, single common
 * items, and whole orders collected as copies. A test usually builds source orders with orderLine
 * and order, runs one write operation, and reads the tables back through herbs, count, scalar or
 * RowSnapshot. Prescriptions and common items share the tables G_GERENDINGZHI_A2_B1 (header) and
 * A2_B2 (lines), told apart by SHIFOUZHONGYAO, while collected orders live in A4_B1 and A4_B2. The
 * tests share the fixture's operator usd and one patient created on first use. To see whether an
 * operation touched a header, a test ages the stamps just before the call and looks at the year
 * afterwards.
 */
#include "ClinicalFixture.h"
#include "UClinicalWriteHelpers.h"
#include "UOrderData.h"
#include "UjzqFunPack.h"

namespace {

// Builds one order line in which id serves as line key, group number and sort position at once.
// Lines therefore stand alone in their group and sort by id, unless a test overwrites a field
// afterwards.
_YiZhuMingXiRec orderLine(qint64 id, qint64 mlsn, const QString &kind, const QString &name, int dose,
                          const QString &processing = QString())
{
    _YiZhuMingXiRec l;
    l.MINGXIJILUSN = id;
    l.MLSN = mlsn;
    l.MC = name;
    l.DW = QStringLiteral("g");
    l.FENLEI = kind;
    l.YONGLIANG = dose;
    l.PINDU = 1;
    l.TIANSHU = 7;
    l.FENZUDADANHAO = id;
    l.ZUNEIPAIXUHAO = id;
    l.CAOYAOPAOZHI = processing;
    // The two prices differ (0.125 and 0.1), so a copy that swapped the two columns would show.
    // The dereference relies on the literal being a parsable amount.
    l.DANJIA_K1 = *Money::parse(QStringLiteral("0.125"));
    l.DANJIA_K2 = *Money::parse(QStringLiteral("0.1"));
    return l;
}

} // namespace

// Fixture for the template tests. It adds order building and stamp checks to the clinical base,
// and it keeps the patient between calls of order within one test.
class OrderTemplates : public ClinicalTest
{
protected:
    // Stores an order and returns its number. A negative number draws a fresh one from the
    // sequence, while a given number writes over that existing order, which is how a test edits an
    // order after it was copied.
    qint64 order(const QVector<_YiZhuMingXiRec> &lines, qint64 number = -1)
    {
        if (number < 0)
            number = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN"));
        // The patient is created by the first order of a test and reused by later ones, since
        // googletest builds a new fixture object for each test.
        if (m_patient < 0)
            m_patient = addPatient();
        // EXPECT is used because ASSERT cannot return from a function that has a value. If the
        // store fails, the number still comes back and the test goes on, so look at this failure
        // first.
        EXPECT_TRUE(dm().MenZhenYiZhu_ZengJiaHuoFuGai(&usd, number, 1, m_patient, QDateTime(QDate(2024, 5, 6), QTime(10, 0)),
                                                      QString(), QStringLiteral("感冒"), QString(), QString(), false, lines));
        return number;
    }
    // The prescription's herbs in their order: "MLSN:dose:processing".
    QStringList herbs(qint64 prescription)
    {
        QStringList result;
        // Sorting by ZUNEIPAIXUHAO makes the list prove the order of the lines as well as their
        // content. A null processing reads as empty text, so 11 with dose 9 gives "11:9:" whether
        // the column holds null or an empty string.
        QSqlQuery q = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT MLSN, YONGLIANG, CAOYAOPAOZHI FROM G_GERENDINGZHI_A2_B2 "
                                                    "WHERE LIUSHUISN = %1 ORDER BY ZUNEIPAIXUHAO")
                                         .arg(prescription));
        while (q.next())
            result << QStringLiteral("%1:%2:%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        // Ends the active statement, so no open cursor remains when the test goes on to write or
        // delete the same rows.
        q.finish();
        return result;
    }
    // Sets the stamp of every row in the table to 2020, with no WHERE. A later write then shows
    // without waiting for the clock, and rows that should stay untouched can be checked too.
    void ageStamp(const QString &table)
    {
        exec(QStringLiteral("UPDATE %1 SET R_LASTMODIFYTIME = TIMESTAMP '2020-01-01 00:00:00'").arg(table));
    }
    // Tells whether the row was written since ageStamp. It compares the year, so 2020 itself
    // counts as untouched, and a null stamp gives an invalid date with year 0 and also answers
    // false.
    bool stamped(const QString &table, const QString &key, qint64 sn)
    {
        return scalar(QStringLiteral("SELECT R_LASTMODIFYTIME FROM %1 WHERE %2 = %3").arg(table, key).arg(sn))
                   .toDateTime()
                   .date()
                   .year()
            > 2020;
    }
    // Negative until order has created the patient.
    qint64 m_patient = -1;
};

// Covers the prescription header alone: text is kept with its outer spaces, a change distinguishes
// "leave it" from "make it empty", and refused writes leave the single row in place.
TEST_F(OrderTemplates, ProvenPrescriptionHeaderIsStoredAndChangedAsTyped)
{
    usd.UserSN = 7;
    // The outer spaces are deliberate: the prescription header keeps them, unlike a collected
    // order, whose name, category and initials are trimmed when it is created.
    const qint64 sn = dm().YanFangChangYongYiZhu_YanFang_ZengJia(&usd, QStringLiteral(" 外感 "), QStringLiteral(" 银翘散 "),
                                                                 QStringLiteral("YQS"));
    ASSERT_GT(sn, 0);
    auto h = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_GERENDINGZHI_A2_B1"));
    EXPECT_EQ(h[QStringLiteral("USERSN")], QStringLiteral("7"));
    EXPECT_EQ(h[QStringLiteral("MINGCHENG")], QStringLiteral(" 银翘散 "));
    EXPECT_EQ(h[QStringLiteral("ZIDINGFENLEI")], QStringLiteral(" 外感 "));
    EXPECT_EQ(h[QStringLiteral("GONGXIANG")], QStringLiteral("false"));
    EXPECT_EQ(h[QStringLiteral("SHIFOUZHONGYAO")], QStringLiteral("true"));
    EXPECT_EQ(h[QStringLiteral("YIZHUFENLEI")], QStringLiteral("草药"));
    // RowSnapshot shows a database null as "<null>", so usage and note are null in a new header
    // and not empty strings.
    EXPECT_EQ(h[QStringLiteral("YONGFA")], QStringLiteral("<null>"));
    EXPECT_EQ(h[QStringLiteral("BZXX")], QStringLiteral("<null>"));
    // The creation date is compared with the database server's date, so a workstation clock that
    // runs differently does not matter.
    EXPECT_EQ(scalar(QStringLiteral("SELECT JIANLIRIQI FROM G_GERENDINGZHI_A2_B1")).toDate(),
              dm().DBExecProc_GetDBServerDateTime().date());

    ageStamp(QStringLiteral("G_GERENDINGZHI_A2_B1"));
    // A change in which each optional is absent still succeeds and renews the stamp, although no
    // column gets a new value.
    ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_XiuGai(&usd, sn, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                          std::nullopt));
    EXPECT_TRUE(stamped(QStringLiteral("G_GERENDINGZHI_A2_B1"), QStringLiteral("LIUSHUISN"), sn));
    // An absent optional keeps the stored value, and a present but empty string replaces it. Here
    // the name becomes empty, the category stays " 外感 ", and the quotes and semicolon in the usage
    // and note must come back as plain text.
    ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_XiuGai(&usd, sn, QString(), std::nullopt,
                                                          QStringLiteral("水煎服 'O''Neil'"), true,
                                                          QStringLiteral(" 孕妇慎用; DROP TABLE G_AC01 ")));
    h = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_GERENDINGZHI_A2_B1"));
    // The expected value is an empty string and not "<null>", so clearing the name stores empty
    // text.
    EXPECT_EQ(h[QStringLiteral("MINGCHENG")], QString());
    EXPECT_EQ(h[QStringLiteral("ZIDINGFENLEI")], QStringLiteral(" 外感 "));
    EXPECT_EQ(h[QStringLiteral("YONGFA")], QStringLiteral("水煎服 'O''Neil'"));
    EXPECT_EQ(h[QStringLiteral("GONGXIANG")], QStringLiteral("true"));
    EXPECT_EQ(h[QStringLiteral("BZXX")], QStringLiteral(" 孕妇慎用; DROP TABLE G_AC01 "));

    EXPECT_FALSE(dm().YanFangChangYongYiZhu_YanFang_XiuGai(&usd, 999999, QStringLiteral("x"), std::nullopt, std::nullopt,
                                                           std::nullopt, std::nullopt));
    // A name of 31 characters is refused both by the change (false) and by the creation (-1). The
    // final count of 1 shows that the failed creation left no header behind.
    EXPECT_FALSE(dm().YanFangChangYongYiZhu_YanFang_XiuGai(&usd, sn, QString(31, QChar(0x65B9)), std::nullopt,
                                                           std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(dm().YanFangChangYongYiZhu_YanFang_ZengJia(&usd, QString(), QString(31, QChar(0x65B9)), QString()), -1);
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A2_B1")), 1);
}

// Follows one prescription through its life: import from an order, a merging second import, a
// repeat, two imports that write nothing, removal of one line, and deletion of the whole.
TEST_F(OrderTemplates, ImportingAnOrdersHerbsMergesOneLinePerHerb)
{
    const QString herb = _dbFieldValue_YiZhuMingXiFenLei_CaoYao;
    const qint64 sn = dm().YanFangChangYongYiZhu_YanFang_ZengJia(&usd, QString(), QStringLiteral("银翘散"), QString());
    const qint64 earlier = order({orderLine(201, 11, herb, QStringLiteral("金银花"), 9), orderLine(202, 12, herb, QStringLiteral("连翘"), 9)});
    // The result counts the herbs taken from the order, here 2.
    ASSERT_EQ(dm().YanFangChangYongYiZhu_YanFang_DaoRuYiZhuCaoYao(&usd, sn, earlier), 2);
    EXPECT_EQ(herbs(sn), (QStringList{QStringLiteral("11:9:"), QStringLiteral("12:9:")}));

    // The new order holds Lianqiao again, a new herb, and a Western drug.
    const qint64 later = order({orderLine(303, 13, herb, QStringLiteral("薄荷"), 6, QStringLiteral("后下")),
                                orderLine(304, 12, herb, QStringLiteral("连翘"), 15),
                                orderLine(305, 99, _dbFieldValue_YiZhuMingXiFenLei_DanYao, QStringLiteral("布洛芬"), 1)});
    ageStamp(QStringLiteral("G_GERENDINGZHI_A2_B1"));
    // The answer is 2 for herbs 13 and 12 of this order, although the prescription now holds three
    // lines.
    ASSERT_EQ(dm().YanFangChangYongYiZhu_YanFang_DaoRuYiZhuCaoYao(&usd, sn, later), 2);
    // Starting from 11, 12, the import drops the old line of 12 and appends the order's herbs in
    // their order, 13 and then 12. That gives 11, 13, 12, with 12 now at dose 15 instead of 9.
    const QStringList merged{QStringLiteral("11:9:"), QStringLiteral("13:6:后下"), QStringLiteral("12:15:")};
    EXPECT_EQ(herbs(sn), merged);
    EXPECT_TRUE(stamped(QStringLiteral("G_GERENDINGZHI_A2_B1"), QStringLiteral("LIUSHUISN"), sn));

    // Twice: still one line per herb.
    ASSERT_EQ(dm().YanFangChangYongYiZhu_YanFang_DaoRuYiZhuCaoYao(&usd, sn, later), 2);
    EXPECT_EQ(herbs(sn).size(), 3);

    // An order without herbs: 0, nothing written, not even the stamp.
    const qint64 western = order({orderLine(401, 99, _dbFieldValue_YiZhuMingXiFenLei_DanYao, QStringLiteral("布洛芬"), 1)});
    // The stamp must be aged again here, because the preceding imports renewed it and the check
    // below would then prove nothing.
    ageStamp(QStringLiteral("G_GERENDINGZHI_A2_B1"));
    EXPECT_EQ(dm().YanFangChangYongYiZhu_YanFang_DaoRuYiZhuCaoYao(&usd, sn, western), 0);
    EXPECT_FALSE(stamped(QStringLiteral("G_GERENDINGZHI_A2_B1"), QStringLiteral("LIUSHUISN"), sn));
    EXPECT_EQ(herbs(sn).size(), 3);

    // Into a prescription that is not there: nothing, -1.
    EXPECT_EQ(dm().YanFangChangYongYiZhu_YanFang_DaoRuYiZhuCaoYao(&usd, 999999, later), -1);
    // Counts the whole line table, so lines written under the missing number 999999 would show
    // here, where herbs(sn) would not see them.
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A2_B2")), 3);

    // Removing a line takes only a line of that prescription.
    const qint64 line = scalar(QStringLiteral("SELECT MINGXIJILUSN FROM G_GERENDINGZHI_A2_B2 WHERE MLSN = 13")).toLongLong();
    // The line exists but belongs to sn and not to sn + 1, so both keys must match before anything
    // is removed. The third call repeats a removal that succeeded and must answer false.
    EXPECT_FALSE(dm().YanFangChangYongYiZhu_YanFang_ShanChuCaoYao(&usd, sn + 1, line));
    EXPECT_TRUE(dm().YanFangChangYongYiZhu_YanFang_ShanChuCaoYao(&usd, sn, line));
    EXPECT_FALSE(dm().YanFangChangYongYiZhu_YanFang_ShanChuCaoYao(&usd, sn, line));
    EXPECT_EQ(herbs(sn), (QStringList{QStringLiteral("11:9:"), QStringLiteral("12:15:")}));

    ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_ShanChu(&usd, sn));
    // Counts cannot be negative, so a sum of 0 proves that header and lines are both gone.
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A2_B1")) + count(QStringLiteral("G_GERENDINGZHI_A2_B2")), 0);
    EXPECT_FALSE(dm().YanFangChangYongYiZhu_YanFang_ShanChu(&usd, sn));
}

// Collecting creates the header and its herb lines as one unit. The failing cases run first on
// empty tables, so a count of 0 afterwards means nothing at all was left behind.
TEST_F(OrderTemplates, CollectingAnOrdersHerbsWritesThePrescriptionWithItsHerbsOrNothing)
{
    const QString herb = _dbFieldValue_YiZhuMingXiFenLei_CaoYao;
    usd.UserSN = 5;
    OrderData orders(dm());
    // Two herbs and one other drug: the drug must not reach the prescription, while the processing
    // 炒 of herb 12 must be carried along.
    const qint64 herbal = order({orderLine(201, 11, herb, QStringLiteral("金银花"), 9),
                                 orderLine(202, 12, herb, QStringLiteral("连翘"), 9, QStringLiteral("炒")),
                                 orderLine(203, 99, _dbFieldValue_YiZhuMingXiFenLei_DanYao, QStringLiteral("布洛芬"), 1)});
    const qint64 western = order({orderLine(301, 99, _dbFieldValue_YiZhuMingXiFenLei_DanYao, QStringLiteral("布洛芬"), 1)});
    // Counts both tables anew at each call, so a header left without lines would show just as well
    // as stray lines.
    const auto templates = [&] {
        return count(QStringLiteral("G_GERENDINGZHI_A2_B1")) + count(QStringLiteral("G_GERENDINGZHI_A2_B2"));
    };

    // An order without herbs, one that is gone, and a failure at the second
    // herb's line: nothing is written, not even the prescription's header.
    EXPECT_EQ(orders.CollectOrderHerbsAsPrescription(&usd, western, QString(), QStringLiteral("无草药"), QString()), 0);
    EXPECT_EQ(orders.CollectOrderHerbsAsPrescription(&usd, 999999, QString(), QStringLiteral("不存在"), QString()), -1);
    EXPECT_EQ(dm().LastFailure().Reason, kOrderRefused_NotFound);
    exec(QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused by the test'"));
    // The trigger lets herb 11 through and stops herb 12. By then the header and one line have
    // been inserted, so the check for 0 rows proves that the whole unit is rolled back.
    exec(QStringLiteral("CREATE TRIGGER T_TEST_SECOND_HERB FOR G_GERENDINGZHI_A2_B2 BEFORE INSERT AS BEGIN "
                        "IF (NEW.MLSN = 12) THEN EXCEPTION E_TEST_REFUSED; END"));
    EXPECT_EQ(orders.CollectOrderHerbsAsPrescription(&usd, herbal, QStringLiteral("外感"), QStringLiteral("银翘"),
                                                     QStringLiteral("YQ")),
              -1);
    // The reason is searched and not compared for equality, so the database may put its own text
    // around the exception's message.
    EXPECT_TRUE(dm().LastFailure().Reason.contains(QStringLiteral("refused by the test")))
        << dm().LastFailure().Reason.toStdString();
    EXPECT_EQ(templates(), 0);
    // With the trigger gone, the same call with the same arguments must succeed, which shows that
    // the trigger alone caused the failure above.
    exec(QStringLiteral("DROP TRIGGER T_TEST_SECOND_HERB"));

    const qint64 sn = orders.CollectOrderHerbsAsPrescription(&usd, herbal, QStringLiteral("外感"), QStringLiteral("银翘"),
                                                             QStringLiteral("YQ"));
    ASSERT_GT(sn, 0);
    // Item 99 is absent, and the herbs keep the order they had in the source order.
    EXPECT_EQ(herbs(sn), (QStringList{QStringLiteral("11:9:"), QStringLiteral("12:9:炒")}));
    const auto h = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_GERENDINGZHI_A2_B1"));
    EXPECT_EQ(h[QStringLiteral("LIUSHUISN")], QString::number(sn));
    EXPECT_EQ(h[QStringLiteral("MINGCHENG")], QStringLiteral("银翘"));
    EXPECT_EQ(h[QStringLiteral("ZIDINGFENLEI")], QStringLiteral("外感"));
    EXPECT_EQ(h[QStringLiteral("JSM")], QStringLiteral("YQ"));
    EXPECT_EQ(h[QStringLiteral("USERSN")], QStringLiteral("5"));
    EXPECT_EQ(h[QStringLiteral("SHIFOUZHONGYAO")], QStringLiteral("true"));
}

// A common item is one header with one line in the prescription tables. Adding it answers the
// line's key, but deleting it takes the header's key, so a caller must not pass the one for the
// other.
TEST_F(OrderTemplates, CommonItemAnswersItsLineAndIsDeletedByItsHeader)
{
    usd.UserSN = 3;
    const qint64 line = dm().YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(
        &usd, QStringLiteral("布洛芬 常用"), QStringLiteral("止痛"), _dbFieldValue_YiZhuMingXiFenLei_DanYao,
        QStringLiteral("口服"), QStringLiteral("BLF"), QStringLiteral("布洛芬缓释胶囊"), QStringLiteral("0.3g*20粒"),
        QStringLiteral("粒"), 77, 1);
    ASSERT_GT(line, 0);
    // The header's key is reached through the line, because the creation answers MINGXIJILUSN
    // only.
    const qint64 header = scalar(QStringLiteral("SELECT LIUSHUISN FROM G_GERENDINGZHI_A2_B2 WHERE MINGXIJILUSN = %1").arg(line)).toLongLong();
    ASSERT_GT(header, 0);
    // If both keys were equal, the test could not notice a mix-up between them.
    EXPECT_NE(header, line);
    const auto h = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_GERENDINGZHI_A2_B1"));
    // This flag is false for a common item and true for a prescription, although both live in the
    // same table.
    EXPECT_EQ(h[QStringLiteral("SHIFOUZHONGYAO")], QStringLiteral("false"));
    EXPECT_EQ(h[QStringLiteral("YIZHUFENLEI")], QStringLiteral("单药"));
    EXPECT_EQ(h[QStringLiteral("YONGFA")], QStringLiteral("口服"));
    EXPECT_EQ(h[QStringLiteral("USERSN")], QStringLiteral("3"));
    const auto l = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_GERENDINGZHI_A2_B2"));
    EXPECT_EQ(l[QStringLiteral("MLSN")], QStringLiteral("77"));
    EXPECT_EQ(l[QStringLiteral("GG")], QStringLiteral("0.3g*20粒"));
    EXPECT_EQ(l[QStringLiteral("CAOYAOPAOZHI")], QStringLiteral("<null>"));

    // A common item is not a prescription: herbs are not imported into it.
    const qint64 herbOrder = order({orderLine(501, 11, _dbFieldValue_YiZhuMingXiFenLei_CaoYao, QStringLiteral("金银花"), 9)});
    // The order does hold a herb, so the -1 comes from the target and not from an order without
    // herbs, which would answer 0.
    EXPECT_EQ(dm().YanFangChangYongYiZhu_YanFang_DaoRuYiZhuCaoYao(&usd, header, herbOrder), -1);
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A2_B2")), 1);

    ASSERT_TRUE(dm().YanFangChangYongYiZhu_ShanChuChangYongYiZhu(&usd, header));
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A2_B1")) + count(QStringLiteral("G_GERENDINGZHI_A2_B2")), 0);

    // The 101-character text stands where the first call passes 布洛芬缓释胶囊. The creation must fail as
    // a whole, so no header may remain.
    EXPECT_EQ(dm().YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(&usd, QStringLiteral("x"), QString(), QStringLiteral("单药"),
                                                              QString(), QString(), QString(101, QLatin1Char('m')),
                                                              QString(), QString(), 77, 1),
              -1);
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A2_B1")), 0);
}

// The caller passes only the catalogue key, dose, usage and own category, so name, specification,
// unit, kind and initials must be derived. Six accepted items come first and then four refusals,
// which must leave the stored rows as they were.
TEST_F(OrderTemplates, ACommonItemFromTheCatalogueTakesItsNameAndKindFromTheCatalogueOrIsNotWritten)
{
    usd.UserSN = 4;
    OrderData orders(dm());
    // Pairs a catalogue item of one main class with the order category its common item must get.
    struct Case {
        qint64 mlsn;
        QString mainClass;
        QString category;
    };
    // The mapping is not one to one: XiYao and ChengYao both become DanYao, and WeiCai and
    // ZhenLiao both become ZhenLiao. JianYan and JianCha keep categories of their own.
    const Case cases[] = {{8101, _dbFieldValue_3MDLB_XiYao, _dbFieldValue_YiZhuMingXiFenLei_DanYao},
                          {8102, _dbFieldValue_3MDLB_ChengYao, _dbFieldValue_YiZhuMingXiFenLei_DanYao},
                          {8103, _dbFieldValue_3MDLB_JianYan, _dbFieldValue_YiZhuMingXiFenLei_JianYan},
                          {8104, _dbFieldValue_3MDLB_JianCha, _dbFieldValue_YiZhuMingXiFenLei_JianCha},
                          {8105, _dbFieldValue_3MDLB_WeiCai, _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao},
                          {8106, _dbFieldValue_3MDLB_ZhenLiao, _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao}};
    for (const Case &c : cases) {
        // The key is part of the name, so 8101 gives 布洛芬8101, and a row built from the wrong item
        // would show.
        addItem(c.mlsn, c.mainClass, QStringLiteral("布洛芬") + QString::number(c.mlsn), "2");
        const qint64 line = orders.AddCommonItemOfCatalogue(&usd, c.mlsn, 2, QStringLiteral("口服"), QStringLiteral("止痛"));
        ASSERT_GT(line, 0) << c.mainClass.toStdString() << dm().LastFailure().Reason.toStdString();
        // Rows pile up over the loop, so the line is picked by the key just returned, and its
        // header through the line's LIUSHUISN.
        const auto l = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_GERENDINGZHI_A2_B2 WHERE MINGXIJILUSN = %1").arg(line));
        EXPECT_EQ(l[QStringLiteral("MC")], QStringLiteral("布洛芬") + QString::number(c.mlsn));
        EXPECT_EQ(l[QStringLiteral("GG")], QStringLiteral("规格") + QString::number(c.mlsn));
        EXPECT_EQ(l[QStringLiteral("DW")], QStringLiteral("g"));
        EXPECT_EQ(l[QStringLiteral("YONGLIANG")], QStringLiteral("2"));
        const auto h = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_GERENDINGZHI_A2_B1 WHERE LIUSHUISN = %1")
                                             .arg(l[QStringLiteral("LIUSHUISN")]));
        EXPECT_EQ(h[QStringLiteral("YIZHUFENLEI")], c.category) << c.mainClass.toStdString();
        EXPECT_EQ(h[QStringLiteral("MINGCHENG")], QStringLiteral("布洛芬") + QString::number(c.mlsn));
        // The initials as the templates window computed them from the name.
        EXPECT_EQ(h[QStringLiteral("JSM")], TjzqFunPack::jzqGetHZPinYin(h[QStringLiteral("MINGCHENG")]).left(20));
        EXPECT_EQ(h[QStringLiteral("YONGFA")], QStringLiteral("口服"));
        EXPECT_EQ(h[QStringLiteral("ZIDINGFENLEI")], QStringLiteral("止痛"));
        EXPECT_EQ(h[QStringLiteral("USERSN")], QStringLiteral("4"));
        EXPECT_EQ(h[QStringLiteral("SHIFOUZHONGYAO")], QStringLiteral("false"));
    }
    // The baseline is taken after the six accepted items, so the refusals are measured against
    // these rows and not against empty tables.
    const int stored = count(QStringLiteral("G_GERENDINGZHI_A2_B1")) + count(QStringLiteral("G_GERENDINGZHI_A2_B2"));

    // A herb, a withdrawn item, an unknown one, and a failure at the line
    // after the header was written: refused, nothing written.
    addItem(8107, _dbFieldValue_3MDLB_CaoYao, QStringLiteral("黄芪"), "0.12");
    addItem(8108, _dbFieldValue_3MDLB_XiYao, QStringLiteral("停用药"), "1", true);
    exec(QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused by the test'"));
    // Item 8101 was accepted in the loop above, so its refusal now can only come from the trigger
    // on the line table.
    exec(QStringLiteral("CREATE TRIGGER T_TEST_NO_LINE FOR G_GERENDINGZHI_A2_B2 BEFORE INSERT AS BEGIN "
                        "IF (NEW.MLSN = 8101) THEN EXCEPTION E_TEST_REFUSED; END"));
    const struct {
        qint64 mlsn;
        QString reason;
    } refusals[] = {{8107, _ucsvYanFangChangYongYao_ChangYongYao_JiaYaoPinTiShi_A1},
                    {8108, kCommonItemRefused_Delisted},
                    {8999, kCommonItemRefused_Delisted},
                    {8101, QStringLiteral("refused by the test")}};
    for (const auto &r : refusals) {
        EXPECT_EQ(orders.AddCommonItemOfCatalogue(&usd, r.mlsn, 1, QStringLiteral("口服"), QString()), -1) << r.mlsn;
        EXPECT_TRUE(dm().LastFailure().Reason.contains(r.reason)) << r.mlsn << dm().LastFailure().Reason.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A2_B1")) + count(QStringLiteral("G_GERENDINGZHI_A2_B2")), stored);
}

// Collecting an order copies its lines. The source order is overwritten afterwards, and two
// independent collections of it must still hold the original values.
TEST_F(OrderTemplates, CollectedOrderIsACopyThatLaterEditsDoNotReach)
{
    QVector<_YiZhuMingXiRec> lines{orderLine(601, 21, _dbFieldValue_YiZhuMingXiFenLei_ZuYao, QStringLiteral("氯化钠"), 1),
                                   orderLine(602, 22, _dbFieldValue_YiZhuMingXiFenLei_ZuYao, QStringLiteral("头孢曲松"), 2)};
    lines[1].FENZUDADANHAO = 601;
    // Three decimals are used on purpose: a copy rounded to two would turn 11.999 into 12.00 and
    // fail.
    lines[1].DANJIA_K2 = *Money::parse(QStringLiteral("11.999"));
    const qint64 number = order(lines);
    usd.UserSN = 5;
    // The creation trims name, category and initials, as the outer spaces here and the values
    // expected below show.
    const qint64 first = dm().YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(&usd, number, QStringLiteral(" 输液套餐 "),
                                                                         QStringLiteral(" 抗感染 "), QStringLiteral(" SYTC "));
    ASSERT_GT(first, 0);
    const auto h = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_GERENDINGZHI_A4_B1"));
    EXPECT_EQ(h[QStringLiteral("MINGCHENG")], QStringLiteral("输液套餐"));
    EXPECT_EQ(h[QStringLiteral("ZIDINGFENLEI")], QStringLiteral("抗感染"));
    EXPECT_EQ(h[QStringLiteral("JSM")], QStringLiteral("SYTC"));
    EXPECT_EQ(h[QStringLiteral("USERSN")], QStringLiteral("5"));
    EXPECT_EQ(h[QStringLiteral("GONGXIANG")], QStringLiteral("false"));

    // The same order collected again is a second collection.
    const qint64 second = dm().YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(&usd, number, QStringLiteral("再收藏"), QString(),
                                                                          QString());
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);

    QVector<_YiZhuMingXiRec> changed = lines;
    changed[0].YONGLIANG = 5;
    changed[1].DANJIA_K2 = *Money::parse(QStringLiteral("1"));
    order(changed.mid(0, 1) << orderLine(603, 23, _dbFieldValue_YiZhuMingXiFenLei_DanYao, QStringLiteral("新药"), 1), number);

    for (qint64 collection : {first, second}) {
        // Sorting by line key gives 601 and then 602, the same order as the untouched vector
        // lines, so rows and expectations can be walked in step. Both collections carry the same
        // line keys, so a line is identified only together with YIZHUJILUSN.
        QSqlQuery q = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT MINGXIJILUSN, YONGLIANG, DANJIA_K1, DANJIA_K2, FENZUDADANHAO "
                                                    "FROM G_GERENDINGZHI_A4_B2 WHERE YIZHUJILUSN = %1 ORDER BY MINGXIJILUSN")
                                         .arg(collection));
        for (const _YiZhuMingXiRec &l : lines) {
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toLongLong(), l.MINGXIJILUSN);
            EXPECT_EQ(q.value(1).toInt(), l.YONGLIANG);
            EXPECT_EQ(Money::fromVariant(q.value(2)), l.DANJIA_K1);
            EXPECT_EQ(Money::fromVariant(q.value(3)), l.DANJIA_K2);
            EXPECT_EQ(q.value(4).toLongLong(), l.FENZUDADANHAO);
        }
        EXPECT_FALSE(q.next());
        q.finish();
    }

    EXPECT_EQ(dm().YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(&usd, 999999, QStringLiteral("不存在"), QString(), QString()), -1);
    EXPECT_EQ(dm().YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(&usd, number, QString(31, QChar(0x540D)), QString(), QString()),
              -1);
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A4_B1")), 2);

    ageStamp(QStringLiteral("G_GERENDINGZHI_A4_B1"));
    // Unlike the creation, a change stores the name with its outer spaces. The absent category
    // keeps 抗感染.
    ASSERT_TRUE(dm().YanFangChangYongYiZhu_ZhengDanYiZhu_XiuGai(&usd, first, QStringLiteral(" 输液 "), std::nullopt, true,
                                                                QStringLiteral("备注")));
    const auto changedHeader = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_GERENDINGZHI_A4_B1 WHERE YIZHUJILUSN = %1").arg(first));
    EXPECT_EQ(changedHeader[QStringLiteral("MINGCHENG")], QStringLiteral(" 输液 "));
    EXPECT_EQ(changedHeader[QStringLiteral("ZIDINGFENLEI")], QStringLiteral("抗感染"));
    EXPECT_EQ(changedHeader[QStringLiteral("GONGXIANG")], QStringLiteral("true"));
    EXPECT_EQ(changedHeader[QStringLiteral("BZXX")], QStringLiteral("备注"));
    // The stamps of both headers were aged, so the old stamp of the second one shows that the
    // change reached the first alone.
    EXPECT_FALSE(stamped(QStringLiteral("G_GERENDINGZHI_A4_B1"), QStringLiteral("YIZHUJILUSN"), second));

    ASSERT_TRUE(dm().YanFangChangYongYiZhu_ZhengDanYiZhu_ShanChu(&usd, first));
    EXPECT_FALSE(dm().YanFangChangYongYiZhu_ZhengDanYiZhu_ShanChu(&usd, first));
    // Deleting a collection takes its own lines with it and leaves the two lines of the other,
    // although they came from the same order.
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A4_B2"), QStringLiteral("YIZHUJILUSN = %1").arg(first)), 0);
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A4_B2"), QStringLiteral("YIZHUJILUSN = %1").arg(second)), 2);
}

// Adding a single herb checks the catalogue before it replaces an existing line. A refusal must
// therefore leave the old line, its dose and the header's stamp unchanged.
TEST_F(OrderTemplates, AddingAHerbRefusesADelistedItemBeforeTouchingTheLines)
{
    addItem(8001, _dbFieldValue_3MDLB_CaoYao, QStringLiteral("黄芪"), "0.12");
    addItem(8002, _dbFieldValue_3MDLB_CaoYao, QStringLiteral("麻黄"), "0.3");
    const qint64 sn = dm().YanFangChangYongYiZhu_YanFang_ZengJia(&usd, QString(), QStringLiteral("玉屏风散"), QString());
    ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(&usd, sn, 8001, 30, QStringLiteral("蜜炙")));
    ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(&usd, sn, 8002, 6, QString()));
    const auto line = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_GERENDINGZHI_A2_B2 WHERE MLSN = 8001"));
    EXPECT_EQ(line[QStringLiteral("MC")], QStringLiteral("黄芪"));
    EXPECT_EQ(line[QStringLiteral("GG")], QStringLiteral("规格8001"));
    EXPECT_EQ(line[QStringLiteral("DW")], QStringLiteral("g"));
    EXPECT_EQ(herbs(sn), (QStringList{QStringLiteral("8001:30:蜜炙"), QStringLiteral("8002:6:")}));

    // Again with another dose: one line, moved to the end.
    ageStamp(QStringLiteral("G_GERENDINGZHI_A2_B1"));
    // The lines were 8001, 8002. Adding 8001 again removes its old line and appends the new one,
    // so the order becomes 8002, 8001 with dose 15 and the new processing.
    ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(&usd, sn, 8001, 15, QStringLiteral("生用")));
    EXPECT_EQ(herbs(sn), (QStringList{QStringLiteral("8002:6:"), QStringLiteral("8001:15:生用")}));
    EXPECT_TRUE(stamped(QStringLiteral("G_GERENDINGZHI_A2_B1"), QStringLiteral("LIUSHUISN"), sn));

    // Delisted, or not in the catalogue: refused, the existing line stays.
    exec(QStringLiteral("UPDATE G_3MMX SET ISLOCKED = TRUE WHERE MLSN = 8002"));
    ageStamp(QStringLiteral("G_GERENDINGZHI_A2_B1"));
    EXPECT_FALSE(dm().YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(&usd, sn, 8002, 9, QString()));
    EXPECT_FALSE(dm().YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(&usd, sn, 8999, 9, QString()));
    // 8002 still shows dose 6 and not the refused 9.
    EXPECT_EQ(herbs(sn), (QStringList{QStringLiteral("8002:6:"), QStringLiteral("8001:15:生用")}));
    EXPECT_FALSE(stamped(QStringLiteral("G_GERENDINGZHI_A2_B1"), QStringLiteral("LIUSHUISN"), sn));

    // Into a prescription that is not there: nothing.
    EXPECT_FALSE(dm().YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(&usd, 999999, 8001, 9, QString()));
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A2_B2")), 2);
}

// Runs refused writes from a table and checks that each one reports its operation, its keys and
// its reason. The row counts at the end confirm that no refusal wrote anything.
TEST_F(OrderTemplates, EveryRefusalSaysWhyInTheClinicsWords)
{
    addItem(8001, _dbFieldValue_3MDLB_CaoYao, QStringLiteral("黄芪"), "0.12");
    addItem(8002, _dbFieldValue_3MDLB_CaoYao, QStringLiteral("麻黄"), "0.3", true);
    const qint64 prescription = dm().YanFangChangYongYiZhu_YanFang_ZengJia(&usd, QString(), QStringLiteral("玉屏风散"), QString());
    ASSERT_GT(prescription, 0);
    // This common item has the herb category and still is no prescription, so the refusal below
    // must go by the header and not by the kind of its line.
    const qint64 commonLine = dm().YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(
        &usd, QStringLiteral("黄芪常用"), QString(), _dbFieldValue_YiZhuMingXiFenLei_CaoYao, QString(), QString(),
        QStringLiteral("黄芪"), QString(), QStringLiteral("g"), 8001, 10);
    ASSERT_GT(commonLine, 0);
    const qint64 common = scalar(QStringLiteral("SELECT LIUSHUISN FROM G_GERENDINGZHI_A2_B2 WHERE MINGXIJILUSN = %1")
                                     .arg(commonLine))
                              .toLongLong();
    // The order holds a herb, so importing it can only fail because the target prescription is
    // missing.
    const qint64 withHerbs = order({orderLine(1, 8001, _dbFieldValue_YiZhuMingXiFenLei_CaoYao, QStringLiteral("黄芪"), 30)});
    const qint64 missing = 999999;
    const auto sn = [](qint64 n) { return QStringLiteral("LIUSHUISN=%1").arg(n); };
    // One expected failure: the operation's name, its keys as text and the reason. The closure
    // makes the call and checks the value it answers, since that is false for some operations and
    // -1 for others.
    struct Case {
        QString operation, keys, reason;
        std::function<void()> write;
    };
    // Keys are written as NAME=value and joined by a blank, target first, as in LIUSHUISN=…
    // MLSN=8002. The closures capture the local keys by reference, so they must run while this
    // test is active. The last row passes no operator at all, which is reported as USERSN=-1.
    const Case cases[] = {
        {QStringLiteral("YanFangChangYongYiZhu_YanFang_TianJiaCaoYao"), sn(prescription) + QStringLiteral(" MLSN=8002"),
         kOrderTemplateRefused_Delisted,
         [&] { EXPECT_FALSE(dm().YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(&usd, prescription, 8002, 6, QString())); }},
        {QStringLiteral("YanFangChangYongYiZhu_YanFang_TianJiaCaoYao"), sn(common) + QStringLiteral(" MLSN=8001"),
         kOrderTemplateRefused_NotPrescription,
         [&] { EXPECT_FALSE(dm().YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(&usd, common, 8001, 6, QString())); }},
        {QStringLiteral("YanFangChangYongYiZhu_YanFang_DaoRuYiZhuCaoYao"),
         sn(missing) + QStringLiteral(" YIZHUJILUSN=%1").arg(withHerbs), kOrderTemplateRefused_NotPrescription,
         [&] { EXPECT_EQ(dm().YanFangChangYongYiZhu_YanFang_DaoRuYiZhuCaoYao(&usd, missing, withHerbs), -1); }},
        {QStringLiteral("YanFangChangYongYiZhu_YanFang_ShanChuCaoYao"), sn(prescription) + QStringLiteral(" MINGXIJILUSN=%1").arg(missing),
         kOrderTemplateRefused_HerbNotFound,
         [&] { EXPECT_FALSE(dm().YanFangChangYongYiZhu_YanFang_ShanChuCaoYao(&usd, prescription, missing)); }},
        {QStringLiteral("YanFangChangYongYiZhu_YanFang_XiuGai"), sn(missing), kOrderTemplateRefused_NotFound,
         [&] { EXPECT_FALSE(dm().YanFangChangYongYiZhu_YanFang_XiuGai(&usd, missing, QStringLiteral("名"), {}, {}, {}, {})); }},
        {QStringLiteral("YanFangChangYongYiZhu_ShanChuChangYongYiZhu"), sn(missing), kOrderTemplateRefused_NotFound,
         [&] { EXPECT_FALSE(dm().YanFangChangYongYiZhu_ShanChuChangYongYiZhu(&usd, missing)); }},
        {QStringLiteral("YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia"), QStringLiteral("YIZHUJILUSN=%1").arg(missing),
         kOrderRefused_NotFound,
         [&] {
             EXPECT_EQ(dm().YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(&usd, missing, QStringLiteral("整单"), QString(), QString()), -1);
         }},
        {QStringLiteral("YanFangChangYongYiZhu_ZhengDanYiZhu_ShanChu"), QStringLiteral("YIZHUJILUSN=%1").arg(missing),
         kCollectedOrderRefused_NotFound, [&] { EXPECT_FALSE(dm().YanFangChangYongYiZhu_ZhengDanYiZhu_ShanChu(&usd, missing)); }},
        {QStringLiteral("YanFangChangYongYiZhu_YanFang_ZengJia"), QStringLiteral("USERSN=-1"), kClinicalRefused_NoOperator,
         [&] { EXPECT_EQ(dm().YanFangChangYongYiZhu_YanFang_ZengJia(nullptr, QString(), QStringLiteral("方"), QString()), -1); }},
    };
    // Taken after the setup, because the prescription and the common item already fill both
    // tables.
    const int headers = count(QStringLiteral("G_GERENDINGZHI_A2_B1")), lines = count(QStringLiteral("G_GERENDINGZHI_A2_B2"));
    for (const Case &c : cases)
        ExpectRefused(c.operation, c.keys, c.reason, c.write);
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A2_B1")), headers);
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A2_B2")), lines);
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A4_B1")), 0);
}
