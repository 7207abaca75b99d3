// Filling the order sheet from what exists: today's diagnosis, presets,
// earlier and collected orders, proven prescriptions and common items.
#include "OrderFrameFixture.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>

namespace {

// Drives the order sheet frame through its menu actions, slots and buttons, then checks its edits,
// its row set, the words it has drawn and the stored rows. Each test first puts catalogue items,
// presets, records or orders into the database and then calls open(), so the frame starts from
// that data. Earlier and collected orders replace the rows on the sheet, while proven
// prescriptions and common items are appended. Where a picker is involved, its answer is set
// before the action that opens it is triggered. Diagnosis and advice travel apart from the rows: a
// diagnosis is a text plus a code held in the edit's tag string, advice is plain text.
TEST_F(OrderFrameTest, DiagnosisFromTodaysRecordOrAPresetWithoutTheEarlierCode)
{
    const QDateTime now = serverNow();
    // Both records fall on the current day, one second apart. The one expected below is the record
    // at 00:00:00, added second although its time is the earlier, so the choice is not the latest
    // time of day. Its time also puts it on the very first instant of the day, which must still
    // count as today.
    addRecord(patient, QDateTime(now.date(), QTime(0, 0, 1)), QStringLiteral("早上的诊断"), QStringLiteral("J06.900"));
    addRecord(patient, QDateTime(now.date(), QTime(0, 0, 0)), QStringLiteral("急性支气管炎"), QStringLiteral("J20.900"));
    open();
    frame->MenuItem1->trigger();
    EXPECT_EQ(frame->Edit_LinChuangZhenDuan->text(), QStringLiteral("急性支气管炎"));
    EXPECT_EQ(TagStringOf(frame->Edit_LinChuangZhenDuan), QStringLiteral("J20.900"));

    QAction preset(QStringLiteral("风热感冒"));
    // A preset brings a text but no code. The J20.900 left by the record has to be cleared with
    // it, or the new diagnosis would carry the code of the old one.
    frame->OnLinChuangZhenDuanYuSheMenuItemClick(&preset);
    EXPECT_EQ(frame->Edit_LinChuangZhenDuan->text(), QStringLiteral("风热感冒"));
    EXPECT_TRUE(TagStringOf(frame->Edit_LinChuangZhenDuan).isEmpty());

    // A patient without a record today: nothing changes.
    pd.aac001 = addPatient(QStringLiteral("李四"));
    // The frame is opened again because the patient in pd has changed; the new patient has no
    // record, so the text typed next must survive the menu action.
    open();
    frame->Edit_LinChuangZhenDuan->setText(QStringLiteral("原诊断"));
    frame->MenuItem1->trigger();
    EXPECT_EQ(frame->Edit_LinChuangZhenDuan->text(), QStringLiteral("原诊断"));
}

TEST_F(OrderFrameTest, AdvicePresetsAreAppendedAfterTwoBlanks)
{
    open();
    QAction first(QStringLiteral("饭后服用"));
    QAction second(QStringLiteral("多饮水"));
    frame->OnYongYaoYiZhuKuaiXuanMenuItemClick(&first);
    // The two blanks are put in front of each preset, the first one included, so the text starts
    // with blanks even when the memo was empty.
    EXPECT_EQ(frame->Memo_YongYaoYiZhu->toPlainText(), QStringLiteral("  饭后服用"));
    frame->OnYongYaoYiZhuKuaiXuanMenuItemClick(&second);
    EXPECT_EQ(frame->Memo_YongYaoYiZhu->toPlainText(), QStringLiteral("  饭后服用  多饮水"));
}

TEST_F(OrderFrameTest, AnEarlierOrderReplacesTheRowsAndLeavesTheHeader)
{
    // The last argument is the short code under which enter() finds the drug further down, typed
    // there in lower case.
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "10", 0, QStringLiteral("AMXL"));
    const qint64 gone = newItem(QStringLiteral("停用药"), _dbFieldValue_3MDLB_XiYao, "5");
    // The first line has amount 2 and the prices 9 and 8; the catalogue price is 10 and later 12.
    // As all four prices differ, the price found in a row tells which source it came from.
    const QVector<_YiZhuMingXiRec> lines{orderLine(drug, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 2, "9", "8"),
                                         orderLine(gone, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 1, "5", "5")};
    const qint64 earlier = saveOrder(addPatient(QStringLiteral("李四")), lines);
    // Delisting happens after the order is saved, so the earlier order still refers to an item
    // that may no longer be ordered. Of its two lines one is expected on the sheet.
    delist(gone);
    setPrice(drug, "12");

