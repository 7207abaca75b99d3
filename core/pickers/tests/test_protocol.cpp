// The picker protocol through its launchers: the private copy of the two
// list launchers, cancel leaving the block as it was, typed picks, errors
// while a window loads, and the print-template choice.
#include "PickerWindowTest.h"

#include "UDaYinMuBanXuanZeDlg.h"
#include "UPardexaError.h"
#include "UPickerLaunchers.h"
#include "UReport.h"
#include "UTypedPicks.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Types and values of the eight slots: equal lists mean equal blocks.
QStringList typedBlock(const TjzqParam &p)
{
    // The type goes in beside the value because the text alone would hide a change of type: the
    // number 42 gives "int:42", the string gives "QString:42", and an unset slot gives "empty:".
    QStringList out;
    for (const QVariant &v : blockValues(p))
        out << QStringLiteral("%1:%2").arg(QString::fromLatin1(v.isValid() ? v.typeName() : "empty"), v.toString());
    return out;
}

void pressEscape(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Escape);
}

void pickFirstRow(QWidget *w)
{
    // Return is sent without selecting a row first, so the row taken is the one the window itself
    // made current when it opened.
    auto *grid = w->findChild<QTableView *>(QStringLiteral("StringGrid_NeiRong"));
    QTest::keyClick(grid, Qt::Key_Return);
}

} // namespace

// Adds print templates to the shared picker fixture. The tests drive each window from a callback,
// because a launcher does not return until its window closes.
class PickerProtocol : public PickerWindowTest
{
protected:
    // A template of the category with its own name, printer and preference.
    void printTemplate(int id, const QString &category, const QString &name, const QByteArray &content,
                       const QString &printer, bool preferred)
    {
        // The printer name is stored as given, blanks included, so the tests can see where it is
        // trimmed and where it is shown as stored.
        write(QStringLiteral("INSERT INTO G_AC02 (LIUSHUISN, MUBANFENLEI, MUBANMINGCHENG, MUBANNEIRONG, SHIFOUNEIZHI, "
                             "SHIFOUSHOUXUAN, ZHIDINGDAYINJI) VALUES (:ID, :F, :N, :C, FALSE, :P, :D)"),
              {{QStringLiteral("ID"), id}, {QStringLiteral("F"), category}, {QStringLiteral("N"), name},
               {QStringLiteral("C"), Bind::Blob(content)}, {QStringLiteral("P"), preferred},
               {QStringLiteral("D"), printer}});
    }
    // A category of the tests' own, so its rows do not mix with those of the built-in categories.
    const QString kCategory = QStringLiteral("测试单据");
};

TEST_F(PickerProtocol, CancelledPatientPickerLeavesTheCallersBlockExactlyAsItWas)
{
    patient(QStringLiteral("张三"), QStringLiteral("ZS"));
    // The slots hold a string, a bool, an int, a date with time and a double, and some stay unset,
    // so a lost value or a changed type shows up in the comparison.
    TjzqParam block;
    block.val1 = QStringLiteral("选择就诊人");
    block.val2 = false;
    block.val3 = 42;
    block.val6 = QDateTime(QDate(2026, 1, 2), QTime(3, 4));
    block.val8 = 3.5;
    const QStringList before = typedBlock(block);
    // The query is typed before Escape so that the picker has been at work when it is cancelled,
    // and not merely opened and closed.
    const int result = withModal([&] { return TPickerLaunchers::ShowCaseListBox(nullptr, &usd, &block); },
                                 [](QWidget *w) {
                                     auto *edit = w->findChild<QLineEdit *>(QStringLiteral("Edit_Query"));
                                     QTest::keyClicks(edit, QStringLiteral("zs"));
                                     QTest::keyClick(edit, Qt::Key_Escape);
                                 });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(typedBlock(block), before);
}

TEST_F(PickerProtocol, ListLaunchersCopyEveryValueBackAndOthersWriteOnlyTheirOutputs)
{
    const qint64 id = item(QStringLiteral("阿胶"), QStringLiteral("AJ"), QStringLiteral("草药"));
    TjzqParam block;
    // The third slot carries the category in and the specification out, so the caller's input is
    // overwritten after a pick.
    block.val3 = QStringLiteral("草药");
    block.val8 = QStringLiteral("调用者的值");
    EXPECT_EQ(withModal([&] { return TPickerLaunchers::Show3MXXListBox(nullptr, &usd, &block); }, pickFirstRow), 1);
    // The first five slots are the picker's answer. The sixth and seventh were unset and stay so,
    // and the eighth still holds what the caller put there.
    EXPECT_EQ(blockValues(block), (QVariantList{int(id), QStringLiteral("阿胶"), QStringLiteral("0.25g*24片"),
                                                QStringLiteral("盒"), QStringLiteral("草药"), QVariant(), QVariant(),
                                                QStringLiteral("调用者的值")}));

    const qint64 s = supplier(QStringLiteral("华东医药"));
    TjzqParam other;
    other.val7 = 7;
    EXPECT_EQ(withModal([&] { return TPickerLaunchers::ShowGongHuoShangXuanZeFrm(&usd, &other); }, pickFirstRow), 1);
    // Only the number and the name are written; the 7 in the seventh slot comes through untouched.
    EXPECT_EQ(blockValues(other), (QVariantList{int(s), QStringLiteral("华东医药"), QVariant(), QVariant(), QVariant(),
                                                QVariant(), 7, QVariant()}));
}

