// The search pickers as the staff use them: what they list when they open,
// how typing narrows the list, the keys, and what a pick hands back.
#include "ColourContrast.h"
#include "PickerWindowTest.h"

#include "UBingRenXuanZeDlg.h"
#include "UF3MLXuanZeDlg.h"
#include "UGongHuoShangXuanZeDlg.h"
#include "UICDBianMaXuanZeDlg.h"
#include "UMenZhenRiZhiMuBanXuanZeDlg.h"
#include "UMenZhenRiZhiXuanZeDlg.h"
#include "UPickerDlg.h"
#include "UStyleDataModule.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>

// Adds a bulk loader to the base fixture, for the test that needs more patients than the picker
// lists at once.
class PickerDialogs : public PickerWindowTest
{
protected:
    // 250 patients: the most recent visits belong to the largest names.
    void fileManyPatients()
    {
        // One block inserts all the rows in a single statement. For I = 7 it files 病人007 with the
        // number 20007, seen at 12:07. The padding to three digits matters: without it 病人10 would
        // sort before 病人2 and the expected first and last names would be wrong.
        exec(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 250) DO BEGIN I = I + 1; "
            "INSERT INTO G_JCXXB (ZUIJINJIUZHENSHIJIAN, AAC001, AAC003, XB, ISLOCKED, CSRQ, JSM) VALUES "
            "(DATEADD(:I MINUTE TO TIMESTAMP '2026-06-01 12:00:00'), 20000 + :I, '病人' || LPAD(:I, 3, '0'), '女', "
            "FALSE, TIMESTAMP '1990-03-15 00:00:00', 'BR'); END END"));
    }
};

TEST_F(PickerDialogs, PatientPickerOpensOnTheHundredSeenLastInNameOrderAndTypingNarrowsIt)
{
    fileManyPatients();
    Patient zhang;
    zhang.name = QStringLiteral("张三");
    zhang.jsm = QStringLiteral("ZS");
    zhang.lastVisit = QDateTime(QDate(2020, 1, 1), QTime(9, 0)); // long ago: not among the recent
    const qint64 zhangId = patient(zhang);

    TjzqParam block;
    TBingRenXuanZeDlg dlg(nullptr, &usd, &block);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("人员选择窗口"));
    EXPECT_EQ(dlg.Label_Caption->text(), QStringLiteral("选择人员"));
    QStringList names = gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("姓名"));
    // The hundred latest visits are those of 151 to 250. They are chosen by visit but shown by
    // name, so the patient seen last of all stands at the end.
    ASSERT_EQ(names.size(), 100);
    EXPECT_EQ(names.first(), QStringLiteral("病人151"));
    EXPECT_EQ(names.last(), QStringLiteral("病人250"));
    EXPECT_FALSE(names.contains(QStringLiteral("张三")));

    // Pinyin initials typed in lower case find the patient by his search code.
    QTest::keyClicks(dlg.Edit_Query, QStringLiteral("zs"));
    // 张三 was not among the hundred on screen, so typing has to query the table and not just filter
    // the rows already listed.
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("姓名")), QStringList{QStringLiteral("张三")});
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("个人编号")), QStringList{QString::number(zhangId)});

    // A cleared box lists the first 200 patients by name.
    dlg.Edit_Query->clear();
    names = gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("姓名"));
    // There are 251 patients and the list stops at 200: 张三 and then 病人001 to 病人199.
    ASSERT_EQ(names.size(), 200);
    // Names sort by code point and not by pinyin: 张 (U+5F20) comes before 病 (U+75C5).
    EXPECT_EQ(names.first(), QStringLiteral("张三"));
    EXPECT_EQ(names.at(1), QStringLiteral("病人001"));
    EXPECT_EQ(names.last(), QStringLiteral("病人199"));
    // Row 1 is 病人001. The age is as of today, so the expected text is computed at run time and
    // does not go stale.
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("年龄")).at(1),
              TjzqFunPack::jzqConvertBirthdayToAge(QDate(1990, 3, 15)));
}

