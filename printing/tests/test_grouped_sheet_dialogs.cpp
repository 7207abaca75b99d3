// The grouped order-sheet dialogs as the nurse uses them: the groups of the
// current order in a checkable tree, groups left out and moved, and what
// reaches the sheet; and the three sheets' frames on their own.
#include "PrintDocumentFixture.h"
#include "UFrame_PRN_JianChaJianYanDan.h"
#include "UFrame_PRN_ShuYeDan.h"
#include "UFrame_PRN_YiZhu.h"
#include "UFrame_PRN_YiZhuZhiLiaoDan.h"
#include "UJianChaJianYanShenQingDanDaYinFrm.h"
#include "UMenZhenRiZhiXuanZeDlg.h"
#include "UShuYeDanDaYinFrm.h"
#include "UZhiLiaoDanDaYinFrm.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Gives a test one patient and an item of each kind the sheets need. Orders are written to the
// database and the dialogs read them from there, so a test follows the way from the stored order
// to the print.
class GroupedSheets : public PrintDocumentTest
{
protected:
    void SetUp() override
    {
        PrintDocumentTest::SetUp();
        patient = addPatient(QStringLiteral("陈小红"), QDate(1985, 4, 2));
        // The patient is read back from the database, so the dialogs get the record as it was
        // stored.
        pd = dm().RenYuan_DuQuDangAn(patient, &usd);
        drip = newItem(QStringLiteral("葡萄糖注射液"), _dbFieldValue_3MDLB_XiYao);
        salt = newItem(QStringLiteral("氯化钠注射液"), _dbFieldValue_3MDLB_XiYao);
        therapy = newItem(QStringLiteral("针灸"), _dbFieldValue_3MDLB_ZhenLiao);
        xray = newItem(QStringLiteral("胸部X线"), _dbFieldValue_3MDLB_JianCha);
        blood = newItem(QStringLiteral("血常规"), _dbFieldValue_3MDLB_JianYan);
    }

    // A line of group `group` (the groups' numbers need not follow one another).
    _YiZhuMingXiRec grouped(const QString &kind, qint64 mlsn, qint64 group, int yongliang, int pindu, int tianshu,
                            const QString &yongfa, Money price = Money::fromInt(1))
    {
        // Starts from the kit's order line and sets the two values that the grouping and the group
        // titles depend on.
        _YiZhuMingXiRec l = orderLine(kind, mlsn, yongliang, pindu, tianshu, price);
        l.FENZUDADANHAO = group;
        l.YONGFA = yongfa;
        return l;
    }

    // Three infusion groups: 500 once a day, 200 twice a day, 900 never (its
    // frequency is 0), numbered out of order on purpose.
    qint64 infusionOrder()
    {
        const QString zu = _dbFieldValue_YiZhuMingXiFenLei_ZuYao;
        // Lines keep their place in the group in the order they are written.
        const _YiZhuMingXiRec first = grouped(zu, drip, 500, 2, 1, 3, QStringLiteral("静滴"));
        _YiZhuMingXiRec clinical = grouped(zu, salt, 500, 1, 1, 3, QStringLiteral("静滴"));
        clinical.LINCHUANGYONGLIANG = QStringLiteral("100ml 慢滴");
        // Sorted by number the infusion groups are 200, 500 and 900. Group 200 gives two nodes,
        // 500 gives one and 900 none, so the tree shows 静推, 静推, 静滴. The treatment line in group 50
        // has to stay off the infusion sheet.
        return newOrder(patient, {first, clinical,
                                  grouped(zu, drip, 200, 1, 2, 5, QStringLiteral("静推")),
                                  grouped(zu, salt, 900, 1, 0, 1, QStringLiteral("备用")),
                                  grouped(_dbFieldValue_YiZhuMingXiFenLei_ZhenLiao, therapy, 50, 1, 1, 1, QString())});
    }

    // Reads the group titles alone; the lines below the groups are left out.
    QStringList titles(const QTreeWidget *tree)
    {
        QStringList t;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            t << tree->topLevelItem(i)->text(0);
        return t;
    }

    // The menu actions work on the current item, so the group is made current before the action is
    // triggered. Forward means towards the top of the tree and a smaller number.
    void move(TGroupedSheetPrintDialog &dlg, int topLevel, bool forward)
    {
        dlg.TreeView1->setCurrentItem(dlg.TreeView1->topLevelItem(topLevel));
        (forward ? dlg.MenuItem_XiangQianYiDongDaYinShunXu : dlg.MenuItem_XiangHouYiDongDaYinShunXu)->trigger();
    }

    qint64 patient = -1;
    TPatientData pd;
    qint64 drip = -1, salt = -1, therapy = -1, xray = -1, blood = -1;
};

