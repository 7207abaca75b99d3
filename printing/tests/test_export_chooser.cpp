// The export column chooser as the staff use it in a list window: columns
// picked and ordered, formats saved and applied per operator, window class
// and grid, and the spreadsheet read back by a real reader (python3-xlrd).
#include "PrintTestKit.h"
#include "UExportPopup.h"
#include "UFrame_ShuJuDaoChuXuanZe.h"
#include "UGridLink.h"
#include "UTextFormat.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QTest>

namespace {

// A list window of the clinic with its grid and the grid's link.
class TShouFeiDanChaXunFrm : public QWidget
{
    Q_OBJECT
public:
    // Sets up a window with two records over five fields, a named link on six grid columns, and a
    // chooser. The link and the chooser have the window as parent, so Qt deletes them with it.
    explicit TShouFeiDanChaXunFrm(QWidget *parent = nullptr) : QWidget(parent)
    {
        data.SetFields({{QStringLiteral("DANJUHAO"), QMetaType::LongLong},
                        {QStringLiteral("XM"), QMetaType::QString},
                        {QStringLiteral("JE"), QMetaType::Double},
                        {QStringLiteral("SHOUFEIYUAN"), QMetaType::QString},
                        {QStringLiteral("BZ"), QMetaType::QString}});
        data.Open();
        // The first record's 12.5 is the amount the spreadsheet test reads back from row 1. With
        // two records the sheet has three rows, counting the header.
        data.AppendRecord({qint64(1001), QStringLiteral("张三"), 12.5, QStringLiteral("王收费"), QStringLiteral("复诊")});
        data.AppendRecord({qint64(1002), QStringLiteral("李四"), 30.0, QStringLiteral("王收费"), QString()});
        link = new TLinkGridToDataSource(this);
        link->setObjectName(QStringLiteral("LinkGridToDataSource1"));
        link->SetDataSource(&data);
        // Two columns are special: SHOUFEIYUAN has an empty title and is listed by its field name,
        // while 操作 has a title but no field and is left out. Six grid columns therefore give five
        // list items.
        link->SetColumns({{QStringLiteral("收费单据号"), QStringLiteral("DANJUHAO")},
                          {QStringLiteral("姓名"), QStringLiteral("XM")},
                          {QStringLiteral("金额"), QStringLiteral("JE")},
                          {QString(), QStringLiteral("SHOUFEIYUAN")},
                          {QStringLiteral("备注"), QStringLiteral("BZ")},
                          {QStringLiteral("操作"), QString()}});
        chooser = new TFrame_ShuJuDaoChu(this);
    }
    TMemDataSet data;
    TLinkGridToDataSource *link;
    TFrame_ShuJuDaoChu *chooser;
};

// Another window whose grid link has the same component name.
class TGuaHaoDanChaXunFrm : public TShouFeiDanChaXunFrm
{
    Q_OBJECT
public:
    using TShouFeiDanChaXunFrm::TShouFeiDanChaXunFrm;
};

// A frame of a window: it keeps formats of its own.
class TFrame_GeRenZhangHu : public QWidget
{
    Q_OBJECT
public:
    // The link hangs on an inner plain panel rather than on the frame itself, so finding the
    // owner's class takes more than a look at the direct parent.
    explicit TFrame_GeRenZhangHu(QWidget *parent) : QWidget(parent)
    {
        auto *panel = new QWidget(this);
        link = new TLinkGridToDataSource(panel);
        link->setObjectName(QStringLiteral("LinkGridToDataSource1"));
    }
    TLinkGridToDataSource *link;
};

// Replaces the message box, the input box and the save dialog with responders that answer at once
// and record what they were asked. A test can then press a button and afterwards compare boxes and
// saveDialogs.
class ExportChooser : public PrintFrameTest
{
protected:
    // The window is a member, so its grid link already has its columns when the chooser is
    // attached as the last step.
    void SetUp() override
    {
        PrintFrameTest::SetUp();
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind, const QString &msg) {
            boxes << msg;
            return mrOk;
        });
        // typedName is read when the box is asked for, not when the responder is set, so a test
        // assigns it just before it presses the save button.
        TjzqFunPack::SetInputBoxResponder([this](const TInputBoxRequest &, QVariant &value) {
            value = typedName;
            return 1;
        });
        // Gives a path without an extension. The file is later found as 收费单.XLS, so the ending
        // comes from the export and not from this answer.
        TjzqFunPack::SetSaveFileResponder([this](const TSaveFileRequest &) {
            ++saveDialogs;
            return path(QStringLiteral("收费单"));
        });
        chooser()->AttachToTLinkGridToDataSource(&usd, window.link);
    }
    void TearDown() override
    {
        // These responders hold a pointer to the fixture, so they are taken out before it is
        // destroyed.
        TjzqFunPack::SetInputBoxResponder(nullptr);
        TjzqFunPack::SetSaveFileResponder(nullptr);
        PrintFrameTest::TearDown();
    }
    TFrame_ShuJuDaoChu *chooser() { return window.chooser; }
    // Writes an item as "+" or "-" and its text, so that one comparison of string lists covers
    // order, names and ticks together. Without an argument it reads the fixture's own chooser.
    QStringList listed(TFrame_ShuJuDaoChu *c = nullptr)
    {
        c = c ? c : chooser();
        QStringList items;
        for (int i = 0; i < c->ListBox1->count(); ++i) {
            const QListWidgetItem *item = c->ListBox1->item(i);
            items << QStringLiteral("%1%2").arg(item->checkState() == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-"),
                                               item->text());
        }
        return items;
    }
    // The formats the chooser offers, by name.
    QStringList offered(TFrame_ShuJuDaoChu *c, void (TFrame_ShuJuDaoChu::*press)())
    {
        // Emptied before the press, so that entries left from an earlier press cannot be counted
        // as offered now.
        c->PopupMenu1->clear();
        (c->*press)();
        QStringList names;
        // The menu begins with a disabled heading, which is not a format. Taking the enabled
        // entries leaves it out.
        for (QAction *a : c->PopupMenu1->actions())
            if (a->isEnabled())
                names << a->text();
        // Hiding closes the menu but keeps its actions, so a test can still look at the heading
        // afterwards.
        c->PopupMenu1->hide();
        return names;
    }
    // Searches the menu as it was last filled, so the choose or delete button has to be pressed
    // first. The result is nullptr when no entry has the name.
    QAction *formatItem(TFrame_ShuJuDaoChu *c, const QString &name)
    {
        for (QAction *a : c->PopupMenu1->actions())
            if (a->text() == name)
                return a;
        return nullptr;
    }

    TShouFeiDanChaXunFrm window;
    QStringList boxes;
    QString typedName;
    int saveDialogs = 0;
};

} // namespace

