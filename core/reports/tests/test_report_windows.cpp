// The preview and the designer, driven through their controls.
#include "ReportTestKit.h"

#include "UReportDesigner.h"
#include "UReportPreview.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTimer>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Sets up report data with one clinic row and a hundred item rows, then drives the preview and
// designer dialogs by finding their controls by object name. Each test first calls prepare with a
// template, usually from rowsXml, and only then builds a dialog on the same report, because the
// dialog is expected to show pages already laid out. The row height passed to rowsXml decides how
// many pages there are. Tests read the page count from the report instead of fixing a number, and
// check that labels, lists and the pane agree with it.
class ReportWindows : public ReportTest
{
protected:
    // Runs before each test on a fresh fixture. Only F_A and F_B are bound; the designer test
    // relies on the third data set staying unbound.
    void SetUp() override
    {
        A.CreateDataSet({{QStringLiteral("JIGOUMINGCHENG"), TReportFieldKind::String, 50, {}}});
        A.Append();
        A.SetValue(QStringLiteral("JIGOUMINGCHENG"), QStringLiteral("Corlan综合门诊"));
        // The part before the equals sign is the column and the part after it the alias. Templates
        // use the alias, as in [F_A.机构名称].
        bind(F_A, A, {QStringLiteral("JIGOUMINGCHENG=机构名称")});
        B.CreateDataSet({{QStringLiteral("MC"), TReportFieldKind::String, 50, {}}});
        for (int i = 0; i < 100; ++i) {
            B.Append();
            // Rows run from 品目1 to 品目100, so finding the last name in a printed file shows that
            // the final rows were reached.
            B.SetValue(QStringLiteral("MC"), QStringLiteral("品目%1").arg(i + 1));
        }
        bind(F_B, B, {QStringLiteral("MC=名称")});
    }
    // With 100 rows, a height of 10 needs 1000 mm, more than three upright A4 pages of 297 mm; a
    // height of 20 doubles that.
    QString rowsXml(double rowHeight)
    {
        return ReportXml(QStringLiteral("<title height=\"10\"><text x=\"0\" y=\"0\" width=\"190\" height=\"8\">[F_A.机构名称]</text></title>"
                                        "<dataset name=\"F_B\"><data height=\"%1\"><text x=\"0\" y=\"0\" width=\"100\" height=\"6\">[F_B.名称]</text></data></dataset>")
                             .arg(rowHeight));
    }
};

} // namespace