    open();
    // This row has amount 3 for the same drug. Finding a single row with amount 2 afterwards
    // proves that it was replaced, neither kept nor merged.
    enter(TOrderKind::DanYao, QStringLiteral("amxl"), 3, drug);
    frame->Edit_LinChuangZhenDuan->setText(QStringLiteral("本次诊断"));
    frame->ReplaceRowsFrom(TOrderSheetSource::EarlierOrderLatestPrice, earlier);
    ASSERT_EQ(frame->FDMT_YZNR().Count(), 1);
    const TOrderSheetRow &r = frame->FDMT_YZNR().Rows().first();
    EXPECT_EQ(r.MLSN, drug);
    EXPECT_EQ(r.YONGLIANG, 2);
    // The copied row gets a line number of its own. With the number of the source line, saving
    // this order would clash with the earlier order's line.
    EXPECT_NE(r.MINGXIJILUSN, lines[0].MINGXIJILUSN);
    // With the latest price both price fields take the catalogue's 12, and neither the recorded 9
    // nor the recorded 8 survives.
    EXPECT_EQ(r.DANJIA_K1, Money::fromInt(12));
    EXPECT_EQ(r.DANJIA_K2, Money::fromInt(12));
    EXPECT_EQ(frame->Edit_LinChuangZhenDuan->text(), QStringLiteral("本次诊断"));
    // The summary is recalculated from the new rows: amount 2 at 12 gives 24.00, where the
    // recorded price of 8 would give 16.00.
    EXPECT_TRUE(frame->Label_JieGuo->text().contains(QStringLiteral("单药1项,小计 24.00元")));

    // The same order taken again at its recorded price gives 8 although the catalogue says 12. The
    // row is fetched afresh for this check, because the reference r belongs to the rows before
    // this replacement.
    frame->ReplaceRowsFrom(TOrderSheetSource::EarlierOrderRecordedPrice, earlier);
    EXPECT_EQ(frame->FDMT_YZNR().Rows().first().DANJIA_K2, Money::fromInt(8));
    // Saved, the rows are this order's.
    ASSERT_TRUE(frame->SaveMemTableToDB(false));
    // Counting under the frame's own order number leaves out lines that belong to the order they
    // were copied from.
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A2"), QStringLiteral("YIZHUJILUSN = %1").arg(frame->YiZhuJiLuSN())), 1);
}