TEST_F(ExportChooser, TheListHoldsTheBoundColumnsTickedInGridOrderAndKeepsTheOperatorsArrangement)
{
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("+收费单据号"), QStringLiteral("+姓名"), QStringLiteral("+金额"),
                                     QStringLiteral("+SHOUFEIYUAN"), QStringLiteral("+备注")}));
    // An item carries the index of its grid column as its tag and the field name as its tag
    // string. Saved formats refer to columns by that same index.
    EXPECT_EQ(TFrame_ShuJuDaoChu::ItemTag(chooser()->ListBox1->item(3)), 3);
    EXPECT_EQ(TFrame_ShuJuDaoChu::ItemTagString(chooser()->ListBox1->item(3)), QStringLiteral("SHOUFEIYUAN"));

    // "v" with nothing selected takes the first item one place down; "^"
    // with nothing selected only selects.
    chooser()->ListBox1->setCurrentRow(-1);
    chooser()->CornerButton_XiangHouClick();
    // The item from row 0 has changed places with row 1 and the selection went along with it, so
    // pressing again would carry the same column further.
    EXPECT_EQ(listed().mid(0, 2), (QStringList{QStringLiteral("+姓名"), QStringLiteral("+收费单据号")}));
    EXPECT_EQ(chooser()->ListBox1->currentRow(), 1);
    chooser()->ListBox1->setCurrentRow(-1);
    chooser()->CornerButton_XiangQianClick();
    EXPECT_EQ(listed()[0], QStringLiteral("+姓名"));
    EXPECT_EQ(chooser()->ListBox1->currentRow(), 0);
    chooser()->ListBox1->setCurrentRow(4);
    chooser()->CornerButton_XiangHouClick();
    EXPECT_EQ(chooser()->ListBox1->currentRow(), 4) << "the last stays last";
    // The tick is changed as well as the order, so the comparison after attaching again covers
    // both.
    chooser()->ListBox1->item(4)->setCheckState(Qt::Unchecked);

    const QStringList arranged = listed();
    chooser()->AttachToTLinkGridToDataSource(&usd, window.link);
    EXPECT_EQ(listed(), arranged) << "the same link again keeps the arrangement";
    // Reset brings back the grid's order with its five bound columns, which attaching the same
    // link again did not do.
    chooser()->CornerButton_ChongZhiClick();
    EXPECT_EQ(listed()[0], QStringLiteral("+收费单据号"));
    EXPECT_EQ(listed().size(), 5);
}

