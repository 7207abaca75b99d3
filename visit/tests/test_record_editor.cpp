// The record editors on a real database, driven as a doctor drives them.
#include "VisitFixture.h"

#include "UFrame_MenZhenRiZhi_ShuXie.h"
#include "UPickMenus.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <memory>

namespace {

// Drives the Western and Chinese record editors against a database and compares what they show,
// store and refuse. A test usually takes its editor from open(), fills widgets or named sections,
// and calls SaveToDB with false for a checked save or true for a push. It then reads the rows back
// through count, column and decimalColumn. The editor's m_menzhenjilusn ties the two sides
// together: it is not positive until a record is stored and holds the row's number afterwards. The
// fixture owns one editor at a time, so a later open() ends the life of the one before it.
class RecordEditorTest : public VisitTest
{
protected:
    // The editor was handed the address of usd, so it goes before the base class tears down. Left
    // to the destructor it would outlive VisitTest::TearDown.
    void TearDown() override
    {
        editor.reset();
        VisitTest::TearDown();
    }

    // An editor of the kind on a record (-1: a new one), shown in a window.
    TFrame_MenZhenRiZhi_ShuXie &open(bool chinese = false, qint64 number = -1)
    {
        // The old editor is destroyed before the new one is built; assignment alone would let both
        // exist for a moment. References from an earlier open() dangle from here on.
        editor.reset();
        if (chinese)
            editor = std::make_unique<TFrame_MenZhenRiZhi_ShuXieZhongYi>();
        else
            editor = std::make_unique<TFrame_MenZhenRiZhi_ShuXieXY>();
        editor->resize(1033, 640);
        editor->AttachToData(&usd, pd, number);
        editor->show();
        return *editor;
    }
    // The column name is pasted into the SQL text, so it must be a plain column name. A NULL comes
    // back as an empty string and a boolean as "true" or "false".
    QString column(qint64 number, const char *name)
    {
        return scalar(QStringLiteral("SELECT %1 FROM G_MR_A1 WHERE MENZHENJILUSN = %2")
                          .arg(QString::fromLatin1(name))
                          .arg(number))
            .toString();
    }
    QString decimalColumn(qint64 number, const char *name)
    {
        return scalar(QStringLiteral("SELECT CAST(%1 AS VARCHAR(30)) FROM G_MR_A1 WHERE MENZHENJILUSN = %2")
                          .arg(QString::fromLatin1(name))
                          .arg(number))
            .toString();
    }

