// The order-writing frame on a real database: drawing and reading back the
// sheet, saving and loading, read-only orders, the catalogue search, prices
// under rights, and editing rows with the mouse.
#include "OrderFrameFixture.h"

#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>

namespace {

// Checks the path from saved lines to drawn rectangles and back: the order is saved, opened,
// changed through its controls and then read into the rows again.
TEST_F(OrderFrameTest, TheSheetDrawsEveryKindWithItsTitleAndReadsItBack)
{
    // The prices are chosen so the totals are easy to follow: 2 × 2, 1 × 3 and 4 × 1 give 11 for
    // the three single drugs.
    const qint64 d1 = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "2");
    const qint64 d2 = newItem(QStringLiteral("布洛芬缓释胶囊"), _dbFieldValue_3MDLB_XiYao, "3");
    const qint64 d3 = newItem(QStringLiteral("维生素C片"), _dbFieldValue_3MDLB_ChengYao, "1");
    const qint64 h1 = newItem(QStringLiteral("金银花"), _dbFieldValue_3MDLB_CaoYao, "0.5");
    const qint64 h2 = newItem(QStringLiteral("连翘"), _dbFieldValue_3MDLB_CaoYao, "0.4");
    QVector<_YiZhuMingXiRec> lines{orderLine(d1, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 2, "2", "2"),
                                   orderLine(d2, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 1, "3", "3"),
                                   orderLine(d3, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 4, "1", "1"),
                                   orderLine(h1, _dbFieldValue_YiZhuMingXiFenLei_CaoYao, 8, 10, "0.5", "0.5"),
                                   orderLine(h2, _dbFieldValue_YiZhuMingXiFenLei_CaoYao, 8, 12, "0.4", "0.4")};
    // Both herbs carry the same dose count and usage, since the group's title shows one value for
    // all its rows.
    lines[3].TIANSHU = lines[4].TIANSHU = 7;
    lines[3].YONGFA = lines[4].YONGFA = QStringLiteral("水煎服");
    const qint64 order = saveOrder(patient, lines);

    open(order);
    // The expected order is a divider and three drugs, then a divider, the herb title and two
    // herbs. Single drugs get no title of their own.
    EXPECT_EQ(words(), (QStringList{QStringLiteral("FenGeTiao"), QStringLiteral("DanYao"), QStringLiteral("DanYao"),
                                    QStringLiteral("DanYao"), QStringLiteral("FenGeTiao"), QStringLiteral("CaoYaoBiaoTi"),
                                    QStringLiteral("CaoYao"), QStringLiteral("CaoYao")}));
    // An empty sheet is 50 high, a divider adds 6 and any other rectangle 26. With two dividers
    // and six others that is 50 + 12 + 156 = 218.
    EXPECT_EQ(frame->FlowLayout_YiZhuMingXi->height(), 50 + 2 * 6 + 6 * 26);
    // Index 5 is the herb title in the word list above, and its tag is the group number given to
    // both herb lines.
    TSheetRectangle *title = frame->SheetRectangles()[5];
    EXPECT_EQ(TagOf(title), 8);
    auto *doses = qobject_cast<QSpinBox *>(TFrame_YiZhuShuXie::FindChildControlByTag(title, 111));
    ASSERT_TRUE(doses);
    EXPECT_EQ(doses->value(), 7);
    // Twenty characters reach just past the count of group drugs, so the herb total after it is
    // left to the check further down.
    EXPECT_EQ(frame->Label_JieGuo->text().left(20), QStringLiteral("单药3项,小计 11.00元; 组药0项"));

    // The herb title's dose count goes into both herbs at the next read-back,
    // with an amount typed into a row.
    doses->setValue(5);
    // Sets the first herb's amount from 10 to 20 in its own box. Neither this nor the new dose
    // count is written to a row directly; the read-back has to collect them.
    control<QSpinBox>(lines[3].MINGXIJILUSN, 122)->setValue(20);
    const QString summary = frame->ScanRectangleDataToMemTable();
    EXPECT_EQ(row(lines[3].MINGXIJILUSN).TIANSHU, 5);
    EXPECT_EQ(row(lines[4].MINGXIJILUSN).TIANSHU, 5);
    EXPECT_EQ(row(lines[3].MINGXIJILUSN).YONGLIANG, 20);
    // One dose costs 20 × 0.5 + 12 × 0.4 = 14.80, and five doses make 74.00.
    EXPECT_TRUE(summary.contains(QStringLiteral("草药2项,小计 74.00元"))) << summary.toStdString();

    // Outlining one row resets the others; a line id not on the sheet outlines none.
    frame->HighLightYiZhuMingXiRectangle(lines[1].MINGXIJILUSN);
    EXPECT_TRUE(frame->RowRectangle(lines[1].MINGXIJILUSN)->Outlined());
    frame->HighLightYiZhuMingXiRectangle(lines[2].MINGXIJILUSN);
    EXPECT_FALSE(frame->RowRectangle(lines[1].MINGXIJILUSN)->Outlined());
    frame->HighLightYiZhuMingXiRectangle(-99);
    for (TSheetRectangle *r : frame->SheetRectangles())
        EXPECT_FALSE(r->Outlined());

    // The labels of the row's actions: delete, split (not on single drugs), price.
    EXPECT_FALSE(control(lines[0].MINGXIJILUSN, 91)->isHidden());
    EXPECT_EQ(control(lines[0].MINGXIJILUSN, 92), nullptr);
    EXPECT_FALSE(control(lines[0].MINGXIJILUSN, 93)->isHidden());
    // The tip gives the list price and the price in force, both with three decimals and padded to
    // a fixed width.
    EXPECT_EQ(control(lines[0].MINGXIJILUSN, 93)->toolTip(),
              QStringLiteral(" <阿莫西林胶囊> 单价    2.000,执行价   2.000"));

    // The same order in browse mode: no delete, price or split labels.
    open(order, true);
    for (TSheetRectangle *r : frame->SheetRectangles())
        for (int tag : {91, 92, 93}) {
            // Dividers, titles and single drugs lack some of these labels, so a missing one is
            // skipped and those found must be hidden.
            if (QWidget *w = TFrame_YiZhuShuXie::FindChildControlByTag(r, tag)) {
                EXPECT_TRUE(w->isHidden()) << tag;
            }
        }
    EXPECT_FALSE(frame->Layout_Title->isEnabled());
    EXPECT_FALSE(frame->FlowLayout_YiZhuMingXi->isEnabled());
    // The title and the sheet are disabled, but the scroll box around the sheet is not, so a long
    // read-only order can still be scrolled.
    EXPECT_TRUE(frame->VertScrollBox1->isEnabled());
}

// A new order takes its number when it is opened, but no header is written until it is saved.
TEST_F(OrderFrameTest, ANewOrderHasItsIdAndNothingToShow)
{
    // Draws one number from the sequence so the next is known: the new order must get before + 1.
    // Nothing else may draw from this sequence between here and the comparison.
    const qint64 before = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN"));
    open();
    EXPECT_EQ(frame->YiZhuJiLuSN(), before + 1);
    EXPECT_TRUE(frame->SheetRectangles().isEmpty());
    EXPECT_EQ(frame->FlowLayout_YiZhuMingXi->height(), 50);
    EXPECT_EQ(frame->Label_JieGuo->text(), QStringLiteral("已开医嘱:"));
    EXPECT_TRUE(frame->ScanRectangleDataToMemTable().isEmpty());
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A1")), 0);
    EXPECT_FALSE(frame->ComboBox_ZuYao_ZhenLiao->isVisible());
    EXPECT_EQ(frame->ComboBox_YongYaoLeiXing->currentText(), _dbFieldValue_YiZhuYongYaoLeiXing_PuTong);
}