TEST_F(ReportWindows, PreviewPagesThroughTheReport)
{
    prepare(rowsXml(10));
    const int pages = report.PreparedPages().Pages.size();
    // With three pages or more, the page after the first is not yet the last, so the next and last
    // buttons are told apart.
    ASSERT_GE(pages, 3);
    TReportPreviewDialog dialog(&report);
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("Label_Page"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("第 1 页 / 共 %1 页").arg(pages));
    EXPECT_FALSE(dialog.findChild<QToolButton *>(QStringLiteral("Button_PriorPage"))->isEnabled());
    dialog.findChild<QToolButton *>(QStringLiteral("Button_NextPage"))->click();
    // PageIndex counts from 0 while the label counts from 1, so index 1 is the second page.
    EXPECT_EQ(dialog.Pane()->PageIndex(), 1);
    dialog.findChild<QToolButton *>(QStringLiteral("Button_LastPage"))->click();
    // The one argument fills both %1 places, giving for example "第 4 页 / 共 4 页" when there are
    // four pages.
    EXPECT_EQ(label->text(), QStringLiteral("第 %1 页 / 共 %1 页").arg(pages));
    EXPECT_FALSE(dialog.findChild<QToolButton *>(QStringLiteral("Button_NextPage"))->isEnabled());
    // The starting zoom is read rather than assumed, so the test holds whatever scale the preview
    // opens with.
    const double zoom = dialog.Pane()->PageView()->Zoom();
    dialog.findChild<QToolButton *>(QStringLiteral("Button_ZoomIn"))->click();
    EXPECT_GT(dialog.Pane()->PageView()->Zoom(), zoom);
    for (const char *name : {"Button_Print", "Button_Export", "Button_PageSetup", "Button_Outline", "Button_Thumbnails",
                             "Button_FullScreen", "Button_Close"})
        EXPECT_NE(dialog.findChild<QToolButton *>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(ReportWindows, OutlineAndThumbnailsGoToTheirPage)
{
    prepare(rowsXml(10));
    const int pages = report.PreparedPages().Pages.size();
    ASSERT_GE(pages, 3);
    TReportPreviewDialog dialog(&report);
    TReportPreviewPane *pane = dialog.Pane();
    // The thumbnails show from the start, one per page, each with its caption.
    EXPECT_TRUE(pane->Thumbnails()->isVisibleTo(&dialog));
    // The count is asserted first because item() returns null past the end, and items 1 and 2 are
    // dereferenced or passed on below.
    ASSERT_EQ(pane->Thumbnails()->count(), pages);
    EXPECT_EQ(pane->Thumbnails()->item(1)->text(), QStringLiteral("第 2 页"));
    EXPECT_FALSE(pane->Thumbnails()->item(0)->icon().isNull());
    // The signal is emitted by hand, without a mouse event, so this does not itself change the
    // list's current row; only the pane's own handler can move the page.
    emit pane->Thumbnails()->itemClicked(pane->Thumbnails()->item(2));
    EXPECT_EQ(pane->PageIndex(), 2);

    // The outline is the report with its pages.
    EXPECT_FALSE(pane->Outline()->isVisibleTo(&dialog));
    dialog.findChild<QToolButton *>(QStringLiteral("Button_Outline"))->click();
    // The dialog is never shown, so isVisible would be false for all its children. isVisibleTo
    // asks whether the outline would appear if the dialog did.
    EXPECT_TRUE(pane->Outline()->isVisibleTo(&dialog));
    QTreeWidgetItem *root = pane->Outline()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childCount(), pages);
    // Page index 2 was set by the thumbnail click while the outline was still hidden, so the
    // outline has to have followed it, or caught up on opening.
    EXPECT_EQ(pane->Outline()->currentItem(), root->child(2)) << "the outline follows the page shown";
    emit pane->Outline()->itemClicked(root->child(1), 0);
    EXPECT_EQ(pane->PageIndex(), 1);
    // Going to a page through the outline must move the thumbnail selection as well.
    EXPECT_EQ(pane->Thumbnails()->currentRow(), 1);
    dialog.findChild<QToolButton *>(QStringLiteral("Button_Thumbnails"))->click();
    EXPECT_FALSE(pane->Thumbnails()->isVisibleTo(&dialog));
}

TEST_F(ReportWindows, PageSetupChoosesThePaperEveryPageIsPrintedOn)
{
    prepare(rowsXml(10));
    const int pages = report.PreparedPages().Pages.size();
    TReportPreviewDialog dialog(&report);
    auto *pageSetup = dialog.findChild<QToolButton *>(QStringLiteral("Button_PageSetup"));
    ASSERT_NE(pageSetup, nullptr);
    bool sawDialog = false;
    // The click below blocks in the modal dialog's own event loop, so the closing step must be
    // queued beforehand; queued after the click, it would never run. The captured locals outlive
    // it, because click returns only once the dialog is closed.
    QTimer::singleShot(0, &dialog, [&] {
        auto *setup = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        sawDialog = setup && setup->objectName() == QStringLiteral("PageSetupDialog");
        // A dialog with an unexpected name is accepted too, so the test fails on sawDialog instead
        // of hanging.
        if (setup)
            setup->accept();
    });
    pageSetup->click();
    EXPECT_TRUE(sawDialog);
    // Accepting the dialog must store a layout even when nothing in it was changed.
    ASSERT_TRUE(report.PrintOptions.PageLayout.has_value());

    // A5 across with 10 mm margins: the A4 pages shrink onto it, nothing cut.
    report.PrintOptions.PageLayout = QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10));
    const QString capture = path(QStringLiteral("printed.pdf"));
    TReport::SetPrintCaptureFile(capture);
    const bool printed = report.Print();
    // The capture file is static and so shared by all reports. It is cleared before the ASSERT,
    // which would otherwise leave the test early and keep later prints going to this file.
    TReport::SetPrintCaptureFile(QString());
    ASSERT_TRUE(printed);
    // The same number of pages shows that they were scaled onto the new paper and not laid out
    // again.
    EXPECT_EQ(PdfPageCount(capture), pages);
    const QString info = RunTool(QStringLiteral("pdfinfo"), {capture});
    // A5 across is 210 by 148 mm, about 595.3 by 419.5 points; the pattern allows 419 or 420 for
    // rounding.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size: +595[.0-9]* x 4(19|20)[.0-9]* pts \\(A5\\)")))) << info.toStdString();
    const QString text = PdfText(capture);
    EXPECT_TRUE(text.contains(QStringLiteral("品目1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("品目100"))) << text.toStdString();
}

TEST_F(ReportWindows, DesignerOffersThePublishedFieldsAndChecksWhileTyping)
{
    prepare(rowsXml(10));
    TReportDesignerDialog designer(&report);
    auto *tree = designer.findChild<QTreeWidget *>(QStringLiteral("Tree_Fields"));
    auto *editor = designer.findChild<QPlainTextEdit *>(QStringLiteral("Memo_Template"));
    auto *status = designer.findChild<QLabel *>(QStringLiteral("Label_Status"));
    ASSERT_TRUE(tree && editor && status);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("机构名称"));
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("名称"));
    EXPECT_TRUE(tree->topLevelItem(2)->text(0).contains(QStringLiteral("未绑定")));
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("样式模板正确"))) << status->text().toStdString();
    // Kept as the reference for the two later checks: unchanged after a faulty template, larger
    // after taller rows.
    const int pages = designer.Prepared().Pages.size();

    // a field picked from the tree lands at the cursor
    editor->moveCursor(QTextCursor::End);
    // Calls the handler directly with the field's item and column 0, as a double click would.
    // Moving the cursor to the end first makes the insertion visible to endsWith.
    designer.Tree_FieldsDoubleClick(tree->topLevelItem(0)->child(0), 0);
    EXPECT_TRUE(editor->toPlainText().endsWith(QStringLiteral("[F_A.机构名称]")));

    // a fault is named with its line; the preview keeps the last good layout
    designer.SetTemplateText(QStringLiteral("<report>\n<title height=\"5\">\n<texte/>\n</title></report>"));
    EXPECT_TRUE(status->text().contains(QStringLiteral("第 3 行: 未知的元素 <texte>"))) << status->text().toStdString();
    EXPECT_EQ(designer.Prepared().Pages.size(), pages);
    // Twice the row height needs about twice the pages, so a preview still showing the old layout
    // would fail the count below.
    designer.SetTemplateText(rowsXml(20));
    EXPECT_EQ(designer.Validate(), QString());
    EXPECT_GT(designer.Prepared().Pages.size(), pages) << "the preview follows the edit";
    // This template is well formed and its expression is valid; the fault appears only when it is
    // held against the bound data, where F_B publishes 名称 and nothing else.
    designer.SetTemplateText(ReportXml(QStringLiteral("<title height=\"9\"><text x=\"0\" y=\"0\" width=\"9\" height=\"9\">[F_B.单价]</text></title>")));
    EXPECT_TRUE(status->text().contains(QStringLiteral("没有发布字段别名 \"单价\"")));
}