    std::unique_ptr<TFrame_MenZhenRiZhi_ShuXie> editor;
};

// Tries values on the bounds and just past them. The bounds themselves belong to the range: 35 and
// 42 degrees pass, 34.9 and 42.1 do not. An unreadable number such as "37..2" gets the same
// message as one out of range.
TEST_F(RecordEditorTest, VitalSignsAreAcceptedWithinTheirBoundsOnly)
{
    // `edit` is the object name of the field under test, and `message` the balloon expected after
    // the save, empty when none should appear.
    struct Case {
        const char *edit;
        const char *text;
        bool accepted;
        QString message;
    };
    const Case cases[] = {
        {"Edit_TiWen", "35", true, {}},
        {"Edit_TiWen", "42", true, {}},
        {"Edit_TiWen", "34.9", false, _ucsvMenZhenRiZhi_X_SaveError_TiWen},
        {"Edit_TiWen", "42.1", false, _ucsvMenZhenRiZhi_X_SaveError_TiWen},
        {"Edit_TiWen", "37..2", false, _ucsvMenZhenRiZhi_X_SaveError_TiWen},
        {"Edit_XueYa1", "0", true, {}},
        {"Edit_XueYa1", "300", true, {}},
        {"Edit_XueYa2", "301", false, _ucsvMenZhenRiZhi_X_SaveError_XueYa},
        {"Edit_XueTang", "0", true, {}},
        {"Edit_XueTang", "35", true, {}},
        {"Edit_XueTang", "35.1", false, _ucsvMenZhenRiZhi_X_SaveError_XueTang},
        {"Edit_TiZhong", "1", true, {}},
        {"Edit_TiZhong", "300", true, {}},
        {"Edit_TiZhong", "0.9", false, _ucsvMenZhenRiZhi_X_SaveError_TiZhong},
    };
    for (const Case &c : cases) {
        TFrame_MenZhenRiZhi_ShuXie &e = open();
        // A checked save also refuses a blank complaint, so it is filled here to leave the tested
        // field as the only possible cause of a refusal.
        e.Edit_ZhuSu->setText(QStringLiteral("头痛"));
        auto *edit = e.findChild<QLineEdit *>(QString::fromLatin1(c.edit));
        ASSERT_TRUE(edit) << c.edit;
        edit->setText(QString::fromLatin1(c.text));
        // Rows of accepted cases stay in the table for the whole loop, so each case compares with
        // the count just before its own save.
        const int before = count(QStringLiteral("G_MR_A1"));
        EXPECT_EQ(e.SaveToDB(false), c.accepted) << c.edit << " " << c.text;
        EXPECT_EQ(count(QStringLiteral("G_MR_A1")), before + (c.accepted ? 1 : 0)) << c.edit << " " << c.text;
        EXPECT_EQ(balloon(&e), c.message) << c.edit << " " << c.text;
        // Adding 5 skips "Edit_": "Edit_TiWen" becomes "TiWen", which as an unquoted SQL name
        // matches the column TIWEN. A new case therefore needs a field named after its column.
        if (c.accepted)
            EXPECT_EQ(decimalColumn(e.m_menzhenjilusn, c.edit + 5).toDouble(), QString::fromLatin1(c.text).toDouble());
        else
            EXPECT_LE(e.m_menzhenjilusn, 0) << "a refused save keeps the record unstored";
    }
}

// One push carries four things a checked save would refuse: an unreadable temperature, a pressure
// above 300, a future date and no complaint.
TEST_F(RecordEditorTest, APushStoresWhatWasTypedWithoutChecks)
{
    TFrame_MenZhenRiZhi_ShuXie &e = open();
    e.Edit_TiWen->setText(QStringLiteral("37..2"));
    e.Edit_XueYa1->setText(QStringLiteral("999"));
    e.DateEdit_JiuZhenShiJian_RiQi->setDate(QDate::currentDate().addDays(3));
    ASSERT_TRUE(e.SaveToDB(true));
    // Text that is no number is stored as -1, the mark for "no value", while the readable 999 goes
    // in unchanged although it exceeds the bound.
    EXPECT_EQ(decimalColumn(e.m_menzhenjilusn, "TIWEN").toDouble(), -1);
    EXPECT_EQ(decimalColumn(e.m_menzhenjilusn, "XUEYA1").toDouble(), 999);
    EXPECT_EQ(column(e.m_menzhenjilusn, "ZHUSHU"), QString());
    EXPECT_EQ(column(e.m_menzhenjilusn, "SHIFOUDAIBAN"), QStringLiteral("true"));
}

TEST_F(RecordEditorTest, ASaveRefusesAVisitAfterTheServersTimeAndAnEmptyComplaint)
{
    TFrame_MenZhenRiZhi_ShuXie &e = open();
    // With the complaint in place, the date is the only thing wrong in the first attempt.
    e.Edit_ZhuSu->setText(QStringLiteral("头痛"));
    e.DateEdit_JiuZhenShiJian_RiQi->setDate(QDate::currentDate().addDays(1));
    EXPECT_FALSE(e.SaveToDB(false));
    EXPECT_EQ(balloon(&e), _ucsvMenZhenRiZhi_X_SaveError_JiuZhenShiJian);
    // The first balloon has to go, or the next balloon() call could still find the message about
    // the date.
    closeBalloons(&e);
    // Yesterday lies before the server's time whatever the time field holds, so the second refusal
    // can only come from the complaint.
    e.DateEdit_JiuZhenShiJian_RiQi->setDate(QDate::currentDate().addDays(-1));
    // Blanks alone count as an empty complaint.
    e.Edit_ZhuSu->setText(QStringLiteral("   "));
    EXPECT_FALSE(e.SaveToDB(false));
    EXPECT_EQ(balloon(&e), _ucsvMenZhenRiZhi_X_SaveError_ZhuSu);
    EXPECT_EQ(count(QStringLiteral("G_MR_A1")), 0);
}

// The first save assigns the number; the later saves and pushes of the same editor must find that
// row again instead of inserting another.
TEST_F(RecordEditorTest, SavingTwiceWritesOneRowAndPushingTwiceOneBacklogItem)
{
    TFrame_MenZhenRiZhi_ShuXie &e = open(true);
    // Blanks at both ends of the complaint are dropped on saving, as the stored value below shows.
    e.Edit_ZhuSu->setText(QStringLiteral("  胃脘痛  "));
    e.SetSectionText(QStringLiteral("BIANZHENGFENXI"), QStringLiteral("肝胃不和  "));
    ASSERT_TRUE(e.SaveToDB(false));
    const qint64 number = e.m_menzhenjilusn;
    ASSERT_GT(number, 0);
    ASSERT_TRUE(e.SaveToDB(false));
    EXPECT_EQ(e.m_menzhenjilusn, number);
    EXPECT_EQ(count(QStringLiteral("G_MR_A1")), 1);
    EXPECT_EQ(column(number, "ZHUSHU"), QStringLiteral("胃脘痛"));
    EXPECT_EQ(column(number, "BIANZHENGFENXI"), QStringLiteral("肝胃不和"));
    EXPECT_EQ(column(number, "SHIFOUZHONGYI"), QStringLiteral("true"));

    ASSERT_TRUE(e.SaveToDB(true));
    ASSERT_TRUE(e.SaveToDB(true));
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 1);
    // The type of the backlog item follows the kind of the editor, here the Chinese one because of
    // open(true).
    EXPECT_EQ(scalar(QStringLiteral("SELECT LEIXING FROM G_DAIBAN_A1")).toString(), _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_Z);
    // The summary is built from the patient's name and sex and the complaint, which appears in its
    // trimmed form.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZHAIYAO FROM G_DAIBAN_A1")).toString(),
              QStringLiteral("姓名:王小明  性别:男  【主诉】:胃脘痛"));
    // A save afterwards clears the record's flag; the item stays.
    ASSERT_TRUE(e.SaveToDB(false));
    EXPECT_EQ(column(number, "SHIFOUDAIBAN"), QStringLiteral("false"));
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 1);
}