// Enters one item of four kinds, edits them through the sheet, saves, and compares the loaded rows
// with the rows as they stood at saving.
TEST_F(OrderFrameTest, SavedOrderLoadsBackWithEqualRowsAndHeader)
{
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "2.5", 0, QStringLiteral("AMXL"));
    const qint64 infusion = newItem(QStringLiteral("氯化钠注射液"), _dbFieldValue_3MDLB_XiYao, "3.15");
    const qint64 herb = newItem(QStringLiteral("金银花"), _dbFieldValue_3MDLB_CaoYao, "0.0825");
    const qint64 exam = newItem(QStringLiteral("胸部正位片"), _dbFieldValue_3MDLB_JianCha, "80");
    open();
    // The single drug is found by its initials and the other three by part of their names. enter()
    // gives back the new row's id, which must be positive before the row can be looked up below.
    const qint64 a = enter(TOrderKind::DanYao, QStringLiteral("amxl"), 2, drug);
    const qint64 b = enter(TOrderKind::ZuYao, QStringLiteral("氯化钠"), 1, infusion);
    const qint64 c = enter(TOrderKind::CaoYao, QStringLiteral("金银花"), 15, herb);
    const qint64 e = enter(TOrderKind::JianCha, QStringLiteral("胸部"), 1, exam);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    ASSERT_GT(c, 0);
    ASSERT_GT(e, 0);
    // The wording of the amount prompt follows the kind: a total for a single drug, the amount per
    // administration within a group, and the amount per dose for a herb.
    EXPECT_EQ(prompts[0], QStringLiteral("输入< 阿莫西林胶囊 >总用量,单位< g >"));
    EXPECT_EQ(prompts[1], QStringLiteral("输入< 氯化钠注射液 >组内单次用量,单位< g >"));
    EXPECT_EQ(prompts[2], QStringLiteral("输入< 金银花 >单副用量,单位< g >"));
    EXPECT_EQ(initialValues[2].toInt(), 10); // the catalogue's default amount
    EXPECT_EQ(row(a).YONGFA, QStringLiteral("口服"));

    // What the doctor types into the sheet is what gets saved.
    TSheetRectangle *groupTitle = nullptr;
    // Only one infusion was entered, so there is one group title to find, and the assertion stops
    // the test before a null title is used.
    for (TSheetRectangle *r : frame->SheetRectangles())
        if (TagStringOf(r) == QStringLiteral("ZuYaoBiaoTi"))
            groupTitle = r;
    ASSERT_TRUE(groupTitle);
    // The title's usage, frequency and days are expected in the infusion's row after loading, as
    // 静脉滴注, 2 and 3.
    qobject_cast<QLineEdit *>(TFrame_YiZhuShuXie::FindChildControlByTag(groupTitle, 140))->setText(QStringLiteral("静脉滴注"));
    qobject_cast<QSpinBox *>(TFrame_YiZhuShuXie::FindChildControlByTag(groupTitle, 141))->setValue(2);
    qobject_cast<QSpinBox *>(TFrame_YiZhuShuXie::FindChildControlByTag(groupTitle, 142))->setValue(3);
    control<QLineEdit>(b, 133)->setText(QStringLiteral("250ml"));
    control<QLineEdit>(c, 123)->setText(QStringLiteral("后下"));
    control<QCheckBox>(e, 90)->setChecked(true);
    // The blanks around the diagnosis must be gone after loading, while the code kept in the box's
    // tag string must come back unchanged.
    frame->Edit_LinChuangZhenDuan->setText(QStringLiteral("  急性支气管炎 "));
    SetTagString(frame->Edit_LinChuangZhenDuan, QStringLiteral("J20.900"));
    frame->ComboBox_YongYaoLeiXing->setCurrentIndex(2);
    frame->Memo_YongYaoYiZhu->setPlainText(QStringLiteral("  饭后服用\n多饮水  "));
    frame->DateEdit_YiZhuShiJian_RiQi->setDate(QDate(2024, 7, 8));
    frame->TimeEdit_YiZHuShiJian_ShiJian->setTime(QTime(9, 10, 11));
    ASSERT_TRUE(frame->SaveMemTableToDB(false));
    const qint64 order = frame->YiZhuJiLuSN();
    // A copy, not a reference: opening the order again must not change the rows the loaded ones
    // are compared with.
    const QVector<TOrderSheetRow> written = frame->FDMT_YZNR().Rows();

    open(order);
    const QVector<TOrderSheetRow> &loaded = frame->FDMT_YZNR().Rows();
    // The sizes have to match before the loop, which uses one index for both lists.
    ASSERT_EQ(loaded.size(), written.size());
    for (int i = 0; i < loaded.size(); ++i) {
        // Puts the item's name into the message of any failure in this round, since the
        // comparisons themselves do not say which row they belong to.
        SCOPED_TRACE(loaded[i].MC.toStdString());
        const TOrderSheetRow &l = loaded[i], &w = written[i];
        EXPECT_EQ(l.MINGXIJILUSN, w.MINGXIJILUSN);
        // Comparing tied tuples checks several fields at once without needing an equality operator
        // for the whole row.
        EXPECT_EQ(std::tie(l.MLSN, l.FENZUDADANHAO, l.ZUNEIPAIXUHAO, l.YONGLIANG, l.PINDU, l.TIANSHU),
                  std::tie(w.MLSN, w.FENZUDADANHAO, w.ZUNEIPAIXUHAO, w.YONGLIANG, w.PINDU, w.TIANSHU));
        EXPECT_EQ(std::tie(l.MC, l.GG, l.DW, l.FENLEI, l.YONGFA, l.LINCHUANGYONGLIANG, l.CAOYAOPAOZHI, l.YBLB),
                  std::tie(w.MC, w.GG, w.DW, w.FENLEI, w.YONGFA, w.LINCHUANGYONGLIANG, w.CAOYAOPAOZHI, w.YBLB));
        EXPECT_EQ(std::tie(l.SHIFOUZIBEI, l.SHIFOUZHENGDAN, l.YPSFJY), std::tie(w.SHIFOUZIBEI, w.SHIFOUZHENGDAN, w.YPSFJY));
        EXPECT_EQ(l.DANJIA_K1, w.DANJIA_K1);
        EXPECT_EQ(l.DANJIA_K2, w.DANJIA_K2);
        EXPECT_EQ(l.QT_FENLEIXIANSHISHUNXU, w.QT_FENLEIXIANSHISHUNXU);
    }
    EXPECT_EQ(row(b).YONGFA, QStringLiteral("静脉滴注"));
    EXPECT_EQ(row(b).PINDU, 2);
    EXPECT_EQ(row(b).TIANSHU, 3);
    EXPECT_EQ(row(b).LINCHUANGYONGLIANG, QStringLiteral("250ml"));
    EXPECT_EQ(row(c).CAOYAOPAOZHI, QStringLiteral("后下"));
    EXPECT_TRUE(row(e).SHIFOUZIBEI);
    EXPECT_EQ(frame->Edit_LinChuangZhenDuan->text(), QStringLiteral("急性支气管炎"));
    EXPECT_EQ(TagStringOf(frame->Edit_LinChuangZhenDuan), QStringLiteral("J20.900"));
    EXPECT_EQ(frame->ComboBox_YongYaoLeiXing->currentText(), _dbFieldValue_YiZhuYongYaoLeiXing_ErKe);
    // A new order's advice is stored trimmed; a later save keeps leading blanks.
    EXPECT_EQ(frame->Memo_YongYaoYiZhu->toPlainText(), QStringLiteral("饭后服用\n多饮水"));
    EXPECT_EQ(QDateTime(frame->DateEdit_YiZhuShiJian_RiQi->date(), frame->TimeEdit_YiZHuShiJian_ShiJian->time()),
              QDateTime(QDate(2024, 7, 8), QTime(9, 10, 11)));
    // The single drugs keep their group; the grouped kinds start new ones.
    EXPECT_EQ(frame->FDMT_YZNR().m_DanYaoFenZuDaDanHao, row(a).FENZUDADANHAO);
    EXPECT_NE(frame->FDMT_YZNR().m_ZuiJinZuYaoFenZuDaDanHao, row(b).FENZUDADANHAO);
}