// Runs launch(), which shows a modal window and waits for it, while act()
// handles that window once it is up; false when none came up.
bool withModal(const std::function<void()> &launch, const std::function<void(QWidget *)> &act)
{
    bool acted = false;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    // launch() does not return while its window is open, so the window has to be handled from a
    // timer that fires inside the window's own event loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            // Stopped before act() runs, because act() may itself run events and a further tick
            // would then handle the window a second time.
            poll.stop();
            acted = true;
            // act() has to close the window, otherwise launch() keeps waiting.
            act(w);
        } else if (waited.elapsed() > 20000) {
            // After 20 seconds without a modal window the polling ends, and acted stays false.
            poll.stop();
        }
    });
    poll.start(5);
    launch();
    poll.stop();
    return acted;
}

QString infusionTitle(int n, const char *usage, int days)
{
    // The usage is passed as UTF-8 bytes and converted here, so callers can write it as a plain
    // literal.
    return QStringLiteral("===== 第 %1 组, 用法: %2 x %3天 =====").arg(n).arg(QString::fromUtf8(usage)).arg(days);
}

} // namespace

TEST_F(GroupedSheets, AnInfusionGroupGivenTwiceADayGetsTwoNodesAndOneNeverGivenNone)
{
    const qint64 order = infusionOrder();
    // The last argument decides whether another order may be chosen. With false, the list of
    // orders is folded to width 0 and disabled, as checked at the end of this test.
    TShuYeDanDaYinFrm dlg(nullptr, &usd, pd, order, false);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("输液单打印"));
    // Group 200 is given twice a day and fills numbers 1 and 2, and group 500 follows as number 3.
    // Group 900 has frequency 0 and neither appears nor uses up a number.
    EXPECT_EQ(titles(dlg.TreeView1),
              QStringList({infusionTitle(1, "静推", 5), infusionTitle(2, "静推", 5), infusionTitle(3, "静滴", 3)}));
    QTreeWidgetItem *first = dlg.TreeView1->topLevelItem(0);
    EXPECT_EQ(first->checkState(0), Qt::Checked);
    EXPECT_TRUE(first->isExpanded());
    ASSERT_EQ(first->childCount(), 1);
    EXPECT_FALSE(first->child(0)->flags() & Qt::ItemIsEnabled) << "a line can be neither chosen nor ticked alone";
    QTreeWidgetItem *third = dlg.TreeView1->topLevelItem(2);
    ASSERT_EQ(third->childCount(), 2);
    // The lines stand in the order they were written. The first shows its dose, the second its
    // clinical dose in braces in place of the dose.
    EXPECT_EQ(third->child(0)->text(0), QStringLiteral("葡萄糖注射液(10g)  2(克)"));
    EXPECT_EQ(third->child(1)->text(0), QStringLiteral("氯化钠注射液(10g)  {100ml 慢滴}"));
    EXPECT_EQ(dlg.Label_XingMing->text(), QStringLiteral("姓名: 陈小红"));
    EXPECT_EQ(dlg.Layout_YiZhuLieBiao->width(), 0) << "only the order asked for can be printed";
    EXPECT_FALSE(dlg.StringGrid_YZ->isEnabled());
}

