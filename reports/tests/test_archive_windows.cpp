// The code browser and the archive windows on a fresh database: what each
// list shows for a table of typed texts (quotes, wildcards and blanks among
// them), the sealing and unsealing of archives from the window, also when
// another workstation sealed the archive first, and the lists of archives in
// use and of family members.

#include "ClinicTestKit.h"
#include "UArchiveListFrm.h"
#include "UArchiveQueryData.h"
#include "UBingRenDangAnFengCunGuanLiFrm.h"
#include "UCodeBrowserData.h"
#include "UGloResourceString.h"
#include "UGridLink.h"
#include "UJiBingICDShouShuCaoZuoBianMaFrm.h"
#include "UPeriodQueryKit.h"
#include "USqlKit.h"
#include "UjzqFunPack.h"

#include "ModalPick.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

// Readable texts in the failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
// Both overloads stand in the global namespace, where QString is declared, because googletest
// finds PrintTo by argument-dependent lookup. Moved into the anonymous namespace below, they would
// be passed over for its generic printing.
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace {

// The texts a grid shows in the column with this header, top to bottom.
QStringList GridColumn(QTableView *grid, const QString &header)
{
    QStringList values;
    QAbstractItemModel *m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == header) {
            for (int r = 0; r < m->rowCount(); ++r)
                values << m->index(r, c).data().toString();
            return values;
        }
    // An empty list alone could match an expectation of no rows, so a misspelled header is
    // recorded as a failure of its own.
    ADD_FAILURE() << "no column " << header.toStdString();
    return values;
}

// The counterpart of GridColumn for a query result without a window. Values are trimmed, so
// padding around a stored text does not matter to the comparison.
QStringList Column(const TQueryRows &rows, const QString &field)
{
    QStringList values;
    for (int r = 0; r < rows.Rows.size(); ++r)
        values << rows.Value(r, field).toString().trimmed();
    return values;
}

// Routes the message boxes of TjzqFunPack into a list, so a test can click through the windows
// without a dialog waiting for a person. A test sets the reply in "answer" before the click and
// reads the texts in "shown" afterwards, in the order they came up.
class ArchiveWindowTest : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        usd.UserSN = 1;
        usd.UserName = QStringLiteral("系统管理员");
        // The lambda reads the member at the moment a box comes up, so a test may change the reply
        // between two clicks. The prefix keeps the kind of box checkable together with its text.
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind kind, const QString &msg) {
            shown << QString::fromLatin1(kind == TMessageBoxKind::Confirm ? "confirm: "
                                         : kind == TMessageBoxKind::Error ? "error: "
                                                                          : "info: ")
                    + msg;
            return answer;
        });
    }
    void TearDown() override
    {
        // The responder holds a pointer to this fixture. Left in place, it would be called on a
        // destroyed object by the next message box of a later test.
        TjzqFunPack::SetDialogResponder(nullptr);
        FreshDatabaseTest::TearDown();
    }

    // A patient with a search code and own codes.
    qint64 patient(const QString &name, const QString &jsm, const QString &bm1 = QString())
    {
        TPatientData pd;
        pd.aac003 = name;
        pd.xb = QStringLiteral("女");
        pd.jsm = jsm;
        pd.bm1 = bm1;
        pd.csrq = QDateTime(QDate(1980, 5, 6), QTime(0, 0));
        pd.lxdz_txdz = QStringLiteral("城东路1号");
        const qint64 id = dm().RenYuan_ZengJiaDangAn(pd, &usd);
        // EXPECT rather than ASSERT, because the fatal form contains a plain return and does not
        // compile in a function with a result.
        EXPECT_GT(id, 0);
        return id;
    }
    // Seals through the data module directly, for tests that need an archive already sealed before
    // the window opens.
    bool seal(qint64 aac001) { return dm().RenYuan_FengCunHuoJieFengCunDangAn(aac001, true, &usd); }


    TmyUserSecurityData usd;
    QStringList shown;
    int answer = mrYes;
};

// --- the code browser -------------------------------------------------------

