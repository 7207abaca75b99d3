// The kit's statements on a real database: the period covers its days whole,
// conditions enter only as fixed texts, digits and bound values, places are
// filled or emptied, and the doctor list reads as the choice lists show it.
#include "TestProgramFolder.h"
#include "UPeriodQuery.h"
#include "UPeriodQueryKit.h"
#include "UQueryKitData.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenu>
#include <QRegularExpression>

// Readable texts in the failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A query of the kind the windows keep: a period on a time column, and a
// place inside a sub-query.
class TRegisterTimes : public TPeriodQuery
{
public:
    // WHERE TRUE stands before the !TIAOJIAN1 place so that a condition put there may begin with
    // AND, and so that the sub-query is still complete when the place is emptied.
    explicit TRegisterTimes(TMyDataModule &dm)
        : TPeriodQuery(dm, "SELECT A.MINGXIJILUHAO, A.XIAODUDUIXIANG FROM G_XDMJDJ A "
                           "WHERE A.CAOZUOSHIJIAN >= :SQLDt1 AND A.CAOZUOSHIJIAN <= :SQLDt2 "
                           "AND A.MINGXIJILUHAO IN (SELECT B.MINGXIJILUHAO FROM G_XDMJDJ B WHERE TRUE !TIAOJIAN1)")
    {
    }
    // The ids a run finds, in order.
    QList<int> Ids(const TQueryPeriod &period)
    {
        SetPeriod(period);
        const TQueryRows rows = Open();
        QList<int> ids;
        for (const QVector<QVariant> &row : rows.Rows)
            ids << row.value(rows.FieldIndex(QStringLiteral("MINGXIJILUHAO"))).toInt();
        // The statement has no ORDER BY, so the ids are sorted before they are compared with a
        // fixed list.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

class PeriodQueryTest : public FreshDatabaseTest
{
protected:
    // An entry of the disinfection register at a moment written as the
    // database reads it ("2024-05-31 23:59:59.9999").
    void entry(int id, const char *at, const QString &object = QStringLiteral("病房"), int operatorSn = 1)
    {
        // The values are written straight into the statement, so a quote in the object is doubled
        // to be stored as one character. The object is the last arg, so a percent sign and digit
        // inside it are not taken for a place marker.
        exec(QStringLiteral("INSERT INTO G_XDMJDJ (MINGXIJILUHAO, CAOZUOSHIJIAN, CAOZUOYUANSN, XIAODUFANGSHI, "
                            "XIAODUDUIXIANG) VALUES (%1, '%2', %3, '紫外线消毒', '%4')")
                 .arg(id)
                 .arg(QLatin1String(at))
                 .arg(operatorSn)
                 .arg(QString(object).replace(QLatin1Char('\''), QLatin1String("''"))));
    }
};

} // namespace

TEST_F(PeriodQueryTest, APeriodCoversItsDaysWholeAndNothingOfTheNextDay)
{
    // Both edges of 31 May are covered: entry 1 lies a ten-thousandth of a second before it, entry
    // 2 is its first moment, entry 5 its last and entry 6 the first of the next day. An end taken
    // as 23:59:59 flat would lose entries 4 and 5.
    entry(1, "2024-05-30 23:59:59.9999");
    entry(2, "2024-05-31 00:00:00.0000");
    entry(3, "2024-05-31 12:00:00.0000");
    entry(4, "2024-05-31 23:59:59.9990");
    entry(5, "2024-05-31 23:59:59.9999");
    entry(6, "2024-06-01 00:00:00.0000");
    entry(7, "2024-06-03 08:00:00.0000");
    TRegisterTimes q(dm());
    const QDate may31(2024, 5, 31);
    // Both ends count as days: 31 May plus 1 to plus 3 is 1 to 3 June and gives ids 6 and 7. A
    // reversed period finds nothing, as its ends are not swapped.
    const struct {
        const char *name;
        TQueryPeriod period;
        QList<int> ids;
    } cases[] = {
        {"the same day twice", {may31, may31}, {2, 3, 4, 5}},
        {"two days", {may31.addDays(-1), may31}, {1, 2, 3, 4, 5}},
        {"the next days", {may31.addDays(1), may31.addDays(3)}, {6, 7}},
        {"an end before the begin", {may31, may31.addDays(-1)}, {}},
        {"a day without entries", {may31.addDays(2), may31.addDays(2)}, {}},
    };
    for (const auto &c : cases) {
        q.Reset();
        EXPECT_EQ(q.Ids(c.period), c.ids) << c.name;
    }
}

TEST_F(PeriodQueryTest, ConditionsEnterAsFixedTextsDigitsAndBoundValuesOnly)
{
    // The entries share one moment, so only the conditions tell them apart: entry 1 has another
    // object, entry 3 another operator. If the quotes in the typed text worked as SQL, its OR
    // would let further rows in.
    entry(1, "2024-05-31 09:00:00", QStringLiteral("病房"), 1);
    entry(2, "2024-05-31 09:00:00", QStringLiteral("病房' OR '1'='1"), 1);
    entry(3, "2024-05-31 09:00:00", QStringLiteral("病房"), 2);
    TRegisterTimes q(dm());
    const QString typed = QStringLiteral("病房' OR '1'='1");
    q.Conditions().AndKey(" AND A.CAOZUOYUANSN = ", 1).AndValue(" AND A.XIAODUDUIXIANG = ", typed);
    q.Place("TIAOJIAN1").AndKey(" AND B.MINGXIJILUHAO = ", 2);

    const QString statement = q.Statement();
    EXPECT_FALSE(statement.contains(typed));
    // A key enters as digits and a value as a parameter name. The place is filled inside the
    // sub-query, while the general conditions follow the kept text, each on a line of its own.
    EXPECT_EQ(statement, QString(q.SQLString()).replace(QStringLiteral("!TIAOJIAN1"), QStringLiteral(" AND B.MINGXIJILUHAO = 2"))
                             + QStringLiteral("\n AND A.CAOZUOYUANSN = 1\n AND A.XIAODUDUIXIANG = :TJ1"));
    // The value finds the entry that holds exactly that text, nothing more.
    EXPECT_EQ(q.Ids({QDate(2024, 5, 31), QDate(2024, 5, 31)}), QList<int>{2});
    // The period's parameters come first, then one for the bound value. The two keys add none,
    // because their digits already stand in the text.
    EXPECT_EQ(q.ParameterNames(), (QStringList{QStringLiteral("SQLDt1"), QStringLiteral("SQLDt2"), QStringLiteral("TJ1")}));
}

TEST_F(PeriodQueryTest, ConditionsOffLeaveTheKeptTextAndEmptyPlaces)
{
    TRegisterTimes q(dm());
    // Key -1 is what ChosenKey gives for the (全部) entry, so the choice of an untouched list can be
    // passed on as it is and adds no condition. Key 0 and a null text are left out in the same
    // way.
    const struct {
        const char *name;
        qint64 key;
        QString value;
    } off[] = {{"no key", -1, QString()}, {"key 0", 0, QString()}};
    for (const auto &c : off) {
        q.Reset();
        q.Conditions().AndKey(" AND A.CAOZUOYUANSN = ", c.key).AndValue(" AND A.XIAODUDUIXIANG = ", c.value);
        q.Place("TIAOJIAN1").AndKey(" AND B.MINGXIJILUHAO = ", c.key);
        EXPECT_EQ(q.Statement(), QString(q.SQLString()).replace(QStringLiteral("!TIAOJIAN1"), QString())) << c.name;
    }
    // A place the run gives nothing is emptied too, and a reset forgets
    // the last run's conditions.
    q.Reset();
    // Place is not called after this reset, yet its marker has to go, since the database could not
    // read it. The run below shows that the emptied sub-query still works.
    EXPECT_FALSE(q.Statement().contains(QLatin1Char('!')));
    entry(1, "2024-05-31 09:00:00");
    EXPECT_EQ(q.Ids({QDate(2024, 5, 31), QDate(2024, 5, 31)}), QList<int>{1});
}

TEST_F(PeriodQueryTest, TheStatementOfARunWithEveryConditionHoldsNoTextOfTheUser)
{
    // Whatever the user picked or chose, what the database receives is the
    // kept text, fixed condition texts, digits and parameter names.
    TRegisterTimes q(dm());
    q.Conditions()
        .AndKey(" AND A.CAOZUOYUANSN = ", 123456789)
        .AndValue(" AND A.XIAODUDUIXIANG = ", QStringLiteral("x'; DELETE FROM G_XDMJDJ; --"))
        .AndValue(" AND A.XIAODUFANGSHI = ", QStringLiteral("%_\\"));
    q.Place("TIAOJIAN1").AndKey(" AND B.MINGXIJILUHAO = ", 42);
    QString rest = q.Statement();
    // The first WHERE TRUE is the one in the sub-query, so the rest holds the place's text, the
    // closing bracket and the conditions at the end.
    rest.remove(0, rest.indexOf(QLatin1String("WHERE TRUE")));
    // The pattern is anchored at both ends, so one character outside these pieces breaks the
    // match. Quotes, percent signs, semicolons and lower-case letters have no branch here.
    static const QRegularExpression allowed(
        QStringLiteral("^(WHERE TRUE|\\s|AND|[AB]\\.[A-Z]+|=|[0-9]+|:TJ[0-9]+|\\))+$"));
    EXPECT_TRUE(allowed.match(rest).hasMatch()) << rest.toStdString();
    EXPECT_EQ(q.Open().Rows.size(), 0);
}

TEST_F(PeriodQueryTest, AParameterTheTextDoesNotHoldIsRefused)
{
    // The text holds only SQLDt1 and SQLDt2, so the wrong name is refused at the Bind call itself
    // and not first when the query is opened.
    TRegisterTimes q(dm());
    EXPECT_THROW(q.Bind("SQLDays", 30), EPardexaError);
}

TEST_F(PeriodQueryTest, TheDoctorListOffersEveryOperatorNotLockedByDepartmentAndName)
{
    exec(QStringLiteral("INSERT INTO G_AE02_A1 (DEPTSN, DEPTNAME, DEPTKIND, ISLOCKED) VALUES (71, '中医科', '临床', FALSE)"));
    exec(QStringLiteral("INSERT INTO G_AE02_A1 (DEPTSN, DEPTNAME, DEPTKIND, ISLOCKED) VALUES (72, '内科', '临床', FALSE)"));
    // Key, name, department and lock. The keys are not in list order: 202 comes first through its
    // department 71, then 201 before 204 by name, so a list sorted by key would be noticed.
    const char *doctors[][4] = {{"201", "张医生", "72", "FALSE"},
                                {"202", "李医生", "71", "FALSE"},
                                {"203", "王医生", "72", "TRUE"},
                                {"204", "陈医生", "72", "FALSE"}};
    for (const auto &d : doctors)
        exec(QStringLiteral("INSERT INTO G_AE01_A1 (USERSN, USERNAME, DEPTSN, ISNURSEROLE, ISDOCTORROLE, ISLOCKED, "
                            "ISOPERATORROLE) VALUES (%1, '%2', %3, FALSE, TRUE, %4, FALSE)")
                 .arg(QLatin1String(d[0]), QString::fromUtf8(d[1]), QLatin1String(d[2]), QLatin1String(d[3])));

    QComboBox box;
    FillDoctorList(&box, TQueryKitData(dm()).ReadDoctorList());
    QStringList shown;
    QList<qint64> tags;
    for (int i = 0; i < box.count(); ++i) {
        box.setCurrentIndex(i);
        shown << box.currentText();
        tags << ChosenKey(&box);
    }
    // By department, then by name, as the database orders the stored texts;
    // a locked operator is not offered.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("(全部)"), QStringLiteral("李医生  [中医科]"),
                                  QStringLiteral("张医生  [内科]"), QStringLiteral("陈医生  [内科]"),
                                  QStringLiteral("系统管理员  [管理科]")}));
    // Key 1 belongs to an operator this test does not insert; it comes with the fresh database.
    EXPECT_EQ(tags, (QList<qint64>{-1, 202, 201, 204, 1}));
}

