// Export layouts, work notes and print templates kept for the clinic.
#include "TestProgramFolder.h"

#include "UGloResourceString.h"
#include "UReportTemplate.h"

#include <QBuffer>
#include <QSet>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture with two operators, so that tests can tell what belongs to one operator from what is
// shared by the clinic.
class PrintStore : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base must run first, since it prepares what dm() and the checks work on. The two
        // operators get different keys, because layouts and notes are stored by UserSN.
        FreshDatabaseTest::SetUp();
        zhang.UserSN = 1;
        li.UserSN = 2;
    }
    // Without a condition, 1=1 makes it count the whole table.
    int count(const QString &table, const QString &where = QStringLiteral("1=1"))
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }
    // Stores a template as operator zhang and returns its key, or -1. The default content is a
    // small valid report, so a test that passes none exercises only the flags and the name. The
    // printer name has outer spaces to show that they are trimmed.
    qint64 addTemplate(const QString &name, const QString &kind, bool preferred, bool builtIn,
                       QByteArray content = QByteArray("<report name=\"t\"><title height=\"5\"/></report>"))
    {
        // The buffer works on the by-value parameter, which lives until the call returns. It has
        // to be opened before seek can move it.
        QBuffer stream(&content);
        stream.open(QIODevice::ReadOnly);
        stream.seek(content.size()); // the whole stream is stored, from position 0
        return dm().DaYinMuBan_ZengJia(&zhang, name, kind, QStringLiteral(" 收费处打印机 "), &stream, preferred, builtIn);
    }
    // Counts the preferred templates of a kind. The tests expect 1 after each change, whether it
    // succeeded or was refused.
    int preferredOf(const QString &kind)
    {
        return count(QStringLiteral("G_AC02"), QStringLiteral("MUBANFENLEI = '%1' AND SHIFOUSHOUXUAN").arg(kind));
    }
    TmyUserSecurityData zhang, li;
};

// Makes n columns in reversed order with the even ones selected. For n = 2 this gives {0, 1, true}
// and {1, 0, false}: original position, new position, selected.
QVector<_BiaoGeDaoChuGeShiRec> columns(int n)
{
    QVector<_BiaoGeDaoChuGeShiRec> list;
    for (int i = 0; i < n; ++i)
        list.append({i, n - 1 - i, i % 2 == 0});
    return list;
}

} // namespace

TEST_F(PrintStore, AFreshDatabaseHoldsOneValidPreferredTemplateForEveryCategory)
{
    const QStringList categories{
        _dbFieldValue_DaYinMuBanFenLei_MenZhenShouFeiDan, _dbFieldValue_DaYinMuBanFenLei_MenZhenDengJiRiZhi,
        _dbFieldValue_DaYinMuBanFenLei_ChuFangDan, _dbFieldValue_DaYinMuBanFenLei_ShuYeDan,
        _dbFieldValue_DaYinMuBanFenLei_ZhiLiaoDan, _dbFieldValue_DaYinMuBanFenLei_JianChaJianYanShenQingDan,
        _dbFieldValue_DaYinMuBanFenLei_JianYaoKa, _dbFieldValue_DaYinMuBanFenLei_RuKuDan,
        _dbFieldValue_DaYinMuBanFenLei_ChuKuDan, _dbFieldValue_DaYinMuBanFenLei_YiXueZhengMingWenShu,
        _dbFieldValue_DaYinMuBanFenLei_YaoPinYangHuDengJiBiao, _dbFieldValue_DaYinMuBanFenLei_KuCunPanDianBiao,
        _dbFieldValue_DaYinMuBanFenLei_YaoCaiJiaGeTiaoZhengDan, _dbFieldValue_DaYinMuBanFenLei_GuaHaoDan,
        _dbFieldValue_DaYinMuBanFenLei_TongYongTuPianDaYin};
    // There are 15 categories. This total, together with exactly one preferred template found for
    // each in the loop, leaves no room for a further template or an unlisted kind.
    EXPECT_EQ(count(QStringLiteral("G_AC02")), categories.size());
    for (const QString &kind : categories) {
        QSqlQuery q = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT MUBANNEIRONG, SHIFOUNEIZHI, ZHIDINGDAYINJI FROM G_AC02 "
                                                    "WHERE MUBANFENLEI = :K AND SHIFOUSHOUXUAN"),
                                     {{QStringLiteral("K"), kind}});
        ASSERT_TRUE(q.next()) << kind.toStdString();
        // The content is read before q.next() is called again, because that call moves the query
        // off this row.
        const QByteArray content = q.value(0).toByteArray();
        EXPECT_TRUE(q.value(1).toBool());
        EXPECT_TRUE(q.value(2).toString().isEmpty()) << "the default printer";
        EXPECT_FALSE(q.next()) << "exactly one preferred template of " << kind.toStdString();
        q.finish();
        // ValidateReportTemplate answers an empty string for valid content and a reason otherwise.
        EXPECT_EQ(ValidateReportTemplate(content), QString()) << kind.toStdString();
        EXPECT_TRUE(content.contains("F_A.机构名称") || content.contains("F_A.标题文字")) << kind.toStdString();
    }
}