TEST_F(ExportChooser, TheChosenColumnsReachTheSpreadsheetInTheirOrder)
{
    chooser()->ListBox1->setCurrentRow(2); // 金额 first
    // Two presses take 金额 from row 2 to row 1 and then to row 0, since the selection follows the
    // item. The list then begins 金额, 收费单据号, 姓名, so 姓名 is now at row 2.
    chooser()->CornerButton_XiangQianClick();
    chooser()->CornerButton_XiangQianClick();
    chooser()->ListBox1->item(2)->setCheckState(Qt::Unchecked); // 姓名 out
    chooser()->CornerButton_DaoChuClick();
    // Stops here when no save dialog came up, because there would be no file for the reader to
    // open.
    ASSERT_EQ(saveDialogs, 1);
    const QString file = path(QStringLiteral("收费单.XLS"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], FormatText(_ucsvFunction_ExportToExcel_Success, {QStringLiteral("收费单.XLS"), QFileInfo(file).absolutePath()}));

    QProcess reader;
    // The file is opened by a separate Python process, so a mistake in the writer cannot be hidden
    // by a matching mistake in a reader of our own.
    reader.start(QStringLiteral(PARDEXA_PYTHON3), {QStringLiteral(PARDEXA_XLS_READER), file});
    // The wait is also false when the process could not be started, so a missing interpreter fails
    // here and not at the parsing.
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString()
                                    << " (the reader needs the Debian package python3-xlrd)";
    // The reader prints an object with "nrows" and with "rows" keyed by row number. A cell is an
    // array with its value at index 1. Output that is not JSON gives an empty object, and the
    // comparisons below then fail without a crash.
    const QJsonObject book = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    const QJsonObject rows = book.value(QStringLiteral("rows")).toObject();
    QStringList headers;
    for (const QJsonValue cell : rows.value(QStringLiteral("0")).toArray())
        headers << cell.toArray().at(1).toString();
    // The writer heads a column with its grid title (none for the cashier's).
    EXPECT_EQ(headers, (QStringList{QStringLiteral("金额"), QStringLiteral("收费单据号"), QString(), QStringLiteral("备注")}));
    // Row 1 is the first record and 金额 was moved to the front, so cell 0 holds 12.5.
    EXPECT_EQ(rows.value(QStringLiteral("1")).toArray().at(0).toArray().at(1).toDouble(), 12.5);
    // One header row and two records make three.
    EXPECT_EQ(book.value(QStringLiteral("nrows")).toInt(), 3);
}

TEST_F(ExportChooser, NoColumnOrNoRightExportsNothing)
{
    for (int i = 0; i < chooser()->ListBox1->count(); ++i)
        chooser()->ListBox1->item(i)->setCheckState(Qt::Unchecked);
    chooser()->CornerButton_DaoChuClick();
    // The refusal has to come before the save dialog: the operator is told to pick columns and is
    // not asked for a file name.
    EXPECT_EQ(boxes, QStringList{_ucsvFunction_ExportToExcel_SelectNone});
    EXPECT_EQ(saveDialogs, 0);

    // Cleared so that the next comparison sees the message of the second refusal alone.
    boxes.clear();
    chooser()->CornerButton_ChongZhiClick();
    // Permission control is switched on and the operator's list of rights emptied. Both are
    // needed, since an empty list is meant to matter while rights are being checked.
    usd.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = true;
    usd.ClearRightList();
    chooser()->CornerButton_DaoChuClick();
    EXPECT_EQ(boxes, QStringList{usd.NoPermitWarning(_TQuanXian_Rec::ChaXunJieGuoDaoChuDianZiBiao)});
    EXPECT_EQ(saveDialogs, 0);

    // A chooser attached without an operator exports nothing either.
    TFrame_ShuJuDaoChu anonymous(&window);
    anonymous.AttachToTLinkGridToDataSource(nullptr, window.link);
    anonymous.CornerButton_DaoChuClick();
    // The counter has run since the start of the test, so 0 here covers the three refused exports
    // together.
    EXPECT_EQ(saveDialogs, 0);
}