// A push writes the record and its backlog item as one unit. The test breaks the second part and
// expects the first to be undone, once for a new record and once for a stored one.
TEST_F(RecordEditorTest, APushWhoseBacklogItemFailsStoresNothing)
{
    // From here on inserts into the backlog table fail, while writes to G_MR_A1 still work.
    failInsertsInto(QStringLiteral("G_DAIBAN_A1"));
    TFrame_MenZhenRiZhi_ShuXie &e = open();
    e.Edit_ZhuSu->setText(QStringLiteral("头痛"));
    EXPECT_FALSE(e.SaveToDB(true));
    EXPECT_EQ(count(QStringLiteral("G_MR_A1")), 0);

    // A stored record stays as it was: not flagged, not changed.
    const qint64 stored = record();
    TFrame_MenZhenRiZhi_ShuXie &again = open(false, stored);
    again.Edit_ZhuSu->setText(QStringLiteral("改过的主诉"));
    // This time the failed push has to undo an update rather than an insert, so the old complaint
    // must come back as well as the flag.
    EXPECT_FALSE(again.SaveToDB(true));
    EXPECT_EQ(column(stored, "SHIFOUDAIBAN"), QStringLiteral("false"));
    EXPECT_EQ(column(stored, "ZHUSHU"), QStringLiteral("发热两天"));
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 0);
}