// A layout is replaced when the same operator saves the same name for the same window and grid.
// Another operator's layout with equal names must survive.
TEST_F(PrintStore, SavingALayoutReplacesOnlyThatOperatorsLayoutOfTheName)
{
    const QString holder = QStringLiteral("TGuaHaoDanChaXunFrm"), grid = QStringLiteral("StringGrid1");
    const qint64 first = dm().BiaoGeDaoChuGeShi_BaoCun(&zhang, QStringLiteral(" 常用列 "), holder, grid, columns(3));
    ASSERT_GT(first, 0);
    const qint64 colleague = dm().BiaoGeDaoChuGeShi_BaoCun(&li, QStringLiteral("常用列"), holder, grid, columns(1));
    ASSERT_GT(colleague, 0);
    // The first save had spaces around the name and this one has none. It replaces the first only
    // because names are trimmed before they are compared.
    const qint64 second = dm().BiaoGeDaoChuGeShi_BaoCun(&zhang, QStringLiteral("常用列"), holder, grid, columns(2));
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);
    // A layout takes one row per column under a common DANJUHAO, so 2 rows here mean that the
    // three rows of the first save are gone.
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A5"), QStringLiteral("USERSN = 1")), 2);
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A5"), QStringLiteral("DANJUHAO = %1").arg(first)), 0);
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A5"), QStringLiteral("USERSN = 2 AND DANJUHAO = %1").arg(colleague)), 1);
    // Matches the first row of columns(2), {0, 1, true}: original position 0, new position 1,
    // selected. The colleague's only row has new position 0 and does not count.
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A5"), QStringLiteral("GESHIMINGCHENG = '常用列' AND XINXUHAO = 1 "
                                                                        "AND YUANXUHAO = 0 AND SHIFOUXUANZE")), 1);

    // an empty list, or a missing name, stores nothing and keeps the old layout
    EXPECT_EQ(dm().BiaoGeDaoChuGeShi_BaoCun(&zhang, QStringLiteral("常用列"), holder, grid, {}), -1);
    EXPECT_EQ(dm().BiaoGeDaoChuGeShi_BaoCun(&zhang, QStringLiteral("  "), holder, grid, columns(2)), -1);
    // The rows of the second save are still there, so the refused saves did not delete the old
    // layout before giving up.
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A5"), QStringLiteral("DANJUHAO = %1").arg(second)), 2);

    EXPECT_TRUE(dm().BiaoGeDaoChuGeShi_ShanChu(&li, second)) << "deleted by number, whoever owns it";
    EXPECT_FALSE(dm().BiaoGeDaoChuGeShi_ShanChu(&li, second));
    // The row left is the colleague's layout of one column.
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A5")), 1);
}