TEST_F(ExportChooser, AFormatOfThreeColumnsComesBackWithThoseThreeInTheirOrder)
{
    // Saved when the list held three of the five columns.
    ASSERT_GT(dm().BiaoGeDaoChuGeShi_BaoCun(&usd, QStringLiteral("对账"), QStringLiteral("TShouFeiDanChaXunFrm"),
                                            QStringLiteral("LinkGridToDataSource1"),
                                            {{4, 0, true}, {0, 1, false}, {2, 2, true}}),
              0);
    ASSERT_EQ(offered(chooser(), &TFrame_ShuJuDaoChu::CornerButton_XuanYongClick), QStringList{QStringLiteral("对账")});
    // The first entry is the heading that says what choosing will do. The delete menu uses the
    // same PopupMenu1 with another heading.
    EXPECT_EQ(chooser()->PopupMenu1->actions().first()->text(), _ucsvShuJuDaoChu_TaoYongGeShi);
    chooser()->CornerButton_XuanYongClick();
    formatItem(chooser(), QStringLiteral("对账"))->trigger();
    chooser()->PopupMenu1->hide();
    // A saved entry holds the column index, the place and the tick. {4, 0, true} becomes "+备注",
    // {0, 1, false} becomes "-收费单据号" and {2, 2, true} becomes "+金额". Columns 1 and 3 are not in
    // the format and so not in the list.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("+备注"), QStringLiteral("-收费单据号"), QStringLiteral("+金额")}));

    // A format naming columns the grid no longer has, at either end, leaves them out.
    ASSERT_GT(dm().BiaoGeDaoChuGeShi_BaoCun(&usd, QStringLiteral("旧格式"), QStringLiteral("TShouFeiDanChaXunFrm"),
                                            QStringLiteral("LinkGridToDataSource1"),
                                            {{-1, 0, true}, {1, 1, true}, {6, 2, true}, {99, 3, true}}),
              0);
    chooser()->CornerButton_XuanYongClick();
    formatItem(chooser(), QStringLiteral("旧格式"))->trigger();
    chooser()->PopupMenu1->hide();
    // The grid's columns run from 0 to 5. Index -1 lies just before them, 6 just after them and 99
    // far beyond, so column 1 is the one that remains.
    EXPECT_EQ(listed(), QStringList{QStringLiteral("+姓名")});
}

TEST_F(ExportChooser, FormatsAreTheOperatorsOwnForThisWindowClassAndGrid)
{
    // A name of blanks counts as no name: the operator gets a message and nothing is stored, as
    // the count of one format further down confirms.
    typedName = QStringLiteral("   ");
    chooser()->CornerButton_BaoCunClick();
    EXPECT_EQ(boxes, QStringList{_ucsvShuJuDaoChu_ShuRuGeShiMingCheng_CuoWu});

    chooser()->ListBox1->item(1)->setCheckState(Qt::Unchecked);
    typedName = QStringLiteral("日报");
    chooser()->CornerButton_BaoCunClick();
    chooser()->CornerButton_BaoCunClick(); // the same name again replaces it
    // A format takes several rows that share one DANJUHAO, so the distinct numbers count formats
    // and not columns.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT DANJUHAO) FROM G_GERENDINGZHI_A5")).toInt(), 1);
    // One column was unticked before both saves. If the rows of the first save had stayed, there
    // would be two such rows here.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_GERENDINGZHI_A5 WHERE NOT SHIFOUXUANZE")).toInt(), 1);
    // MAX merely brings the rows of the format down to a single value. What is checked is that the
    // window's class name was stored with them.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(RONGQILEIXINGMING) FROM G_GERENDINGZHI_A5")).toString(),
              QStringLiteral("TShouFeiDanChaXunFrm"));
    EXPECT_EQ(offered(chooser(), &TFrame_ShuJuDaoChu::CornerButton_XuanYongClick), QStringList{QStringLiteral("日报")});

    // Another window class with a link of the same name, a frame of this
    // window, and another operator see none of it.
    TGuaHaoDanChaXunFrm other;
    // The operator and the link's name are the same as before, so the window class alone keeps the
    // format out of this list.
    other.chooser->AttachToTLinkGridToDataSource(&usd, other.link);
    EXPECT_TRUE(offered(other.chooser, &TFrame_ShuJuDaoChu::CornerButton_XuanYongClick).isEmpty());
    auto *frame = new TFrame_GeRenZhangHu(&window);
    // The search for the owner passes over the plain panel and stops at the frame, before it
    // reaches the window around it.
    EXPECT_EQ(TFrame_ShuJuDaoChu::OwnerClassName(frame->link), QStringLiteral("TFrame_GeRenZhangHu"));
    TmyUserSecurityData colleague;
    // Window class and link stay the same and the operator's number alone differs, which separates
    // this case from the two above.
    colleague.UserSN = usd.UserSN + 1;
    TFrame_ShuJuDaoChu third(&window);
    third.AttachToTLinkGridToDataSource(&colleague, window.link);
    EXPECT_TRUE(offered(&third, &TFrame_ShuJuDaoChu::CornerButton_XuanYongClick).isEmpty());

    // Deleted from the delete menu, without a question; the list stays.
    const QStringList before = listed();
    ASSERT_EQ(offered(chooser(), &TFrame_ShuJuDaoChu::CornerButton_ShanChuClick), QStringList{QStringLiteral("日报")});
    chooser()->CornerButton_ShanChuClick();
    EXPECT_EQ(chooser()->PopupMenu1->actions().first()->text(), _ucsvShuJuDaoChu_ShanChuGeShi);
    formatItem(chooser(), QStringLiteral("日报"))->trigger();
    chooser()->PopupMenu1->hide();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_GERENDINGZHI_A5")).toInt(), 0);
    // Deleting a stored format leaves the columns on screen as they were, even though they were
    // saved under that name.
    EXPECT_EQ(listed(), before);
    EXPECT_EQ(boxes.size(), 1) << "no message but the refused empty name";
}

