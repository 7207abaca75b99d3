// The preview and the designer, driven through their controls.
#include "ReportTestKit.h"

#include "UReportDesigner.h"
#include "UReportPreview.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {

class ReportWindows : public ReportTest
{
protected:
    void SetUp() override
    {
        A.CreateDataSet({{QStringLiteral("JIGOUMINGCHENG"), TReportFieldKind::String, 50, {}}});
        A.Append();
        A.SetValue(QStringLiteral("JIGOUMINGCHENG"), QStringLiteral("Corlan综合门诊"));
        bind(F_A, A, {QStringLiteral("JIGOUMINGCHENG=机构名称")});
        B.CreateDataSet({{QStringLiteral("MC"), TReportFieldKind::String, 50, {}}});
        for (int i = 0; i < 100; ++i) {
            B.Append();
            B.SetValue(QStringLiteral("MC"), QStringLiteral("品目%1").arg(i + 1));
        }
        bind(F_B, B, {QStringLiteral("MC=名称")});
    }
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
    ASSERT_GE(pages, 3);
    TReportPreviewDialog dialog(&report);
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("Label_Page"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("第 1 页 / 共 %1 页").arg(pages));
    EXPECT_FALSE(dialog.findChild<QToolButton *>(QStringLiteral("Button_PriorPage"))->isEnabled());
    dialog.findChild<QToolButton *>(QStringLiteral("Button_NextPage"))->click();
    EXPECT_EQ(dialog.Pane()->PageIndex(), 1);
    dialog.findChild<QToolButton *>(QStringLiteral("Button_LastPage"))->click();
    EXPECT_EQ(label->text(), QStringLiteral("第 %1 页 / 共 %1 页").arg(pages));
    EXPECT_FALSE(dialog.findChild<QToolButton *>(QStringLiteral("Button_NextPage"))->isEnabled());
    const double zoom = dialog.Pane()->PageView()->Zoom();
    dialog.findChild<QToolButton *>(QStringLiteral("Button_ZoomIn"))->click();
    EXPECT_GT(dialog.Pane()->PageView()->Zoom(), zoom);
    for (const char *name : {"Button_Print", "Button_Export", "Button_FullScreen", "Button_Close"})
        EXPECT_NE(dialog.findChild<QToolButton *>(QString::fromLatin1(name)), nullptr) << name;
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
    const int pages = designer.Prepared().Pages.size();

    // a field picked from the tree lands at the cursor
    editor->moveCursor(QTextCursor::End);
    designer.Tree_FieldsDoubleClick(tree->topLevelItem(0)->child(0), 0);
    EXPECT_TRUE(editor->toPlainText().endsWith(QStringLiteral("[F_A.机构名称]")));

    // a fault is named with its line; the preview keeps the last good layout
    designer.SetTemplateText(QStringLiteral("<report>\n<title height=\"5\">\n<texte/>\n</title></report>"));
    EXPECT_TRUE(status->text().contains(QStringLiteral("第 3 行: 未知的元素 <texte>"))) << status->text().toStdString();
    EXPECT_EQ(designer.Prepared().Pages.size(), pages);
    designer.SetTemplateText(rowsXml(20));
    EXPECT_EQ(designer.Validate(), QString());
    EXPECT_GT(designer.Prepared().Pages.size(), pages) << "the preview follows the edit";
    designer.SetTemplateText(ReportXml(QStringLiteral("<title height=\"9\"><text x=\"0\" y=\"0\" width=\"9\" height=\"9\">[F_B.单价]</text></title>")));
    EXPECT_TRUE(status->text().contains(QStringLiteral("没有发布字段别名 \"单价\"")));
}