TEST_F(PrintStore, WorkNotesAreListedNewestFirstAndAChangeToADeletedNoteFails)
{
    const qint64 older = dm().GeRenBiJi_ZengJia(&zhang, QStringLiteral("周一例会"), QStringLiteral("  讨论排班\r\n"));
    // Subtracting 1 from a timestamp moves it back a day in Firebird. The newest-first order then
    // does not depend on two inserts falling in different instants.
    exec(QStringLiteral("UPDATE G_GERENDINGZHI_BIJI SET TIANJIASHIJIAN = TIANJIASHIJIAN - 1"));
    // A note may have neither summary nor text and still gets a key.
    const qint64 newer = dm().GeRenBiJi_ZengJia(&zhang, QString(), QString());
    dm().GeRenBiJi_ZengJia(&li, QStringLiteral("别人的笔记"), QString());
    ASSERT_GT(older, 0);
    ASSERT_GT(newer, 0);
    QVector<TWorkNoteRow> notes = dm().ReadWorkNotes(zhang.UserSN);
    // Three notes are stored, but the list holds just those of the operator asked for.
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes[0].LIUSHUISN, newer);
    EXPECT_EQ(notes[1].ZHAIYAO, QStringLiteral("周一例会"));
    EXPECT_EQ(notes[1].NEIRONG, QStringLiteral("  讨论排班\r\n")) << "the text as given";

    EXPECT_TRUE(dm().GeRenBiJi_XiuGai(&zhang, newer, QStringLiteral("新摘要"), QStringLiteral("内容")));
    EXPECT_EQ(dm().ReadWorkNotes(zhang.UserSN)[0].NEIRONG, QStringLiteral("内容"));

    // another workstation deleted it meanwhile: nothing is saved, and the answer says so
    exec(QStringLiteral("DELETE FROM G_GERENDINGZHI_BIJI WHERE LIUSHUISN = %1").arg(newer));
    EXPECT_FALSE(dm().GeRenBiJi_XiuGai(&zhang, newer, QStringLiteral("x"), QStringLiteral("y")));
    // ... and the failure names the operation, the note and why.
    const TDataFailure changed = TMyDataModule::LastFailure();
    EXPECT_EQ(changed.Operation, QStringLiteral("GeRenBiJi_XiuGai"));
    EXPECT_EQ(changed.Keys, (QVector<QPair<QString, qint64>>{{QStringLiteral("LIUSHUISN"), newer}}));
    EXPECT_EQ(changed.Kind, TDataFailure::TKind::Refused);
    EXPECT_FALSE(changed.Reason.isEmpty());
    EXPECT_TRUE(dm().GeRenBiJi_ShanChu(&zhang, older));
    EXPECT_FALSE(dm().GeRenBiJi_ShanChu(&zhang, older));
    EXPECT_EQ(TMyDataModule::LastFailure().Operation, QStringLiteral("GeRenBiJi_ShanChu"));
    EXPECT_TRUE(dm().ReadWorkNotes(zhang.UserSN).isEmpty());
    EXPECT_EQ(dm().ReadWorkNotes(li.UserSN).size(), 1);
}

// Making a template preferred moves the flag within its kind: the previous holder loses it in the
// same operation, and a refused change must leave the holder alone.
TEST_F(PrintStore, AKindKeepsExactlyOnePreferredTemplate)
{
    const QString kind = _dbFieldValue_DaYinMuBanFenLei_ChuFangDan;
    // Read before a second template is added, while the kind still has just the built-in one, so
    // the query cannot pick the wrong row.
    const qint64 builtIn = scalar(QStringLiteral("SELECT LIUSHUISN FROM G_AC02 WHERE MUBANFENLEI = '%1'").arg(kind)).toLongLong();
    const qint64 mine = addTemplate(QStringLiteral(" 我的处方 "), kind, true, false);
    ASSERT_GT(mine, 0);
    EXPECT_EQ(preferredOf(kind), 1);
    EXPECT_EQ(count(QStringLiteral("G_AC02"), QStringLiteral("LIUSHUISN = %1 AND SHIFOUSHOUXUAN AND MUBANMINGCHENG = '我的处方' "
                                                            "AND ZHIDINGDAYINJI = '收费处打印机'").arg(mine)), 1);
    EXPECT_EQ(preferredOf(_dbFieldValue_DaYinMuBanFenLei_ShuYeDan), 1) << "other kinds keep theirs";

    // a change without the flag leaves the others as they are
    EXPECT_TRUE(dm().DaYinMuBan_XiuGai(&zhang, builtIn, QStringLiteral("内置处方"), kind, QString(), false, true));
    EXPECT_EQ(count(QStringLiteral("G_AC02"), QStringLiteral("LIUSHUISN = %1 AND SHIFOUSHOUXUAN").arg(mine)), 1);
    // making the built-in one preferred again moves the flag back
    EXPECT_TRUE(dm().DaYinMuBan_XiuGai(&zhang, builtIn, QStringLiteral("内置处方"), kind, QString(), true, true));
    EXPECT_EQ(preferredOf(kind), 1);
    EXPECT_EQ(count(QStringLiteral("G_AC02"), QStringLiteral("LIUSHUISN = %1 AND SHIFOUSHOUXUAN").arg(builtIn)), 1);
    // The change asks for the preferred flag but names a missing template. Clearing the kind
    // without then finding the row would leave it with none, so the count must stay 1.
    EXPECT_FALSE(dm().DaYinMuBan_XiuGai(&zhang, 999999, QStringLiteral("无"), kind, QString(), true, false));
    EXPECT_EQ(preferredOf(kind), 1) << "a failed change clears nothing";
}