TEST_F(PeriodQueryTest, TheDoctorPopupPutsTheChosenDoctorIntoTheEditAndItsFirstEntryTakesHimOut)
{
    exec(QStringLiteral("INSERT INTO G_AE02_A1 (DEPTSN, DEPTNAME, DEPTKIND, ISLOCKED) VALUES (72, '内科', '临床', FALSE)"));
    exec(QStringLiteral("INSERT INTO G_AE01_A1 (USERSN, USERNAME, DEPTSN, ISNURSEROLE, ISDOCTORROLE, ISLOCKED, "
                        "ISOPERATORROLE) VALUES (201, '张医生', 72, FALSE, TRUE, FALSE, FALSE)"));
    QWidget window;
    auto *edit = new TPickEdit(&window, QStringLiteral("Edit_YiSheng"), QStringLiteral("CornerButton_ZhiDingYiSheng"));
    int reads = 0;
    TDoctorPopup popup(edit, QStringLiteral("PopupMenu_YiSheng"), QStringLiteral("不指定医生"),
                       QStringLiteral("MenuItem_ZhiDingYiSheng"), QStringLiteral("指定一个医生"), [&] {
                           ++reads;
                           return TQueryKitData(dm()).ReadDoctorList();
                       });
    // Each build has to drop the entries of the one before; otherwise two rounds would leave four
    // doctors in the list instead of two.
    for (int round = 0; round < 2; ++round)
        popup.Rebuild();
    EXPECT_EQ(reads, 2) << "the list is read at every press";
    QStringList entries;
    QAction *doctor = nullptr;
    // The action is looked up after the last build, because a pointer taken from an earlier one
    // could be stale.
    for (QAction *a : popup.DoctorList->actions()) {
        if (a->text().isEmpty())
            continue; // the heading
        entries << a->text();
        if (a->data().toLongLong() == 201)
            doctor = a;
    }
    EXPECT_EQ(entries, (QStringList{QStringLiteral("张医生  [内科]"), QStringLiteral("系统管理员  [管理科]")}))
        << "one entry per doctor, however often the popup was built";
    ASSERT_NE(doctor, nullptr);
    doctor->trigger();
    EXPECT_EQ(edit->Tag(), 201);
    EXPECT_EQ(edit->text(), QStringLiteral("张医生  [内科]"));
    // The first entry puts the edit back to its reset text and key -1; its own caption does not
    // appear in the edit.
    popup.NoneEntry->trigger();
    EXPECT_EQ(edit->Tag(), -1);
    EXPECT_EQ(edit->text(), QStringLiteral("(全部)"));
}