TEST_F(PickerDialogs, EnterPicksOnlyFromTheGridAndHandsBackTheRow)
{
    Patient p;
    // Stored with blanks on both sides. The pick hands back the name without them.
    p.name = QStringLiteral("  王五  ");
    p.jsm = QStringLiteral("WW");
    p.birth = QDate(1975, 8, 9);
    const qint64 id = patient(p);
    TjzqParam block;
    TBingRenXuanZeDlg dlg(nullptr, &usd, &block);
    dlg.show();
    QTest::keyClicks(dlg.Edit_Query, QStringLiteral("ww"));
    QTest::keyClick(dlg.Edit_Query, Qt::Key_Return);
    // Return in the search box must not close the dialog: the result is still 0 and the block is
    // untouched, although the patient is already listed.
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_FALSE(block.val1.isValid());

    // Down leads from the box to the grid, where Return does pick the row.
    QTest::keyClick(dlg.Edit_Query, Qt::Key_Down);
    QTest::keyClick(dlg.StringGrid_NeiRong, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_EQ(block.val1, QVariant(int(id)));
    EXPECT_EQ(block.val2, QVariant(QStringLiteral("王五")));
    // The birthday comes back as a date with time, so only its date part is compared.
    EXPECT_EQ(block.val3.toDateTime().date(), QDate(1975, 8, 9));
    EXPECT_EQ(block.val4, QVariant(_dbFieldValue_SEX_Male));
}

TEST_F(PickerDialogs, QuotesAndWildcardsTypedInTheBoxFindWhatTheySayAndNothingElse)
{
    // 李X四 is the control: if the underscore acted as a wildcard, 李_ would find it as well as 李_四.
    for (const char *name : {"O'Neil", "张%三", "李_四", "李X四"})
        patient(QString::fromUtf8(name));
    TjzqParam block;
    TBingRenXuanZeDlg dlg(nullptr, &usd, &block);
    // Each text would mean something else inside a query: the quote would end a string, and the
    // percent sign alone would match every name. Each must find only the name that contains it.
    const QVector<QPair<QString, QStringList>> cases = {{QStringLiteral("'"), {QStringLiteral("O'Neil")}},
                                                        {QStringLiteral("%"), {QStringLiteral("张%三")}},
                                                        {QStringLiteral("李_"), {QStringLiteral("李_四")}}};
    for (const auto &c : cases) {
        dlg.Edit_Query->setText(c.first);
        EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("姓名")), c.second) << c.first.toStdString();
    }
    // No message may appear either, since a query that failed on the quote would report an error.
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(PickerDialogs, ItemPickerTakesItsHeadingClassAndDelistedRuleFromTheBlock)
{
    item(QStringLiteral("阿莫西林胶囊"), QStringLiteral("AMXLJN"));
    item(QStringLiteral("阿胶"), QStringLiteral("AJ"), QStringLiteral("草药"));
    item(QStringLiteral("阿胶珠(停)"), QStringLiteral("AJZ"), QStringLiteral("草药"), true);
    TjzqParam block;
    block.val1 = QStringLiteral("选择中药饮片");
    // On the way in, val1 is the heading and val3 the class the list is limited to.
    block.val3 = QStringLiteral("草药");
    TF3MLXuanZeDlg dlg(nullptr, &usd, &block);
    EXPECT_EQ(dlg.Label_Caption->text(), QStringLiteral("选择中药饮片"));
    // Of the three items, the capsules fall out by class and 阿胶珠(停) because it is withdrawn.
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("项目名称")), QStringList{QStringLiteral("阿胶")});
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("单价")), QStringList{QStringLiteral("18.750")});
    // The code AJZ also begins with these letters, so this shows that the withdrawn item stays
    // hidden while searching, not just on opening.
    QTest::keyClicks(dlg.Edit_Query, QStringLiteral("aj"));
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("项目名称")), QStringList{QStringLiteral("阿胶")});
    dlg.Button_OK->click();
    EXPECT_EQ(dlg.result(), 1);
    // The pick overwrites the block it was opened with: val3 held the class and now holds the
    // specification, while the class moves to val5. A caller that reuses the block has to fill it
    // again.
    EXPECT_EQ(blockValues(block).mid(1, 4),
              (QVariantList{QStringLiteral("阿胶"), QStringLiteral("0.25g*24片"), QStringLiteral("盒"), QStringLiteral("草药")}));
}

