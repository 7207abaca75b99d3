// The print-template manager as the administrator uses it: templates
// imported from files and exported again, refused when they are no
// templates, made preferred, bound to printers and deleted.
#include "ClinicTestKit.h"
#include "PrintTestKit.h"
#include "UDaYinMuBanGuanLiFrm.h"
#include "UTextFormat.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTableWidget>

namespace {

// Runs the template manager form against a test database with its dialogs replaced by responders,
// so that no window waits for a user. A test fills in the answers (openFile, typedName, saveAs,
// answer), calls a slot of the form and then checks three things: what the responders recorded,
// the form's list, and the table G_AC02. SetUp installs the responders before it builds the form
// and puts the form on the category 处方单, which the imports then go into.
class TemplateManager : public PrintFrameTest
{
protected:
    void SetUp() override
    {
        PrintFrameTest::SetUp();
        // Boxes of each kind land in boxes, and errors keeps the error boxes apart so that a test
        // can count them. Only a Confirm box gets the test's answer; setting mrNo leaves the plain
        // messages acknowledged with mrOk.
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind kind, const QString &msg) {
            boxes << msg;
            if (kind == TMessageBoxKind::Error)
                errors << msg;
            return kind == TMessageBoxKind::Confirm ? answer : mrOk;
        });
        TjzqFunPack::SetInputBoxResponder([this](const TInputBoxRequest &request, QVariant &value) {
            askedName = request.inivalue.toString();
            // A null typedName accepts the name the form offers. A non-null one replaces it, even
            // when it is empty.
            value = typedName.isNull() ? request.inivalue : QVariant(typedName);
            return 1;
        });
        TjzqFunPack::SetSaveFileResponder([this](const TSaveFileRequest &request) {
            saveRequest = request;
            return saveAs;
        });
        TDaYinMuBanGuanLiFrm::SetOpenFileResponder([this](const QString &, const QString &filter) {
            openFilter = filter;
            return openFile;
        });
        frm = new TDaYinMuBanGuanLiFrm(nullptr, &usd);
        frm->ComboBox_FenLei->setCurrentText(_dbFieldValue_DaYinMuBanFenLei_ChuFangDan);
    }
    void TearDown() override
    {
        // The form holds a pointer to usd, so it goes before the base class tears down its own
        // part.
        delete frm;
        TDaYinMuBanGuanLiFrm::SetOpenFileResponder(nullptr);
        TjzqFunPack::SetInputBoxResponder(nullptr);
        TjzqFunPack::SetSaveFileResponder(nullptr);
        PrintFrameTest::TearDown();
    }

    // Returns the full path. The bytes are on disk once f is destroyed at the return, so the path
    // can be handed to the form straight away. The open is checked with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // Imports a file under a name; the new template's id (or -1).
    qint64 import(const QString &file, const QString &name)
    {
        openFile = file;
        typedName = name;
        // The form reports no result, so success is read from the list: a refused or cancelled
        // import leaves its size as it was.
        const int before = int(frm->FDQuery_MuBan.size());
        frm->Button_DaYinClick();
        if (frm->FDQuery_MuBan.size() == before)
            return -1;
        // Relies on the form making the new template the current one after an import.
        return frm->CurrentTemplate() ? frm->CurrentTemplate()->LIUSHUISN : -1;
    }
    // Grid row i shows element i of FDQuery_MuBan, so moving the current cell changes
    // CurrentTemplate. An unknown id leaves the old selection, which the last check catches. A
    // failed ASSERT here ends only this helper, not the test that called it.
    void selectTemplate(qint64 id)
    {
        for (int i = 0; i < frm->FDQuery_MuBan.size(); ++i)
            if (frm->FDQuery_MuBan[i].LIUSHUISN == id)
                frm->StringGrid_NeiRong->setCurrentCell(i, 3);
        ASSERT_TRUE(frm->CurrentTemplate());
        ASSERT_EQ(frm->CurrentTemplate()->LIUSHUISN, id);
    }
    // Asks the table and not the form's list, so a change that was shown but not stored is
    // noticed.
    bool preferred(qint64 id)
    {
        return scalar(QStringLiteral("SELECT SHIFOUSHOUXUAN FROM G_AC02 WHERE LIUSHUISN = %1").arg(id)).toBool();
    }
    // A small report with one title band. The marker makes the contents of two templates differ,
    // and [F_A.病人姓名] gives the text a data field beside its fixed words.
    static QByteArray validTemplate(const QString &marker)
    {
        return ReportXml(QStringLiteral("<title height=\"10\"><text x=\"0\" y=\"0\" width=\"100\" height=\"8\">%1 "
                                        "[F_A.病人姓名]</text></title>")
                             .arg(marker))
            .toUtf8();
    }

    TDaYinMuBanGuanLiFrm *frm = nullptr;
    QStringList boxes;
    // Reply to the Confirm boxes only; it keeps its value until the test changes it.
    int answer = mrYes;
    QString openFile, openFilter, saveAs, askedName;
    QString typedName;
    TSaveFileRequest saveRequest;
};

} // namespace