TEST_F(OrderFrameTest, AProvenPrescriptionAddsItsListedHerbsAndACommonItemItsRow)
{
    const qint64 prescription =
        dm().YanFangChangYongYiZhu_YanFang_ZengJia(&usd, QString(), QStringLiteral("银翘散"), QString());
    // The five herbs get the amounts 9 to 13 in the order they are added. Delisting herbs[2]
    // leaves four, with herbs[4] still the last.
    QVector<qint64> herbs;
    for (int i = 0; i < 5; ++i) {
        herbs << newItem(QStringLiteral("草药%1").arg(i), _dbFieldValue_3MDLB_CaoYao, "0.3");
        ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(&usd, prescription, herbs.last(), 9 + i, QString()));
    }
    // The usage belongs to the prescription as a whole, not to a herb; applying it must hand the
    // text down to the rows. The empty arguments stand for fields this call does not set.
    ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_XiuGai(&usd, prescription, {}, {}, QStringLiteral("水煎服"), {}, {}));
    delist(herbs[2]);
    const qint64 exam = newItem(QStringLiteral("心电图"), _dbFieldValue_3MDLB_JianCha, "25");
    const qint64 common = dm().YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(
        &usd, QStringLiteral("心电图"), QString(), _dbFieldValue_YiZhuMingXiFenLei_JianCha, QStringLiteral("空腹"), QString(),
        QStringLiteral("心电图"), QString(), QStringLiteral("次"), exam, 1);
    ASSERT_GT(common, 0);
    // A common item has two numbers: the call above returns its line number, while the menu action
    // carries the number of the template that holds the line. The slot needs the latter, so it is
    // looked up here.
    const qint64 commonTemplate =
        scalar(QStringLiteral("SELECT LIUSHUISN FROM G_GERENDINGZHI_A2_B2 WHERE MINGXIJILUSN = %1").arg(common)).toLongLong();

    open();
    frame->ApplyChangYongYiZhu(prescription);
    EXPECT_EQ(frame->FDMT_YZNR().Count(), 4);
    // The drawing is checked beside the data: four rows in the set must give four drawn herb
    // words, with none for the delisted herb.
    EXPECT_EQ(words().count(QStringLiteral("CaoYao")), 4);
    // This reference is used before further rows are added; appending may move the rows in memory
    // and leave it dangling.
    const TOrderSheetRow &last = frame->FDMT_YZNR().Rows().last();
    EXPECT_EQ(last.MLSN, herbs[4]);
    // After a prescription is applied, the last row added is the one outlined on the sheet.
    EXPECT_TRUE(frame->RowRectangle(last.MINGXIJILUSN)->Outlined());
    EXPECT_EQ(last.YONGFA, QStringLiteral("水煎服"));

    QAction item;
    item.setData(commonTemplate);
    frame->OnChangYongYiZhuMenuItemClick(&item);
    // Choosing the same item twice is allowed and gives two rows. Both join the same group, so
    // there are two item words under one title.
    frame->OnChangYongYiZhuMenuItemClick(&item);
    EXPECT_EQ(words().count(QStringLiteral("JianCha")), 2);
    EXPECT_EQ(words().count(QStringLiteral("JianChaBiaoTi")), 1); // the latest group, twice
    // Index 1 makes the next item start a group of its own instead of joining the latest one,
    // which is why the title count goes from 1 to 2 after one more click.
    frame->ComboBox_ZuYao_ZhenLiao->setCurrentIndex(1);
    frame->OnChangYongYiZhuMenuItemClick(&item);
    EXPECT_EQ(words().count(QStringLiteral("JianChaBiaoTi")), 2);

    // A template with no listed line changes nothing.
    const int rows = frame->FDMT_YZNR().Count();
    frame->ApplyChangYongYiZhu(999999);
    EXPECT_EQ(frame->FDMT_YZNR().Count(), rows);
}