TEST_F(GroupedSheets, UntickingTheSecondOfThreeGroupsPrintsTheFirstAndTheThirdUnderTheirNumbers)
{
    const qint64 order = infusionOrder();
    TShuYeDanDaYinFrm dlg(nullptr, &usd, pd, order, true);
    // The contract template lets the printed values be read back by field name, so the checks do
    // not depend on the layout of a sheet.
    useContractTemplate(dlg.Frame_PRN_ShuYeDan1->Contract());
    // Node 2 is the second dose of group 200, so the first dose of the same group still has to
    // print.
    dlg.TreeView1->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(dlg.TreeView1->topLevelItem(1)->child(0)->checkState(0), Qt::Unchecked) << "its lines follow it";
    dlg.Button_DaYin->click();
    const TPrintedValues v = printedValues();
    ASSERT_EQ(v.B.size(), 2);
    EXPECT_EQ(v.B[0].value(QStringLiteral("组顺序号")), QStringLiteral("1"));
    // The numbers are those of the tree: leaving out number 2 does not turn 3 into 2.
    EXPECT_EQ(v.B[1].value(QStringLiteral("组顺序号")), QStringLiteral("3"));
    EXPECT_EQ(v.B[1].value(QStringLiteral("组用法")), QStringLiteral("静滴"));
    EXPECT_EQ(v.B[1].value(QStringLiteral("组使用天数")), QStringLiteral("3"));
    // The lines of a group travel in one field, separated by CRLF. They are read from the frame's
    // own table, in row 1, which is the second printed group.
    const TReportTable &rows = dlg.Frame_PRN_ShuYeDan1->FR_MT_B;
    EXPECT_EQ(rows.Value(1, rows.FieldIndex(QStringLiteral("FenZuNeiRong"))).toString(),
              QStringLiteral("葡萄糖注射液(10g)  2(克)\r\n氯化钠注射液(10g)  {100ml 慢滴}"));
    const QString all = v.A.value(QStringLiteral("所有液体组内容"));
    // The text of all groups is made from the ticked nodes as well, so it must agree with the
    // rows: 1 and 3 are there and 2 is missing.
    EXPECT_TRUE(all.startsWith(infusionTitle(1, "静推", 5))) << all.toStdString();
    EXPECT_TRUE(all.contains(infusionTitle(3, "静滴", 3)));
    EXPECT_FALSE(all.contains(QStringLiteral("第 2 组")));
    EXPECT_EQ(v.A.value(QStringLiteral("病人姓名")), QStringLiteral("陈小红"));
    EXPECT_EQ(v.A.value(QStringLiteral("处方医嘱号")), QString::number(order));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GroupedSheets, MovingTheThirdGroupForwardSwapsTheNumbersAndTheOrderOfPrint)
{
    // The three groups use the same item and differ in their usage alone, so the titles tell which
    // group stands where.
    const qint64 order = newOrder(
        patient, {grouped(_dbFieldValue_YiZhuMingXiFenLei_ZhenLiao, therapy, 10, 1, 1, 2, QStringLiteral("甲")),
                  grouped(_dbFieldValue_YiZhuMingXiFenLei_ZhenLiao, therapy, 20, 1, 1, 2, QStringLiteral("乙")),
                  grouped(_dbFieldValue_YiZhuMingXiFenLei_ZhenLiao, therapy, 30, 1, 1, 2, QStringLiteral("丙"))});
    TZhiLiaoDanDaYinFrm dlg(nullptr, &usd, pd, order, true);
    auto title = [](int n, const char *usage) {
        return QStringLiteral("===== 第 %1 组, 用法: %2,共 2次 =====").arg(n).arg(QString::fromUtf8(usage));
    };
    // Moves past either end change nothing: neither the order nor the numbers.
    move(dlg, 0, true);
    move(dlg, 2, false);
    EXPECT_EQ(titles(dlg.TreeView1), QStringList({title(1, "甲"), title(2, "乙"), title(3, "丙")}))
        << "the first cannot go forward nor the last backward";

    // The group is folded before the move, so that a node rebuilt with default settings would show
    // up as expanded.
    dlg.TreeView1->topLevelItem(2)->setExpanded(false);
    move(dlg, 2, true);
    // 丙 takes number 2 and 乙 number 3: a number belongs to the place in the tree, not to the
    // group.
    EXPECT_EQ(titles(dlg.TreeView1), QStringList({title(1, "甲"), title(2, "丙"), title(3, "乙")}));
    EXPECT_FALSE(dlg.TreeView1->topLevelItem(1)->isExpanded()) << "the moved group keeps how it was shown";
    EXPECT_TRUE(dlg.TreeView1->topLevelItem(2)->isExpanded());
    // The line below the group has moved with it.
    EXPECT_EQ(dlg.TreeView1->topLevelItem(1)->childCount(), 1);

    useContractTemplate(dlg.Frame_PRN_YiZhuZhiLiaoDan1->Contract());
    dlg.Button_DaYin->click();
    const QString content = printedValues().A.value(QStringLiteral("治疗内容"));
    const int first = int(content.indexOf(title(1, "甲"))), second = int(content.indexOf(title(2, "丙"))),
              third = int(content.indexOf(title(3, "乙")));
    // indexOf gives -1 for a missing title. With the first at 0 or later and the others strictly
    // after it, the three titles are all present and in order.
    EXPECT_TRUE(first >= 0 && first < second && second < third) << content.toStdString();
}