TEST_F(ArchiveWindowTest, CodeBrowserOpensOnTwoHundredAndSearchesOnEnterOnly)
{
    // 320 disease codes; a few with quotes and wildcards in their names.
    for (int i = 0; i < 320; ++i)
        exec(QStringLiteral("INSERT INTO G_AC04_A1 (ICD10BIANMA, MINGCHENG, PINYIN, MINGXIJILUSN, SHIFOUXITONGGUANLI) "
                            "VALUES ('A%1', '病%2', 'B%1', %3, TRUE)")
                 .arg(i, 3, 10, QLatin1Char('0'))
                 .arg(999 - i)
                 .arg(i + 1));
    // Row i above has code A plus i and name 病 plus 999 - i, so A000 is 病999 and A319 is 病680.
    // Names therefore run against the codes, and a list ordered by code would fail the checks. The
    // doubled quote here is stored as a single one.
    exec(QStringLiteral("INSERT INTO G_AC04_A1 (ICD10BIANMA, MINGCHENG, PINYIN, MINGXIJILUSN, SHIFOUXITONGGUANLI) "
                        "VALUES ('Z01', '奥''尔病 100%', 'AEB', 1001, TRUE)"));
    exec(QStringLiteral("INSERT INTO G_AC04_A2 (BIANMA, MINGCHENG, PINYIN, MINGXIJILUSN, SHIFOUXITONGGUANLI) "
                        "VALUES ('01.2_', '颅骨切开术', 'LGQKS', 1, TRUE)"));
    // The partner of the row above: if "_" worked as a wildcard, the search for "2_" would match
    // the "23" in this code as well.
    exec(QStringLiteral("INSERT INTO G_AC04_A2 (BIANMA, MINGCHENG, PINYIN, MINGXIJILUSN, SHIFOUXITONGGUANLI) "
                        "VALUES ('01.23', '颅骨再切开', 'LGZQK', 2, TRUE)"));

    TJiBingICDShouShuCaoZuoBianMaFrm window(nullptr, &usd);
    // The table holds 321 rows, so this count comes from the limit on opening. A search with an
    // empty text has a different limit, 300.
    EXPECT_EQ(window.FDQuery_ICD->RecordCount(), 200);
    EXPECT_EQ(window.FDQuery_ShouShuCaoZuo->RecordCount(), 2);
    EXPECT_EQ(window.Edit_Query_ICD->maxLength(), 10);

    // Typing alone does not search.
    window.Edit_Query_ICD->insert(QStringLiteral("病99")); // as an input method commits it
    // A search would have cut the list to the ten names from 病990 to 病999, so an unchanged 200
    // shows that none ran.
    EXPECT_EQ(window.FDQuery_ICD->RecordCount(), 200);

    struct Case {
        QString typed;
        int rows;
        QString first; // the first name by name order
    };
    // The text may match the name, the code or the pinyin. "B00" finds B000 to B009, whose names
    // run from 病999 down to 病990, hence ten rows with 病990 first. As a pattern, "0%" would match
    // far more than the single name that really contains these two characters.
    const Case cases[] = {
        {QString(), 300, QStringLiteral("奥'尔病 100%")}, // every entry, the first 300 by name
        {QStringLiteral("病99"), 10, QStringLiteral("病990")},
        {QStringLiteral("b00"), 0, QString()},        // the case is kept: the pinyin codes are upper case
        {QStringLiteral("B00"), 10, QStringLiteral("病990")},
        {QStringLiteral("A319"), 1, QStringLiteral("病680")},
        {QStringLiteral("'"), 1, QStringLiteral("奥'尔病 100%")},
        {QStringLiteral("0%"), 1, QStringLiteral("奥'尔病 100%")},
        {QStringLiteral("_"), 0, QString()},
        {QStringLiteral("  "), 300, QStringLiteral("奥'尔病 100%")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        window.Edit_Query_ICD->setText(c.typed);
        QTest::keyClick(window.Edit_Query_ICD, Qt::Key_Return);
        EXPECT_EQ(window.FDQuery_ICD->RecordCount(), c.rows);
        const QStringList names = GridColumn(window.StringGrid_ICD, QStringLiteral("疾病名称"));
        if (c.rows > 0) {
            // A fatal check, since first() on an empty list is not allowed.
            ASSERT_FALSE(names.isEmpty());
            EXPECT_EQ(names.first(), c.first);
            QStringList sorted = names;
            // QString compares by code unit and not by locale, so the query has to order names by
            // their character codes for the two lists to agree.
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(names, sorted);
        }
    }

    // The operation codes: "_" is a plain character in the code.
    window.Edit_Query_ShouShuCaoZuo->setText(QStringLiteral("2_"));
    QTest::keyClick(window.Edit_Query_ShouShuCaoZuo, Qt::Key_Return);
    EXPECT_EQ(GridColumn(window.StringGrid_ShouShuCaoZuo, QStringLiteral("编码")), QStringList{QStringLiteral("01.2_")});
}

// --- sealing ---------------------------------------------------------------

TEST_F(ArchiveWindowTest, SealingFromTheWindowAndUnsealingFromTheList)
{
    const qint64 zhang = patient(QStringLiteral("张三丰"), QStringLiteral("ZSF"));
    patient(QStringLiteral("李四"), QStringLiteral("LS"));
    TBingRenDangAnFengCunGuanLiFrm window(nullptr, &usd);
    EXPECT_EQ(window.FDQuery_PatientList->RecordCount(), 0);
    EXPECT_EQ(window.Edit_BingRenXingMing->text(), QStringLiteral("(无)"));

    // Without an archive chosen only the glow and the balloon answer.
    window.Button1->click();
    EXPECT_TRUE(shown.isEmpty());

    // The first lambda opens the picker and the second one receives it as a widget and works it.
    // Two patients exist at this point, so the picker has to narrow the list to the one named.
    WithModal([&] { window.CornerButton_ZhiDingJiaoFeiRen->click(); },
              [&](QWidget *picker) { PickTheOneRow(picker, QStringLiteral("张三丰")); });
    EXPECT_EQ(window.ArchiveToSeal(), zhang);
    EXPECT_EQ(window.Edit_BingRenXingMing->text(), QStringLiteral("张三丰"));

    answer = mrNo;
    window.Button1->click();
    ASSERT_EQ(shown.size(), 1);
    // Only the beginning and the end of the question are compared, because the age between them
    // depends on the day the test runs.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("confirm: 确认要封存该人员档案吗?\r\n姓名:张三丰\r\n年龄:")));
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("\r\n地址:城东路1号")));
    EXPECT_EQ(window.FDQuery_PatientList->RecordCount(), 0);

    answer = mrYes;
    window.Button1->click();
    EXPECT_EQ(GridColumn(window.StringGrid_PatientList, QStringLiteral("姓名")), QStringList{QStringLiteral("张三丰")});
    EXPECT_EQ(GridColumn(window.StringGrid_PatientList, QStringLiteral("封存者")), QStringList{QStringLiteral("系统管理员")});
    // A successful sealing also drops the choice, so another click on the button would find no
    // archive chosen.
    EXPECT_EQ(window.ArchiveToSeal(), -1);
    EXPECT_EQ(window.Edit_BingRenXingMing->text(), QStringLiteral("(无)"));
    EXPECT_EQ(shown.size(), 2); // the question only

    // The sealed archive is no longer offered by the picker.
    WithModal([&] { window.CornerButton_ZhiDingJiaoFeiRen->click(); },
              [&](QWidget *picker) {
                  // The line edit is found by its object name, so renaming it in the picker breaks
                  // this step. Escape leaves the picker, and the choice has to stay at -1 although
                  // a name was typed.
                  auto *edit = picker->findChild<QLineEdit *>(QStringLiteral("Edit_Query"));
                  edit->setText(QStringLiteral("张三丰"));
                  QTest::keyClick(edit, Qt::Key_Escape);
              });
    EXPECT_EQ(window.ArchiveToSeal(), -1);

    // Emptied so that index 0 below is the question about unsealing. The reply is still mrYes from
    // the sealing above.
    shown.clear();
    window.Button_TongJi->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("confirm: 确认要解除封存该人员档案吗?\r\n姓名:张三丰")));
    EXPECT_EQ(window.FDQuery_PatientList->RecordCount(), 0);
    // The flag is read from the table itself, since an empty list alone would not prove that the
    // archive was released.
    EXPECT_FALSE(scalar(QStringLiteral("SELECT ISLOCKED FROM G_JCXXB WHERE AAC001 = %1").arg(zhang)).toBool());
    // With an empty list the button does nothing.
    window.Button_TongJi->click();
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(ArchiveWindowTest, AnArchiveSealedMeanwhileAtAnotherDeskIsReportedAndListedOnce)
{
    const qint64 wang = patient(QStringLiteral("王五"), QStringLiteral("WW"));
    TBingRenDangAnFengCunGuanLiFrm window(nullptr, &usd);
    WithModal([&] { window.CornerButton_ZhiDingJiaoFeiRen->click(); },
              [&](QWidget *picker) { PickTheOneRow(picker, QStringLiteral("王五")); });
    ASSERT_EQ(window.ArchiveToSeal(), wang);

    // The result is carried out in a variable and asserted afterwards, because an ASSERT inside
    // the lambda would leave only the lambda and let the test go on. The window is not told about
    // the change and still holds 王五 as its choice.
    bool sealedThere = false;
    RunOnTwoWorkstations(
        dm(), [&](TMyDataModule &other) { sealedThere = other.RenYuan_FengCunHuoJieFengCunDangAn(wang, true, &usd); },
        [] {});
    ASSERT_TRUE(sealedThere);

    window.Button1->click();
    // First the usual question, then the error: the conflict shows up only when the sealing is
    // tried, after the user has confirmed.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("error: 操作失败!"))) << shown[1].toStdString();
    // The list was empty when the window opened, so this row shows that it was read again even
    // though the window's own attempt failed.
    EXPECT_EQ(GridColumn(window.StringGrid_PatientList, QStringLiteral("姓名")), QStringList{QStringLiteral("王五")});
}