TEST_F(PickerDialogs, SupplierPickerPicksByDoubleClickAndListsByName)
{
    // Filed first but listed second: 华 (U+534E) sorts before 国 (U+56FD), so neither filing order
    // nor pinyin decides.
    supplier(QStringLiteral("国药控股"), QStringLiteral("GYKG"));
    const qint64 id = supplier(QStringLiteral("华东医药"), QStringLiteral("HDYY"));
    TjzqParam block;
    TGongHuoShangXuanZeDlg dlg(nullptr, &usd, &block);
    dlg.show();
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("供货商名称")),
              (QStringList{QStringLiteral("华东医药"), QStringLiteral("国药控股")}));
    const QModelIndex first = dlg.StringGrid_NeiRong->model()->index(0, 1);
    // The signal is emitted directly, so the test does not depend on where the row is drawn.
    emit dlg.StringGrid_NeiRong->doubleClicked(first);
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_EQ(block.val1, QVariant(int(id)));
    EXPECT_EQ(block.val2, QVariant(QStringLiteral("华东医药")));
}

TEST_F(PickerDialogs, IcdPickerOpensOnTableOrderAndSearchesByName)
{
    icd(2, QStringLiteral("K29.7"), QStringLiteral("胃炎"), QStringLiteral("WY"));
    icd(1, QStringLiteral("J06.9"), QStringLiteral("急性上呼吸道感染"), QStringLiteral("JXSHXDGR"));
    TjzqParam block;
    TICDBianMaXuanZeDlg dlg(nullptr, &usd, &block);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ICD编码选择"));
    EXPECT_EQ(dlg.Label_Caption->text(), QStringLiteral("选择国际疾病统一编码"));
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("疾病ICD编码")).size(), 2);
    QTest::keyClicks(dlg.Edit_Query, QStringLiteral("wy"));
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("疾病名称")), QStringList{QStringLiteral("胃炎")});
    QTest::keyClick(dlg.Edit_Query, Qt::Key_Down);
    // The keypad's Enter is a different key code from Return, and both have to pick.
    QTest::keyClick(dlg.StringGrid_NeiRong, Qt::Key_Enter);
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_EQ(block.val1, QVariant(QStringLiteral("K29.7")));
    EXPECT_EQ(block.val2, QVariant(QStringLiteral("胃炎")));
}

TEST_F(PickerDialogs, ChineseRecordTemplatePickerNeverListsWesternTemplates)
{
    // Three templates with 感冒 in the name and the same category: an own Chinese one, an own
    // Western one and another doctor's. Only the first may be listed.
    const qint64 fenghan = recordTemplate(1, QStringLiteral("风寒感冒"), true, QStringLiteral("外感"));
    recordTemplate(1, QStringLiteral("病毒性感冒"), false, QStringLiteral("外感"));
    recordTemplate(kOtherDoctor, QStringLiteral("他人的感冒方"), true, QStringLiteral("外感"));
    TjzqParam block;
    TMenZhenRiZhiMuBanXuanZeDlg dlg(nullptr, &usd, &block, true);
    // Setting an empty text in an empty box changes nothing, so the first round checks the opening
    // list. The second searches by name and the third by category, and both texts fit all three
    // templates, so only the filters can keep the others out.
    for (const QString &typed : {QString(), QStringLiteral("感冒"), QStringLiteral("外感")}) {
        dlg.Edit_Query->setText(typed);
        EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("模板名称")), QStringList{QStringLiteral("风寒感冒")});
        EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("中西")), QStringList{QStringLiteral("中医")});
    }
    dlg.DoSelectOK();
    EXPECT_EQ(blockValues(block).mid(0, 3), (QVariantList{int(fenghan), 1, QStringLiteral("风寒感冒")}));
}