TEST_F(GroupedSheets, TheTreatmentAmountCoversTheTickedGroupsAndNothingThePatientBrings)
{
    const QString zl = _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao;
    const _YiZhuMingXiRec charged = grouped(zl, therapy, 1, 2, 3, 5, QStringLiteral("每日"), Money::fromRaw(12345));
    // This line would add 40 to the amount if the patient did not bring the item, and group 2
    // would add 99 if it stayed ticked. Either mistake would show clearly beside 37.04.
    _YiZhuMingXiRec brought = grouped(zl, therapy, 1, 1, 1, 1, QStringLiteral("每日"), Money::fromInt(40));
    brought.SHIFOUZIBEI = true;
    const qint64 order = newOrder(patient, {charged, brought,
                                            grouped(zl, therapy, 2, 1, 1, 1, QStringLiteral("隔日"), Money::fromInt(99))});
    TZhiLiaoDanDaYinFrm dlg(nullptr, &usd, pd, order, true);
    ASSERT_EQ(dlg.TreeView1->topLevelItemCount(), 2);
    EXPECT_EQ(dlg.TreeView1->topLevelItem(0)->child(1)->text(0), QStringLiteral("针灸(10g)  1(克)[自备]"));
    dlg.TreeView1->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    useContractTemplate(dlg.Frame_PRN_YiZhuZhiLiaoDan1->Contract());
    dlg.Button_DaYin->click();
    const TPrintedValues v = printedValues();
    // 2 x 3 x 5 x 1.2345; the brought line and the unticked group add nothing.
    EXPECT_EQ(v.A.value(QStringLiteral("治疗单小写金额")), QStringLiteral("37.04"));
    EXPECT_EQ(v.A.value(QStringLiteral("治疗单大写金额")), TjzqFunPack::MoneySmallToBig(37.035));
    // A title has "=====" at its start and at its end, so two of them mean one group.
    EXPECT_EQ(v.A.value(QStringLiteral("治疗内容")).count(QStringLiteral("=====")), 2);
}