TEST_F(ArchiveWindowTest, SealedArchivesSearchedByTheirCodesAsTyped)
{
    // The tuples hold name, search code and own code. Deduction turns the literals into const char
    // pointers, which gives the four tuples the same type, as the braced list requires.
    for (const auto &[name, jsm, bm1] : {std::tuple{"赵一", "ZY", "K-1"}, std::tuple{"钱二%", "QE", "K_2"},
                                         std::tuple{"孙'三", "SS", ""}, std::tuple{"李四", "LS", ""}})
        ASSERT_TRUE(seal(patient(QString::fromUtf8(name), QLatin1String(jsm), QLatin1String(bm1))));
    patient(QStringLiteral("周五"), QStringLiteral("ZW")); // in use: never listed here

    TBingRenDangAnFengCunGuanLiFrm window(nullptr, &usd);
    // Ordered by the character codes of the names, which differs from the order of sealing above.
    EXPECT_EQ(GridColumn(window.StringGrid_PatientList, QStringLiteral("姓名")),
              (QStringList{QStringLiteral("孙'三"), QStringLiteral("李四"), QStringLiteral("赵一"), QStringLiteral("钱二%")}));
    struct Case {
        const char *typed;
        QStringList names;
    };
    // Three fields are searched. "k" finds nothing: upper-cased it occurs in none of the search
    // codes ZY, QE, SS and LS, and as typed it differs from K-1 and K_2. "_" must find K_2 alone,
    // while a wildcard would list all four archives.
    const Case cases[] = {
        {"zy", {QStringLiteral("赵一")}},                 // the search code upper-cased
        {"k", {}},                                        // own codes compared as typed
        {"K", {QStringLiteral("赵一"), QStringLiteral("钱二%")}},
        {"_", {QStringLiteral("钱二%")}},
        {"%", {QStringLiteral("钱二%")}},
        {"'", {QStringLiteral("孙'三")}},
        {"周五", {}},
        {"  ", {QStringLiteral("孙'三"), QStringLiteral("李四"), QStringLiteral("赵一"), QStringLiteral("钱二%")}},
    };
    for (const Case &c : cases) {
        // Unlike the code browser, this box filters on the change of text alone, without Enter.
        window.Edit_JieGuoZhongJianSuo->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(GridColumn(window.StringGrid_PatientList, QStringLiteral("姓名")), c.names) << c.typed;
    }
}

