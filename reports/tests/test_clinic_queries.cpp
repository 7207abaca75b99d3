// The outpatient log query on one fixture of records: a table of conditions
// against the records it must list, the backlog never listed, the age at the
// visit, the temperature cell and the Chinese/Western total; quotes and
// wildcards in the patient filter.

#include "ClinicTestKit.h"
#include "UGloResourceString.h"
#include "UGridLink.h"
#include "UGuaHaoJieZhenTongJiChaXunFrm.h"
#include "UMenZhenDengJiRiZhiChaXunFrm.h"
#include "UYiCheXiaoMenZhenDengJiRiZhiChaXun.h"
#include "UYiCheXiaoYiZhuDanChaXunFrm.h"
#include "UYiZhuDanChaXunTongJiFrm.h"
#include "UPeriodQueryKit.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

// Global for the lookup by googletest, and inline because test_archive_windows.cpp defines the
// same function. The two bodies have to stay identical, since the language requires one definition
// across the program.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Six visits shared by the tests below, each placed to fall on one side of some condition: a
// backlog entry, a writer who is not on file, a visit just before midnight and one from 2010. A
// test that adds or changes a record here also changes the expected lists and totals of the
// others.
class OutpatientLogTest : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        usd.UserSN = 1;
        usd.UserName = QStringLiteral("系统管理员");
        // The patients come first because the records refer to the ids returned here. The quote
        // and the percent sign in this name serve the filter test.
        a = patient(QStringLiteral("钱'多%"), QDate(2000, 6, 15));
        b = patient(QStringLiteral("孙少"), QDate(1970, 1, 1));
        // number, patient, writer, day, time, Chinese, type, countersigner (0: NULL), temperature, backlog
        record(1, a, 1, today, "09:00", true, _dbFieldValue_MenZhenRiZhiLeiXing_PuTong, 0, -1, false);
        record(2, b, 1, today, "10:00", false, _dbFieldValue_MenZhenRiZhiLeiXing_FaRe, 1, 38.25, false);
        // Writer 77 has no user record, and the countersigner is a negative number. Such a number
        // has to count as not countersigned, just like NULL in record 1.
        record(3, a, 77, today, "11:00", false, _dbFieldValue_MenZhenRiZhiLeiXing_PuTong, -100, 36.5, false);
        record(4, b, 1, today, "12:00", true, _dbFieldValue_MenZhenRiZhiLeiXing_PuTong, 0, 37, true); // backlog
        // One minute before midnight, so a period that starts today must leave it out and one that
        // starts yesterday must take it in.
        record(5, a, 1, today.addDays(-1), "23:59", false, _dbFieldValue_MenZhenRiZhiLeiXing_PuTong, -3, 36, false);
        record(6, a, 1, QDate(2010, 1, 1), "08:00", true, _dbFieldValue_MenZhenRiZhiLeiXing_ManBing, 0, 36, false);
    }

    qint64 patient(const QString &name, const QDate &birth)
    {
        TPatientData pd;
        pd.aac003 = name;
        pd.xb = QStringLiteral("女");
        pd.csrq = QDateTime(birth, QTime(0, 0));
        const qint64 id = dm().RenYuan_ZengJiaDangAn(pd, &usd);
        EXPECT_GT(id, 0);
        return id;
    }
    void record(int n, qint64 who, int writer, const QDate &day, const char *time, bool chinese, const QString &type,
                int countersigner, double temperature, bool backlog)
    {
        // Each arg call fills the lowest number still open, so the calls must keep the order of
        // the placeholders; day and time go in together as %3 and %4. QString reads %10 as
        // placeholder ten, not as %1 followed by a zero. Writing to the table directly allows
        // writers and countersigners that do not exist.
        exec(QStringLiteral("INSERT INTO G_MR_A1 (MENZHENJILUSN, SHUXIEZHESN, MENZHENSHIJIAN, BINGRENSN, MENZHENLEIXING, "
                            "CHUZHENFUZHEN, SHENQIANZHESN, SHIFOUDAIBAN, SHIFOUZHONGYI, TIWEN) VALUES "
                            "(%1, %2, '%3 %4', %5, '%6', '初诊', %7, %8, %9, %10)")
                 .arg(n)
                 .arg(writer)
                 .arg(day.toString(QStringLiteral("yyyy-MM-dd")), QLatin1String(time))
                 .arg(who)
                 .arg(type)
                 .arg(countersigner == 0 ? QStringLiteral("NULL") : QString::number(countersigner))
                 .arg(backlog ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
                 .arg(chinese ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
                 .arg(temperature));
    }
    // A header the grid lacks gives an empty list and no failure. Callers that take first(),
    // last() or at() rely on the header and enough rows being there.
    static QStringList column(TMenZhenDengJiRiZhiChaXunFrm &w, const QString &header)
    {
        QStringList values;
        QAbstractItemModel *m = w.MZRZ->Grid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == header)
                for (int r = 0; r < m->rowCount(); ++r)
                    values << m->index(r, c).data().toString();
        return values;
    }

    TmyUserSecurityData usd;
    // Taken once per test, so the records and the expected rows are worked out from the same day.
    const QDate today = QDate::currentDate();
    qint64 a = -1, b = -1;
};

