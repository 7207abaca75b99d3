// What the administration windows read and store: grants, departments, the
// clinic's QR pictures and the reference library.
#include "TestProgramFolder.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"

#include <gtest/gtest.h>

namespace {

// Helpers for rows that more than one test needs. The operators and departments are created
// through the data layer with no user given, and the new number is returned for later reads.
class AdminData : public FreshDatabaseTest
{
protected:
    qint64 newOperator(const QString &name)
    {
        TOperatorValues v;
        v.xm = name;
        // The new operator joins department 1, which has to be in the fresh database already.
        v.bumenbianhao = 1;
        v.caozuoyuanjiaose = true;
        return dm().CaoZuoYuan_ZengJia(nullptr, v);
    }
    qint64 newDepartment(const QString &name, const QString &kind, bool locked)
    {
        return dm().KeShiBuMen_ZengJia(nullptr, name, kind, locked, QString());
    }
    // Returns one column in row order, so a comparison checks sorting as well as content. A
    // missing field is reported by the check on its index, with the field's name, and doesn't stop
    // the test.
    QStringList column(const TReferenceRows &rows, const QString &field)
    {
        QStringList values;
        const int index = rows.FieldIndex(field);
        EXPECT_GE(index, 0) << field.toStdString();
        for (const auto &row : rows.Rows)
            values << row.value(index).toString();
        return values;
    }
};

} // namespace

// Follows one operator from no grant rows, through the rebuild, to a full set with one right
// granted. The two rebuild calls stand between the empty and the full read, so the new rows can be
// put down to them.
TEST_F(AdminData, ANewOperatorGetsEveryRightInDisplayOrderAndOneFlipStoresOneGrant)
{
    const qint64 nurse = newOperator(QStringLiteral("护士甲"));
    ASSERT_GT(nurse, 0);
    EXPECT_TRUE(dm().ReadOperatorGrants(int(nurse)).isEmpty()) << "no grant rows before the rebuild";
    ASSERT_TRUE(dm().UpdateSystemRights());
    dm().DBExecProc_UpdateUserRights();

    const QVector<TGrantRow> grants = dm().ReadOperatorGrants(int(nurse));
    // This must be an ASSERT: the loop uses the position of a grant as index into
    // RightsCatalogue(), so more grants than rights would read past its end.
    ASSERT_EQ(grants.size(), RightsCatalogue().size());
    for (int i = 0; i < grants.size(); ++i) {
        EXPECT_EQ(grants[i].QUANXIANSN, RightsCatalogue()[i].id) << "ordered by the display order, which is the id";
        EXPECT_EQ(grants[i].QUANXIANMINGCHENG, RightsCatalogue()[i].label);
        EXPECT_EQ(grants[i].USERSN, nurse);
        EXPECT_FALSE(grants[i].SHIFOUSHOUQUAN) << "a new operator starts without rights";
    }

    ASSERT_TRUE(dm().SetOperatorGrant(int(nurse), _TQuanXian_Rec::HuaJiaShouFei, true));
    // All grants are read again and counted, so a write that also switched on other rights of this
    // operator would give more than 1.
    int granted = 0;
    for (const TGrantRow &g : dm().ReadOperatorGrants(int(nurse)))
        granted += g.SHIFOUSHOUQUAN ? 1 : 0;
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AC03_A2 WHERE USERSN = 1 AND SHIFOUSHOUQUAN")).toInt(),
              RightsCatalogue().size())
        << "the administrator's grants are untouched";
    // Both calls must return false: a write that matches no row counts as failed, even though the
    // statement itself has no error.
    EXPECT_FALSE(dm().SetOperatorGrant(int(nurse), 99999, true)) << "no such right: nothing stored";
    EXPECT_FALSE(dm().SetOperatorGrant(9999, _TQuanXian_Rec::HuaJiaShouFei, true)) << "no such operator";
}