#include "test_export_chooser.moc"

TEST_F(ExportChooser, TheListFadesInInItsPopupAndEndsOnItsOwnGroundWithEveryRowReadable)
{
    TExportPopup popup(&window);
    // The pop-up has a chooser of its own, so the checks below go through c and not through the
    // fixture's chooser().
    popup.Popup(&window, &usd, window.link);
    TFrame_ShuJuDaoChu *c = popup.Frame_ShuJuDaoChu1;
    c->CornerButton_ChongZhiClick();
    EXPECT_EQ(c->ListBox1->graphicsEffect(), nullptr) << "no effect on the scroll area itself";
    EXPECT_TRUE(c->ListBox1Fade->isVisible());
    // Read straight after the reset, while the fade is still at its starting value. Running the
    // event loop before this line could let it move on.
    EXPECT_DOUBLE_EQ(c->ListBox1Fade->Opacity(), 0.3);

    const QWidget *viewport = c->ListBox1->viewport();
    // The expected colour is taken from the viewport's palette, so the test does not depend on a
    // fixed colour of the desktop style.
    const QColor ground = viewport->palette().color(viewport->backgroundRole());
    const QRect last = c->ListBox1->visualItemRect(c->ListBox1->item(c->ListBox1->count() - 1));
    // The pop-up drawn as a whole, as the screen shows it: below the rows the
    // list's ground, while it fades and after, no stripes and no darkening.
    const auto listShot = [&] {
        // The whole pop-up is grabbed and the list's area cut out of it, so whatever is painted
        // over the list is in the picture. The cut uses logical coordinates, which equal image
        // pixels at a device pixel ratio of 1.
        return popup.grab().toImage().copy(QRect(viewport->mapTo(&popup, QPoint(0, 0)), viewport->size()));
    };
    const auto expectGround = [&](const QImage &shot, const char *when) {
        ASSERT_LT(last.bottom() + 4, shot.height());
        for (int x = 2; x < shot.width() - 2; x += 7)
            ASSERT_EQ(shot.pixelColor(x, last.bottom() + 4).rgb(), ground.rgb()) << when << " at x " << x;
    };
    expectGround(listShot(), "fading");
    // qWaitFor keeps the event loop running, which lets the fade go on. It returns as soon as the
    // fade is hidden, or gives false after 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c->ListBox1Fade->isVisible(); }, 5000)) << "the fade ends";
    const QImage shot = listShot();
    expectGround(shot, "shown");
    // Each row is at least as tall as its text and has text in it.
    const int textHeight = c->ListBox1->fontMetrics().height();
    for (int i = 0; i < c->ListBox1->count(); ++i) {
        const QRect row = c->ListBox1->visualItemRect(c->ListBox1->item(i));
        EXPECT_GE(row.height(), textHeight) << "row " << i;
        // Counts the pixels on the middle line of the row that differ from the ground. A row
        // painted over or left blank would give 0.
        int inked = 0;
        for (int x = row.left(); x <= row.right(); ++x)
            inked += shot.pixelColor(x, row.center().y()).rgb() != ground.rgb();
        EXPECT_GT(inked, 0) << "row " << i;
    }
}