TEST_F(OutpatientLogTest, ConditionsListExactlyTheirRecordsAndTheTotalSplitsChineseAndWestern)
{
    TMenZhenDengJiRiZhiChaXunFrm window(nullptr, &usd);
    struct Case {
        const char *what;
        QDate from, to;
        qint64 doctor, patient;
        int type;   // index in the visit-type list, 0: all
        int signedChoice; // 0 all, 1 yes, 2 no
        QStringList ids;
        const char *total;
    };
    const QDate y = today.addDays(-1);
    // The ids are listed by time of visit, which puts record 5 of yesterday first. For two days
    // the records 5, 1, 2 and 3 make four visits, of which only record 1 is Chinese, hence 1 and 3
    // in the total. Record 4 is backlog and appears in no row, although its day, doctor and type
    // would fit.
    const Case cases[] = {
        {"today", today, today, -1, -1, 0, 0, {"1", "2", "3"}, "共计 3 人次(其中中医1人次,西医2人次)"},
        {"two days", y, today, -1, -1, 0, 0, {"5", "1", "2", "3"}, "共计 4 人次(其中中医1人次,西医3人次)"},
        {"doctor 1", y, today, 1, -1, 0, 0, {"5", "1", "2"}, "共计 3 人次(其中中医1人次,西医2人次)"},
        {"patient a", y, today, -1, a, 0, 0, {"5", "1", "3"}, "共计 3 人次(其中中医1人次,西医2人次)"},
        {"fever clinic", y, today, -1, -1, 2, 0, {"2"}, "共计 1 人次(其中中医0人次,西医1人次)"},
        {"countersigned", y, today, -1, -1, 0, 1, {"2"}, "共计 1 人次(其中中医0人次,西医1人次)"},
        {"not countersigned", y, today, -1, -1, 0, 2, {"5", "1", "3"}, "共计 3 人次(其中中医1人次,西医2人次)"},
        {"end before begin", today, y, -1, -1, 0, 0, {}, "共计 0 人次(其中中医0人次,西医0人次)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        window.DateEdit_Dt1->setDate(c.from);
        window.DateEdit_Dt2->setDate(c.to);
        // The same window serves all the cases, so a condition that is not wanted has to be reset;
        // otherwise the doctor picked for one case would still narrow the next.
        if (c.doctor > 0)
            window.Edit_YiShengXinXi->SetPicked(c.doctor, QStringLiteral("医生"));
        else
            window.Edit_YiShengXinXi->Reset();
        if (c.patient > 0)
            window.Edit_BingRenXingMing->SetPicked(c.patient, QStringLiteral("病人"));
        else
            window.Edit_BingRenXingMing->Reset();
        window.ComboBox_MenZhenLeiXing->setCurrentIndex(c.type);
        window.ComboBox_ShiFouShenQian->setCurrentIndex(c.signedChoice);
        // The handler is called directly and the query has finished when it returns, so the grid
        // can be read at once.
        window.Button_ChaXunClick();
        QStringList expected;
        for (const QString &id : c.ids)
            expected << id;
        EXPECT_EQ(column(window, QStringLiteral("人员ID")).size(), expected.size());
        QStringList ids;
        TMemDataSet &rows = *window.MZRZ->DataSet;
        // The record number is read from the data set by field name, and the order of the rows
        // counts here: the lists are compared unsorted.
        for (int r = 0; r < rows.RecordCount(); ++r)
            ids << rows.Value(r, rows.FindField(QStringLiteral("MENZHENJILUSN"))).toString();
        EXPECT_EQ(ids, expected);
        EXPECT_EQ(window.MZRZ->TotalLabel->text(), QString::fromUtf8(c.total));
    }
}

TEST_F(OutpatientLogTest, CellsShowTheVisitAsItWas)
{
    TMenZhenDengJiRiZhiChaXunFrm window(nullptr, &usd);
    window.DateEdit_Dt1->setDate(QDate(2009, 12, 31));
    window.DateEdit_Dt2->setDate(today);
    window.Button_ChaXunClick();
    // The period reaches back to the end of 2009 and takes in records 6, 5, 1, 2 and 3 in that
    // order; only the backlog record 4 is left out. The positions used below follow from this
    // order.
    ASSERT_EQ(window.MZRZ->RecordCount(), 5);
    // The 2010 visit first, with the age the patient had then.
    EXPECT_EQ(column(window, QStringLiteral("年龄")).first(),
              TjzqFunPack::jzqConvertBirthdayToAgeByDate(QDate(2000, 6, 15), QDate(2010, 1, 1)));
    // Guards the check above: if both ages read the same, it could not tell the age at the visit
    // from the age today.
    EXPECT_NE(column(window, QStringLiteral("年龄")).first(), TjzqFunPack::jzqConvertBirthdayToAge(QDate(2000, 6, 15)));
    EXPECT_EQ(column(window, QStringLiteral("分类")), (QStringList{"中", "西", "中", "西", "西"}));
    // Shown with one decimal: 38.25 becomes 38.3, and the -1 of record 1 becomes an empty cell.
    EXPECT_EQ(column(window, QStringLiteral("体温(℃)")), (QStringList{"36.0", "36.0", "", "38.3", "36.5"}));
    // The writer 77 does not exist: an empty cell; no countersigner: empty.
    EXPECT_EQ(column(window, QStringLiteral("门诊者")).last(), QString());
    // Position 3 is record 2, the only one with a countersigner who is on file.
    EXPECT_EQ(column(window, QStringLiteral("审签者")).at(3), QStringLiteral("系统管理员"));

    // The filter on the patient's name: a quote is a plain character; the
    // result filter's LIKE keeps "%" and "_" as its wildcards.
    struct Filter {
        QString typed;
        int rows;
    };
    // Patient a has four of the five visits, so the quote finds four. In "多_" the underscore
    // stands for the percent sign that ends the name, which gives the same four. A blank does not
    // filter.
    for (const Filter &f : {Filter{QStringLiteral("'"), 4}, Filter{QStringLiteral("%"), 5}, Filter{QStringLiteral("孙"), 1},
                            Filter{QStringLiteral("多_"), 4}, Filter{QStringLiteral(" "), 5}}) {
        // Setting the text is enough; the query button is not pressed again.
        window.MZRZ->FilterEdit->setText(f.typed);
        EXPECT_EQ(window.MZRZ->Grid->model()->rowCount(), f.rows) << f.typed.toStdString();
    }
}

// Takes over the patients of the base fixture and adds registrations, which live in a table of
// their own, so the six visits do not enter these counts.
class RegistrationStatisticsTest : public OutpatientLogTest
{
protected:
    void registration(int n, qint64 who, const char *doctor, const QDate &day, const char *fee, bool refunded)
    {
        // One arg call replaces every occurrence of its placeholder, so the day fills all three
        // %2. Doctor and fee are passed as text: the word NULL can stand unquoted for no doctor,
        // and the amount reaches the statement exactly as written. The sequence number is the last
        // digit of n, so 101 gets 1.
        exec(QStringLiteral("INSERT INTO G_GUAHAO_A2 (DANJUHAO, CAOZUOSHIJIAN, YUYUESHIJIAN, BINGRENSN, JIUZHENYOUXIANJIBIE, "
                            "JIUZHENSHIJIANDUAN, JIUZHENSHUNXUHAO, JIEZHENYISHENGSN, JIEZHENSHIJIAN, SHIFOUTUIHAO, "
                            "YINGSHOUJINE) VALUES (%1, '%2 08:00', '%2', %3, '普通', '上午', %4, %5, '%2 09:30', %6, %7)")
                 .arg(n)
                 .arg(day.toString(QStringLiteral("yyyy-MM-dd")))
                 .arg(who)
                 .arg(n % 10)
                 .arg(QLatin1String(doctor))
                 .arg(refunded ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
                 .arg(QLatin1String(fee)));
    }
    // Takes the result list as a parameter because this window has two of them, the statistics and
    // the detail.
    static QStringList gridColumn(TQueryResult *result, const QString &header)
    {
        QStringList values;
        QAbstractItemModel *m = result->Grid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == header)
                for (int r = 0; r < m->rowCount(); ++r)
                    values << m->index(r, c).data().toString();
        return values;
    }
};

TEST_F(RegistrationStatisticsTest, DetailAndDoctorCountsAgreeAndLeaveRefundsOut)
{
    registration(101, a, "1", today, "5", false);
    registration(102, b, "1", today, "10.5", false);
    registration(103, a, "NULL", today, "2", false);
    registration(104, b, "77", today, "7", false); // a doctor no longer on file
    registration(105, a, "1", today, "100", true); // refunded
    registration(106, b, "1", today.addDays(-1), "1", false);

    TGuaHaoJieZhenTongJiChaXunFrm window(nullptr, &usd);
    EXPECT_EQ(window.TabControl1->currentWidget(), window.TabItem_TongJi);
    window.Button_TongJiClick();
    // Registrations 101 to 104 count: 5 + 10.5 + 2 + 7 = 24.50. The refunded 105 and yesterday's
    // 106 are out. The three doctors are 1, the unknown 77 and the group without a doctor. The
    // amount is padded to nine places, so the blanks belong to the expected text.
    EXPECT_EQ(window.TongJi->TotalLabel->text(), QStringLiteral("共3 位医生累计接诊 4 张挂号单,合计挂号费    24.50元"));
    // Sorted before comparing, because the order of the doctors is not part of this check. The
    // group without a doctor has an empty id and sorts first.
    QStringList doctors = gridColumn(window.TongJi, QStringLiteral("接诊医生ID"));
    doctors.sort();
    EXPECT_EQ(doctors, (QStringList{QString(), QStringLiteral("1"), QStringLiteral("77")}));

    window.Button_ChaXunClick();
    EXPECT_EQ(gridColumn(window.MingXi, QStringLiteral("单据ID")), (QStringList{"104", "103", "102", "101"}));
    EXPECT_EQ(window.MingXi->TotalLabel->text(), QStringLiteral("共接诊 4 张挂号单,合计挂号费    24.50元"));
    // The last row is registration 101. Its label joins the date, the half of the day, the
    // priority and the sequence number; month and day carry no leading zero.
    EXPECT_EQ(gridColumn(window.MingXi, QStringLiteral("挂号单排序号")).last(),
              QStringLiteral("%1-%2-%3上午-普通-1").arg(today.year()).arg(today.month()).arg(today.day()));

    // The detail's conditions; the statistics keep to their period alone.
    struct Case {
        qint64 patient;
        int doctorIndex; // in the doctor list; 0: all
        QStringList ids;
    };
    // The entry is looked up by the doctor's id kept as item data, so the test does not depend on
    // its position in the list.
    const int firstDoctor = window.ComboBox_YiShengXinXi->findData(1, Qt::UserRole);
    for (const Case &c : {Case{a, 0, {"103", "101"}}, Case{-1, firstDoctor, {"102", "101"}}, Case{b, firstDoctor, {"102"}}}) {
        if (c.patient > 0)
            window.Edit_BingRen->SetPicked(c.patient, QStringLiteral("病人"));
        else
            window.Edit_BingRen->Reset();
        // findData gives -1 for an id it does not find. That turns into the entry for all doctors,
        // and the expected ids would then miss 104 and 103, so the case fails visibly.
        window.ComboBox_YiShengXinXi->setCurrentIndex(c.doctorIndex < 0 ? 0 : c.doctorIndex);
        window.Button_ChaXunClick();
        EXPECT_EQ(gridColumn(window.MingXi, QStringLiteral("单据ID")), c.ids);
    }
    // The detail is still narrowed to patient b and doctor 1 from the last case. Three doctors
    // show that the statistics do not read those conditions.
    window.Button_TongJiClick();
    EXPECT_EQ(window.TongJi->RecordCount(), 3);

    // Nothing received: zero counts and amounts.
    window.DateEdit_TongJi_Dt1->setDate(today.addDays(-10));
    window.DateEdit_TongJi_Dt2->setDate(today.addDays(-9));
    window.Button_TongJiClick();
    // A period without registrations still gives a full sentence with zeros, not an empty label.
    EXPECT_EQ(window.TongJi->TotalLabel->text(), QStringLiteral("共0 位医生累计接诊 0 张挂号单,合计挂号费     0.00元"));
}

TEST_F(OutpatientLogTest, DeletedRecordsAreFoundByTheirDeletionTime)
{
    // Written last year, deleted today (by the administrator, with a note),
    // deleted today by an operator no longer on file, deleted yesterday.
    const QString lastYear = QDate(today.year() - 1, 3, 1).toString(QStringLiteral("yyyy-MM-dd"));
    // The note is an SQL literal: either a text with its own quotes or the bare word NULL. It goes
    // into the statement as it stands.
    const struct {
        int n;
        QString written, deleted;
        int deleter;
        const char *note;
    } rows[] = {{11, lastYear, today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00"), 1, "'重复'"},
                {12, lastYear, today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 11:00"), 88, "NULL"},
                {13, lastYear, today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:00"), 1,
                 "NULL"}};
    for (const auto &r : rows)
        exec(QStringLiteral("INSERT INTO G_MR_A1T2 (MENZHENJILUSN, SHUXIEZHESN, MENZHENSHIJIAN, BINGRENSN, MENZHENLEIXING, "
                            "CHUZHENFUZHEN, SHIFOUDAIBAN, SHIFOUZHONGYI, TIWEN, CHEXIAOSHIJIAN, CHEXIAOZHESN, "
                            "CHEXIAOBEIZHUXINXI) VALUES (%1, 1, '%2', %3, '普通门诊', '初诊', FALSE, TRUE, 37.25, '%4', %5, %6)")
                 .arg(r.n)
                 .arg(r.written)
                 .arg(a)
                 .arg(r.deleted)
                 .arg(r.deleter)
                 .arg(QString::fromUtf8(r.note)));

    // The window is queried with its initial dates, which cover today. All three rows were written
    // last year, so a period applied to the time of writing would find none of them.
    TYiCheXiaoMenZhenDengJiRiZhiChaXun window(nullptr, &usd);
    auto column = [&](const QString &header) {
        QStringList values;
        QAbstractItemModel *m = window.MZRZ->Grid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == header)
                for (int r = 0; r < m->rowCount(); ++r)
                    values << m->index(r, c).data().toString();
        return values;
    };
    window.Button_ChaXunClick();
    // The latest deletion comes first: row 12 of 11:00, whose deleter 88 has no user record and
    // leaves the cell empty, then row 11 of 10:00.
    EXPECT_EQ(column(QStringLiteral("删除者")), (QStringList{QString(), QStringLiteral("系统管理员")}));
    EXPECT_EQ(column(QStringLiteral("删除备注信息")), (QStringList{QString(), QStringLiteral("重复")}));
    // Both decimals are shown here, unlike the single one in the log of current visits.
    EXPECT_EQ(column(QStringLiteral("体温")), (QStringList{"37.25", "37.25"}));
    window.Edit_ShanChuZhe->SetPicked(1, QStringLiteral("系统管理员"));
    window.Button_ChaXunClick();
    EXPECT_EQ(window.MZRZ->RecordCount(), 1);
    // Moving only the start back a day brings in row 13. The chosen deleter stays in force, so row
    // 12 remains out and the count is 2, not 3.
    window.DateEdit_Dt1->setDate(today.addDays(-1));
    window.Button_ChaXunClick();
    EXPECT_EQ(window.MZRZ->RecordCount(), 2);
}

TEST_F(OutpatientLogTest, RevokedOrdersFollowTheirRevocationTimeAndCarryTheirLines)
{
    const QString lastYear = QDate(today.year() - 1, 5, 1).toString(QStringLiteral("yyyy-MM-dd"));
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    const struct {
        int n;
        QString revoked;
        int revoker;
        const char *note;
        int lines;
    } sheets[] = {{21, day + QStringLiteral(" 10:00"), 1, "'开错'", 2},
                  {22, day + QStringLiteral(" 11:00"), 88, "NULL", 1},
                  {23, today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00"), 1, "NULL", 1}};
    for (const auto &s : sheets) {
        exec(QStringLiteral("INSERT INTO G_YIZHU_A1T2 (BINGRENSN, YIZHUZHESN, YIZHUSHIJIAN, YIZHUJILUSN, SHOUFEIBIAOZHI, "
                            "SHIFOUDAIBAN, CHEXIAOSHIJIAN, CHEXIAOZHESN, CHEXIAOBEIZHUXINXI) VALUES "
                            "(%1, 1, '%2', %3, FALSE, FALSE, '%4', %5, %6)")
                 .arg(a)
                 .arg(lastYear)
                 .arg(s.n)
                 .arg(s.revoked)
                 .arg(s.revoker)
                 .arg(QString::fromUtf8(s.note)));
        // Line numbers are the sheet number times ten plus the position, and the names repeat
        // them: sheet 21 gets 品210 and 品211, sheet 22 gets 品220. A line shown under the wrong
        // sheet can be told by its name. The second line of a sheet is marked as self-provided.
        for (int l = 0; l < s.lines; ++l)
            exec(QStringLiteral("INSERT INTO G_YIZHU_A2T2 (YIZHUJILUSN, MINGXIJILUSN, MLSN, MC, YONGLIANG, PINDU, TIANSHU, "
                                "FENZUDADANHAO, ZUNEIPAIXUHAO, SHIFOUZIBEI, SHIFOUZHENGDAN, ZHENGDANLEIXINGSN, FENLEI) "
                                "VALUES (%1, %2, 1, '品%2', 1, 1, 1, 1, %3, %4, FALSE, 0, '西药')")
                     .arg(s.n)
                     .arg(s.n * 10 + l)
                     .arg(l)
                     .arg(l == 1 ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
    }

    TYiCheXiaoYiZhuDanChaXunFrm window(nullptr, &usd);
    auto column = [](TQueryResult *result, const QString &header) {
        QStringList values;
        QAbstractItemModel *m = result->Grid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == header)
                for (int r = 0; r < m->rowCount(); ++r)
                    values << m->index(r, c).data().toString();
        return values;
    };
    window.Button_TongJiClick();
    EXPECT_EQ(column(window.DanJu, QStringLiteral("医嘱号")), (QStringList{"22", "21"}));
    EXPECT_EQ(column(window.DanJu, QStringLiteral("撤销人")), (QStringList{QString(), QStringLiteral("系统管理员")}));
    EXPECT_EQ(column(window.DanJu, QStringLiteral("撤销备注信息")), (QStringList{QString(), QStringLiteral("开错")}));
    // The lines follow the current sheet while the panel is hidden.
    EXPECT_TRUE(window.Rectangle_YiZhuDanNeiRong->isHidden());
    // After the query the first row is current, which is sheet 22 with its single line.
    EXPECT_EQ(column(window.YiZhuMingXi, QStringLiteral("名称")), QStringList{QStringLiteral("品220")});
    // Record numbers start at zero, so 1 is the second row, sheet 21. Moving there must bring in
    // the lines and the sheet number without a further click.
    window.DanJu->DataSet->SetRecNo(1);
    EXPECT_EQ(column(window.YiZhuMingXi, QStringLiteral("名称")), (QStringList{QStringLiteral("品210"), QStringLiteral("品211")}));
    EXPECT_EQ(column(window.YiZhuMingXi, QStringLiteral("自备")), (QStringList{QString(), QStringLiteral("是")}));
    EXPECT_EQ(window.Edit_YiZhuDanHao->text(), QStringLiteral("21"));

    // Sheet 22 was revoked by 88, so choosing user 1 leaves sheet 21 alone.
    window.ComboBox_CheXiaoZhe->setCurrentIndex(window.ComboBox_CheXiaoZhe->findData(1, Qt::UserRole));
    window.Button_TongJiClick();
    EXPECT_EQ(column(window.DanJu, QStringLiteral("医嘱号")), QStringList{"21"});
    window.DateEdit_Dt1->setDate(today.addDays(-5));
    window.DateEdit_Dt2->setDate(today.addDays(-4));
    window.Button_TongJiClick();
    EXPECT_EQ(window.DanJu->RecordCount(), 0);
    // With no sheet left, the lines of the one shown before must go as well.
    EXPECT_EQ(window.YiZhuMingXi->Grid->model()->rowCount(), 0);
}

TEST_F(OutpatientLogTest, OrderStatisticsCountSelfProvidedLinesNowhereAndBacklogNever)
{
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    // Sheet 32 is charged, sheet 33 gets nothing but a self-provided line, and sheet 34 is
    // backlog.
    const struct {
        int n;
        qint64 who;
        const char *time;
        bool charged, backlog;
    } sheets[] = {{31, a, "09:00", false, false}, {32, b, "10:00", true, false}, {33, a, "11:00", false, false},
                  {34, a, "12:00", false, true}};
    for (const auto &s : sheets)
        exec(QStringLiteral("INSERT INTO G_YIZHU_A1 (BINGRENSN, YIZHUZHESN, YIZHUSHIJIAN, YIZHUJILUSN, SHOUFEIBIAOZHI, "
                            "SHIFOUDAIBAN) VALUES (%1, 1, '%2 %3', %4, %5, %6)")
                 .arg(s.who)
                 .arg(day, QLatin1String(s.time))
                 .arg(s.n)
                 .arg(s.charged ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
                 .arg(s.backlog ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
    const struct {
        int sheet, line, mlsn, dose, times, days;
        const char *k1, *k2;
        bool own;
    } lines[] = {{31, 1, 501, 2, 3, 2, "1.5", "1", false}, {31, 2, 502, 1, 1, 1, "9", "9", true},
                 {32, 3, 501, 1, 1, 5, "2", "2", false},   {33, 4, 502, 1, 1, 1, "9", "9", true},
                 {34, 5, 501, 100, 1, 1, "1", "1", false}};
    // %2 and %3 occur twice: the line number also serves as the position within its group, and the
    // item number ends the name, so item 501 is called 品501.
    for (const auto &l : lines)
        exec(QStringLiteral("INSERT INTO G_YIZHU_A2 (YIZHUJILUSN, MINGXIJILUSN, MLSN, MC, YONGLIANG, PINDU, TIANSHU, "
                            "DANJIA_K1, DANJIA_K2, FENZUDADANHAO, ZUNEIPAIXUHAO, SHIFOUZIBEI, SHIFOUZHENGDAN, "
                            "ZHENGDANLEIXINGSN) VALUES (%1, %2, %3, '品%3', %4, %5, %6, %7, %8, 1, %2, %9, FALSE, 0)")
                 .arg(l.sheet)
                 .arg(l.line)
                 .arg(l.mlsn)
                 .arg(l.dose)
                 .arg(l.times)
                 .arg(l.days)
                 .arg(QLatin1String(l.k1), QLatin1String(l.k2))
                 .arg(l.own ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));

    TYiZhuDanChaXunTongJiFrm window(nullptr, &usd);
    auto column = [](TQueryResult *result, const QString &header) {
        QStringList values;
        QAbstractItemModel *m = result->Grid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == header)
                for (int r = 0; r < m->rowCount(); ++r)
                    values << m->index(r, c).data().toString();
        return values;
    };
    const QString note = QStringLiteral("（收费处可以恢复原价或另行优惠收费,实际收费价以收费单为准）");
    window.Button_TongJiClick();
    EXPECT_EQ(column(window.DanJu, QStringLiteral("医嘱单号")), (QStringList{"33", "32", "31"}));
    // Sheet 33 has only a self-provided line. It is still listed, but its amount is an empty cell
    // and not 0.00.
    EXPECT_EQ(column(window.DanJu, QStringLiteral("优惠前")), (QStringList{"", "10.00", "18.00"}));
    EXPECT_EQ(window.DanJu->TotalLabel->text(),
              QStringLiteral("总计 3 张医嘱单,优惠前合计   28.00元, 优惠后合计   22.00元, 优惠金额    6.00元") + note);
    // Leaves out sheet 32, the charged one. The condition stays set for the steps below.
    window.DanJuTiaoJian.Charged->setCurrentIndex(2); // 否
    window.Button_TongJiClick();
    EXPECT_EQ(column(window.DanJu, QStringLiteral("医嘱单号")), (QStringList{"33", "31"}));
    // Opens the lines of the current sheet, 33. After that the lines follow the data set, so
    // moving to row 1, sheet 31, needs no second click.
    window.Button3Click();
    EXPECT_EQ(column(window.DanJuMingXi, QStringLiteral("名称")), QStringList{QStringLiteral("品502")});
    window.DanJu->DataSet->SetRecNo(1);
    EXPECT_EQ(column(window.DanJuMingXi, QStringLiteral("名称")), (QStringList{QStringLiteral("品501"), QStringLiteral("品502")}));

    // The lines: self-provided ones listed but in no amount.
    window.Button1Click();
    // Four lines include the one of the charged sheet 32, so the condition set on the sheets does
    // not reach this list. The line of the backlog sheet 34 is missing.
    EXPECT_EQ(window.MX->RecordCount(), 4);
    EXPECT_EQ(window.MX->TotalLabel->text(),
              QStringLiteral("(不含自备)总计 2 项,合计使用数量17,优惠前合计   28.00元, 优惠后合计   22.00元, 优惠金额    6.00元") +
                  note);
    window.MingXiTiaoJian.Item->SetPicked(502, QStringLiteral("品502"));
    window.Button1Click();
    EXPECT_EQ(window.MX->RecordCount(), 2);

    // The summary: per item, self-provided lines not at all, a plain average.
    window.Button4Click();
    // Item 501 appears although 502 is still picked for the lines, so the summary has conditions
    // of its own. Item 502 has only self-provided lines and drops out entirely.
    EXPECT_EQ(column(window.MingXiHuiZong, QStringLiteral("项目名称")), QStringList{QStringLiteral("品501")});
    EXPECT_EQ(column(window.MingXiHuiZong, QStringLiteral("合计数量")), QStringList{"17"});
    EXPECT_EQ(column(window.MingXiHuiZong, QStringLiteral("合计金额")), QStringList{"22.00"});
    // The mean of the two prices after the discount, (1 + 2) / 2 = 1.500. Weighted by quantity it
    // would be 22 / 17, about 1.294.
    EXPECT_EQ(column(window.MingXiHuiZong, QStringLiteral("平均价格")), QStringList{"1.500"});
    EXPECT_EQ(column(window.MingXiHuiZong, QStringLiteral("开单次数")), QStringList{"2"});
}

} // namespace