// The last argument of the deletion permits removing a built-in template. Without it the call
// answers false and the row stays, while an operator's own template can be deleted either way.
TEST_F(PrintStore, BuiltInTemplatesAreDeletedOnlyWhenAsked)
{
    const qint64 builtIn = scalar(QStringLiteral("SELECT LIUSHUISN FROM G_AC02 WHERE MUBANFENLEI = '%1'")
                                      .arg(_dbFieldValue_DaYinMuBanFenLei_GuaHaoDan)).toLongLong();
    const qint64 own = addTemplate(QStringLiteral("自制挂号单"), _dbFieldValue_DaYinMuBanFenLei_GuaHaoDan, false, false);
    EXPECT_FALSE(dm().DaYinMuBan_ShanChu(&zhang, builtIn, false));
    EXPECT_EQ(count(QStringLiteral("G_AC02"), QStringLiteral("LIUSHUISN = %1").arg(builtIn)), 1);
    EXPECT_TRUE(dm().DaYinMuBan_ShanChu(&zhang, own, false));
    EXPECT_TRUE(dm().DaYinMuBan_ShanChu(&zhang, builtIn, true));
    // The preferred built-in template can be deleted too, and the kind is then left without any
    // template.
    EXPECT_EQ(count(QStringLiteral("G_AC02"), QStringLiteral("MUBANFENLEI = '%1'").arg(_dbFieldValue_DaYinMuBanFenLei_GuaHaoDan)), 0);
}

TEST_F(PrintStore, ContentThatIsNoValidTemplateIsNeverStored)
{
    // The markup around the text is well formed, so this case turns on the 4 MiB (4,194,304
    // characters) of text inside it.
    QByteArray huge = "<report><title height=\"5\"><text x=\"0\" y=\"0\" width=\"9\" height=\"9\">";
    huge += QByteArray(4 * 1024 * 1024, 'a') + "</text></title></report>";
    // Each case is rejected for a different cause: sheer size, a document type with an external
    // entity, an element foreign to a report, and text that is no markup.
    const QByteArray cases[] = {
        huge,
        "<?xml version=\"1.0\"?><!DOCTYPE report [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><report>&x;</report>",
        "<report><title height=\"5\"><script>alert(1)</script></title></report>",
        "not a template at all",
    };
    const int before = count(QStringLiteral("G_AC02"));
    for (const QByteArray &content : cases) {
        EXPECT_FALSE(ValidateReportTemplate(content).isEmpty());
        // The template is offered as preferred, so a refusal that came after clearing the kind
        // would take the flag from the built-in one.
        EXPECT_EQ(addTemplate(QStringLiteral("坏模板"), _dbFieldValue_DaYinMuBanFenLei_ChuKuDan, true, false, content), -1);
    }
    EXPECT_EQ(count(QStringLiteral("G_AC02")), before);
    EXPECT_EQ(preferredOf(_dbFieldValue_DaYinMuBanFenLei_ChuKuDan), 1) << "the built-in one stays preferred";
}

// A caller that names another kind than the template's own must not clear
// that other kind, nor leave two preferred templates in the template's kind.
TEST_F(PrintStore, MakingATemplatePreferredClearsItsOwnKindWhateverKindTheCallerNames)
{
    const QString prescriptions = _dbFieldValue_DaYinMuBanFenLei_ChuFangDan;
    const QString infusions = _dbFieldValue_DaYinMuBanFenLei_ShuYeDan;
    const qint64 mine = addTemplate(QStringLiteral("我的处方"), prescriptions, false, false);
    ASSERT_GT(mine, 0);
    // The template belongs to prescriptions, but the call names infusions. The flag has to be
    // cleared by the stored kind: prescriptions then end with one preferred template, which is
    // mine, and infusions keep theirs.
    EXPECT_TRUE(dm().DaYinMuBan_XiuGai(&zhang, mine, QStringLiteral("我的处方"), infusions, QString(), true, false));
    EXPECT_EQ(preferredOf(prescriptions), 1);
    EXPECT_EQ(count(QStringLiteral("G_AC02"), QStringLiteral("LIUSHUISN = %1 AND SHIFOUSHOUXUAN").arg(mine)), 1);
    EXPECT_EQ(preferredOf(infusions), 1) << "the named kind keeps its preferred template";
}