TEST_F(OrderFrameTest, DiagnosisAndAdviceComeFromTheIcdPickerAndThePresetMenus)
{
    exec(QStringLiteral("INSERT INTO G_AC04_A1 (ICD10BIANMA, MINGCHENG, PINYIN, MINGXIJILUSN, SHIFOUXITONGGUANLI) "
                        "VALUES ('J20.900', '急性支气管炎', 'JXZQGY', 1, TRUE)"));
    // One preset is stored per subject, each with a distinct text, so a preset that lands in the
    // wrong menu or list is noticed. No preset is stored for the ZuYao usage, whose list must
    // therefore stay empty rather than borrow from another subject.
    addPreset(_dbFieldValue_BingLiYuShe_KeMu_XiYiZhenDuan, QStringLiteral("上呼吸道感染"));
    addPreset(_dbFieldValue_BingLiYuShe_KeMu_ZhongYiZhenDuan, QStringLiteral("风寒感冒"));
    addPreset(_dbFieldValue_BingLiYuShe_KeMu_YongYaoYiZhu, QStringLiteral("忌辛辣"));
    addPreset(_dbFieldValue_BingLiYuShe_KeMu_DanYaoYongFa, QStringLiteral("口服 一日三次"));
    addPreset(_dbFieldValue_BingLiYuShe_KeMu_CaoYaoYongFa, QStringLiteral("水煎服 日一剂"));
    open();
    // The usage presets are offered by the rows and titles drawn.
    EXPECT_TRUE(frame->ComboEdit_DanYaoYongFa->Items().contains(QStringLiteral("口服 一日三次")));
    EXPECT_EQ(frame->ComboEdit_CaoYaoYongFa->Items(), QStringList{QStringLiteral("水煎服 日一剂")});
    EXPECT_TRUE(frame->ComboEdit_ZuYaoYongFa->Items().isEmpty());

    // The answer must be in place before the trigger, since the picker opens and finishes inside
    // it.
    answerPicker(QString());
    frame->MenuItem9->trigger();
    EXPECT_EQ(frame->Edit_LinChuangZhenDuan->text(), QStringLiteral("急性支气管炎"));
    EXPECT_EQ(TagStringOf(frame->Edit_LinChuangZhenDuan), QStringLiteral("J20.900"));
    // A cancelled picker changes nothing.
    answerPicker(QString(), false);
    // The code is checked as well as the flow: a cancelled picker must not clear the tag string
    // and leave the text without its code.
    frame->MenuItem9->trigger();
    EXPECT_EQ(TagStringOf(frame->Edit_LinChuangZhenDuan), QStringLiteral("J20.900"));

    // Each press builds the menus anew, without piling up.
    frame->DropDownEditButton1->click();
    frame->PopupMenu_LinChuangZhenDuan->hide();
    frame->DropDownEditButton1->click();
    QAction *western = menuItem(frame->MenuItem_XYLinChuangZhenDuan, QStringLiteral("上呼吸道感染"));
    // An assertion that stops the test is needed here, because the action is dereferenced a few
    // lines below.
    ASSERT_NE(western, nullptr);
    EXPECT_EQ(menuItem(frame->MenuItem_XYLinChuangZhenDuan, QStringLiteral("风寒感冒")), nullptr);
    ASSERT_NE(menuItem(frame->MenuItem_ZYLinChuangZhenDuan, QStringLiteral("风寒感冒")), nullptr);
    western->trigger();
    // Triggering an action from code does not close the menu it sits in, so the test hides it
    // before going on.
    frame->PopupMenu_LinChuangZhenDuan->hide();
    EXPECT_EQ(frame->Edit_LinChuangZhenDuan->text(), QStringLiteral("上呼吸道感染"));
    EXPECT_TRUE(TagStringOf(frame->Edit_LinChuangZhenDuan).isEmpty());

    frame->Button_YongYaoYiZhu_KuaiXuan->click();
    QAction *advice = menuItem(frame->PupupMenu_YongYaoYiZhu_KuaiXuan, QStringLiteral("忌辛辣"));
    ASSERT_NE(advice, nullptr);
    advice->trigger();
    frame->PupupMenu_YongYaoYiZhu_KuaiXuan->hide();
    EXPECT_EQ(frame->Memo_YongYaoYiZhu->toPlainText(), QStringLiteral("  忌辛辣"));
}