// A name of 50 and a complaint of 200 characters, with their labels, come to more than 250. The
// summary must be cut to 200 for the push to succeed.
TEST_F(RecordEditorTest, ALongNameWithTheLongestComplaintStillPushes)
{
    // open() attaches pd, so this test builds its editor by hand around a changed copy and leaves
    // the shared patient as it is.
    TPatientData longName = pd;
    longName.aac003 = QString(50, QChar(0x738B)); // 50 characters
    editor = std::make_unique<TFrame_MenZhenRiZhi_ShuXieXY>();
    editor->AttachToData(&usd, longName, -1);
    editor->Edit_ZhuSu->setText(QString(250, QChar(0x54B3))); // the edit keeps 200
    EXPECT_EQ(editor->Edit_ZhuSu->text().size(), 200);
    ASSERT_TRUE(editor->SaveToDB(true));
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 1);
    const QString summary = scalar(QStringLiteral("SELECT ZHAIYAO FROM G_DAIBAN_A1")).toString();
    EXPECT_EQ(summary.size(), 200);
    // The cut takes the end of the summary: the label and all 50 characters of the name are still
    // there.
    EXPECT_TRUE(summary.startsWith(QStringLiteral("姓名:") + QString(50, QChar(0x738B))));
}

// Loads a record into the widgets and saves it without an edit. Values must survive the way
// through the text fields, where rounding or a lost "no value" mark would change them silently.
TEST_F(RecordEditorTest, AStoredRecordOpensAsStoredAndASaveKeepsItsVitalSigns)
{
    const qint64 number = record([](_MenZhenRiZhiRec &r) {
        r.TIWEN = 38.0;
        // Zero is a real value and shows as "0".
        r.XUEYA1 = 0;
        // -1 stands for "not measured": it shows as an empty field and must be stored as -1 again,
        // not as 0.
        r.XUEYA2 = -1;
        // Two decimals on purpose: a field that showed or saved only one could not give 6.55 back.
        r.XUETANG = 6.55;
        r.TIZHONG = 61.25;
        r.ZHILIAOXIAOGUO = QStringLiteral(" 好转 ");
        r.CHUZHENFUZHEN = _dbFieldValue_MenZhenRiZhiLeiXing_FuZhen;
        // Leading blanks of a memo are kept as indentation and only trailing ones go, unlike the
        // one-line fields, which lose both.
        r.BINGSHI = QStringLiteral("  受凉后\n咳嗽   ");
        r.ICDBIANMA = QStringLiteral(" J06.9 ");
    });
    TFrame_MenZhenRiZhi_ShuXie &e = open(false, number);
    EXPECT_EQ(e.m_menzhenjilusn, number);
    EXPECT_EQ(e.Edit_TiWen->text(), QStringLiteral("38.0"));
    EXPECT_TRUE(TFrame_MenZhenRiZhi_ShuXie::ShowsRaised(e.Edit_TiWen));
    EXPECT_EQ(e.Edit_XueYa1->text(), QStringLiteral("0"));
    EXPECT_EQ(e.Edit_XueYa2->text(), QString());
    EXPECT_EQ(e.ComboBox_ChuZhenFuZhen->currentText(), _dbFieldValue_MenZhenRiZhiLeiXing_FuZhen);
    EXPECT_EQ(e.ComboEdit_ZhiLiaoXiaoGuo->currentText(), QStringLiteral("好转"));
    EXPECT_EQ(e.SectionText(QStringLiteral("BINGSHI")), QStringLiteral("  受凉后\n咳嗽"));
    EXPECT_EQ(e.ICDCode(), QStringLiteral("J06.9"));
    // The lambda sets no visit time, so this is the default of record(). An editor that showed the
    // current time instead would fail here.
    EXPECT_EQ(e.DateEdit_JiuZhenShiJian_RiQi->date(), QDate(2024, 5, 6));
    EXPECT_EQ(e.TimeEdit_JiuZhenShiJian_ShiJian->time(), QTime(10, 30));

    ASSERT_TRUE(e.SaveToDB(false));
    EXPECT_EQ(e.m_menzhenjilusn, number);
    EXPECT_EQ(decimalColumn(number, "XUEYA1").toDouble(), 0);
    EXPECT_EQ(decimalColumn(number, "XUEYA2").toDouble(), -1);
    // Exact comparison works because both sides are the double nearest to the same decimal number.
    EXPECT_EQ(decimalColumn(number, "XUETANG").toDouble(), 6.55);
    EXPECT_EQ(decimalColumn(number, "TIZHONG").toDouble(), 61.25);
    EXPECT_EQ(column(number, "ICDBIANMA"), QStringLiteral("J06.9"));
}