TEST_F(GroupedSheets, TheExamRequestStoresItsSummaryEvenWhenNoTemplateIsChosen)
{
    const QString jc = _dbFieldValue_YiZhuMingXiFenLei_JianCha, jy = _dbFieldValue_YiZhuMingXiFenLei_JianYan;
    // An older order without a summary, so that the list has a second row to switch to later in
    // the test.
    const qint64 older = newOrder(patient, {grouped(jy, blood, 3, 1, 1, 1, QStringLiteral("空腹"))},
                                  QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
    // The test is written first and has the smaller group number, yet the exam has to become group
    // 1.
    const qint64 order = newOrder(patient, {grouped(jy, blood, 1, 1, 1, 1, QStringLiteral("空腹"), Money::fromInt(25)),
                                            grouped(jc, xray, 2, 1, 1, 1, QStringLiteral("正位"), Money::fromInt(80))});
    // Written straight into the table before the dialog is built, so the memo can have it from the
    // database alone.
    exec(QStringLiteral("UPDATE G_YIZHU_A1 SET JC_SHENQINGDAN_BINGSHIZHAIYAO = '旧摘要' WHERE YIZHUJILUSN = %1").arg(order));
    TJianChaJianYanShenQingDanDaYinFrm dlg(nullptr, &usd, pd, order, true);
    EXPECT_EQ(dlg.Memo_BingShiZhaiYao->toPlainText(), QStringLiteral("旧摘要"));
    // Exams before tests.
    EXPECT_EQ(titles(dlg.TreeView1), QStringList({QStringLiteral("===== 第 1 组检查检验, 医嘱: 正位 ====="),
                                                  QStringLiteral("===== 第 2 组检查检验, 医嘱: 空腹 =====")}));

    // Blanks at the start, at the end of the last line and an empty last line show which of them
    // are kept.
    dlg.Memo_BingShiZhaiYao->setPlainText(QStringLiteral("  咳嗽两周\n低热  \n"));
    // No template is chosen, so the print is given up. The summary must be stored all the same,
    // since the doctor has typed it by then.
    useNoTemplate();
    dlg.Button_DaYin->click();
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_FALSE(printed());
    EXPECT_EQ(scalar(QStringLiteral("SELECT JC_SHENQINGDAN_BINGSHIZHAIYAO FROM G_YIZHU_A1 WHERE YIZHUJILUSN = %1")
                         .arg(order))
                  .toString(),
              QStringLiteral("  咳嗽两周\n低热"));
    // Away to the older order and back: the list shows what was stored, and
    // the tree, left alone by the store, was rebuilt only by the moves.
    const int current = dlg.StringGrid_YZ->currentRow();
    // Takes whichever of the two rows is not current, so the test does not rely on how the list is
    // sorted.
    dlg.StringGrid_YZ->setCurrentCell(current == 0 ? 1 : 0, 1);
    EXPECT_EQ(dlg.CurrentOrder()->YIZHUJILUSN, older);
    // The older order has no summary. The memo has to be emptied here, or the text of one order
    // could be stored with the other.
    EXPECT_EQ(dlg.Memo_BingShiZhaiYao->toPlainText(), QString());
    dlg.StringGrid_YZ->setCurrentCell(current, 1);
    // Blanks at the start are kept, while the blanks and the line break at the end are gone.
    EXPECT_EQ(dlg.Memo_BingShiZhaiYao->toPlainText(), QStringLiteral("  咳嗽两周\n低热"));

    useContractTemplate(dlg.Frame_PRN_JianChaJianYanDan1->Contract());
    dlg.Button_DaYin->click();
    const TPrintedValues v = printedValues();
    // 25 for the test and 80 for the exam, as both groups are ticked.
    EXPECT_EQ(v.A.value(QStringLiteral("检查费小写金额")), QStringLiteral("105.00"));
    EXPECT_EQ(v.A.value(QStringLiteral("医嘱号")), QString::number(order));
    EXPECT_EQ(v.A.value(QStringLiteral("医嘱日期")), QStringLiteral("2024-05-06"));
    EXPECT_TRUE(v.A.value(QStringLiteral("病史摘要")).contains(QStringLiteral("咳嗽两周\n低热")));
    EXPECT_TRUE(v.A.value(QStringLiteral("申请检查项目")).startsWith(QStringLiteral("===== 第 1 组检查检验")));
}

// "(提门诊日志)" copies the complaint and the history of one of the patient's
// visit records into the summary; a cancelled pick leaves the memo alone.
TEST_F(GroupedSheets, TheSummaryTakesTheComplaintAndHistoryOfAVisitRecordOfThePatient)
{
    // Complaint and history carry blanks and CRLF line ends, so the text that arrives in the memo
    // shows how each of them is cleaned.
    visitRecord(patient, [](_MenZhenRiZhiRec &r) {
        r.ZHUSHU = QStringLiteral("  反复咳嗽一月 ");
        r.BINGSHI = QStringLiteral("  吸烟二十年\r\n近一周夜间加重\r\n  ");
    });
    // A record of another patient, which the picker must not list.
    visitRecord(addPatient(QStringLiteral("别人")), [](_MenZhenRiZhiRec &r) { r.ZHUSHU = QStringLiteral("头晕"); });
    const qint64 order =
        newOrder(patient, {grouped(_dbFieldValue_YiZhuMingXiFenLei_JianCha, xray, 1, 1, 1, 1, QStringLiteral("正位"))});
    TJianChaJianYanShenQingDanDaYinFrm dlg(nullptr, &usd, pd, order, true);
    dlg.Memo_BingShiZhaiYao->setPlainText(QStringLiteral("原来的摘要"));

    QStringList listed;
    EXPECT_TRUE(withModal([&] { dlg.Label7Click(); },
                          [&](QWidget *w) {
                              auto *picker = qobject_cast<TMenZhenRiZhiXuanZeDlg *>(w);
                              ASSERT_NE(picker, nullptr);
                              // The complaint column is found by its heading and not by its
                              // position, so the test survives a change in the order of the
                              // columns.
                              const QAbstractItemModel *m = picker->StringGrid_NeiRong->model();
                              for (int r = 0; r < m->rowCount(); ++r)
                                  for (int c = 0; c < m->columnCount(); ++c)
                                      if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("主诉"))
                                          listed << m->index(r, c).data().toString();
                              // Closes the picker without a choice; Label7Click then returns and
                              // the memo must still hold the earlier text.
                              picker->reject();
                          }));
    EXPECT_EQ(listed.size(), 1) << "the patient's own records only";
    EXPECT_EQ(dlg.Memo_BingShiZhaiYao->toPlainText(), QStringLiteral("原来的摘要")) << "cancelled";

    EXPECT_TRUE(withModal([&] { dlg.Label7Click(); },
                          [](QWidget *w) { qobject_cast<TMenZhenRiZhiXuanZeDlg *>(w)->DoSelectOK(); }));
    // The complaint is trimmed on both sides. The history loses its blank end but keeps its
    // indent, its CRLF becomes a plain line break, and one line break joins the two. The earlier
    // text of the memo is replaced, not added to.
    EXPECT_EQ(dlg.Memo_BingShiZhaiYao->toPlainText(), QStringLiteral("反复咳嗽一月\n  吸烟二十年\n近一周夜间加重"));

    // Without a patient there is nobody's record to take.
    TJianChaJianYanShenQingDanDaYinFrm nobody(nullptr, &usd, TPatientData(), order, true);
    // No picker may open here: nothing in this step would close it, and the call would not return.
    nobody.Label7Click();
    EXPECT_EQ(nobody.Memo_BingShiZhaiYao->toPlainText(), QString());
}