// The charged flag decides, not the caller: the order is opened with browse mode off and must
// still come up read-only.
TEST_F(OrderFrameTest, AChargedOrderOpensReadOnlyAndIsNeverSaved)
{
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "2");
    const qint64 order = saveOrder(patient, {orderLine(drug, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 2, "2", "2")});
    exec(QStringLiteral("UPDATE G_YIZHU_A1 SET SHOUFEIBIAOZHI = TRUE, SHOUFEIDANJUHAO = 77 WHERE YIZHUJILUSN = %1").arg(order));
    // Takes all columns of the detail lines before opening, so any write at all shows up in the
    // comparison at the end.
    const QStringList before = rows(QStringLiteral("SELECT * FROM G_YIZHU_A2 ORDER BY MINGXIJILUSN"));
    open(order, false);
    EXPECT_TRUE(frame->IfBrowseMode());
    EXPECT_FALSE(frame->Layout_Title->isEnabled());
    // In browse mode saving returns false without a message, which is why the list of shown
    // messages must stay empty.
    EXPECT_FALSE(frame->SaveMemTableToDB(false));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM G_YIZHU_A2 ORDER BY MINGXIJILUSN")), before);
}

// The order is still editable when it is opened and is charged only afterwards, so the refusal has
// to come from the save itself and not from browse mode.
TEST_F(OrderFrameTest, AnOrderChargedWhileOpenIsNotOverwrittenAndKeepsItsEdits)
{
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "2");
    const qint64 order = saveOrder(patient, {orderLine(drug, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 2, "2", "2")});
    open(order);
    const qint64 line = frame->FDMT_YZNR().Rows().first().MINGXIJILUSN;
    // Changes the amount from 2 to 9 in the box only. The database still holds 2, which is what
    // must be there after the refused save.
    control<QSpinBox>(line, 103)->setValue(9);
    // The charge desk takes the order meanwhile.
    ASSERT_TRUE(dm().MarkOrderForCharge(order));
    const QStringList before = rows(QStringLiteral("SELECT * FROM G_YIZHU_A1"));
    EXPECT_FALSE(frame->SaveMemTableToDB(true));
    ASSERT_EQ(shown.size(), 1);
    // Only the first line of the message is compared; whatever follows the line break is left
    // open.
    EXPECT_EQ(shown[0].section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("error: 操作失败!"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM G_YIZHU_A1")), before);
    // The save was asked to push the order to the backlog as well, and the refusal must leave no
    // backlog item behind.
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT YONGLIANG FROM G_YIZHU_A2 WHERE MINGXIJILUSN = %1").arg(line)).toInt(), 2);
    // The typed 9 must survive in both places, the box and the row behind it, so the doctor does
    // not lose the edit when the save is refused.
    EXPECT_EQ(control<QSpinBox>(line, 103)->value(), 9);
    EXPECT_EQ(row(line).YONGLIANG, 9);
}

// The argument of the save decides about the backlog: true puts the order there, and doing so
// again must not add a second item for the same order.
TEST_F(OrderFrameTest, PushingTwiceLeavesOneBacklogItemAndAPlainSaveClearsTheFlag)
{
    open();
    ASSERT_TRUE(frame->SaveMemTableToDB(true));
    ASSERT_TRUE(frame->SaveMemTableToDB(true));
    const qint64 order = frame->YiZhuJiLuSN();
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1"), QStringLiteral("GUANLIANDANJUHAO = %1").arg(order)), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZHAIYAO FROM G_DAIBAN_A1")).toString(),
              QStringLiteral("姓名:王小明  性别:男  医嘱书写"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LEIXING FROM G_DAIBAN_A1")).toString(), _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT SHIFOUDAIBAN FROM G_YIZHU_A1")).toBool());
    // A plain save clears the flag on the order header but leaves the backlog item itself in
    // place, so its count stays at 1.
    ASSERT_TRUE(frame->SaveMemTableToDB(false));
    EXPECT_FALSE(scalar(QStringLiteral("SELECT SHIFOUDAIBAN FROM G_YIZHU_A1")).toBool());
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 1);
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A2")), 0); // an empty order: the header, no rows
}