TEST_F(OrderFrameTest, EarlierCollectedAndProvenOrdersComeThroughTheirPickersAndCommonItemsThroughTheMenu)
{
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "10");
    const qint64 herb = newItem(QStringLiteral("金银花"), _dbFieldValue_3MDLB_CaoYao, "0.5");
    const qint64 other = addPatient(QStringLiteral("赵六"));
    const qint64 earlier =
        saveOrder(other, {orderLine(drug, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 2, "9", "8")});
    // The order was saved with 8 as its second price, and the catalogue now says 12. This gap
    // tells the two earlier-order menu entries apart.
    setPrice(drug, "12");
    const qint64 collected =
        dm().YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(&usd, earlier, QStringLiteral("感冒方"), QString(), QStringLiteral("GMF"));
    ASSERT_GT(collected, 0);
    const qint64 prescription =
        dm().YanFangChangYongYiZhu_YanFang_ZengJia(&usd, QString(), QStringLiteral("银翘散"), QStringLiteral("YQS"));
    ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(&usd, prescription, herb, 9, QString()));
    const qint64 exam = newItem(QStringLiteral("血常规"), _dbFieldValue_3MDLB_JianYan, "20");
    ASSERT_GT(dm().YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(&usd, QStringLiteral("血常规"), QStringLiteral("常规"),
                                                                _dbFieldValue_YiZhuMingXiFenLei_JianYan, QStringLiteral("空腹"),
                                                                QString(), QStringLiteral("血常规"), QString(),
                                                                QStringLiteral("次"), exam, 1),
              0);

    open();
    answerPicker(QStringLiteral("赵六"));
    frame->MenuItem14->trigger();
    ASSERT_EQ(frame->FDMT_YZNR().Count(), 1);
    EXPECT_EQ(frame->FDMT_YZNR().Rows().first().DANJIA_K2, Money::fromInt(8)); // as recorded
    // The answer is set again for the second picker, even though the same patient is chosen.
    answerPicker(QStringLiteral("赵六"));
    frame->MenuItem10->trigger();
    EXPECT_EQ(frame->FDMT_YZNR().Rows().first().DANJIA_K2, Money::fromInt(12)); // today's price
    // A cancelled picker keeps the rows.
    answerPicker(QString(), false);
    frame->MenuItem13->trigger();
    EXPECT_EQ(frame->FDMT_YZNR().Rows().first().DANJIA_K2, Money::fromInt(12));

    answerPicker(QStringLiteral("感冒方"));
    frame->MenuItem13->trigger();
    // A collected order replaces the rows, so the count stays 1 although a row was already there.
    ASSERT_EQ(frame->FDMT_YZNR().Count(), 1);
    EXPECT_EQ(frame->FDMT_YZNR().Rows().first().MLSN, drug);

    answerPicker(QStringLiteral("银翘散"));
    frame->MenuItem_JianSuoYanFang->trigger();
    // A proven prescription is appended instead: the drug stays first and the herb follows, giving
    // 1 + 1 = 2 rows.
    ASSERT_EQ(frame->FDMT_YZNR().Count(), 2);
    EXPECT_EQ(frame->FDMT_YZNR().Rows().last().MLSN, herb);

    // The common items stand in the apply menu under their kind and
    // category, built anew on each press.
    frame->Button_DiaoYanFang->click();
    frame->PopupMenu_YanFangChangYongYiZhu->hide();
    frame->Button_DiaoYanFang->click();
    // The menu text is put together from the item's name, its amount and unit in brackets and its
    // usage in parentheses: 1 and 次 become [1次].
    QAction *common = menuItem(frame->MenuItem_ChangYongYiZhu, QStringLiteral("血常规[1次]-- (空腹)"));
    ASSERT_NE(common, nullptr);
    // findChildren searches nested menus too, so the category inside the kind is counted. The
    // button was pressed twice; submenus left over from the first press would raise the number
    // above 2.
    EXPECT_EQ(frame->MenuItem_ChangYongYiZhu->findChildren<QMenu *>().size(),
              2); // the kind and, inside it, the category
    common->trigger();
    frame->PopupMenu_YanFangChangYongYiZhu->hide();
    ASSERT_EQ(frame->FDMT_YZNR().Count(), 3);
    EXPECT_EQ(frame->FDMT_YZNR().Rows().last().MLSN, exam);
    EXPECT_EQ(frame->FDMT_YZNR().Rows().last().YONGFA, QStringLiteral("空腹"));
}

} // namespace