TEST_F(TemplateManager, ExportedTemplatesComeBackByteForByteAsANewTemplateOfTheCategory)
{
    // Blank lines, a BOM-free UTF-8 comment and CR LF line ends: the file
    // is stored and written back exactly.
    const QByteArray bytes = validTemplate(QStringLiteral("本院处方")).replace("\n", "\r\n") + "<!-- 备注 -->\r\n\r\n";
    // The name is typed with blanks on both sides, while the stored name compared below has none:
    // the import trims it.
    const qint64 first = import(writeFile(QStringLiteral("本院处方.fr3"), bytes), QStringLiteral("  本院处方  "));
    ASSERT_GT(first, 0);
    EXPECT_EQ(askedName, QStringLiteral("本院处方")) << "the file's name is offered";
    EXPECT_TRUE(openFilter.contains(QStringLiteral("*.fr3")) && openFilter.contains(QStringLiteral("*.xml")));
    EXPECT_TRUE(boxes.contains(_ucsvDaYinMuBan_DaoRuChengGong));
    EXPECT_EQ(frm->CurrentTemplate()->MUBANMINGCHENG, QStringLiteral("本院处方"));
    // A fresh import is neither preferred nor built in and has no printer of its own, so it does
    // not displace the template that was preferred before.
    EXPECT_FALSE(frm->CurrentTemplate()->SHIFOUSHOUXUAN);
    EXPECT_FALSE(frm->CurrentTemplate()->SHIFOUNEIZHI);
    EXPECT_TRUE(frm->CurrentTemplate()->ZHIDINGDAYINJI.isEmpty());

    // Exported under a name without extension: ".fr3" is added.
    saveAs = path(QStringLiteral("exported"));
    frm->OnDaoChuMuBanClick();
    EXPECT_EQ(saveRequest.initialName, QStringLiteral("本院处方"));
    EXPECT_EQ(saveRequest.title, QStringLiteral("输入模板导出保存的文件名"));
    QFile out(path(QStringLiteral("exported.fr3")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), bytes);

    // Imported again: a second template with the same content.
    const qint64 second = import(out.fileName(), QStringLiteral("本院处方"));
    // The same name and content still make a new row with a higher id; the first template is not
    // overwritten.
    ASSERT_GT(second, first);
    EXPECT_EQ(dm().ReadPrintTemplateContent(second), bytes);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AC02 WHERE MUBANMINGCHENG = '本院处方'")).toInt(), 2);

    // Another extension is written as typed.
    saveAs = path(QStringLiteral("copy.xml"));
    frm->OnDaoChuMuBanClick();
    EXPECT_TRUE(QFile::exists(saveAs));
    // errors is not cleared in this test, so this covers both imports and both exports.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TemplateManager, AFileThatIsNoTemplateIsRefusedWithTheReasonAndNothingIsStored)
{
    // Taken before the first case and compared after the last, so a row added or altered by any of
    // the refused files would show.
    const QStringList before = TableFingerprint(dm(), QStringLiteral("G_AC02"));
    // Each file fails for a different reason, and reason is a piece of text the error message must
    // contain. The huge file is well-formed XML, 5,242,880 blanks between 17 bytes of tags, so
    // that its size is what gets it refused.
    const struct {
        const char *file;
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        {"dtd.fr3",
         "<?xml version=\"1.0\"?><!DOCTYPE report [<!ENTITY x \"y\">]><report><title height=\"5\"/></report>",
         "DTD"},
        {"unknown.fr3", "<report><page/><script>rm -rf</script></report>", "<script>"},
        {"huge.fr3", QByteArray("<report>") + QByteArray(5 * 1024 * 1024, ' ') + "</report>", "太大"},
        {"empty.fr3", QByteArray(), "空"},
        {"other.fr3", "PK\x03\x04 not a template", "XML"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared for each case; otherwise the count of one error would fail from the second file
        // on.
        errors.clear();
        boxes.clear();
        // Only the input box responder fills this, and it would receive the file's name, so an
        // empty value afterwards means the box was not opened.
        askedName.clear();
        EXPECT_EQ(import(writeFile(QString::fromLatin1(c.file), c.bytes), QStringLiteral("坏模板")), -1);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith(QStringLiteral("这个文件不是有效的打印样式模板,不能导入")));
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.reason))) << errors[0].toStdString();
        EXPECT_TRUE(askedName.isEmpty()) << "refused before the name is asked";
    }
    EXPECT_EQ(TableFingerprint(dm(), QStringLiteral("G_AC02")), before);

    // A cancelled dialog does nothing at all.
    openFile.clear();
    // The responder hands back the empty openFile, which the form takes as a cancelled choice.
    frm->Button_DaYinClick();
    EXPECT_EQ(TableFingerprint(dm(), QStringLiteral("G_AC02")), before);
}