// The threshold itself already counts as raised: 37.3 turns red and 37.2 does not. Weight has no
// such mark here even at its upper bound of 300.
TEST_F(RecordEditorTest, RaisedValuesTurnRedAtTheirThresholds)
{
    TFrame_MenZhenRiZhi_ShuXie &e = open();
    // The cases hold pointers into the one editor opened above, so open() must not be called again
    // while they are in use.
    struct Case {
        QLineEdit *edit;
        const char *text;
        bool raised;
    };
    // 6.99 must not be rounded to 7.0 before it is compared, and an empty field counts as not
    // raised.
    const Case cases[] = {{e.Edit_TiWen, "37.3", true},   {e.Edit_TiWen, "37.2", false}, {e.Edit_XueYa1, "140", true},
                          {e.Edit_XueYa1, "139", false},  {e.Edit_XueYa2, "90", true},   {e.Edit_XueYa2, "89", false},
                          {e.Edit_XueTang, "7.0", true},  {e.Edit_XueTang, "6.99", false}, {e.Edit_XueTang, "", false},
                          {e.Edit_TiZhong, "300", false}};
    for (const Case &c : cases) {
        // Setting the text has to be enough to recolour the field. Fields are reused from case to
        // case, so the red must also go away again.
        c.edit->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(TFrame_MenZhenRiZhi_ShuXie::ShowsRaised(c.edit), c.raised) << c.edit->objectName().toStdString()
                                                                           << " " << c.text;
        EXPECT_EQ(c.edit->palette().color(QPalette::Text) == QColor(Qt::red), c.raised) << c.text;
    }
}

// The stored Western record only supplies the starting text. Saving from the Chinese editor
// inserts a row with a new number, which leaves one row of each kind.
TEST_F(RecordEditorTest, ARecordOfTheOtherKindIsSavedAsANewRecordOfTheEditorsKind)
{
    const qint64 western = record([](_MenZhenRiZhiRec &r) { r.BINGSHI = QStringLiteral("咳嗽"); });
    TFrame_MenZhenRiZhi_ShuXie &e = open(true, western);
    EXPECT_EQ(e.SectionText(QStringLiteral("BINGSHI")), QStringLiteral("咳嗽"));
    ASSERT_TRUE(e.SaveToDB(false));
    EXPECT_NE(e.m_menzhenjilusn, western);
    EXPECT_EQ(count(QStringLiteral("G_MR_A1"), QStringLiteral("SHIFOUZHONGYI")), 1);
    EXPECT_EQ(count(QStringLiteral("G_MR_A1"), QStringLiteral("NOT SHIFOUZHONGYI")), 1);
}