TEST_F(PickerProtocol, TypedPicksAnswerNothingOnCancelAndTheChoiceOnOk)
{
    const qint64 id = patient(QStringLiteral("张三"), QStringLiteral("ZS"));
    // The shared block keeps its values between picks. A typed pick that read it without looking
    // at the result would answer 999 after a cancel.
    jzqUParam->val1 = 999; // left over from an earlier pick
    // The helper passes on an int, so the optional is turned into 1 for a choice and 2 for none.
    const auto cancelled = withModal(
        [&] { return TPick::Patient(nullptr, &usd).has_value() ? 1 : 2; }, pressEscape);
    EXPECT_EQ(cancelled, 2);

    std::optional<TPatientChoice> chosen;
    // The choice leaves through the captured variable; the 0 returned here means nothing.
    withModal([&] {
        chosen = TPick::Patient(nullptr, &usd, QStringLiteral("选择就诊人"));
        return 0;
    },
              [](QWidget *w) {
                  EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("Label_Caption"))->text(), QStringLiteral("选择就诊人"));
                  pickFirstRow(w);
              });
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->AAC001, id);
    EXPECT_EQ(chosen->AAC003, QStringLiteral("张三"));

    std::optional<TRecordChoice> record;
    withModal([&] {
        record = TPick::Record(&usd, id);
        return 0;
    },
              pressEscape);
    // Cancelling the record picker gives an empty optional too, even though a valid patient was
    // passed in.
    EXPECT_FALSE(record.has_value());
}