// --- archives in use and families ---------------------------------------------

TEST_F(ArchiveWindowTest, ArchivesInUseAndFamilyMembersLeaveSealedArchivesOut)
{
    const qint64 a = patient(QStringLiteral("陈大"), QStringLiteral("CD"));
    const qint64 b = patient(QStringLiteral("陈小"), QStringLiteral("CX"));
    const qint64 c = patient(QStringLiteral("林%'"), QStringLiteral("L"));
    const qint64 sealed = patient(QStringLiteral("陈封"), QStringLiteral("CF"));
    ASSERT_TRUE(seal(sealed));
    exec(QStringLiteral("INSERT INTO G_JT_A1 (JIATINGSN, JIATINGBIANHAO) VALUES (1, 'JT001')"));
    // JT001 is the beginning of JT0012, so a search by prefix or by part of the number would mix
    // the two families.
    exec(QStringLiteral("INSERT INTO G_JT_A1 (JIATINGSN, JIATINGBIANHAO) VALUES (2, 'JT0012')"));
    exec(QStringLiteral("INSERT INTO G_JT_A2 (JIATINGSN, BINGRENSN) VALUES (1, %1)").arg(a));
    exec(QStringLiteral("INSERT INTO G_JT_A2 (JIATINGSN, BINGRENSN) VALUES (1, %1)").arg(sealed));
    exec(QStringLiteral("INSERT INTO G_JT_A2 (JIATINGSN, BINGRENSN) VALUES (2, %1)").arg(b));
    exec(QStringLiteral("INSERT INTO G_JT_A2 (JIATINGSN, BINGRENSN) VALUES (2, %1)").arg(c));

    TArchiveQueryData data(dm());
    struct InUse {
        const char *typed;
        QStringList names;
    };
    // "封" occurs only in the name of the sealed archive, so the empty result shows that sealing
    // outweighs a match. A blank puts no condition on the name.
    const InUse inUse[] = {{"陈", {QStringLiteral("陈大"), QStringLiteral("陈小")}},
                           {"封", {}},
                           {"%", {QStringLiteral("林%'")}},
                           {"'", {QStringLiteral("林%'")}},
                           {" ", {QStringLiteral("陈大"), QStringLiteral("陈小"), QStringLiteral("林%'")}}};
    for (const InUse &t : inUse) {
        QStringList names = Column(data.ArchivesInUse(QString::fromUtf8(t.typed)), QStringLiteral("AAC003"));
        names.sort();
        QStringList expected = t.names;
        // Both sides are sorted, so the test fixes which archives are listed but not their order.
        expected.sort();
        EXPECT_EQ(names, expected) << t.typed;
    }
    // Pins the number of columns, so a field added to or dropped from the query has to be followed
    // up here.
    EXPECT_EQ(data.ArchivesInUse(QString()).Fields.size(), 27);

    struct Family {
        const char *typed;
        QStringList rows; // "family number:name", in list order
    };
    // The sealed 陈封 belongs to JT001 and shares the surname, yet must be missing whether the
    // search goes by number, by name or by nothing at all.
    const Family families[] = {
        {"JT001", {QStringLiteral("JT001:陈大")}},                                 // exact number, sealed left out
        {"JT00", {}},                                                               // part of a number finds no family
        {"陈", {QStringLiteral("JT001:陈大"), QStringLiteral("JT0012:陈小")}},      // only the matching members
        {"JT0012", {QStringLiteral("JT0012:陈小"), QStringLiteral("JT0012:林%'")}},
        {"%", {QStringLiteral("JT0012:林%'")}},
        {"", {QStringLiteral("JT001:陈大"), QStringLiteral("JT0012:陈小"), QStringLiteral("JT0012:林%'")}},
    };
    for (const Family &f : families) {
        const TQueryRows rows = data.FamilyMembers(QString::fromUtf8(f.typed));
        QStringList got;
        for (int r = 0; r < rows.Rows.size(); ++r)
            got << rows.Value(r, QStringLiteral("JIATINGBIANHAO")).toString().trimmed() + QLatin1Char(':') +
                       rows.Value(r, QStringLiteral("AAC003")).toString().trimmed();
        QStringList sortedGot = got, sortedExpected = f.rows;
        // Members of one family come in no particular order.
        sortedGot.sort();
        sortedExpected.sort();
        EXPECT_EQ(sortedGot, sortedExpected) << f.typed;
    }
}