// Follows one template from the Western editor that saves it, past a Chinese editor that must not
// list it, into a new Western editor that applies it.
TEST_F(RecordEditorTest, TemplatesAreKeptByKindAndReplaceTheSectionsButNotTheCode)
{
    TFrame_MenZhenRiZhi_ShuXie &e = open();
    e.Edit_ZhuSu->setText(QStringLiteral("咽痛"));
    e.SetSectionText(QStringLiteral("MENZHENZHENDUAN"), QStringLiteral("急性咽炎"));
    e.SetSectionText(QStringLiteral("MENZHENCHULI"), QStringLiteral("含片  "));
    // The name is refused when blank; a long name is cut to its column.
    queryAnswers = {{QStringLiteral("   "), QString()},
                    {QString(40, QChar(0x54BD)), QStringLiteral(" 五官 ")}};
    // Each trigger uses up one pair of name and category, so the pairs must stand in the order of
    // the triggers: first the blank name, then the long one.
    e.MenuItem_ShouCangMoBan->trigger();
    EXPECT_TRUE(shownContains(_ucsvMenZhenRiZhi_MuBan_BaoCun_MingCheng_Error));
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A3")), 0);
    e.MenuItem_ShouCangMoBan->trigger();
    EXPECT_TRUE(shownContains(_ucsvT_CaoZuo_ChengGong));
    ASSERT_EQ(count(QStringLiteral("G_GERENDINGZHI_A3")), 1);
    // Of the 40 characters typed, the first 30 are stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MINGCHENG FROM G_GERENDINGZHI_A3")).toString(), QString(30, QChar(0x54BD)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZIDINGFENLEI FROM G_GERENDINGZHI_A3")).toString(), QStringLiteral("五官"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MENZHENCHULI FROM G_GERENDINGZHI_A3")).toString(), QStringLiteral("含片"));

    // The Chinese editor does not offer it.
    TFrame_MenZhenRiZhi_ShuXie &z = open(true);
    z.Text3D_MuBanClick();
    // Categories appear as submenus, so there must be none here. The loop also looks for the
    // template's name among the direct entries.
    EXPECT_TRUE(z.MenuItem_DiaoYongMuBan->findChildren<QMenu *>().isEmpty());
    for (QAction *a : z.MenuItem_DiaoYongMuBan->actions())
        EXPECT_FALSE(a->text().startsWith(QChar(0x54BD)));
    z.PopupMenu_MuBan->hide();

    // The Western one lists it under its category and applies it.
    TFrame_MenZhenRiZhi_ShuXie &w = open();
    // These values differ from the template's, which makes visible what applying it replaces and
    // what it leaves.
    w.SetSectionText(QStringLiteral("MENZHENZHENDUAN"), QStringLiteral("感冒"));
    w.SetICDCode(QStringLiteral("J00"));
    w.SetSectionText(QStringLiteral("BINGSHI"), QStringLiteral("要被覆盖"));
    w.Text3D_MuBanClick();
    QMenu *category = w.MenuItem_DiaoYongMuBan->findChild<QMenu *>();
    ASSERT_TRUE(category);
    EXPECT_EQ(category->title(), QStringLiteral("五官"));
    ASSERT_EQ(category->actions().size(), 1);
    category->actions().first()->trigger();
    w.PopupMenu_MuBan->hide();
    EXPECT_EQ(w.Edit_ZhuSu->text(), QStringLiteral("咽痛"));
    EXPECT_EQ(w.SectionText(QStringLiteral("MENZHENZHENDUAN")), QStringLiteral("急性咽炎"));
    // The template was saved without this section, and applying it clears the text instead of
    // keeping it.
    EXPECT_EQ(w.SectionText(QStringLiteral("BINGSHI")), QString());
    // The code stays although the diagnosis text has changed; picking a preset, tested next,
    // clears it.
    EXPECT_EQ(w.ICDCode(), QStringLiteral("J00"));
}