TEST_F(TemplateManager, ACategoryHasOnePreferredTemplateAndNoOnTheOneWithdrawsIt)
{
    // The category starts with one built-in template, which is the preferred one. The preference
    // then moves from it to A, from A to B, and at last to none.
    const qint64 builtIn = frm->FDQuery_MuBan.value(0).LIUSHUISN;
    ASSERT_TRUE(preferred(builtIn));
    const qint64 a = import(writeFile(QStringLiteral("a.fr3"), validTemplate(QStringLiteral("A"))), QStringLiteral("A"));
    const qint64 b = import(writeFile(QStringLiteral("b.fr3"), validTemplate(QStringLiteral("B"))), QStringLiteral("B"));
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);

    selectTemplate(a);
    answer = mrYes;
    frm->OnSheWeiShouXuanClick();
    EXPECT_TRUE(preferred(a));
    EXPECT_FALSE(preferred(builtIn)) << "the built-in one gives way";
    ASSERT_EQ(frm->CurrentTemplate()->LIUSHUISN, a) << "the list stays on the template";
    // Column 1 holds the check mark of the preferred template and has to follow the stored value.
    EXPECT_EQ(frm->StringGrid_NeiRong->item(frm->StringGrid_NeiRong->currentRow(), 1)->checkState(), Qt::Checked);

    selectTemplate(b);
    // answer is still mrYes from the step before.
    frm->OnSheWeiShouXuanClick();
    EXPECT_TRUE(preferred(b));
    EXPECT_FALSE(preferred(a)) << "a second preferred clears the first";

    answer = mrNo;
    selectTemplate(a);
    frm->OnSheWeiShouXuanClick();
    EXPECT_TRUE(preferred(b)) << "No on a template that is not preferred changes nothing";
    // B is the preferred one, so here No takes the preference away and the category is left with
    // none. The same answer on A just before had no effect.
    selectTemplate(b);
    frm->OnSheWeiShouXuanClick();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AC02 WHERE MUBANFENLEI = '处方单' AND SHIFOUSHOUXUAN")).toInt(), 0);
    EXPECT_TRUE(boxes.last().contains(QStringLiteral("模板名称:B")));
}