TEST_F(AdminData, DepartmentsListEnabledFirstThenByKindAndNumber)
{
    const qint64 pharmacy = newDepartment(QStringLiteral("西药房"), _dbFieldValue_DEPTKIND_YAOFANG, false);
    // The disabled department is created second, so its number lies between the others. A list
    // sorted by number alone would not put it last.
    const qint64 closed = newDepartment(QStringLiteral("旧化验室"), _dbFieldValue_DEPTKIND_HUAYAN, true);
    const qint64 clinic = newDepartment(QStringLiteral("内科"), _dbFieldValue_DEPTKIND_LINCHUANG, false);
    const qint64 clinic2 = newDepartment(QStringLiteral("中医科"), _dbFieldValue_DEPTKIND_LINCHUANG, false);
    QVector<int> order;
    for (const TDepartmentRow &d : dm().ReadDepartmentList())
        order << d.DEPTSN;
    // Kinds sort by their stored text: 临床 < 药房 < 财务 in the database's
    // collation, whatever it is; read the expected order from the database.
    QVector<int> expected;
    // The query leaves out disabled departments, and the one closed here is appended by hand
    // below. This works as long as the fresh database has no disabled department of its own.
    QSqlQuery q = SqlKit(dm()).OpenQuery(
        QStringLiteral("SELECT DEPTSN FROM G_AE02_A1 WHERE NOT ISLOCKED ORDER BY DEPTKIND, DEPTSN"));
    while (q.next())
        expected << q.value(0).toInt();
    q.finish();
    expected << int(closed);
    EXPECT_EQ(order, expected);
    // Both are of the same kind, so their numbers decide, and the one created first comes first.
    EXPECT_LT(order.indexOf(int(clinic)), order.indexOf(int(clinic2)));
    EXPECT_EQ(order.last(), int(closed)) << "a disabled department sorts after all enabled ones";

    QVector<int> offered;
    for (const TChoiceItem &item : dm().ReadUnlockedDepartments())
        offered << item.value;
    EXPECT_FALSE(offered.contains(int(closed)));
    EXPECT_TRUE(offered.contains(int(pharmacy)));
}

