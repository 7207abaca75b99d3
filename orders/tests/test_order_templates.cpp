// Filling the order sheet from what exists: today's diagnosis, presets,
// earlier and collected orders, proven prescriptions and common items.
#include "OrderFrameFixture.h"

#include <QAction>

namespace {

TEST_F(OrderFrameTest, DiagnosisFromTodaysRecordOrAPresetWithoutTheEarlierCode)
{
    const QDateTime now = serverNow();
    addRecord(patient, QDateTime(now.date(), QTime(0, 0, 1)), QStringLiteral("早上的诊断"), QStringLiteral("J06.900"));
    addRecord(patient, QDateTime(now.date(), QTime(0, 0, 0)), QStringLiteral("急性支气管炎"), QStringLiteral("J20.900"));
    open();
    frame->MenuItem1->trigger();
    EXPECT_EQ(frame->Edit_LinChuangZhenDuan->text(), QStringLiteral("急性支气管炎"));
    EXPECT_EQ(TagStringOf(frame->Edit_LinChuangZhenDuan), QStringLiteral("J20.900"));

    QAction preset(QStringLiteral("风热感冒"));
    frame->OnLinChuangZhenDuanYuSheMenuItemClick(&preset);
    EXPECT_EQ(frame->Edit_LinChuangZhenDuan->text(), QStringLiteral("风热感冒"));
    EXPECT_TRUE(TagStringOf(frame->Edit_LinChuangZhenDuan).isEmpty());

    // A patient without a record today: nothing changes.
    pd.aac001 = addPatient(QStringLiteral("李四"));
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
    EXPECT_EQ(frame->Memo_YongYaoYiZhu->toPlainText(), QStringLiteral("  饭后服用"));
    frame->OnYongYaoYiZhuKuaiXuanMenuItemClick(&second);
    EXPECT_EQ(frame->Memo_YongYaoYiZhu->toPlainText(), QStringLiteral("  饭后服用  多饮水"));
}

TEST_F(OrderFrameTest, AnEarlierOrderReplacesTheRowsAndLeavesTheHeader)
{
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "10", 0, QStringLiteral("AMXL"));
    const qint64 gone = newItem(QStringLiteral("停用药"), _dbFieldValue_3MDLB_XiYao, "5");
    const QVector<_YiZhuMingXiRec> lines{orderLine(drug, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 2, "9", "8"),
                                         orderLine(gone, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 1, "5", "5")};
    const qint64 earlier = saveOrder(addPatient(QStringLiteral("李四")), lines);
    delist(gone);
    setPrice(drug, "12");

    open();
    enter(TOrderKind::DanYao, QStringLiteral("amxl"), 3, drug);
    frame->Edit_LinChuangZhenDuan->setText(QStringLiteral("本次诊断"));
    frame->ReplaceRowsFrom(TOrderSheetSource::EarlierOrderLatestPrice, earlier);
    ASSERT_EQ(frame->FDMT_YZNR().Count(), 1);
    const TOrderSheetRow &r = frame->FDMT_YZNR().Rows().first();
    EXPECT_EQ(r.MLSN, drug);
    EXPECT_EQ(r.YONGLIANG, 2);
    EXPECT_NE(r.MINGXIJILUSN, lines[0].MINGXIJILUSN);
    EXPECT_EQ(r.DANJIA_K1, Money::fromInt(12));
    EXPECT_EQ(r.DANJIA_K2, Money::fromInt(12));
    EXPECT_EQ(frame->Edit_LinChuangZhenDuan->text(), QStringLiteral("本次诊断"));
    EXPECT_TRUE(frame->Label_JieGuo->text().contains(QStringLiteral("单药1项,小计 24.00元")));

    frame->ReplaceRowsFrom(TOrderSheetSource::EarlierOrderRecordedPrice, earlier);
    EXPECT_EQ(frame->FDMT_YZNR().Rows().first().DANJIA_K2, Money::fromInt(8));
    // Saved, the rows are this order's.
    ASSERT_TRUE(frame->SaveMemTableToDB(false));
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A2"), QStringLiteral("YIZHUJILUSN = %1").arg(frame->YiZhuJiLuSN())), 1);
}

TEST_F(OrderFrameTest, AProvenPrescriptionAddsItsListedHerbsAndACommonItemItsRow)
{
    const qint64 prescription =
        dm().YanFangChangYongYiZhu_YanFang_ZengJia(&usd, QString(), QStringLiteral("银翘散"), QString());
    QVector<qint64> herbs;
    for (int i = 0; i < 5; ++i) {
        herbs << newItem(QStringLiteral("草药%1").arg(i), _dbFieldValue_3MDLB_CaoYao, "0.3");
        ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(&usd, prescription, herbs.last(), 9 + i, QString()));
    }
    ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_XiuGai(&usd, prescription, {}, {}, QStringLiteral("水煎服"), {}, {}));
    delist(herbs[2]);
    const qint64 exam = newItem(QStringLiteral("心电图"), _dbFieldValue_3MDLB_JianCha, "25");
    const qint64 common = dm().YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(
        &usd, QStringLiteral("心电图"), QString(), _dbFieldValue_YiZhuMingXiFenLei_JianCha, QStringLiteral("空腹"), QString(),
        QStringLiteral("心电图"), QString(), QStringLiteral("次"), exam, 1);
    ASSERT_GT(common, 0);
    const qint64 commonTemplate =
        scalar(QStringLiteral("SELECT LIUSHUISN FROM G_GERENDINGZHI_A2_B2 WHERE MINGXIJILUSN = %1").arg(common)).toLongLong();

    open();
    frame->ApplyChangYongYiZhu(prescription);
    EXPECT_EQ(frame->FDMT_YZNR().Count(), 4);
    EXPECT_EQ(words().count(QStringLiteral("CaoYao")), 4);
    const TOrderSheetRow &last = frame->FDMT_YZNR().Rows().last();
    EXPECT_EQ(last.MLSN, herbs[4]);
    EXPECT_TRUE(frame->RowRectangle(last.MINGXIJILUSN)->Outlined());
    EXPECT_EQ(last.YONGFA, QStringLiteral("水煎服"));

    QAction item;
    item.setData(commonTemplate);
    frame->OnChangYongYiZhuMenuItemClick(&item);
    frame->OnChangYongYiZhuMenuItemClick(&item);
    EXPECT_EQ(words().count(QStringLiteral("JianCha")), 2);
    EXPECT_EQ(words().count(QStringLiteral("JianChaBiaoTi")), 1); // the latest group, twice
    frame->ComboBox_ZuYao_ZhenLiao->setCurrentIndex(1);
    frame->OnChangYongYiZhuMenuItemClick(&item);
    EXPECT_EQ(words().count(QStringLiteral("JianChaBiaoTi")), 2);

    // A template with no listed line changes nothing.
    const int rows = frame->FDMT_YZNR().Count();
    frame->ApplyChangYongYiZhu(999999);
    EXPECT_EQ(frame->FDMT_YZNR().Count(), rows);
}

} // namespace