TEST_F(TemplateManager, BuiltInTemplatesStayButTheirNamePreferenceAndPrinterMayChange)
{
    const qint64 builtIn = frm->FDQuery_MuBan.value(0).LIUSHUISN;
    selectTemplate(builtIn);
    frm->OnShanChuClick();
    // answer is mrYes, so a question would have been agreed to; the template stays because it is
    // built in.
    EXPECT_EQ(errors, QStringList{_ucsvDaYinMuBan_ShanChu_NeiZhiMuBanCuoWu});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AC02 WHERE LIUSHUISN = %1").arg(builtIn)).toInt(), 1);

    // Without printers the menu offers the default printer alone.
    frm->m_PrinterNameList.clear();
    // The slot fills the menu from m_PrinterNameList and the current template, so it is called
    // again after each change and the actions are fetched anew.
    frm->PopupMenu1Popup();
    QStringList offered;
    for (QAction *a : frm->MenuItem_SheZhiZhiDingDaYinJi->actions())
        if (!a->isSeparator())
            offered << a->text();
    // The first entry is the template's own name as a heading, the second the choice of the
    // default printer.
    EXPECT_EQ(offered, (QStringList{frm->CurrentTemplate()->MUBANMINGCHENG, _ucsvDaYinMuBan_ShiYongMoRenDaYinJi}));
    EXPECT_EQ(frm->MenuItem_MuBanMingCheng->text(), frm->CurrentTemplate()->MUBANMINGCHENG);

    // A printer this workstation knows, then the default again.
    frm->m_PrinterNameList = {QStringLiteral("药房打印机")};
    frm->PopupMenu1Popup();
    // The printers follow the fixed entries, so with a single printer the last action is that
    // printer.
    QAction *pharmacy = frm->MenuItem_SheZhiZhiDingDaYinJi->actions().last();
    ASSERT_EQ(pharmacy->text(), QStringLiteral("药房打印机"));
    pharmacy->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZHIDINGDAYINJI FROM G_AC02 WHERE LIUSHUISN = %1").arg(builtIn)).toString(),
              QStringLiteral("药房打印机"));
    EXPECT_TRUE(preferred(builtIn)) << "the preference is kept";
    EXPECT_EQ(frm->StringGrid_NeiRong->item(frm->StringGrid_NeiRong->currentRow(), 4)->text(), QStringLiteral("药房打印机"));
    frm->PopupMenu1Popup();
    for (QAction *a : frm->MenuItem_SheZhiZhiDingDaYinJi->actions())
        if (a->text() == _ucsvDaYinMuBan_ShiYongMoRenDaYinJi)
            a->trigger();
    // The default printer is stored as no name at all; an empty string and NULL both compare equal
    // to QString() here.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZHIDINGDAYINJI FROM G_AC02 WHERE LIUSHUISN = %1").arg(builtIn)).toString(),
              QString());

    // A printer the workstation does not have shows as invalid.
    EXPECT_EQ(frm->FDQuery_MuBanZHIDINGDAYINJIGetText(QStringLiteral("已拆除的打印机")),
              QStringLiteral("打印机<已拆除的打印机>无效,需要重新设置"));
    // A name of blanks counts as no printer and not as an invalid one.
    EXPECT_EQ(frm->FDQuery_MuBanZHIDINGDAYINJIGetText(QStringLiteral("  ")), QString());
}

TEST_F(TemplateManager, ATemplateOfTheClinicIsDeletedAfterTheQuestion)
{
    const qint64 a = import(writeFile(QStringLiteral("a.fr3"), validTemplate(QStringLiteral("A"))), QStringLiteral("旧处方"));
    selectTemplate(a);
    answer = mrNo;
    frm->OnShanChuClick();
    // The row survives the No, so the same selection can be deleted with Yes below.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AC02 WHERE LIUSHUISN = %1").arg(a)).toInt(), 1);
    EXPECT_EQ(boxes.last(), FormatText(_ucsvDaYinMuBan_ShanChuQueRen, {QStringLiteral("处方单"), QStringLiteral("旧处方")}));
    answer = mrYes;
    frm->OnShanChuClick();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AC02 WHERE LIUSHUISN = %1").arg(a)).toInt(), 0);
    // Only the built-in template is left in the category.
    EXPECT_EQ(frm->FDQuery_MuBan.size(), 1);

    // Each category shows its own templates only.
    frm->ComboBox_FenLei->setCurrentText(_dbFieldValue_DaYinMuBanFenLei_GuaHaoDan);
    // Changing the category reloads the list, which now holds the one template of 挂号单.
    ASSERT_EQ(frm->FDQuery_MuBan.size(), 1);
    EXPECT_EQ(frm->FDQuery_MuBan[0].MUBANFENLEI, _dbFieldValue_DaYinMuBanFenLei_GuaHaoDan);
    EXPECT_EQ(frm->ComboBox_FenLei->count(), 15);
}