TEST_F(GroupedSheets, TheSummaryMemoTakesNoMoreThanItsColumnHolds)
{
    const qint64 order =
        newOrder(patient, {grouped(_dbFieldValue_YiZhuMingXiFenLei_JianYan, blood, 1, 1, 1, 1, QStringLiteral("空腹"))});
    TJianChaJianYanShenQingDanDaYinFrm dlg(nullptr, &usd, pd, order, true);
    // 400 equal characters go in and 300 stay. The text is set by the program and not typed, so
    // the limit has to work for text that arrives as a whole.
    dlg.Memo_BingShiZhaiYao->setPlainText(QString(400, QChar(0x75C5)));
    EXPECT_EQ(dlg.Memo_BingShiZhaiYao->toPlainText().size(), 300);
    useNoTemplate();
    dlg.Button_DaYin->click();
    // CHAR_LENGTH counts characters and not bytes, which matters for Chinese text. The count of
    // 300 shows that the database stored the memo without a further cut.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CHAR_LENGTH(JC_SHENQINGDAN_BINGSHIZHAIYAO) FROM G_YIZHU_A1 "
                                    "WHERE YIZHUJILUSN = %1")
                         .arg(order))
                  .toInt(),
              300);
}

TEST_F(GroupedSheets, WithoutAPatientTheDialogIsEmptyAndAPushedOrderGivesWayToTheNewest)
{
    // An order number is given, but without a patient it is not looked up for the tree.
    TShuYeDanDaYinFrm empty(nullptr, &usd, TPatientData(), 1, true);
    EXPECT_EQ(empty.TreeView1->topLevelItemCount(), 0);
    EXPECT_EQ(empty.Label_XingMing->text(), QStringLiteral("姓名"));
    EXPECT_EQ(empty.Label_GuoMinShi->text(), QStringLiteral("过敏史"));
    useContractTemplate(empty.Frame_PRN_ShuYeDan1->Contract());
    // Pressing print on the empty dialog ends before a template is asked for.
    empty.Button_DaYin->click();
    EXPECT_EQ(chooserCalls, 0);

    const qint64 newest = infusionOrder();
    // Dated a day after the default date of the first order. Were it not marked as pushed, it
    // would be the newest.
    const qint64 pushed = newOrder(patient, {grouped(_dbFieldValue_YiZhuMingXiFenLei_ZuYao, drip, 1, 1, 1, 1,
                                                     QStringLiteral("静滴"))},
                                   QDateTime(QDate(2024, 5, 7), QTime(9, 0)));
    exec(QStringLiteral("UPDATE G_YIZHU_A1 SET SHIFOUDAIBAN = TRUE WHERE YIZHUJILUSN = %1").arg(pushed));
    TShuYeDanDaYinFrm dlg(nullptr, &usd, pd, pushed, true);
    ASSERT_NE(dlg.CurrentOrder(), nullptr);
    // The dialog was asked for the pushed order but falls back to the newest of those it lists.
    EXPECT_EQ(dlg.CurrentOrder()->YIZHUJILUSN, newest);
    EXPECT_EQ(dlg.StringGrid_YZ->rowCount(), 1) << "a pushed order is not listed";
    EXPECT_EQ(dlg.TreeView1->topLevelItemCount(), 3);
}

TEST_F(GroupedSheets, DoubleClickingAGroupOffersTheMoveMenu)
{
    const qint64 order = infusionOrder();
    TShuYeDanDaYinFrm dlg(nullptr, &usd, pd, order, true);
    // Shown first, as the test goes on to check whether a menu of the dialog is visible.
    dlg.show();
    QTreeWidgetItem *line = dlg.TreeView1->topLevelItem(2)->child(0);
    // The handler is called directly with the item, so the test needs no mouse positions in the
    // tree.
    dlg.OnFenZuNodeDblClick(line);
    EXPECT_FALSE(dlg.PopupMenu_TiaoZhengZuShunXu->isVisible()) << "a line has no menu";
    dlg.OnFenZuNodeDblClick(dlg.TreeView1->topLevelItem(2));
    EXPECT_TRUE(dlg.PopupMenu_TiaoZhengZuShunXu->isVisible());
    EXPECT_EQ(dlg.TreeView1->currentItem(), dlg.TreeView1->topLevelItem(2));
    dlg.MenuItem_XiangQianYiDongDaYinShunXu->trigger();
    dlg.PopupMenu_TiaoZhengZuShunXu->hide();
    // The 静滴 group has gone from place 3 to place 2 and taken that number. value(1) gives an empty
    // string when the tree is too short, which fails the comparison without a crash.
    EXPECT_EQ(titles(dlg.TreeView1).value(1), infusionTitle(2, "静滴", 3));

    // The sheet's rows follow the tree.
    useContractTemplate(dlg.Frame_PRN_ShuYeDan1->Contract());
    dlg.Button_DaYin->click();
    const TPrintedValues v = printedValues();
    ASSERT_EQ(v.B.size(), 3);
    QStringList printedGroups;
    for (const auto &row : v.B)
        printedGroups << row.value(QStringLiteral("组顺序号")) + row.value(QStringLiteral("组用法"));
    // The two doses of the 静推 group are nodes of their own, so another group can stand between
    // them.
    EXPECT_EQ(printedGroups, QStringList({QStringLiteral("1静推"), QStringLiteral("2静滴"), QStringLiteral("3静推")}));
}