TEST_F(ArchiveWindowTest, TheArchiveListsStayEmptyUntilAskedAndShowNoSealedArchive)
{
    const qint64 a = patient(QStringLiteral("郭靖"), QStringLiteral("GJ"));
    const qint64 b = patient(QStringLiteral("郭襄"), QStringLiteral("GX"));
    ASSERT_TRUE(seal(b));
    exec(QStringLiteral("INSERT INTO G_JT_A1 (JIATINGSN, JIATINGBIANHAO) VALUES (7, 'F-7')"));
    exec(QStringLiteral("INSERT INTO G_JT_A2 (JIATINGSN, BINGRENSN) VALUES (7, %1)").arg(a));
    exec(QStringLiteral("INSERT INTO G_JT_A2 (JIATINGSN, BINGRENSN) VALUES (7, %1)").arg(b));

    TBingRenJiChuXinXiChaXunFrm patients(nullptr, &usd);
    // The window opens without running its query; the list is filled by the button.
    EXPECT_FALSE(patients.PatientList->IsOpen());
    patients.Edit_ChaXun->setText(QStringLiteral("郭"));
    patients.Button_ChaXun->click();
    EXPECT_EQ(GridColumn(patients.PatientList->Grid, QStringLiteral("姓名")), QStringList{QStringLiteral("郭靖")});
    // Only the presence of one age is checked, as its value changes with the current date.
    EXPECT_EQ(GridColumn(patients.PatientList->Grid, QStringLiteral("年龄")).size(), 1);

    TJiaTingDangAnChaXunFrm families(nullptr, &usd);
    EXPECT_FALSE(families.PatientList->IsOpen());
    families.Edit_ChaXun->setText(QStringLiteral("F-7"));
    families.Button_ChaXun->click();
    EXPECT_EQ(GridColumn(families.PatientList->Grid, QStringLiteral("姓名")), QStringList{QStringLiteral("郭靖")});
    EXPECT_EQ(GridColumn(families.PatientList->Grid, QStringLiteral("家庭档案号")), QStringList{QStringLiteral("F-7")});
}

} // namespace