// Every operation that answers a new key answers -1 when the key cannot be
// drawn, as it does for any other failure, and stores nothing.
TEST_F(PrintStore, KeyOperationsAnswerMinusOneWhenTheSequenceCannotBeRead)
{
    // One operation that draws a key: its label for messages, the sequence it draws from, the
    // table it would write and the call itself.
    struct Case {
        const char *what;
        const char *sequence;
        const char *table;
        std::function<qint64()> run;
    };
    TPatientData patient;
    patient.aac003 = QStringLiteral("张三");
    patient.xb = QStringLiteral("男");
    TOperatorValues nurse;
    nurse.xm = QStringLiteral("护士甲");
    nurse.bumenbianhao = 1;
    QBuffer picture;
    picture.setData("picture");
    const Case cases[] = {
        {"department", "SEQ_G_AE02_A1_DEPTSN", "G_AE02_A1",
         [&] { return dm().KeShiBuMen_ZengJia(&zhang, QStringLiteral("药房"), QStringLiteral("药房"), false, QString()); }},
        {"operator", "SEQ_G_AE01_A1_USERSN", "G_AE01_A1", [&] { return dm().CaoZuoYuan_ZengJia(&zhang, nurse); }},
        {"export layout", "SEQ_KB01", "G_GERENDINGZHI_A5",
         [&] { return dm().BiaoGeDaoChuGeShi_BaoCun(&zhang, QStringLiteral("格式"), QStringLiteral("TFrm"), QStringLiteral("Grid"), columns(2)); }},
        {"work note", "SEQ_KB02", "G_GERENDINGZHI_BIJI",
         [&] { return dm().GeRenBiJi_ZengJia(&zhang, QStringLiteral("摘要"), QStringLiteral("内容")); }},
        {"print template", "SEQ_KB02", "G_AC02",
         [&] { return addTemplate(QStringLiteral("模板"), _dbFieldValue_DaYinMuBanFenLei_ChuFangDan, true, false); }},
        {"TV picture", "SEQ_KB02", "G_AM01_A1", [&] { return dm().TVZhanShiPingGuiZe_ShangChuanZhanShiTuPian(&zhang, &picture); }},
        {"TV text", "SEQ_KB02", "G_AM01_A2",
         [&] { return dm().TVZhanShiPingGuiZe_ShangChuanZhanShiWenZi(&zhang, QStringLiteral("欢迎")); }},
        {"patient archive", "SEQ_G_JCXXBAAC001", "G_JCXXB", [&] { return dm().RenYuan_ZengJiaDangAn(patient, &zhang); }},
    };
    // The four cases of notes, templates, TV pictures and TV texts share SEQ_KB02. Remembering the
    // dropped names avoids a second DROP of a sequence that no longer exists.
    QSet<QString> dropped;
    for (const Case &c : cases)
        if (!dropped.contains(QString::fromLatin1(c.sequence))) {
            dropped << QString::fromLatin1(c.sequence);
            exec(QStringLiteral("DROP SEQUENCE ") + QString::fromLatin1(c.sequence));
        }
    for (const Case &c : cases) {
        const int before = count(QString::fromLatin1(c.table));
        // Starts at 0 and not -1, so a call that throws before assigning also fails the check for
        // -1.
        qint64 key = 0;
        EXPECT_NO_THROW(key = c.run()) << c.what;
        EXPECT_EQ(key, -1) << c.what;
        EXPECT_EQ(count(QString::fromLatin1(c.table)), before) << c.what;
    }
    // A depth of 0 shows that none of the failed operations left a transaction open, which would
    // otherwise swallow later writes on this connection.
    EXPECT_EQ(dm().TransactionDepth(), 0);
}