TEST_F(PickerProtocol, ADatabaseErrorWhileTheWindowLoadsReachesTheCaller)
{
    // Without this table the window's query fails while it loads, before there is anything to
    // pick.
    exec(QStringLiteral("DROP TABLE G_AC04_A1"));
    TjzqParam block;
    block.val4 = QStringLiteral("原值");
    // Called without a driver for the window, since the error must come out before the window
    // starts waiting for input.
    EXPECT_THROW(TPickerLaunchers::ShowICDBianMaXuanZeFrm(&usd, &block), EPardexaError);
    EXPECT_EQ(block.val4, QVariant(QStringLiteral("原值")));
    // The error must not leave a modal window behind, as that would block the rest of the
    // application.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PickerProtocol, ExactlyOnePreferredTemplateIsTakenWithoutAWindow)
{
    printTemplate(901, kCategory, QStringLiteral("甲"), "<report>A</report>", QStringLiteral("  Laser-2  "), true);
    printTemplate(902, kCategory, QStringLiteral("乙"), "<report>B</report>", QString(), false);
    TjzqParam block;
    QBuffer ms;
    // 26 bytes against the template's 18: if the launcher wrote over the buffer without emptying
    // it, the last 8 old bytes would remain after the report.
    ms.setData("old content that is longer");
    // No driver here either: the preferred template answers 1 directly, as an accepted window
    // would.
    ASSERT_EQ(TPickerLaunchers::ShowDaYinMuBanXuanZeFrm(&usd, kCategory, ms, true, &block), 1);
    EXPECT_EQ(ms.data(), QByteArray("<report>A</report>"));
    // The buffer is handed back at its start, so the caller can load the report from it without
    // seeking.
    EXPECT_EQ(ms.pos(), 0);
    EXPECT_EQ(block.val1, QVariant(QStringLiteral("Laser-2")));

    // The kit's own categories print out of the box.
    QBuffer builtIn;
    EXPECT_EQ(TPickerLaunchers::ShowDaYinMuBanXuanZeFrm(&usd, _dbFieldValue_DaYinMuBanFenLei_ChuFangDan, builtIn, true,
                                                        &block),
              1);
    EXPECT_FALSE(builtIn.data().isEmpty());
    // The block still held "Laser-2" from the call above. A template without a printer must
    // replace it with an empty string, or the next report would go to the wrong printer.
    EXPECT_EQ(block.val1, QVariant(QString()));
}

TEST_F(PickerProtocol, TwoPreferredTemplatesOrNoPreferenceShowTheChooser)
{
    printTemplate(901, kCategory, QStringLiteral("乙模板"), "<report>B</report>", QStringLiteral("NoSuchPrinter "), true);
    printTemplate(902, kCategory, QStringLiteral("甲模板"), "<report>A</report>", QString(), true);
    // With true, two templates are preferred and neither can be taken alone; with false, the
    // caller asks for the chooser whatever is preferred. Both must end in the same window.
    for (const bool preferred : {true, false}) {
        TjzqParam block;
        QBuffer ms;
        QStringList names, printers;
        const int result = withModal(
            [&] { return TPickerLaunchers::ShowDaYinMuBanXuanZeFrm(&usd, kCategory, ms, preferred, &block); },
            [&](QWidget *w) {
                auto *dlg = qobject_cast<TDaYinMuBanXuanZeDlg *>(w);
                ASSERT_NE(dlg, nullptr);
                // The trailing blank is part of the column title that is looked up.
                names = gridColumn(dlg->StringGrid_NeiRong, QStringLiteral("打印样式模板名称 "));
                printers = gridColumn(dlg->StringGrid_NeiRong, QStringLiteral("使用指定打印机"));
                // The second row by name is the one with the unknown printer.
                dlg->StringGrid_NeiRong->setCurrentIndex(dlg->StringGrid_NeiRong->model()->index(1, 0));
                QTest::keyClick(dlg->StringGrid_NeiRong, Qt::Key_Return);
            });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(names, (QStringList{QStringLiteral("乙模板"), QStringLiteral("甲模板")}));
        // A machine could really have a printer of this name, and then the cell would not show the
        // warning.
        if (!QPrinterInfo::availablePrinterNames().contains(QStringLiteral("NoSuchPrinter"))) {
            // The warning quotes the name as stored, with its trailing blank, although the
            // comparison ignores blanks at the ends.
            EXPECT_EQ(printers.first(), QStringLiteral("打印机<NoSuchPrinter >无效,使用默认打印"));
        }
        EXPECT_EQ(printers.last(), QString());
        ms.seek(0);
        // Row 1 is 甲模板, since 乙 (U+4E59) sorts before 甲 (U+7532) by character code. Hence report A
        // comes back, with an empty printer name.
        EXPECT_EQ(ms.readAll(), QByteArray("<report>A</report>"));
        EXPECT_EQ(block.val1, QVariant(QString()));
    }
    // Picking the template whose printer is not installed still hands back
    // its name; the print goes to the default printer.
    TjzqParam block;
    QBuffer ms;
    // The first row is 乙模板, whose stored name "NoSuchPrinter " comes back trimmed.
    withModal([&] { return TPickerLaunchers::ShowDaYinMuBanXuanZeFrm(&usd, kCategory, ms, true, &block); }, pickFirstRow);
    EXPECT_EQ(block.val1, QVariant(QStringLiteral("NoSuchPrinter")));
    EXPECT_EQ(TReport::ResolvePrinterName(block.val1.toString()), QPrinterInfo::defaultPrinterName());
}

TEST_F(PickerProtocol, PrinterColumnRule)
{
    // The installed printers are passed in, so the rule is tested the same way on every machine.
    const QStringList installed = {QStringLiteral("HP-LaserJet"), QStringLiteral("Epson LQ")};
    const QVector<QPair<QString, QString>> cases = {
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("HP-LaserJet"), QStringLiteral("HP-LaserJet")},
        {QStringLiteral(" Epson LQ "), QStringLiteral(" Epson LQ ")},
        {QStringLiteral("hp-laserjet"), QStringLiteral("打印机<hp-laserjet>无效,使用默认打印")},
        {QStringLiteral("Canon"), QStringLiteral("打印机<Canon>无效,使用默认打印")},
    };
    // Blank names give an empty cell. Others are trimmed only for the comparison, so " Epson LQ "
    // matches and is shown with its blanks, while "hp-laserjet" fails because case counts.
    for (const auto &c : cases)
        EXPECT_EQ(PrinterCellText(c.first, installed), c.second) << c.first.toStdString();
}

TEST_F(PickerProtocol, ACategoryWithoutTemplatesOnlyCancels)
{
    TjzqParam block;
    QBuffer ms;
    ms.setData("unchanged");
    // The window opens even with nothing to list and although the preferred template was asked
    // for.
    const int result = withModal(
        [&] { return TPickerLaunchers::ShowDaYinMuBanXuanZeFrm(&usd, QStringLiteral("无模板分类"), ms, true, &block); },
        [](QWidget *w) {
            auto *dlg = qobject_cast<TDaYinMuBanXuanZeDlg *>(w);
            // With no row to take, neither OK nor Return may close the window. It must still be
            // visible afterwards, and only then does Escape end it with 2.
            dlg->Button_OK->click();
            QTest::keyClick(dlg->StringGrid_NeiRong, Qt::Key_Return);
            EXPECT_TRUE(dlg->isVisible());
            pressEscape(dlg);
        });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(ms.data(), QByteArray("unchanged"));
    // The slot was never set and must stay unset; an empty string would already mean a template
    // without a printer.
    EXPECT_FALSE(block.val1.isValid());
}