TEST_F(PickerDialogs, RecordPickerKeepsItsPatientFilterWhileTypingAndKeepsLeadingBlanks)
{
    const qint64 zhang = patient(QStringLiteral("张三"), QStringLiteral("ZS"));
    const qint64 li = patient(QStringLiteral("李四"), QStringLiteral("LS"));
    const QDateTime t(QDate(2026, 4, 1), QTime(10, 30));
    // The two texts are treated differently on the way out: the first loses the blanks on both
    // sides, the second only the trailing ones, so its leading indent survives.
    const qint64 mine = record(zhang, 1, t, QStringLiteral(" 头痛 "), QStringLiteral("  偏头痛  "));
    // The same complaint for another patient, so the search text alone would find both records.
    record(li, 1, t.addSecs(60), QStringLiteral("头痛"));
    TjzqParam block;
    block.val1 = zhang;
    block.val2 = -1; // no writer filter
    TMenZhenRiZhiXuanZeDlg dlg(nullptr, &usd, &block);
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("姓名")), QStringList{QStringLiteral("张三")});
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("门诊时间")), QStringList{QStringLiteral("2026-04-01 10:30")});
    dlg.Edit_Query->insert(QStringLiteral("头痛")); // as an input method commits it
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("姓名")), QStringList{QStringLiteral("张三")});
    dlg.DoSelectOK();
    EXPECT_EQ(dlg.result(), 1);
    // After the pick, val1 and val2 hold the record and its patient, in place of the two filters
    // passed in.
    EXPECT_EQ(blockValues(block),
              (QVariantList{int(mine), int(zhang), 1, t, QStringLiteral("头痛"), QStringLiteral("  偏头痛"), false,
                            QStringLiteral("既往体健")}));
}

TEST_F(PickerDialogs, EscCancelsWithTwoAndAnEmptyListPicksNothing)
{
    TjzqParam block;
    // A marker value: if cancelling wrote to the block, even with empty values, it would be lost.
    block.val5 = QStringLiteral("留着");
    TGongHuoShangXuanZeDlg dlg(nullptr, &usd, &block);
    dlg.show();
    dlg.DoSelectOK(); // no supplier filed: nothing to pick
    // 0 with the window still visible means nothing was decided; Esc below gives 2. Callers can
    // tell a pick by the result 1.
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_TRUE(dlg.isVisible());
    QTest::keyClick(dlg.Edit_Query, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), 2);
    EXPECT_EQ(blockValues(block), (QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("留着"),
                                                QVariant(), QVariant(), QVariant()}));
}

TEST_F(PickerDialogs, AFailedRequeryClosesTheListSaysWhyAndPicksNothing)
{
    supplier(QStringLiteral("华东医药"));
    TjzqParam block;
    TGongHuoShangXuanZeDlg dlg(nullptr, &usd, &block);
    // Makes sure the list was open and filled first, so that its later state can only come from
    // the failed query.
    ASSERT_TRUE(dlg.List().HasRows());
    // Dropping the column after the dialog has opened makes the next search fail while the opening
    // query has already succeeded.
    exec(QStringLiteral("ALTER TABLE G_GONGHUOSHANG DROP JSM"));
    dlg.Edit_Query->insert(QStringLiteral("华"));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("error: ")));
    EXPECT_FALSE(dlg.List().IsOpen());
    // With the list closed, OK must neither end the dialog nor fill the block from rows that are
    // no longer there.
    dlg.Button_OK->click();
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_FALSE(block.val1.isValid());
}

TEST(PickerTitle, TheHeadingReadsOnTheBandInEverySkin)
{
    TStyleDataModule styles;
    for (int skin = 0; skin <= 5; ++skin) {
        // Adds the skin number to any failure in this round, since the check itself does not name
        // it.
        SCOPED_TRACE(skin);
        styles.QieHuanPiFu(skin);
        TPickerTitleBand band(QStringLiteral("选择病人"));
        band.resize(400, 46);
        // Stopped so that the colours do not change between drawing and sampling.
        band.Animation()->stop();
        // The band is never shown, so the skin's style has to be applied explicitly before the
        // picture is taken.
        band.ensurePolished();
        const QImage picture = band.grab().toImage();
        const QRect label = band.Heading()->geometry();
        // Sampled one pixel inside the label's corner, to get the band's colour beside the letters
        // and not a letter itself.
        const QColor background = picture.pixelColor(label.topLeft() + QPoint(1, 1));
        const QColor text = TextColour(picture, label);
        EXPECT_GE(Contrast(text, background), 4.5) << text.name().toStdString() << " on " << background.name().toStdString();
    }
    // The style sheet belongs to the whole application, so the last skin would otherwise carry
    // over into later tests in the same process.
    qApp->setStyleSheet(QString());
}