TEST_F(RecordEditorTest, PresetsReplaceOneLineSectionsAndContinueMemos)
{
    // A preset takes two steps: the first call creates it under its subject and returns its
    // number, the second sets the text by that number.
    const auto preset = [&](const QString &subject, const QString &text) {
        const qint64 id = dm().BingLiNeiRongYuShe_ZengJia(&usd, subject);
        ASSERT_GT(id, 0);
        ASSERT_TRUE(dm().BingLiNeiRongYuShe_XiuGai(id, std::nullopt, std::nullopt, std::nullopt, std::nullopt, text));
    };
    preset(_dbFieldValue_BingLiYuShe_KeMu_BingShiZhuSu, QStringLiteral("咳嗽三天"));
    preset(_dbFieldValue_BingLiYuShe_KeMu_XiYiZhenDuan, QStringLiteral("急性支气管炎"));
    TFrame_MenZhenRiZhi_ShuXie &e = open();
    // Clicks a corner button and triggers the entry of the quick menu whose text matches exactly.
    // A failed ASSERT leaves only this lambda, so the test itself goes on.
    const auto pick = [&](const char *button, const QString &text) {
        auto *b = e.findChild<QPushButton *>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        b->click();
        QAction *found = nullptr;
        for (QAction *a : e.PupupMenu_KuaiJieXuanZe->actions())
            if (a->text() == text)
                found = a;
        ASSERT_TRUE(found) << text.toStdString();
        found->trigger();
        e.PupupMenu_KuaiJieXuanZe->hide();
    };
    e.Edit_ZhuSu->setText(QStringLiteral("要被替换"));
    pick("CornerButton_BingShiZhuSU", QStringLiteral("咳嗽三天"));
    EXPECT_EQ(e.Edit_ZhuSu->text(), QStringLiteral("咳嗽三天"));

    e.SetSectionText(QStringLiteral("MENZHENZHENDUAN"), QStringLiteral("感冒"));
    e.SetICDCode(QStringLiteral("J00"));
    // Two picks show the rule: each adds its text and one blank at the end, with nothing put
    // before it. "感冒" is therefore followed directly by the first preset.
    pick("CornerButton_MenZhenZhenDuan", QStringLiteral("急性支气管炎"));
    pick("CornerButton_MenZhenZhenDuan", QStringLiteral("急性支气管炎"));
    EXPECT_EQ(e.SectionText(QStringLiteral("MENZHENZHENDUAN")), QStringLiteral("感冒急性支气管炎 急性支气管炎 "));
    // J00 was set for the earlier text, so continuing the diagnosis drops the code.
    EXPECT_EQ(e.ICDCode(), QString());
}

TEST_F(RecordEditorTest, TheIcdPickerAndAnOrdersPrescriptionFillTheDiagnosisAndTheTreatment)
{
    exec(QStringLiteral("INSERT INTO G_AC04_A1 (ICD10BIANMA, MINGCHENG, PINYIN, MINGXIJILUSN, SHIFOUXITONGGUANLI) "
                        "VALUES ('J20.900', '急性支气管炎', 'JXZQGY', 1, TRUE)"));
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao);
    newOrder(patient, {orderLine(_dbFieldValue_YiZhuMingXiFenLei_DanYao, drug, 2, 3, 5)});
    TFrame_MenZhenRiZhi_ShuXie &e = open();
    e.SetSectionText(QStringLiteral("MENZHENZHENDUAN"), QStringLiteral("咳嗽待查"));
    // The picker runs inside click(), so its answer has to be arranged beforehand. This one
    // cancels, and the diagnosis must stay untouched.
    answerPicker(false);
    e.CornerButton1->click();
    EXPECT_EQ(e.SectionText(QStringLiteral("MENZHENZHENDUAN")), QStringLiteral("咳嗽待查"));
    answerPicker();
    e.CornerButton1->click();
    // A picked ICD entry replaces the diagnosis and brings its code, whereas the prescription
    // below is added to the treatment.
    EXPECT_EQ(e.SectionText(QStringLiteral("MENZHENZHENDUAN")), QStringLiteral("急性支气管炎"));
    EXPECT_EQ(e.ICDCode(), QStringLiteral("J20.900"));

    e.SetSectionText(QStringLiteral("MENZHENCHULI"), QStringLiteral("多饮水"));
    answerPicker();
    e.PrescriptionLabel->click();
    const QString treatment = e.SectionText(QStringLiteral("MENZHENCHULI"));
    EXPECT_TRUE(treatment.startsWith(QStringLiteral("多饮水\n"))) << "added as a new line after the text";
    EXPECT_TRUE(treatment.contains(QStringLiteral("阿莫西林胶囊"))) << treatment.toStdString();

    // Without a patient nothing is asked.
    TPatientData none;
    none.EmptyAllValues();
    // This is the same editor that `e` refers to. Attaching it again with -1 empties its sections,
    // so the treatment from above is gone before the click.
    editor->AttachToData(&usd, none, -1);
    editor->PrescriptionLabel->click();
    EXPECT_EQ(editor->SectionText(QStringLiteral("MENZHENCHULI")), QString());
}

} // namespace