// The items are chosen so that a letter pair, a quote and the two SQL wildcards each have a known
// answer among the names and initials.
TEST_F(OrderFrameTest, SearchFindsByNameOrInitialsWithinTheKindAndTakesTypedTextLiterally)
{
    newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "2", 5, QStringLiteral("AMXLJN"));
    newItem(QStringLiteral("复方甘草片"), _dbFieldValue_3MDLB_ChengYao, "1", 5, QStringLiteral("FFGCP"));
    newItem(QStringLiteral("甘草"), _dbFieldValue_3MDLB_CaoYao, "0.2", 5, QStringLiteral("GC"));
    newItem(QStringLiteral("O'Brien 滴剂"), _dbFieldValue_3MDLB_XiYao, "9", 5, QStringLiteral("OB"));
    newItem(QStringLiteral("5%葡萄糖注射液"), _dbFieldValue_3MDLB_XiYao, "4", 5, QStringLiteral("5PTTZSY"));
    newItem(QStringLiteral("葡萄糖酸钙"), _dbFieldValue_3MDLB_XiYao, "4", 5, QStringLiteral("PTTSG"));
    newItem(QStringLiteral("针灸"), _dbFieldValue_3MDLB_ZhenLiao, "30", 0, QStringLiteral("ZJ"));
    newItem(QStringLiteral("无库存青霉素"), _dbFieldValue_3MDLB_XiYao, "3", 0, QStringLiteral("WKCQMS"));
    open();
    // The catalogue is not read when the frame opens but at the first search, so the flag turns
    // true only after typing.
    EXPECT_FALSE(frame->CatalogueLoaded());
    type(QStringLiteral("gc"));
    EXPECT_TRUE(frame->CatalogueLoaded());
    EXPECT_TRUE(frame->Popup_3ML->isVisible());
    // "gc" is found inside FFGCP, so the initials need not begin with the typed text. 甘草 has
    // exactly these initials but belongs to the herbs.
    EXPECT_EQ(listed(), QStringList{QStringLiteral("复方甘草片")}); // the herb is not a single drug
    frame->RadioButton_FenLie_CaoYao->setChecked(true); // a kind change re-filters at once
    EXPECT_FALSE(frame->Popup_3ML->isVisible());
    EXPECT_EQ(listed(), QStringList{QStringLiteral("甘草")});
    frame->RadioButton_FenLie_DanYao->setChecked(true);

    frame->Edit_3MLJianSuo->clear();
    type(QStringLiteral("'"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("O'Brien 滴剂")});
    frame->Edit_3MLJianSuo->clear();
    // Taken as a wildcard, the percent sign would list all the single drugs. Taken literally, it
    // fits only the name that contains it. The underscore below is in no name, so its list stays
    // empty.
    type(QStringLiteral("%"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("5%葡萄糖注射液")});
    frame->Edit_3MLJianSuo->clear();
    type(QStringLiteral("_"));
    EXPECT_TRUE(listed().isEmpty());
    frame->Edit_3MLJianSuo->clear();
    type(QStringLiteral("葡萄糖"));
    // The name search finds the text at the start of 葡萄糖酸钙 and in the middle of 5%葡萄糖注射液.
    EXPECT_EQ(listed().size(), 2);

    // Down moves the list's selection and keeps it; Escape closes the list.
    key(Qt::Key_Down);
    EXPECT_EQ(frame->FDMT_3ML()->RecNo(), 1);
    key(Qt::Key_Escape);
    EXPECT_FALSE(frame->Popup_3ML->isVisible());
    EXPECT_TRUE(frame->isVisible());
    // A click elsewhere closes the list too; a click in it does not.
    key(Qt::Key_Return);
    // Return has brought the closed list back. The two clicks that follow need it open, so the
    // test stops here if it is not.
    ASSERT_TRUE(frame->Popup_3ML->isVisible());
    // The click goes to the grid's viewport, because that is the widget that receives the mouse in
    // a scrolling view.
    QTest::mouseClick(frame->StringGrid_3MLJianSuo->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(frame->Popup_3ML->isVisible());
    QTest::mouseClick(frame->Label_JieGuo, Qt::LeftButton);
    EXPECT_FALSE(frame->Popup_3ML->isVisible());

    // Stock-only: the drug without stock goes, the treatment without stock stays.
    frame->Edit_3MLJianSuo->clear();
    type(QStringLiteral("q"));
    EXPECT_TRUE(listed().contains(QStringLiteral("无库存青霉素")));
    frame->CheckBox_ZhiXianShiYouKuCunYaoCai->setChecked(true);
    // Ticking the box is also remembered in the settings at once, as 1.
    EXPECT_EQ(settings().ReadParamEntryInteger(_TSQLite_IniRec::KaiYiZhu_ShouFei_XianShiYouKuCun).toInt(), 1);
    // The box still holds "q", so the search is now "qm". That fits WKCQMS, but this drug has no
    // stock and the box is ticked, so the list is empty.
    type(QStringLiteral("m"));
    EXPECT_TRUE(listed().isEmpty());
    frame->Edit_3MLJianSuo->clear();
    frame->RadioButton_FenLie_ZhenLiao->setChecked(true);
    type(QStringLiteral("zj"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("针灸")});
}

// Goes through the ways an entry can be refused, checking both the message and that the number of
// rows stays the same, and ends with an item entered at its special price.
TEST_F(OrderFrameTest, ItemEntryRefusesDuplicatesBadAmountsAndClassesTheKindCannotTake)
{
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "10", 5, QStringLiteral("AMXL"));
    const qint64 special = newItem(QStringLiteral("特价片"), _dbFieldValue_3MDLB_XiYao, "10", 5, QStringLiteral("TJP"));
    // The special price runs from yesterday to tomorrow by the server's clock, so it is in force
    // whenever the test runs.
    ASSERT_TRUE(dm().SanDaMulu_TeJiaZengJia(&usd, SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02")), special,
                                            serverNow().addDays(-1), serverNow().addDays(1), Money::fromInt(10),
                                            *Money::parse(QStringLiteral("8.5")), QString()));
    open();
    const qint64 first = enter(TOrderKind::DanYao, QStringLiteral("amxl"), 2, drug);
    ASSERT_GT(first, 0);
    // The same drug again as a single drug: refused, the first row outlined.
    enter(TOrderKind::DanYao, QStringLiteral("amxl"), 3, drug);
    EXPECT_EQ(shown.last(),
              QStringLiteral("error: 医嘱中已经有< 阿莫西林胶囊 >项目,不能重复。你可以修改它或者删除上次录入后再重新录入"));
    EXPECT_TRUE(frame->RowRectangle(first)->Outlined());
    // Drops any amount still queued for the refused entry; otherwise it could answer the prompt of
    // the next one.
    inputs.clear();
    // As a group drug it may come any number of times.
    enter(TOrderKind::ZuYao, QStringLiteral("amxl"), 1, drug);
    EXPECT_EQ(frame->FDMT_YZNR().Count(), 2);

    // Tries zero, a negative amount and one above the limit of 5000, with the count still 2 after
    // each.
    for (int bad : {0, -3, 5001}) {
        enter(TOrderKind::ZuYao, QStringLiteral("amxl"), bad, drug);
        EXPECT_EQ(frame->FDMT_YZNR().Count(), 2) << bad;
    }
    // The last message belongs to 5001, and the one before it to -3.
    EXPECT_EQ(shown.last(), QStringLiteral("error: 输入< 阿莫西林胶囊 >数量错误,不能大于 5000 "));
    EXPECT_TRUE(shown[shown.size() - 2].contains(QStringLiteral("必须大于 0")));
    // A cancelled amount adds nothing and says nothing.
    const int messages = int(shown.size());
    frame->Edit_3MLJianSuo->clear();
    type(QStringLiteral("amxl"));
    key(Qt::Key_Return);
    EXPECT_EQ(shown.size(), messages);
    EXPECT_EQ(frame->FDMT_YZNR().Count(), 2);

    // A list filtered under one kind, Enter under another that cannot take
    // the item: refused with a message, nothing added.
    frame->Edit_3MLJianSuo->clear();
    type(QStringLiteral("amxl"));
    {
        // With its signals blocked, the button changes the kind without the list being filtered
        // again. The drug found as a single drug therefore stays selected while the kind is
        // already examination.
        const QSignalBlocker quiet(frame->RadioButton_FenLie_JianCha);
        frame->RadioButton_FenLie_JianCha->setChecked(true);
    }
    // An amount is provided so that a cancelled prompt cannot be the reason nothing is added. The
    // queue is emptied again after the check.
    inputs << 1;
    frame->AddSelected3MLItemToYiZhu();
    EXPECT_EQ(shown.last(), QStringLiteral("error: < 阿莫西林胶囊 >属于< 西药 >类,不能作为< 检查 >录入,请选择相符的医嘱类别后再录入"));
    EXPECT_EQ(frame->FDMT_YZNR().Count(), 2);
    inputs.clear();

    // An item at a special price in force.
    const qint64 s = enter(TOrderKind::DanYao, QStringLiteral("tjp"), 1, special);
    ASSERT_GT(s, 0);
    // The list price stays 10 and the special 8.5 goes into the price in force, with the row
    // marked as specially priced.
    EXPECT_EQ(row(s).DANJIA_K1, Money::fromInt(10));
    EXPECT_EQ(row(s).DANJIA_K2, *Money::parse(QStringLiteral("8.5")));
    EXPECT_TRUE(row(s).SHIFOUTEJIA);
    EXPECT_TRUE(frame->RowRectangle(s)->Outlined());
}

