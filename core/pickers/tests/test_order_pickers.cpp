// The three order pickers: their detail lines follow the current row, the
// delisted hint counts the lines whose item was withdrawn, and a pick hands
// back the document.
#include "PickerWindowTest.h"

#include "UShouCangZhengDanYiZhuXuanZeDlg.h"
#include "UYanFangXuanZeDlg.h"
#include "UYiZhuXuanZeDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// Files three herbs before each test, two of them withdrawn, and keeps their ids for the order
// lines. The delisted counts expected below follow from which of these ids a test puts on its
// lines.
class OrderPickers : public PickerWindowTest
{
protected:
    void SetUp() override
    {
        PickerWindowTest::SetUp();
        mahuang = item(QStringLiteral("麻黄"), QStringLiteral("MH"), QStringLiteral("草药"));
        // The last argument marks the item as withdrawn. It is set for 细辛 and 附子 but not for 麻黄,
        // which is why only those two get a tick in the 下架 column.
        xixin = item(QStringLiteral("细辛"), QStringLiteral("XX"), QStringLiteral("草药"), true);
        fuzi = item(QStringLiteral("附子"), QStringLiteral("FZ"), QStringLiteral("草药"), true);
    }
    qint64 mahuang = 0, xixin = 0, fuzi = 0;
};

TEST_F(OrderPickers, ProvenPrescriptionShowsItsHerbsAndTheHintWithTwoDelisted)
{
    const qint64 withdrawn = provenPrescription(1, QStringLiteral("麻黄附子细辛汤"), QStringLiteral("温阳"));
    provenPrescriptionLine(withdrawn, mahuang, QStringLiteral("麻黄"), 1);
    provenPrescriptionLine(withdrawn, fuzi, QStringLiteral("附子"), 2);
    provenPrescriptionLine(withdrawn, xixin, QStringLiteral("细辛"), 3);
    const qint64 plain = provenPrescription(kOtherDoctor, QStringLiteral("麻黄汤"), QStringLiteral("解表"), true);
    provenPrescriptionLine(plain, mahuang, QStringLiteral("麻黄"), 1);

    TjzqParam block;
    TYanFangXuanZeDlg dlg(nullptr, &usd, &block);
    // By category, then name: 温阳 (U+6E29) after 解表 (U+89E3)? No: by code point 温 < 解.
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("名称")),
              (QStringList{QStringLiteral("麻黄附子细辛汤"), QStringLiteral("麻黄汤")}));
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("所有者")),
              (QStringList{QStringLiteral("系统管理员"), QStringLiteral("李医生")}));
    // No row has been selected yet, so this also shows that constructing the dialog makes the
    // first row current and loads its lines.
    EXPECT_EQ(gridColumn(dlg.StringGrid_MingXi, QStringLiteral("药名")),
              (QStringList{QStringLiteral("麻黄"), QStringLiteral("附子"), QStringLiteral("细辛")}));
    EXPECT_EQ(gridColumn(dlg.StringGrid_MingXi, QStringLiteral("下架")),
              (QStringList{QString(), QStringLiteral("✔"), QStringLiteral("✔")}));
    // Two of the three lines count, 附子 and 细辛; 麻黄 is still on sale.
    EXPECT_EQ(dlg.Label_XiaJiaXiangMu->text(), QStringLiteral("本单有 2 个项目已经下架"));
    EXPECT_EQ(dlg.Memo_BZXX->toPlainText(), QStringLiteral("经验方备注"));

    // The next row has no delisted herb: the hint empties.
    dlg.StringGrid_NeiRong->setCurrentIndex(dlg.StringGrid_NeiRong->model()->index(1, 0));
    // The check follows the row change with no event loop in between, so the detail lines have to
    // be reloaded synchronously.
    EXPECT_EQ(gridColumn(dlg.StringGrid_MingXi, QStringLiteral("药名")), QStringList{QStringLiteral("麻黄")});
    EXPECT_TRUE(dlg.Label_XiaJiaXiangMu->text().isEmpty());
    dlg.DoSelectOK();
    EXPECT_EQ(blockValues(block).mid(0, 4),
              (QVariantList{int(plain), QStringLiteral("麻黄汤"), QStringLiteral("水煎服,日一剂"), kOtherDoctor}));

    // A search that finds nothing leaves no lines and no hint behind.
    dlg.Edit_Query->setText(QStringLiteral("无此方"));
    // With no row left to become current, the lines of the last prescription have to be cleared
    // explicitly or they would stay on screen under an empty list.
    EXPECT_EQ(dlg.StringGrid_MingXi->model()->rowCount(), 0);
    EXPECT_TRUE(dlg.Label_XiaJiaXiangMu->text().isEmpty());
}