TEST_F(AdminData, ADepartmentNameCountsAsTakenWhateverBlanksSurroundIt)
{
    const qint64 clinic = newDepartment(QStringLiteral("内科"), _dbFieldValue_DEPTKIND_LINCHUANG, false);
    // Written with SQL so that the blanks around the name are in the table for certain, whatever
    // the normal way of adding a department does with them.
    exec(QStringLiteral("INSERT INTO G_AE02_A1 (DEPTSN, DEPTNAME, DEPTKIND, ISLOCKED) VALUES (90, '  外科 ', '临床', FALSE)"));
    // except is the number of a department to leave out of the count, as needed when one is saved
    // under its own name; -1 leaves out none. Blanks around a name are ignored on both sides: "
    // 内科  " finds 内科 and gives 1. A blank inside counts, so "内 科" gives 0.
    struct Case {
        const char *name;
        int except;
        int expected;
    } cases[] = {
        {"内科", -1, 1},
        {"  内科  ", -1, 1},
        {"内科", int(clinic), 0}, // its own name
        {"外科", -1, 1},
        {"外科", 90, 0},
        {"内 科", -1, 0},
        {"儿科", -1, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dm().CountDepartmentsNamed(QString::fromUtf8(c.name), c.except), c.expected) << c.name;
}

TEST_F(AdminData, QrPicturesStoreTheBytesUnchangedAndNullClears)
{
    TRulePictures none = dm().ReadRulePictures();
    for (const QByteArray &b : none.bytes)
        EXPECT_TRUE(b.isNull());

    // The lengths are given explicitly and the data ends in a zero byte, 8 + 3000 + 1 = 3009 bytes
    // in all. A picture cut at a zero byte, or changed as if it were text, would not compare
    // equal.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3000, '\x01') + QByteArray(1, '\0');
    const QByteArray jpeg = QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(500, '\x7f');
    ASSERT_TRUE(dm().StoreRulePicture(TRulePicture::WeiXin, png));
    ASSERT_TRUE(dm().StoreRulePicture(TRulePicture::QiTa, jpeg));
    TRulePictures stored = dm().ReadRulePictures();
    // Two of the four pictures were stored, with different bytes, so a value that landed in the
    // wrong column shows up here.
    EXPECT_TRUE(stored[TRulePicture::FuWu].isNull());
    EXPECT_EQ(stored[TRulePicture::WeiXin], png);
    EXPECT_TRUE(stored[TRulePicture::ZhiFuBao].isNull());
    EXPECT_EQ(stored[TRulePicture::QiTa], jpeg);

    ASSERT_TRUE(dm().StoreRulePicture(TRulePicture::WeiXin, QByteArray()));
    // Read straight from the column to show that a null array is stored as NULL and not as an
    // empty blob. The next check shows that clearing one picture leaves the other in place.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT SHOUKUANERWEIMA_WEIXIN FROM G_AC01_A1")).isNull());
    EXPECT_EQ(dm().ReadRulePictures()[TRulePicture::QiTa], jpeg);

    // The pictures are columns of one existing row. With that row gone the write has nothing to
    // update, and it must report this and not succeed silently.
    exec(QStringLiteral("DELETE FROM G_AC01_A1"));
    EXPECT_FALSE(dm().StoreRulePicture(TRulePicture::FuWu, jpeg)) << "no row to store into is a failure";
}

TEST_F(AdminData, ReferenceLibrariesOpenWith200InTableOrderAndSearchUpTo300Ordered)
{
    // 350 terms whose names run backwards, so table order and name order differ.
    exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 350) DO BEGIN "
                        "INSERT INTO G_AC04_A7 (MINGXIJILUSN, PINYIN, CIHUI, JIESHI) VALUES (:I, 'CY' || :I, "
                        "'词汇' || LPAD(1000 - :I, 4, '0'), '解释' || :I); I = I + 1; END END"));
    const TReferenceRows opening = dm().ReadReferenceEntries(TReferenceTable::ShuYu);
    EXPECT_EQ(opening.Fields, (QStringList{QStringLiteral("MINGXIJILUSN"), QStringLiteral("PINYIN"),
                                           QStringLiteral("CIHUI"), QStringLiteral("JIESHI")}));
    ASSERT_EQ(opening.Rows.size(), 200);

    // Text of blanks alone sets no filter, so all 350 terms match and the limit of 300 applies.
    const TReferenceRows all = dm().SearchReferenceEntries(TReferenceTable::ShuYu, QStringLiteral("   "));
    ASSERT_EQ(all.Rows.size(), 300);
    const QStringList names = column(all, QStringLiteral("CIHUI"));
    QStringList sorted = names;
    // Sorting by code unit gives the same order as the database here, because the names differ
    // only in four digits padded with zeros.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
    // Term 1 is named 0999 and term 350 is named 0650. Sorting before the limit gives 0650 to
    // 0949; taking the first 300 rows of the table and sorting them afterwards would start at
    // 0700.
    EXPECT_EQ(names.first(), QStringLiteral("词汇0650")) << "the first 300 by name, not by table order";

    // The explanation is a text BLOB; it is searched as well.
    EXPECT_EQ(column(dm().SearchReferenceEntries(TReferenceTable::ShuYu, QStringLiteral("解释349")),
                     QStringLiteral("MINGXIJILUSN")),
              QStringList{QStringLiteral("349")});
}