// Runs the same price actions under no right, the member-price right alone and the adjusting right
// alone. The order is opened again after each change of rights, before its controls are tried.
TEST_F(OrderFrameTest, PriceEntriesFollowTheRights)
{
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "10", 5, QStringLiteral("AMXL"));
    const qint64 order = saveOrder(patient, {orderLine(drug, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 2, "10", "10")});

    grantOnly({});
    open(order);
    const qint64 line = frame->FDMT_YZNR().Rows().first().MINGXIJILUSN;
    EXPECT_FALSE(frame->TrackBar_PiLiangKouBiLi->isEnabled());
    // The price label still reacts without the right: the click is answered with a message naming
    // the missing right.
    QTest::mouseClick(control(line, 93), Qt::LeftButton);
    EXPECT_EQ(shown.last(), QStringLiteral("error: 你没有执行 < 医嘱书写时调价 > 的授权,请联系管理员获取该操作权限"));
    frame->MenuItem_TiaoJia_ZhiXingHuiYuanJia->trigger();
    EXPECT_EQ(shown.last(), QStringLiteral("error: 你没有执行 < 医嘱书写时会员价 > 的授权,请联系管理员获取该操作权限"));
    frame->MenuItem_HuiFuYuanJia->trigger();
    // None of the refused actions may get as far as asking for a value.
    EXPECT_TRUE(prompts.isEmpty());

    // The member-price right alone restores list prices but adjusts nothing.
    grantOnly({_TQuanXian_Rec::YiZhuShuXieShiHuiYuanJia});
    open(order);
    EXPECT_FALSE(frame->TrackBar_PiLiangKouBiLi->isEnabled());
    const int before = int(shown.size());
    frame->MenuItem_HuiFuYuanJia->trigger();
    // Restoring the list prices is allowed here, so no refusal may be added to the messages.
    EXPECT_EQ(shown.size(), before);

    grantOnly({_TQuanXian_Rec::YiZhuShuXieShiTiaoJia});
    open(order);
    EXPECT_TRUE(frame->TrackBar_PiLiangKouBiLi->isEnabled());
    frame->TrackBar_PiLiangKouBiLi->setValue(80);
    // The slider works in percent of the list price: 80 % of 10 is 8.
    EXPECT_EQ(row(line).DANJIA_K2, Money::fromInt(8));
    EXPECT_EQ(frame->Label_PiLiangZheKouBiLi->text(), QStringLiteral("原价80%"));
    // Checks the rounding of an entered price: 9.9996 is stored as 10.
    inputs << 9.9996;
    QTest::mouseClick(control(line, 93), Qt::LeftButton);
    EXPECT_EQ(prompts.last(), QStringLiteral("输入 阿莫西林胶囊 新的价格,必须大于0"));
    // The current price is 8 after the slider, so an offered 10 proves that the prompt starts from
    // the list price.
    EXPECT_DOUBLE_EQ(initialValues.last().toDouble(), 10.0); // the list price, not the current one
    EXPECT_EQ(row(line).DANJIA_K2, Money::fromInt(10));
    EXPECT_TRUE(frame->Label_JieGuo->text().contains(QStringLiteral("单药1项,小计 20.00元")));
    // Zero is refused with a message, and the price set just before stays in force.
    inputs << 0;
    QTest::mouseClick(control(line, 93), Qt::LeftButton);
    EXPECT_EQ(shown.last(), QStringLiteral("error: 输入新的价格错误,必须大于0"));
    EXPECT_EQ(row(line).DANJIA_K2, Money::fromInt(10));
    // The discounted total: offered at the list prices, taken as entered.
    inputs << 15;
    frame->MenuItem_TiaoJia_ShuRuZongJinE->trigger();
    EXPECT_DOUBLE_EQ(initialValues.last().toDouble(), 20.0);
    // The list total is 2 × 10 = 20, so an entered total of 15 is three quarters of it and the
    // unit price becomes 7.5.
    EXPECT_EQ(row(line).DANJIA_K2, *Money::parse(QStringLiteral("7.5")));
    // Everything self-provided: nothing to share a total among, nothing asked.
    control<QCheckBox>(line, 90)->setChecked(true);
    const int asked = int(prompts.size());
    frame->MenuItem_TiaoJia_ShuRuZongJinE->trigger();
    EXPECT_EQ(prompts.size(), asked);
    EXPECT_EQ(shown.last(), QStringLiteral("error: ") + _ucsvYiZhuShuXie_TiaoJia_ZongJinECuoWu3);
    EXPECT_EQ(row(line).DANJIA_K2, *Money::parse(QStringLiteral("7.5")));
}

// The percentage is stored with the membership type; the patient is enrolled in that type, and the
// order is opened with it.
TEST_F(OrderFrameTest, MemberPriceUsesThePatientsPercentage)
{
    exec(QStringLiteral("UPDATE G_JCXXB_A3C1 SET SHOUFEIBILI = 90 WHERE HUIYUANLEIXINGHAO = '01'"));
    const QString type = QStringLiteral("01");
    ASSERT_TRUE(dm().HuiYuan_XinDengJiHuoDaKai(&usd, int(patient), type, QString()));
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "12.34");
    const qint64 order = saveOrder(patient, {orderLine(drug, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 1, "12.34", "12.34")});
    open(order, false, type);
    EXPECT_TRUE(frame->MenuItem_TiaoJia_ZhiXingHuiYuanJia->text().endsWith(QStringLiteral("--   90.00 %")))
        << frame->MenuItem_TiaoJia_ZhiXingHuiYuanJia->text().toStdString();
    frame->MenuItem_TiaoJia_ZhiXingHuiYuanJia->trigger();
    // 90 % of 12.34 is 11.106, so the member price keeps its third decimal.
    EXPECT_EQ(frame->FDMT_YZNR().Rows().first().DANJIA_K2, *Money::parse(QStringLiteral("11.106")));
}