// The sheets' frames on their own: the order and its patient come from the
// database; without either there is no sheet.
TEST_F(GroupedSheets, ASheetOfAnOrderWhosePatientIsGoneIsNoPrint)
{
    const qint64 order = infusionOrder();
    TFrame_PRN_ShuYeDan infusion;
    TFrame_PRN_YiZhuZhiLiaoDan treatment;
    TFrame_PRN_JianChaJianYanDan exam;
    useContractTemplate(infusion.Contract());
    // The rows of the group table come from the caller: the table is started anew, filled, and
    // then printed by the call that follows.
    infusion.NewGroupRows();
    infusion.AddGroupRow(QStringLiteral("行"), 1, QStringLiteral("静滴"), 3);
    ASSERT_TRUE(infusion.DaYinShuYeDan(&usd, order, pd, QStringLiteral("  全部  ")));
    EXPECT_EQ(printedValues().B.size(), 1) << "the host's rows print";
    EXPECT_EQ(infusion.FR_MT_B.RowCount(), 1);

    // An order moved to the history is no sheet either.
    const qint64 revoked = infusionOrder();
    // Revoked while its patient still exists; the record of the patient is deleted in the next
    // step.
    ASSERT_TRUE(dm().MenZhenYiZhu_ShanChu(&usd, revoked, QStringLiteral("开错了")));
    // Deletes the patient's record alone. The order stays, so the sheets are refused for want of
    // the patient.
    exec(QStringLiteral("DELETE FROM G_JCXXB WHERE AAC001 = %1").arg(patient));
    // The file of the print above is removed, so that printed() at the end cannot take it for a
    // new one.
    QFile::remove(capturePath());
    const int asked = chooserCalls;
    EXPECT_FALSE(infusion.DaYinShuYeDan(&usd, order, pd, QString()));
    // The row added before the first print is still there: a refused call returns before it
    // changes the table.
    EXPECT_EQ(infusion.FR_MT_B.RowCount(), 1) << "nothing touched";
    EXPECT_FALSE(treatment.DaYinZhiLiaoDan(&usd, order, QString(), Money()));
    EXPECT_FALSE(exam.DaYinJianChaJianYanShenQingDan(&usd, order, QString(), QString(), Money()));
    // Zero, a negative number and a revoked order are refused in the same way by the three frames.
    for (qint64 key : {qint64(0), qint64(-2), revoked}) {
        EXPECT_FALSE(infusion.DaYinShuYeDan(&usd, key, pd, QString()));
        EXPECT_FALSE(treatment.DaYinZhiLiaoDan(&usd, key, QString(), Money()));
        EXPECT_FALSE(exam.DaYinJianChaJianYanShenQingDan(&usd, key, QString(), QString(), Money()));
    }
    // The refusals come before the choice of a template, so the user is not asked for one in vain.
    EXPECT_EQ(chooserCalls, asked);
    EXPECT_FALSE(printed());
}