TEST_F(AdminData, ReferenceSearchTakesTheTextAsTypedQuotesAndLetterCaseIncluded)
{
    exec(QStringLiteral("INSERT INTO G_AC04_A5 (MINGXIJILUSN, YINPIANMINGCHENG, PINYIN, GONGNENGZHUZHI) "
                        "VALUES (1, '黄芪', 'HQ', '补气升阳')"));
    exec(QStringLiteral("INSERT INTO G_AC04_A5 (MINGXIJILUSN, YINPIANMINGCHENG, PINYIN, GONGNENGZHUZHI) "
                        "VALUES (2, '当归', 'dg', '补血活血')"));
    // The doubled quotes are SQL escapes, so the stored name is O'Neil's 草.
    exec(QStringLiteral("INSERT INTO G_AC04_A5 (MINGXIJILUSN, YINPIANMINGCHENG, PINYIN, GONGNENGZHUZHI) "
                        "VALUES (3, 'O''Neil''s 草', 'ONC', '试验')"));
    // Gives the keys in result order, so a test with two hits also checks how they are sorted.
    auto ids = [&](const QString &text) {
        return column(dm().SearchReferenceEntries(TReferenceTable::CaoYao, text), QStringLiteral("MINGXIJILUSN"));
    };
    EXPECT_EQ(ids(QStringLiteral("hq")), QStringList()) << "no upper-casing of the typed code";
    EXPECT_EQ(ids(QStringLiteral("HQ")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(ids(QStringLiteral("dg")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(ids(QStringLiteral("补")), (QStringList{QStringLiteral("2"), QStringLiteral("1")}))
        << "by name: 当归 before 黄芪 in the stored order of the names";
    EXPECT_EQ(ids(QStringLiteral("l's")), QStringList{QStringLiteral("3")}) << "a quote is part of the pattern";
    EXPECT_EQ(ids(QStringLiteral("' OR ''='")), QStringList()) << "the text never becomes part of the statement";
    EXPECT_EQ(ids(QStringLiteral("  黄芪 ")), QStringList{QStringLiteral("1")}) << "surrounding blanks are dropped";

    exec(QStringLiteral("INSERT INTO G_AC04_A8 (MINGXIJILUSN, PINYIN, FANGJIMINGCHENG, JIBINGMINGCHENG) "
                        "VALUES (1, 'GZT', '桂枝汤', '感冒')"));
    exec(QStringLiteral("INSERT INTO G_AC04_A6 (MINGXIJILUSN, PINYIN, XIYIJIBINGMINGCHENG, ZHONGCHENGZHIJIMINGCHENG) "
                        "VALUES (1, 'LHQW', '流行性感冒', '连花清瘟胶囊')"));
    // The word stands in the disease column of both tables and not in the name of the remedy, so
    // these searches must cover that column too. In the second table it is only the end of 流行性感冒,
    // so a part of the text is enough.
    EXPECT_EQ(dm().SearchReferenceEntries(TReferenceTable::FangJi, QStringLiteral("感冒")).Rows.size(), 1);
    EXPECT_EQ(dm().SearchReferenceEntries(TReferenceTable::ChengYao, QStringLiteral("感冒")).Rows.size(), 1);
    EXPECT_EQ(dm().SearchReferenceEntries(TReferenceTable::ChengYao, QStringLiteral("LHQW")).Rows.size(), 1);
}

TEST_F(AdminData, MemberTypesCountTheMembersWhosePatientFileIsNotSealed)
{
    // This type is not in use and gets no members, so the test also shows that such a type is
    // still listed, with a count of 0.
    exec(QStringLiteral("INSERT INTO G_JCXXB_A3C1 (HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG, SHIYONGBIAOZHI, "
                        "SHOUFEIBILI) VALUES ('02', '金卡会员', FALSE, 88.5)"));
    TmyUserSecurityData usd;
    usd.UserSN = 1;
    QVector<qint64> patients;
    for (const char *name : {"张三", "李四", "王五"}) {
        TPatientData pd;
        pd.aac003 = QString::fromUtf8(name);
        pd.xb = _dbFieldValue_SEX_Male;
        patients << dm().RenYuan_ZengJiaDangAn(pd, &usd);
        // The ASSERTs stop the test when a patient or membership fails; otherwise patients[2]
        // below might not be a real patient and the count would mean nothing.
        ASSERT_GT(patients.last(), 0);
        ASSERT_TRUE(dm().HuiYuan_XinDengJiHuoDaKai(&usd, int(patients.last()), QStringLiteral("01"), QString()));
    }
    // All three patients joined type 01. Sealing the third file leaves the membership in place but
    // takes it out of the count: 3 - 1 = 2.
    ASSERT_TRUE(dm().RenYuan_FengCunHuoJieFengCunDangAn(patients[2], true, &usd));

    const QVector<TMemberTypeRow> types = dm().ReadMemberTypes();
    ASSERT_EQ(types.size(), 2);
    EXPECT_EQ(types[0].HUIYUANLEIXINGHAO, QStringLiteral("01"));
    EXPECT_EQ(types[0].HUIYUANLEIXINGMINGCHENG, QStringLiteral("普通会员"));
    EXPECT_TRUE(types[0].SHIYONGBIAOZHI);
    EXPECT_EQ(types[0].SHOUFEIBILI, Money::fromInt(100));
    EXPECT_EQ(types[0].JIARURENSHU, 2) << "the sealed patient's membership is not counted";
    EXPECT_EQ(types[1].HUIYUANLEIXINGHAO, QStringLiteral("02"));
    EXPECT_FALSE(types[1].SHIYONGBIAOZHI);
    // The raw value counts ten-thousandths: 88.5 * 10000 = 885000.
    EXPECT_EQ(types[1].SHOUFEIBILI, Money::fromRaw(885000));
    EXPECT_EQ(types[1].JIARURENSHU, 0) << "no members: 0";
}