// Covers the wheel over an amount box, the outline on entering one, and the scroll position after
// a row is deleted.
TEST_F(OrderFrameTest, TheWheelChangesAnAmountOnlyWithCtrlAndOtherwiseScrolls)
{
    QVector<_YiZhuMingXiRec> lines;
    // Forty rows make the sheet far taller than the window: 50 + 6 + 40 × 26 = 1096 against a
    // frame height of 400. Without that there would be nothing to scroll.
    for (int i = 0; i < 40; ++i)
        lines << orderLine(newItem(QStringLiteral("药品%1").arg(i), _dbFieldValue_3MDLB_XiYao, "1"),
                           _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 10, "1", "1");
    open(saveOrder(patient, lines));
    frame->resize(1080, 400);
    QApplication::processEvents();
    auto *box = control<QSpinBox>(lines[1].MINGXIJILUSN, 103);
    QScrollBar *bar = frame->VertScrollBox1->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const QPointF at(box->width() / 2.0, box->height() / 2.0);
    // Sends a wheel event straight to the amount box. A delta of 120 is one notch of an ordinary
    // wheel, positive for turning it away from the user.
    auto wheel = [&](Qt::KeyboardModifiers modifiers, int delta) {
        QWheelEvent e(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(box, &e);
    };
    wheel(Qt::NoModifier, -120);
    // Without Ctrl the amount stays at 10 and the movement reaches the scroll bar instead.
    EXPECT_EQ(box->value(), 10);
    EXPECT_GT(bar->value(), 0);
    wheel(Qt::ControlModifier, 120);
    EXPECT_EQ(box->value(), 11);
    // Ctrl has to be the only modifier: with Shift held as well the amount stays at 11.
    wheel(Qt::ControlModifier | Qt::ShiftModifier, 120);
    EXPECT_EQ(box->value(), 11);
    // 5000 is the top of the range, so another notch upwards must change nothing.
    box->setValue(5000);
    wheel(Qt::ControlModifier, 120);
    EXPECT_EQ(box->value(), 5000);
    // Entering an amount box outlines its row.
    box->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(frame->RowRectangle(lines[1].MINGXIJILUSN)->Outlined());

    // Deleting a row rebuilds the sheet where the doctor was looking.
    bar->setValue(bar->maximum() / 2);
    const int position = bar->value();
    QTest::mouseClick(control(lines[20].MINGXIJILUSN, 91), Qt::LeftButton);
    EXPECT_EQ(frame->FDMT_YZNR().Count(), 39);
    EXPECT_EQ(bar->value(), position);
}

// Two groups of two drugs; the last drug of the second group is dropped onto the first drug of the
// first.
TEST_F(OrderFrameTest, DroppingANameMovesTheRowIntoTheTargetsGroup)
{
    QVector<qint64> items;
    for (const char *n : {"a", "b", "c", "d"})
        items << newItem(QString::fromLatin1(n), _dbFieldValue_3MDLB_XiYao, "1");
    QVector<_YiZhuMingXiRec> lines{orderLine(items[0], _dbFieldValue_YiZhuMingXiFenLei_ZuYao, 100, 1, "1", "1"),
                                   orderLine(items[1], _dbFieldValue_YiZhuMingXiFenLei_ZuYao, 100, 1, "1", "1"),
                                   orderLine(items[2], _dbFieldValue_YiZhuMingXiFenLei_ZuYao, 200, 1, "1", "1"),
                                   orderLine(items[3], _dbFieldValue_YiZhuMingXiFenLei_ZuYao, 200, 1, "1", "1")};
    lines[0].YONGFA = lines[1].YONGFA = QStringLiteral("静滴");
    open(saveOrder(patient, lines));
    auto *target = control<TNameLabel>(lines[0].MINGXIJILUSN, 130);
    ASSERT_TRUE(target);
    // Plays a drag from the row with the given id onto the target and reports whether it was
    // accepted. The drop is sent only after the drag-enter event was accepted, as Qt itself would
    // do it.
    auto drop = [&](qint64 source) {
        QMimeData mime;
        // The dragged data is just the row's id written as decimal digits under the program's own
        // type.
        mime.setData(QString::fromLatin1(kOrderLineMimeType), QByteArray::number(source));
        QDragEnterEvent over(QPoint(5, 5), Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &over);
        const bool accepted = over.isAccepted();
        if (accepted) {
            QDropEvent dropped(QPointF(5, 5), Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &dropped);
        }
        return accepted;
    };
    EXPECT_FALSE(drop(lines[0].MINGXIJILUSN)); // not onto itself
    ASSERT_TRUE(drop(lines[3].MINGXIJILUSN));
    QVector<qint64> group100;
    for (const TOrderSheetRow &r : frame->FDMT_YZNR().Rows())
        if (r.FENZUDADANHAO == 100)
            group100 << r.MLSN;
    // The dropped drug d takes the target's place at the front, b stays second and the target a
    // moves to the end.
    EXPECT_EQ(group100, (QVector<qint64>{items[3], items[1], items[0]}));
    // The moved row takes over the usage of the group it has joined.
    EXPECT_EQ(row(lines[3].MINGXIJILUSN).YONGFA, QStringLiteral("静滴"));
    // The sheet was rebuilt: the title of group 200 now heads one row.
    EXPECT_EQ(words().count(QStringLiteral("ZuYaoBiaoTi")), 2);
    // Moving changes no count: there are still four rows under two titles, now three in one group
    // and one in the other.
    EXPECT_EQ(words().count(QStringLiteral("ZuYao")), 4);
}

// Everything a rectangle and its controls show, control by control.
QStringList sheetPicture(const TFrame_YiZhuShuXie &frame)
{
    // The lines follow the order of the rectangles and of their children, so two sheets compare
    // equal only if their controls also come in the same order.
    QStringList lines;
    for (TSheetRectangle *r : frame.SheetRectangles()) {
        lines << QStringLiteral("%1 tag=%2 outlined=%3").arg(TagStringOf(r)).arg(TagOf(r)).arg(r->Outlined());
        for (QObject *child : r->children()) {
            // children() also returns objects that are not widgets, such as layouts, and these
            // have nothing to show.
            auto *w = qobject_cast<QWidget *>(child);
            if (!w)
                continue;
            QString line = QStringLiteral("  %1 %2 tag=%3 '%4' hidden=%5 tip='%6' colour=%7 bold=%8")
                               .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                               .arg(TagOf(w))
                               .arg(TagStringOf(w))
                               .arg(w->isHidden())
                               .arg(w->toolTip())
                               .arg(TextColorOf(w), 8, 16)
                               .arg(w->font().bold());
            if (auto *label = qobject_cast<QLabel *>(w))
                line += QStringLiteral(" text='%1'").arg(label->text());
            if (auto *name = qobject_cast<TNameLabel *>(w))
                line += QStringLiteral(" line=%1").arg(name->LineId);
            // Undo is part of the picture, because a box drawn again must not be able to bring
            // back the text of the row it showed before.
            if (auto *edit = qobject_cast<QLineEdit *>(w))
                line += QStringLiteral(" text='%1' undo=%2").arg(edit->text()).arg(edit->isUndoAvailable());
            if (auto *combo = qobject_cast<TComboEdit *>(w))
                line += QStringLiteral(" items='%1'").arg(combo->Items().join(QLatin1Char('|')));
            if (auto *button = qobject_cast<QAbstractButton *>(w))
                line += QStringLiteral(" text='%1' checked=%2").arg(button->text()).arg(button->isChecked());
            // The range is recorded with the value, since a spin box used again could keep the
            // limits of its former row even when the number looks right.
            if (auto *spin = qobject_cast<QSpinBox *>(w))
                line += QStringLiteral(" value=%1 range=%2..%3").arg(spin->value()).arg(spin->minimum()).arg(spin->maximum());
            lines << line;
        }
    }
    return lines;
}

// The sheet draws a rebuilt sheet on the rectangles of the one before (making
// six hundred controls anew took most of a rebuild): whatever rows they showed
// before, they show their new rows exactly as a freshly drawn sheet would.
TEST_F(OrderFrameTest, ASheetDrawnAgainOnItsRectanglesShowsWhatAFreshSheetShows)
{
    QVector<qint64> drugs, infusions, herbs;
    for (const char *n : {"阿莫西林胶囊", "布洛芬缓释胶囊", "维生素C片", "复方甘草片"})
        drugs << newItem(QString::fromUtf8(n), _dbFieldValue_3MDLB_XiYao, "2");
    for (const char *n : {"氯化钠注射液", "葡萄糖注射液"})
        infusions << newItem(QString::fromUtf8(n), _dbFieldValue_3MDLB_XiYao, "3");
    for (const char *n : {"金银花", "连翘"})
        herbs << newItem(QString::fromUtf8(n), _dbFieldValue_3MDLB_CaoYao, "0.5");
    const qint64 treatment = newItem(QStringLiteral("静脉输液"), _dbFieldValue_3MDLB_ZhenLiao, "10");
    QVector<_YiZhuMingXiRec> lines{orderLine(drugs[0], _dbFieldValue_YiZhuMingXiFenLei_DanYao, 1, 2, "2", "2"),
                                   orderLine(drugs[1], _dbFieldValue_YiZhuMingXiFenLei_DanYao, 1, 1, "2", "2"),
                                   orderLine(drugs[2], _dbFieldValue_YiZhuMingXiFenLei_DanYao, 1, 4, "2", "2"),
                                   orderLine(drugs[3], _dbFieldValue_YiZhuMingXiFenLei_DanYao, 1, 3, "2", "2"),
                                   orderLine(infusions[0], _dbFieldValue_YiZhuMingXiFenLei_ZuYao, 2, 1, "3", "3"),
                                   orderLine(infusions[1], _dbFieldValue_YiZhuMingXiFenLei_ZuYao, 2, 2, "3", "3"),
                                   orderLine(herbs[0], _dbFieldValue_YiZhuMingXiFenLei_CaoYao, 3, 10, "0.5", "0.5"),
                                   orderLine(herbs[1], _dbFieldValue_YiZhuMingXiFenLei_CaoYao, 3, 12, "0.5", "0.5"),
                                   orderLine(treatment, _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao, 4, 1, "10", "10")};
    // Ticks, usages, counts and notes are set on some lines and left alone on others, so a value
    // left over from a rectangle's former row would show up as a difference.
    lines[0].SHIFOUZIBEI = true;
    lines[0].YONGFA = QStringLiteral("口服");
    lines[1].YONGFA = QStringLiteral("外用");
    lines[4].YONGFA = lines[5].YONGFA = QStringLiteral("静滴");
    lines[4].PINDU = lines[5].PINDU = 2;
    lines[4].TIANSHU = lines[5].TIANSHU = 3;
    lines[4].LINCHUANGYONGLIANG = QStringLiteral("250ml");
    lines[6].YONGFA = lines[7].YONGFA = QStringLiteral("水煎服");
    lines[6].TIANSHU = lines[7].TIANSHU = 7;
    lines[7].CAOYAOPAOZHI = QStringLiteral("后下");
    lines[8].LINCHUANGYONGLIANG = QStringLiteral("半支");
    // Must hold one unit for each line, because the loop below uses the same index for both.
    const char *const units[] = {"盒", "瓶", "片", "袋", "支", "瓶", "g", "kg", "次"};
    for (int i = 0; i < lines.size(); ++i) {
        lines[i].DW = QString::fromUtf8(units[i]);
        // Gives each line its own specification, from 1g for the first to 41g for the ninth, so
        // rows that got mixed up can be told apart.
        lines[i].GG = QStringLiteral("%1g").arg(i * 5 + 1);
    }
    const qint64 order = saveOrder(patient, lines);

    // After each change the sheet is saved and compared with the same order
    // drawn on a frame of its own.
    auto expectAsFresh = [&](const char *step) {
        SCOPED_TRACE(step);
        // The picture is taken before the save, so it shows what the rebuild drew and not anything
        // the save might touch.
        const QStringList drawnAgain = sheetPicture(*frame);
        // The second frame loads from the database, so the current state has to be there first. A
        // failure here leaves only this lambda, not the whole test.
        ASSERT_TRUE(frame->SaveMemTableToDB(false));
        TFrame_YiZhuShuXie fresh;
        fresh.resize(1080, 600);
        fresh.AttachToData(&usd, pd, order, false, _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan);
        fresh.show();
        EXPECT_EQ(drawnAgain, sheetPicture(fresh));
    };

    open(order);
    // A QPointer turns null if its rectangle is deleted. A plain pointer could match a new
    // rectangle created at the same address and hide the fact that the old one was gone.
    const QPointer<TSheetRectangle> firstDrawn = frame->RowRectangle(lines[0].MINGXIJILUSN);
    // Leaves an outline on the first drawing on purpose: when its rectangles are used again, the
    // outline must not appear on their new rows.
    frame->HighLightYiZhuMingXiRectangle(lines[1].MINGXIJILUSN);
    frame->BuildRectangleFromMemTable();
    frame->BuildRectangleFromMemTable();
    EXPECT_TRUE(frame->SheetRectangles().contains(firstDrawn.data())) << "the first drawing's rectangles are drawn again";
    expectAsFresh("drawn again twice, an outline left on the first drawing");

    // Two rows change places.
    auto *target = control<TNameLabel>(lines[0].MINGXIJILUSN, 100);
    ASSERT_TRUE(target);
    QMimeData mime;
    mime.setData(QString::fromLatin1(kOrderLineMimeType), QByteArray::number(lines[2].MINGXIJILUSN));
    QDropEvent dropped(QPointF(5, 5), Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Both rows belong to the single drugs' group, so this drop changes the order within the
    // group. It is sent directly, without a drag-enter event before it.
    QApplication::sendEvent(target, &dropped);
    expectAsFresh("two rows changed places");

    // Values typed into the rows, then a row deleted.
    control<QCheckBox>(lines[1].MINGXIJILUSN, 90)->setChecked(true);
    // The tick on the first row came from the saved data and the one on the second is new, so the
    // change is tried in both directions before the sheet is rebuilt.
    control<QCheckBox>(lines[0].MINGXIJILUSN, 90)->setChecked(false);
    control<QSpinBox>(lines[0].MINGXIJILUSN, 103)->setValue(6);
    control<QLineEdit>(lines[6].MINGXIJILUSN, 123)->setText(QStringLiteral("先煎"));
    answer = mrYes;
    // Deleting a row leaves one rectangle fewer to draw, so the remaining rows are shown again
    // after the typed values have been read back.
    QTest::mouseClick(control(lines[3].MINGXIJILUSN, 91), Qt::LeftButton);
    ASSERT_EQ(frame->RowRectangle(lines[3].MINGXIJILUSN), nullptr);
    expectAsFresh("values typed, a row deleted");

    frame->BuildRectangleFromMemTable();
    frame->BuildRectangleFromMemTable();
    expectAsFresh("drawn again twice more");
}

TEST_F(OrderFrameTest, DeletingARowOrAWholeOrderGroup)
{
    const qint64 x = newItem(QStringLiteral("血常规"), _dbFieldValue_3MDLB_JianYan, "20");
    const qint64 y = newItem(QStringLiteral("尿常规"), _dbFieldValue_3MDLB_JianYan, "15");
    const qint64 z = newItem(QStringLiteral("肝功能"), _dbFieldValue_3MDLB_JianYan, "60");
    QVector<_YiZhuMingXiRec> lines{orderLine(x, _dbFieldValue_YiZhuMingXiFenLei_JianYan, 300, 1, "20", "20"),
                                   orderLine(y, _dbFieldValue_YiZhuMingXiFenLei_JianYan, 300, 1, "15", "15"),
                                   orderLine(z, _dbFieldValue_YiZhuMingXiFenLei_JianYan, 400, 1, "60", "60")};
    // Marks the third line as coming from a whole order, which changes how its deletion is
    // confirmed and what is deleted.
    lines[2].SHIFOUZHENGDAN = true;
    lines[2].ZHENGDANLEIXINGSN = 4;
    open(saveOrder(patient, lines));

    // The first answer is no: the question must name the item, and all three rows must stay. The
    // same click is then repeated with yes.
    answer = mrNo;
    QTest::mouseClick(control(lines[0].MINGXIJILUSN, 91), Qt::LeftButton);
    EXPECT_EQ(shown.last(), QStringLiteral("confirm: 确认删除该医嘱项目吗?\r\n名称: 血常规\r\n数量: 1\r\n单位: g"));
    EXPECT_EQ(frame->FDMT_YZNR().Count(), 3);
    answer = mrYes;
    QTest::mouseClick(control(lines[0].MINGXIJILUSN, 91), Qt::LeftButton);
    EXPECT_EQ(frame->FDMT_YZNR().Count(), 2);
    EXPECT_EQ(frame->RowRectangle(lines[0].MINGXIJILUSN), nullptr);
    // With the 20 gone, 15 + 60 = 75 remain.
    EXPECT_TRUE(frame->Label_JieGuo->text().contains(QStringLiteral("检验2项,小计 75.00元")));

    QTest::mouseClick(control(lines[2].MINGXIJILUSN, 91), Qt::LeftButton);
    // The question now speaks of the whole group, not of one item. This group has one row, so one
    // of the two remaining rows goes.
    EXPECT_EQ(shown.last(), QStringLiteral("confirm: 将删除这个分组的所有项目,确认删除吗?"));
    EXPECT_EQ(frame->FDMT_YZNR().Count(), 1);
    EXPECT_EQ(words(), (QStringList{QStringLiteral("FenGeTiao"), QStringLiteral("JianYanBiaoTi"), QStringLiteral("JianYan")}));

    // A whole-order group is not split; an ordinary one is.
    EXPECT_FALSE(control(lines[1].MINGXIJILUSN, 92)->isHidden());
}

// Splitting a row gives it a new group, and that group is then the one a newly entered examination
// joins.
TEST_F(OrderFrameTest, SplitThenAnExaminationJoinsTheSplitGroup)
{
    const qint64 exam = newItem(QStringLiteral("心电图"), _dbFieldValue_3MDLB_JianCha, "25", 0, QStringLiteral("XDT"));
    QVector<_YiZhuMingXiRec> lines;
    // The group number is drawn from the database sequence, so the number the split produces can
    // be checked for being larger.
    const qint64 group = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
    for (int i = 0; i < 3; ++i)
        lines << orderLine(exam, _dbFieldValue_YiZhuMingXiFenLei_JianCha, group, 1, "25", "25");
    lines[0].YONGFA = lines[1].YONGFA = lines[2].YONGFA = QStringLiteral("空腹");
    open(saveOrder(patient, lines));
    QTest::mouseClick(control(lines[1].MINGXIJILUSN, 92), Qt::LeftButton);
    const qint64 split = row(lines[1].MINGXIJILUSN).FENZUDADANHAO;
    EXPECT_GT(split, group);
    // The other two rows keep the old group and its title, and the split row gets a title of its
    // own.
    EXPECT_EQ(words().count(QStringLiteral("JianChaBiaoTi")), 2);
    EXPECT_TRUE(frame->RowRectangle(lines[1].MINGXIJILUSN)->Outlined());
    enter(TOrderKind::JianCha, QStringLiteral("xdt"), 1, exam);
    // The new groups sort after the old ones: the split row, then the new one.
    const QVector<TOrderSheetRow> &rows = frame->FDMT_YZNR().Rows();
    ASSERT_EQ(rows.size(), 4);
    const TOrderSheetRow &last = rows.last();
    EXPECT_GT(last.MINGXIJILUSN, lines[2].MINGXIJILUSN);
    // The rows now run: first line, third line, split second line, new entry. The split row has
    // moved behind the rest of its old group.
    EXPECT_EQ(rows[2].MINGXIJILUSN, lines[1].MINGXIJILUSN);
    EXPECT_EQ(last.FENZUDADANHAO, split);
    EXPECT_EQ(last.YONGFA, QStringLiteral("空腹")); // the split row's usage, from its title
}

// Neither item has stock. The drug must be reported, while the treatment must not be, because it
// needs none.
TEST_F(OrderFrameTest, TheStockCheckCoversWhatThePatientDoesNotBringAlong)
{
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "10", 0, QStringLiteral("AMXL"));
    const qint64 treatment = newItem(QStringLiteral("针灸"), _dbFieldValue_3MDLB_ZhenLiao, "30", 0, QStringLiteral("ZJ"));
    open();
    const qint64 line = enter(TOrderKind::DanYao, QStringLiteral("amxl"), 2, drug);
    enter(TOrderKind::ZhenLiao, QStringLiteral("zj"), 1, treatment);
    // No batch holds the drug: the check names it and writes nothing.
    frame->Button_JianChaKuCun->click();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("info: "))) << shown.last().toStdString();
    EXPECT_TRUE(shown.last().contains(QStringLiteral("阿莫西林胶囊"))) << shown.last().toStdString();
    EXPECT_FALSE(shown.last().contains(QStringLiteral("针灸")));
    // Brought along by the patient, it needs no stock.
    control<QCheckBox>(line, 90)->setChecked(true);
    frame->Button_JianChaKuCun->click();
    EXPECT_EQ(shown.last(), QStringLiteral("info: OK"));
}

