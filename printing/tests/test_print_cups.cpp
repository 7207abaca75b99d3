// Printing through a print scheduler: a private cupsd on 127.0.0.1 with its
// own queues, whose jobs land in files. The workstation's settings choose
// preview, printer dialog or straight printing; a template bound to a queue
// prints there, one bound to a queue that was removed prints on the default
// printer and shows as invalid in the template manager.
#include "PrintTestKit.h"
#include "PrivateCupsServer.h"
#include "UDaYinMuBanGuanLiFrm.h"
#include "UFrame_PRN_YiZhu.h"
#include "UReport.h"
#include "UReportPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTableWidget>
#include <QTimer>

namespace {

class CupsPrinting : public PrintFrameTest
{
protected:
    void SetUp() override
    {
        PrintFrameTest::SetUp();
        TReport::SetPrintCaptureFile(QString()); // real jobs, to the scheduler
        TPrintFrame::SetTemplateChooser(nullptr);  // the store's preferred template
        cups = std::make_unique<PrivateCupsServer>(QStringList{QStringLiteral("A"), QStringLiteral("B")});
        ASSERT_TRUE(cups->Started());
        const qint64 herb = newItem(QStringLiteral("黄芩"), _dbFieldValue_3MDLB_CaoYao);
        order = newOrder(addPatient(QStringLiteral("吴九")), {orderLine(_dbFieldValue_YiZhuMingXiFenLei_CaoYao, herb, 9, 1, 5)});
    }
    void TearDown() override
    {
        cups.reset();
        PrintFrameTest::TearDown();
    }
    // The workstation's print settings, read into the session as at login.
    void printSettings(int preview, int dialog)
    {
        settings().WriteParamEntryInteger(_TSQLite_IniRec::NeedPrintPreview, preview);
        settings().WriteParamEntryInteger(_TSQLite_IniRec::NeedPrintDialog, dialog);
        dm().DuXieGuiZeCanShuPeiZhi(true, usd.XiTongGuiZeCanShuRec);
    }
    void bindPrescriptionTemplateTo(const QString &printer)
    {
        exec(QStringLiteral("UPDATE G_AC02 SET ZHIDINGDAYINJI = '%1' WHERE MUBANFENLEI = '处方单'").arg(printer));
    }
    bool jobShows(const QString &file, const QString &text) { return PdfRawText(file).contains(text); }

    std::unique_ptr<PrivateCupsServer> cups;
    qint64 order = -1;
};

} // namespace

TEST_F(CupsPrinting, TheSettingsChoosePreviewPrinterDialogOrStraightPrinting)
{
    ASSERT_EQ(QPrinterInfo::defaultPrinterName(), QStringLiteral("A"));
    TFrame_PRN_YiZhu frame;

    // Setting 30 at 0: the preview, and nothing goes to a printer.
    printSettings(0, 1);
    QString shown;
    QTimer::singleShot(0, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            shown = QString::fromLatin1(w->metaObject()->className());
            w->close();
        }
    });
    EXPECT_TRUE(frame.DaYinChuFangDan(&usd, order, TPatientData()));
    EXPECT_EQ(shown, QStringLiteral("TReportPreviewDialog"));

    // Both off: straight to the default printer.
    printSettings(1, 1);
    ASSERT_TRUE(frame.DaYinChuFangDan(&usd, order, TPatientData()));
    ASSERT_TRUE(cups->WaitForJobs(QStringLiteral("A"), 1));
    EXPECT_TRUE(jobShows(cups->Jobs(QStringLiteral("A"))[0], QStringLiteral("吴九")));

    // Setting 31 at 0: the printer dialog first.
    printSettings(1, 0);
    shown.clear();
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
            shown = dialog->printer()->printerName();
            dialog->accept();
        }
    });
    ASSERT_TRUE(frame.DaYinChuFangDan(&usd, order, TPatientData()));
    EXPECT_EQ(shown, QStringLiteral("A"));
    ASSERT_TRUE(cups->WaitForJobs(QStringLiteral("A"), 2));
    EXPECT_EQ(cups->Jobs(QStringLiteral("A")).size(), 2) << "the preview printed nothing";
    EXPECT_TRUE(cups->Jobs(QStringLiteral("B")).isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CupsPrinting, ATemplateBoundToAQueuePrintsThere)
{
    printSettings(1, 1);
    bindPrescriptionTemplateTo(QStringLiteral("B"));
    TFrame_PRN_YiZhu frame;
    ASSERT_TRUE(frame.DaYinChuFangDan(&usd, order, TPatientData()));
    ASSERT_TRUE(cups->WaitForJobs(QStringLiteral("B"), 1));
    EXPECT_TRUE(jobShows(cups->Jobs(QStringLiteral("B"))[0], QStringLiteral("吴九")));
    EXPECT_TRUE(cups->Jobs(QStringLiteral("A")).isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(CupsPrinting, ARemovedQueuePrintsOnTheDefaultPrinterAndShowsAsInvalid)
{
    printSettings(1, 1);
    ASSERT_TRUE(cups->AddQueue(QStringLiteral("C")));
    bindPrescriptionTemplateTo(QStringLiteral("C"));
    auto shownPrinter = [&] {
        TDaYinMuBanGuanLiFrm manager(nullptr, &usd);
        manager.ComboBox_FenLei->setCurrentText(_dbFieldValue_DaYinMuBanFenLei_ChuFangDan);
        return manager.StringGrid_NeiRong->item(0, 4)->text();
    };
    EXPECT_EQ(shownPrinter(), QStringLiteral("C"));

    ASSERT_TRUE(cups->RemoveQueue(QStringLiteral("C")));
    TFrame_PRN_YiZhu frame;
    ASSERT_TRUE(frame.DaYinChuFangDan(&usd, order, TPatientData()));
    ASSERT_TRUE(cups->WaitForJobs(QStringLiteral("A"), 1));
    EXPECT_TRUE(errors.isEmpty()) << "no error: the default printer takes the job";
    EXPECT_EQ(shownPrinter(), QStringLiteral("打印机<C>无效,需要重新设置"));
}