TEST_F(GroupedSheets, TheBuiltInTemplatesPrintTheThreeSheets)
{
    // With no chooser set, the frames print with their built-in templates and not with the
    // contract template of the other tests.
    TPrintFrame::SetTemplateChooser(nullptr);
    const qint64 order = infusionOrder();
    TShuYeDanDaYinFrm infusion(nullptr, &usd, pd, order, true);
    infusion.Button_DaYin->click();
    EXPECT_TRUE(printedText().contains(QStringLiteral("静推"))) << printedText().toStdString();
    TZhiLiaoDanDaYinFrm treatment(nullptr, &usd, pd, order, true);
    treatment.Button_DaYin->click();
    // One order serves the three dialogs: it has infusion lines and one treatment line. It has no
    // exam line, so the request below is recognised by its summary.
    EXPECT_TRUE(printedText().contains(QStringLiteral("针灸")));
    TJianChaJianYanShenQingDanDaYinFrm exam(nullptr, &usd, pd, order, true);
    exam.Memo_BingShiZhaiYao->setPlainText(QStringLiteral("腹痛一天"));
    exam.Button_DaYin->click();
    EXPECT_TRUE(printedText().contains(QStringLiteral("腹痛一天")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GroupedSheets, TheBuiltInInfusionSheetListsEveryLineOfAGroupInItsGroupTable)
{
    // Group 500 holds two drugs; the nurse reads them from the group table
    // as well as from the text of all groups, so each shows twice.
    TPrintFrame::SetTemplateChooser(nullptr);
    TShuYeDanDaYinFrm infusion(nullptr, &usd, pd, infusionOrder(), true);
    infusion.Button_DaYin->click();
    const QString text = printedText();
    // Group 500 is given once a day and has a single node, so the text appears once among all
    // groups and once in the group table. A group given twice a day would double both.
    EXPECT_EQ(text.count(QStringLiteral("100ml 慢滴")), 2) << text.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GroupedSheets, TheBuiltInSheetsPrintALongAllergyAndPastIllnessWhole)
{
    // What the patient must not be given and what he has had reach the nurse
    // whole, however long the list.
    TPatientData withHistory;
    withHistory.aac003 = QStringLiteral("周敏");
    withHistory.xb = _dbFieldValue_SEX_Female;
    // Both texts end in words that occur nowhere else, so finding the end on paper shows that the
    // text was not cut off.
    withHistory.AllergyDrug = QStringLiteral("青霉素类、头孢菌素类、磺胺类、阿司匹林、布洛芬、碘造影剂及海鲜过敏末项");
    withHistory.PastIllness = QStringLiteral("高血压二十年、二型糖尿病十年、慢性肾功能不全三期、冠心病支架术后末项");
    const qint64 other = dm().RenYuan_ZengJiaDangAn(withHistory, &usd);
    ASSERT_GT(other, 0);
    const TPatientData opd = dm().RenYuan_DuQuDangAn(other, &usd);
    const QString zu = _dbFieldValue_YiZhuMingXiFenLei_ZuYao;
    // One line for each of the three kinds, so that none of the sheets is empty.
    const qint64 order = newOrder(other, {grouped(zu, drip, 1, 1, 1, 1, QStringLiteral("静滴")),
                                          grouped(_dbFieldValue_YiZhuMingXiFenLei_ZhenLiao, therapy, 2, 1, 1, 1, QString()),
                                          grouped(_dbFieldValue_YiZhuMingXiFenLei_JianCha, xray, 3, 1, 1, 1, QString())});
    TPrintFrame::SetTemplateChooser(nullptr);
    auto printedWhole = [&](const char *sheet) {
        // A long text is broken over several lines on paper. Line breaks and blanks are removed,
        // so that its end is found even when a break falls inside it.
        const QString text = printedText().remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
        EXPECT_TRUE(text.contains(QStringLiteral("碘造影剂及海鲜过敏末项"))) << sheet << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("冠心病支架术后末项"))) << sheet << ": " << text.toStdString();
        // Whole on paper too: no text runs on under its neighbour, where a
        // box would cut it off.
        EXPECT_TRUE(OverlappingWords(capturePath()).isEmpty()) << sheet << ": " << OverlappingWords(capturePath()).join(QStringLiteral("; ")).toStdString();
    };
    TShuYeDanDaYinFrm infusion(nullptr, &usd, opd, order, true);
    infusion.Button_DaYin->click();
    // Checked straight after its own print, because the capture is read again for each sheet.
    printedWhole("infusion");
    TZhiLiaoDanDaYinFrm treatment(nullptr, &usd, opd, order, true);
    treatment.Button_DaYin->click();
    printedWhole("treatment");
    TJianChaJianYanShenQingDanDaYinFrm exam(nullptr, &usd, opd, order, true);
    exam.Button_DaYin->click();
    printedWhole("exam");
    // The doctor's prescription carries them too.
    TFrame_PRN_YiZhu prescription;
    // The frame gets an empty patient, so the allergy and the past illness on paper have to come
    // from the record of the order's patient.
    ASSERT_TRUE(prescription.DaYinChuFangDan(&usd, order, TPatientData()));
    printedWhole("prescription");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GroupedSheets, TheBuiltInInfusionSheetPrintsALongUsageWholeInItsGroupTable)
{
    const QString zu = _dbFieldValue_YiZhuMingXiFenLei_ZuYao;
    // The usage ends in words of its own, which shows whether its end was printed. Frequency 1
    // gives a single node, so the count below is not doubled by a second dose.
    const qint64 order =
        newOrder(patient, {grouped(zu, drip, 1, 1, 1, 3, QStringLiteral("静脉滴注每分钟四十滴避光末用法"))});
    TPrintFrame::SetTemplateChooser(nullptr);
    TShuYeDanDaYinFrm infusion(nullptr, &usd, pd, order, true);
    infusion.Button_DaYin->click();
    const QString text = printedText().remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
    // Once in the title of the group, once in the group table.
    EXPECT_EQ(text.count(QStringLiteral("避光末用法")), 2) << text.toStdString();
    EXPECT_TRUE(OverlappingWords(capturePath()).isEmpty())
        << OverlappingWords(capturePath()).join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}