TEST_F(OrderPickers, CollectedOrderListsItsLinesByGroupAndCountsTheDelisted)
{
    const qint64 favourite = collectedOrder(1, QStringLiteral("小儿感冒"), QStringLiteral("儿科"));
    // The last two numbers are the group and the place within it. The lines are filed as (2,1),
    // (1,2), (1,1) and expected as (1,1), (1,2), (2,1), so a list in filing order would fail.
    orderLine(QStringLiteral("G_GERENDINGZHI_A4_B2"), favourite, xixin, QStringLiteral("细辛"), QStringLiteral("草药"), 2, 1);
    orderLine(QStringLiteral("G_GERENDINGZHI_A4_B2"), favourite, mahuang, QStringLiteral("麻黄"), QStringLiteral("草药"), 1, 2);
    // This line carries the id of 麻黄 under another name. The grid is expected to show 板蓝根颗粒, so
    // the name comes from the line and not from the item.
    orderLine(QStringLiteral("G_GERENDINGZHI_A4_B2"), favourite, mahuang, QStringLiteral("板蓝根颗粒"), QStringLiteral("成药"), 1, 1);
    TjzqParam block;
    TShouCangZhengDanYiZhuXuanZeDlg dlg(nullptr, &usd, &block);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("收藏整单医嘱选择"));
    EXPECT_EQ(gridColumn(dlg.StringGrid_MingXi, QStringLiteral("名称")),
              (QStringList{QStringLiteral("板蓝根颗粒"), QStringLiteral("麻黄"), QStringLiteral("细辛")}));
    EXPECT_EQ(gridColumn(dlg.StringGrid_MingXi, QStringLiteral("单价")).first(), QStringLiteral("1.50"));
    // Only the 细辛 line counts. The two lines that share the id of 麻黄 add nothing.
    EXPECT_EQ(dlg.Label_XiaJiaXiangMu->text(), QStringLiteral("本单有 1 个项目已经下架"));
    dlg.Button_OK->click();
    EXPECT_EQ(blockValues(block).mid(0, 4),
              (QVariantList{int(favourite), QStringLiteral("小儿感冒"), QStringLiteral("儿科"), 1}));
}

TEST_F(OrderPickers, EarlierOrderPickerShowsTheCurrentPatientAndHandsBackTheOrder)
{
    Patient p;
    p.name = QStringLiteral("张三");
    p.jsm = QStringLiteral("ZS");
    p.birth = QDate(2016, 1, 10);
    p.card = QStringLiteral("HY-001");
    const qint64 zhang = patient(p);
    const qint64 li = patient(QStringLiteral("李四"), QStringLiteral("LS"));
    const QDateTime t(QDate(2026, 3, 1), QTime(9, 5));
    const qint64 uncharged = order(zhang, t);
    orderLine(QStringLiteral("G_YIZHU_A2"), uncharged, xixin, QStringLiteral("细辛"), QStringLiteral("草药"), 1, 1);
    orderLine(QStringLiteral("G_YIZHU_A2"), uncharged, fuzi, QStringLiteral("附子"), QStringLiteral("草药"), 1, 2);
    // Two orders that must stay out of the list: one of the same patient filed with true, and one
    // of another patient. The picker is opened for 张三 with true, so only the order of 09:05
    // remains.
    order(zhang, t.addSecs(60), true);
    order(li, t.addSecs(120));

    TjzqParam block;
    TYiZhuXuanZeDlg dlg(nullptr, &usd, &block, zhang, true);
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("病人名")), QStringList{QStringLiteral("张三")});
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("开具时间")), QStringList{QStringLiteral("2026-03-01 09:05")});
    // The age at the order's date, not today's.
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("年龄")),
              QStringList{TjzqFunPack::jzqConvertBirthdayToAgeByDate(QDate(2016, 1, 10), QDate(2026, 3, 1))});
    // The boxes beside the grid are looked up by field name and show the values of the current
    // row.
    EXPECT_EQ(dlg.CurrentRowBox(QStringLiteral("CARD_HYK"))->text(), QStringLiteral("HY-001"));
    EXPECT_EQ(dlg.CurrentRowBox(QStringLiteral("LINCHUANGZHENDUAN"))->text(), QStringLiteral("上呼吸道感染"));
    EXPECT_EQ(dlg.Label_XiaJiaXiangMu->text(), QStringLiteral("本单有 2 个项目已经下架"));
    dlg.DoSelectOK();
    EXPECT_EQ(blockValues(block).mid(0, 4), (QVariantList{int(uncharged), 1, int(zhang), t}));
}

TEST_F(OrderPickers, EarlierOrderPickerForAllPatientsNewestFirstAndSearchByName)
{
    const qint64 zhang = patient(QStringLiteral("张三"), QStringLiteral("ZS"));
    const qint64 li = patient(QStringLiteral("李四"), QStringLiteral("LS"));
    const QDateTime t(QDate(2026, 3, 1), QTime(9, 0));
    order(zhang, t);
    // Filed second and one minute later, so newest first puts 李四 above 张三.
    order(li, t.addSecs(60));
    TjzqParam block;
    // Patient 0 stands for no patient filter, so the orders of both are listed.
    TYiZhuXuanZeDlg dlg(nullptr, &usd, &block, 0, false);
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("病人名")),
              (QStringList{QStringLiteral("李四"), QStringLiteral("张三")}));
    // Lower-case initials match the stored code ZS. The code LS of 李四 does not contain them, so
    // his order drops out.
    QTest::keyClicks(dlg.Edit_Query, QStringLiteral("zs"));
    EXPECT_EQ(gridColumn(dlg.StringGrid_NeiRong, QStringLiteral("病人名")), QStringList{QStringLiteral("张三")});
}