// Ticked sub-categories act on top of the typed text: an item has to fit both to be listed.
TEST_F(OrderFrameTest, CheckedSubCategoriesNarrowTheListUntilTheFilterIsCleared)
{
    // The two categories are inserted before the frame is opened, so that their check boxes are
    // there when it is searched for them.
    exec(QStringLiteral("INSERT INTO G_3MLB (LBSN, LBMC, SHIFOUXITONGGUANLI) VALUES (901, '抗生素', FALSE)"));
    exec(QStringLiteral("INSERT INTO G_3MLB (LBSN, LBMC, SHIFOUXITONGGUANLI) VALUES (902, '解热镇痛', FALSE)"));
    newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "2", 5, QStringLiteral("AMXLJN"), 901);
    newItem(QStringLiteral("阿司匹林肠溶片"), _dbFieldValue_3MDLB_XiYao, "1", 5, QStringLiteral("ASPLCRP"), 902);
    open();
    QCheckBox *antibiotics = nullptr;
    QStringList captions;
    // The check boxes are found through their parent, and their captions are collected in the
    // order met, which is compared as well.
    for (QCheckBox *box : frame->GridLayout_3MMX_ZIDING_LB->findChildren<QCheckBox *>()) {
        captions << box->text();
        if (box->text() == QStringLiteral("抗生素"))
            antibiotics = box;
    }
    EXPECT_EQ(captions, (QStringList{QStringLiteral("抗生素"), QStringLiteral("解热镇痛")})) << "by name";
    ASSERT_NE(antibiotics, nullptr);
    type(QStringLiteral("a"));
    // Both AMXLJN and ASPLCRP contain the letter, so without a ticked category both drugs are
    // listed.
    EXPECT_EQ(listed().size(), 2);
    antibiotics->setChecked(true);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("阿莫西林胶囊")});
    // Unlike a change of kind, ticking a category leaves the list open.
    EXPECT_TRUE(frame->Popup_3ML->isVisible());
    QTest::mouseClick(frame->CornerButton_QuXiaoXiaoLeiShaiXuan, Qt::LeftButton);
    // Clearing the filter unticks the box and lists both drugs again, with the typed text still in
    // force.
    EXPECT_FALSE(antibiotics->isChecked());
    EXPECT_EQ(listed().size(), 2);
}

} // namespace
