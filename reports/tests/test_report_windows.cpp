// The two public-health report windows on a fresh database: a report made
// for a patient chosen in the picker, the save checks in their order, the
// drug pick into the line its button names, the sheet as a picture file and
// on paper, and the list that loads and deletes reports.

#include "PrintTestKit.h"
#include "ReportTestKit.h"
#include "UChuanRanBingBaoGaoKaFrm.h"
#include "UFrame_PRN_TuPianDaYin.h"
#include "UGloResourceString_Reports.h"
#include "UGridLink.h"
#include "UPeriodQueryKit.h"
#include "UReportFormBinder.h"
#include "UReportSheet.h"
#include "UYaoPinBuLiangFanYingJiShiJianBaoGaoFrm.h"
#include "UYiXueZhengMingWenShuGuanLiFrm.h"
#include "UFrame_PRN_YiXueZhengMingWenShu.h"
#include "UjzqFunPack.h"

#include "ModalPick.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in QString's own
// global namespace and not in the unnamed one below. It makes a failed comparison show readable
// text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Answers the windows' message boxes without a person: each message lands in shown, marked with
// its kind, and the box returns answer. A test can so check the wording, the order and the number
// of messages with one list comparison.
class ReportWindowTest : public PrintFrameTest
{
protected:
    void SetUp() override
    {
        PrintFrameTest::SetUp();
        // A kind that is neither Confirm nor Error is recorded as "info: ". The lambda reads
        // answer at the time of the call, so a test may change it between two clicks.
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind kind, const QString &msg) {
            shown << QString::fromLatin1(kind == TMessageBoxKind::Confirm ? "confirm: "
                                         : kind == TMessageBoxKind::Error ? "error: "
                                                                          : "info: ")
                    + msg;
            return answer;
        });
    }
    // The picture test installs a responder that refers to locals of its loop, so it must not stay
    // in place for a later test.
    void TearDown() override
    {
        TjzqFunPack::SetSaveFileResponder(nullptr);
        PrintFrameTest::TearDown();
    }

    // The first lambda clicks the button that opens the picker; the second one works the picker
    // and chooses the patient by name.
    void newReport(TReportFormFrm &window, const QString &patient)
    {
        WithModal([&] { window.Button_XuanBingRen->click(); }, [&](QWidget *picker) { PickTheOneRow(picker, patient); });
    }
    // Looks a field up by its object name, for those the window has no member for. ASSERT_NE
    // cannot be used in a function that returns a value, so a wrong name is recorded as a failure
    // and null still goes back to the caller.
    QLineEdit *edit(TReportFormFrm &window, const char *name)
    {
        auto *e = window.Sheet()->findChild<QLineEdit *>(QLatin1String(name));
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    // Counts in the database itself, so a save or delete is judged by what was stored and not by
    // what the window reports.
    int rows(const char *table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt(); }

    QStringList shown;
    // Yes by default, so a test that does not care about confirmations passes through them.
    int answer = mrYes;
};

// Walks one report from no patient, through each refused date, to a first save and a repeated one.
// Every refusal must leave the table empty.
TEST_F(ReportWindowTest, AdverseReactionReportSavesOnlyWhatPassesItsChecksInOrder)
{
    const qint64 patient = addPatient(QStringLiteral("周芷若"), QDate(1990, 3, 4));
    TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm window(nullptr, &usd);
    EXPECT_EQ(window.TabControl1->currentWidget(), window.TabItem_ChaXun);
    EXPECT_EQ(window.Edit_ChaXunBingRenXingMing->text(), QStringLiteral("(无)"));

    // No patient is chosen yet, and that is the one message expected: the patient check comes
    // before the date checks.
    window.Button_SaveClick();
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: 必须选择一个报告的病人才能保存!")});

    newReport(window, QStringLiteral("周芷若"));
    EXPECT_EQ(window.State().Patient, patient);
    EXPECT_EQ(window.State().UserSN, usd.UserSN);
    EXPECT_EQ(window.Edit_BR_XingMing->text(), QStringLiteral("周芷若"));
    EXPECT_EQ(window.Edit_BR_ChuShengRiQi->text(), QStringLiteral("1990-03-04"));
    EXPECT_EQ(edit(window, "Edit_BR_TiZhong")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(edit(window, "Edit_BaoGaoRenPingJia_QianMing")->text(), usd.UserName);
    // The preset report date is compared with the database server's clock, not this machine's, and
    // is written as eight digits, unlike the birth date with its dashes.
    EXPECT_EQ(window.Edit_BaoGaoRiQi->text(), dm().DBExecProc_GetDBServerDateTime().date().toString("yyyyMMdd"));
    EXPECT_TRUE(window.Sheet()->findChild<QRadioButton *>("RadioButton_BaoGaoDanWeiLeiBie_YiLiaoJiGou")->isChecked());

    struct Case {
        const char *event, *report, *death;
        QString refusal;
    };
    // Each row passes the checks before the one it names. "2021072" has only seven digits;
    // 20210229 does not exist, and is refused ahead of the equally impossible report date
    // 20210231. 20200229 is a real leap day, so the third row gets as far as the report date, and
    // the fourth as far as the death date, 30 February.
    const Case cases[] = {
        {"2021072", "", "", _ucsvYaoPinBuLiangFanYingBaoGao_BaoCunCuoWu_FaShengShiJian},
        {"20210229", "20210231", "", _ucsvYaoPinBuLiangFanYingBaoGao_BaoCunCuoWu_FaShengShiJian},
        {"20200229", "20210231", "", _ucsvYaoPinBuLiangFanYingBaoGao_BaoCunCuoWu_BaoGaoRiQi},
        {"20200229", "20210301", "20210230", _ucsvYaoPinBuLiangFanYingBaoGao_BaoCunCuoWu_SiWangShiJian},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.event);
        // With the list emptied for each row, the comparison below also proves that a save stops
        // at its first failed check and shows one message.
        shown.clear();
        edit(window, "Edit_FaShengShiJian")->setText(QLatin1String(c.event));
        window.Edit_BaoGaoRiQi->setText(QLatin1String(c.report));
        edit(window, "Edit_JieGuo_SiWangShiJian")->setText(QLatin1String(c.death));
        window.Button_SaveClick();
        EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + c.refusal});
        EXPECT_EQ(rows("G_YPBLFYBGB"), 0);
    }

    // An empty death date is accepted, while a mistyped one was refused. The event and report
    // dates stay as the last row left them, 20200229 and 20210301.
    edit(window, "Edit_JieGuo_SiWangShiJian")->clear();
    shown.clear();
    window.Button_SaveClick();
    EXPECT_EQ(shown, QStringList{QStringLiteral("info: 操作成功!")});
    const qint64 key = window.State().Key;
    EXPECT_GT(key, 0);
    // Saving again must update the row made by the first save: the key stays the same and the
    // table still holds one row.
    window.Button_SaveClick();
    EXPECT_EQ(window.State().Key, key);
    EXPECT_EQ(rows("G_YPBLFYBGB"), 1);
}

// Picks one drug through the button of line BY2, then checks that line and the five others.
TEST_F(ReportWindowTest, ADrugPickFillsOnlyTheLineItsButtonNames)
{
    addPatient(QStringLiteral("张无忌"));
    newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, QString(), QStringLiteral("华北制药"),
            QStringLiteral("胶囊剂"));
    TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm window(nullptr, &usd);
    newReport(window, QStringLiteral("张无忌"));
    // Filled in beforehand to show that the pick leaves this field alone and does not blank it.
    edit(window, "Edit_BY2_ShangPinMingCheng")->setText(QStringLiteral("已填商品名"));
    // The buttons carry their line in the dynamic property Tag. A button without it reads as 0 and
    // so cannot be taken for 22.
    QPushButton *by2 = nullptr;
    for (QPushButton *b : window.DrugButtons)
        if (b->property("Tag").toInt() == 22)
            by2 = b;
    // Stops the test here, since the click below would go through a null pointer.
    ASSERT_NE(by2, nullptr);
    WithModal([&] { by2->click(); }, [&](QWidget *picker) { PickTheOneRow(picker, QStringLiteral("阿莫西林胶囊")); });

    // The name field joins the item's name and its dosage form in brackets; the maker goes into a
    // field of its own.
    EXPECT_EQ(edit(window, "Edit_BY2_TongYongMingCheng")->text(), QStringLiteral("阿莫西林胶囊(胶囊剂)"));
    EXPECT_EQ(edit(window, "Edit_BY2_ShengChanChangJia")->text(), QStringLiteral("华北制药"));
    EXPECT_EQ(edit(window, "Edit_BY2_ShangPinMingCheng")->text(), QStringLiteral("已填商品名"));
    // A pick written to the wrong line, or to more than one, shows up here. The byte array behind
    // constData lives until the end of the full expression, so the pointer is valid while edit
    // uses it.
    for (const char *line : {"HY1", "HY2", "HY3", "BY1", "BY3"})
        EXPECT_EQ(edit(window, (QStringLiteral("Edit_") + QLatin1String(line) + QStringLiteral("_TongYongMingCheng"))
                                   .toLatin1()
                                   .constData())
                      ->text(),
                  QString())
            << line;
}

// Covers the ways a sheet leaves the window: the proposed file name, the picture written under
// three kinds of name, and the printed page.
TEST_F(ReportWindowTest, TheSheetAsPictureFilesAndOnOnePage)
{
    // The name holds slashes, a parent-folder step and a control character, none of which may get
    // through to a file name.
    addPatient(QStringLiteral("a/../b\x01"));
    TChuanRanBingBaoGaoKaFrm window(nullptr, &usd);
    newReport(window, QStringLiteral("a/../b\x01"));
    // The proposed name keeps to one plain file.
    EXPECT_EQ(window.ProposedPictureName(), QStringLiteral("a..b.JPG"));
    // Without the backslash "...hidden" is left, and the leading dots go too, so the file is
    // neither hidden nor a step up the folders.
    EXPECT_EQ(SafePictureFileName(QStringLiteral("..\\.hidden"), QStringLiteral("卡")), QStringLiteral("hidden.JPG"));
    // Nothing is left of this name, so the second argument takes its place.
    EXPECT_EQ(SafePictureFileName(QStringLiteral("/\n"), QStringLiteral("卡")), QStringLiteral("卡.JPG"));

    for (const char *name : {"card.png", "card.jpg", "card"}) {
        SCOPED_TRACE(name);
        const QString file = path(QLatin1String(name));
        QString proposed;
        // Stands in for the save dialog: it notes the name the window proposes and answers with
        // the test's own path. It refers to locals of this pass, and the next pass installs a new
        // one.
        TjzqFunPack::SetSaveFileResponder([&](const TSaveFileRequest &request) {
            proposed = request.initialName;
            return file;
        });
        shown.clear();
        window.Button3Click();
        EXPECT_EQ(proposed, window.ProposedPictureName());
        EXPECT_EQ(shown, QStringList{QStringLiteral("info: 操作成功!")});
        // A chosen name without an extension gets ".JPG" added, so "card" is looked for as
        // "card.JPG"; the other two are kept as given.
        const QString written = QFileInfo(file).suffix().isEmpty() ? file + QStringLiteral(".JPG") : file;
        // Reading the file back proves that it holds a picture that can be decoded, which the
        // success message alone would not.
        QImageReader reader(written);
        const QImage back = reader.read();
        EXPECT_FALSE(back.isNull()) << reader.errorString().toStdString();
        EXPECT_GT(back.width(), 950);
    }

    useContractTemplate(window.Frame_PRN_TuPianDaYin1->Contract());
    window.Button4Click();
    ASSERT_TRUE(printed());
    // The line break in the pattern ends the number, so a sheet of 10 or 12 pages does not pass as
    // one page.
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {capturePath()}).contains(QRegularExpression("Pages:\\s+1\\n")));
}

// Follows one card through refused saves, a good save, the query, opening and deletion. The second
// patient has no card and serves to test the filter.
TEST_F(ReportWindowTest, CardsAreListedLoadedAndDeletedFromTheList)
{
    const qint64 patient = addPatient(QStringLiteral("赵敏"));
    addPatient(QStringLiteral("小昭"));
    TChuanRanBingBaoGaoKaFrm window(nullptr, &usd);
    // Opening and deleting with the list closed do nothing.
    window.Button_DaKaiClick();
    window.Button_ShanChuClick();
    EXPECT_TRUE(shown.isEmpty());

    newReport(window, QStringLiteral("赵敏"));
    EXPECT_EQ(window.Edit_TianKaYiSheng->text(), usd.UserName);
    EXPECT_TRUE(window.Sheet()->findChild<QRadioButton *>("RadioButton_BaoKaLeiBie_ChuCi")->isChecked());
    // The card's checks: name, onset, diagnosis, fill date, a mistyped death date.
    window.Edit_BR_XingMing->setText(QStringLiteral("  "));
    window.Button_SaveClick();
    window.Edit_BR_XingMing->setText(QStringLiteral("赵敏"));
    window.Button_SaveClick();
    edit(window, "Edit_FaBingRiQi")->setText(QStringLiteral("20240229"));
    window.Button_SaveClick();
    edit(window, "Edit_ZhenDuanRiQi")->setText(QStringLiteral("20240301"));
    // 2023 is no leap year, so this date does not exist, while the onset date 20240229 does.
    edit(window, "Edit_SiWangRiQi")->setText(QStringLiteral("20230229"));
    window.Button_SaveClick();
    // Four saves, four messages: each attempt stopped at the first check it failed, and the fields
    // filled in between moved it on by one check.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("error: 必须选择一个报告的病人才能保存!"),
                                  QStringLiteral("error: 必须输入发病日期才能保存"),
                                  QStringLiteral("error: 必须输入诊断日期才能保存"),
                                  QStringLiteral("error: ") + _ucsvChuanRanBingBaoGaoKa_BaoCunCuoWu_SiWangRiQi}));
    EXPECT_EQ(rows("G_CRBBGK"), 0);
    edit(window, "Edit_SiWangRiQi")->clear();
    edit(window, "Edit_KaPianBianHao")->setText(QStringLiteral("K-7"));
    window.Sheet()->findChild<QCheckBox *>("CheckBox_JB_B_MAZHEN")->setChecked(true);
    shown.clear();
    window.Button_SaveClick();
    // An assertion, because everything after this needs the saved card.
    ASSERT_EQ(shown, QStringList{QStringLiteral("info: 操作成功!")});

    // Today's cards, one patient's only when one is chosen.
    window.Button_ChaXunClick();
    ASSERT_EQ(window.ChaXun->RecordCount(), 1);
    // No row may come back for any id other than the card's patient, which shows that the query
    // goes by the picked id.
    window.Edit_ChaXunBingRenXingMing->SetPicked(patient + 1, QStringLiteral("小昭"));
    window.Button_ChaXunClick();
    EXPECT_EQ(window.ChaXun->RecordCount(), 0);
    window.Edit_ChaXunBingRenXingMing->SetPicked(patient, QStringLiteral("赵敏"));
    window.Button_ChaXunClick();
    ASSERT_EQ(window.ChaXun->RecordCount(), 1);

    // Empties the sheet first, so the values found after opening must have come from the database
    // and are not leftovers of the typing above.
    window.Binder().Clear();
    window.Button_DaKaiClick();
    EXPECT_EQ(window.TabControl1->currentWidget(), window.TabItem_BaoGao);
    EXPECT_EQ(edit(window, "Edit_KaPianBianHao")->text(), QStringLiteral("K-7"));
    EXPECT_TRUE(window.Sheet()->findChild<QCheckBox *>("CheckBox_JB_B_MAZHEN")->isChecked());
    EXPECT_EQ(edit(window, "Edit_FaBingRiQi")->text(), QStringLiteral("20240229"));
    EXPECT_EQ(window.Edit_TianKaYiSheng->text(), usd.UserName);

    shown.clear();
    // The first click is answered with no and must keep the row; the second, answered with yes,
    // removes it.
    answer = mrNo;
    window.Button_ShanChuClick();
    EXPECT_EQ(rows("G_CRBBGK"), 1);
    answer = mrYes;
    window.Button_ShanChuClick();
    // Two clicks leave two entries, the questions themselves: a successful deletion adds no
    // message.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("confirm: 确认删除该报告卡吗?"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("病人姓名:赵敏")));
    EXPECT_EQ(rows("G_CRBBGK"), 0);
    // The list is refreshed by the deletion itself, without another query.
    EXPECT_EQ(window.ChaXun->RecordCount(), 0);
}

// Follows one certificate through its refusals, the single save, the print and the revocation,
// first tried by another operator.
TEST_F(ReportWindowTest, ACertificateIsSavedOncePrintedAndRevokedOnlyByItsWriter)
{
    const qint64 patient = addPatient(QStringLiteral("黄蓉"), QDate(1988, 8, 8));
    TYiXueZhengMingWenShuGuanLiFrm window(nullptr, &usd);
    EXPECT_EQ(window.ComboEdit_WenShuBiaoTi->currentText(), QStringLiteral("病假证明书"));
    // Neither saving without a patient nor printing before a save is let through.
    window.Button_CunPanClick();
    window.Button_DaYinClick();
    window.ShowPatient(patient);
    // Choosing a patient empties the title that was preset, so the save below is refused until one
    // is entered.
    EXPECT_EQ(window.ComboEdit_WenShuBiaoTi->currentText(), QString());
    window.ComboEdit_WenShuBiaoTi->setCurrentText(QStringLiteral("   "));
    window.Button_CunPanClick();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("error: 必须选择一个开证明的病人"),
                                  QStringLiteral("error: 当前还没有开医学文书存盘,无法打印"),
                                  QStringLiteral("error: 必须输入文书标题")}));

    // The edits keep to the certificate's columns.
    window.ComboEdit_WenShuBiaoTi->setCurrentText(QString(51, QChar(u'证')));
    EXPECT_EQ(window.ComboEdit_WenShuBiaoTi->currentText().size(), 50);
    // QPlainTextEdit has no length limit of its own, so the window has to cut the text: 201
    // characters become 200, as 51 become 50 in the title.
    window.Memo_BingQing->setPlainText(QString(201, QChar(u'热')));
    EXPECT_EQ(window.Memo_BingQing->toPlainText().size(), 200);

    window.ComboEdit_WenShuBiaoTi->setCurrentText(QStringLiteral(" 病假证明书 "));
    window.Memo_BingQing->setPlainText(QStringLiteral("发热三天  "));
    shown.clear();
    answer = mrNo;
    window.Button_CunPanClick();
    EXPECT_EQ(rows("G_YXZMWS"), 0);
    answer = mrYes;
    window.Button_CunPanClick();
    // The question answered with no, the question again, then the success message; index 1 is
    // therefore the second question, which shows the title with its blanks as typed.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[1], QStringLiteral("confirm: 确认保存这个文书吗?\r\n\r\n人员姓名:黄蓉\r\n文书标题: 病假证明书 "));
    EXPECT_EQ(shown[2], QStringLiteral("info: 存盘成功,你可以打印文书或者今后查询利用!"));
    EXPECT_GE(window.SavedCertificate(), 1);
    // The two trailing blanks typed above are not stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BINGQING FROM G_YXZMWS")).toString(), QStringLiteral("发热三天"));
    shown.clear();
    window.Button_CunPanClick();
    // The repeated save is refused before any question is asked, so this is the only message.
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + _ucsvYiXueZhengMingWenShuGuanLi_CunPan_ChongFu});
    EXPECT_EQ(rows("G_YXZMWS"), 1);

    useContractTemplate(window.Frame_PRN_YiXueZhengMingWenShu1->Contract());
    window.Button_DaYinClick();
    ASSERT_TRUE(printed());
    // Reads the text back out of the captured PDF, which shows that title and patient really
    // reached the paper.
    const QString paper = PdfText(capturePath());
    EXPECT_TRUE(paper.contains(QStringLiteral("病假证明书"))) << paper.toStdString();
    EXPECT_TRUE(paper.contains(QStringLiteral("黄蓉"))) << paper.toStdString();

    // Another operator may list it but not revoke it.
    window.Button_ChaXunClick();
    ASSERT_EQ(window.ChaXun->RecordCount(), 1);
    TmyUserSecurityData other;
    other.UserSN = usd.UserSN + 100;
    // The window keeps only a pointer, so it is set back to usd below, before the local object
    // goes away.
    window.m_pUSD = &other;
    shown.clear();
    window.MenuItem_CheXiaoClick();
    // The message names the writer of the certificate, not the operator at work, and comes without
    // a question first.
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: 这个文书是 < ") + usd.UserName + QStringLiteral(" > 出具，你不能撤销!")});
    EXPECT_EQ(rows("G_YXZMWS"), 1);
    window.m_pUSD = &usd;
    shown.clear();
    window.MenuItem_CheXiaoClick();
    // The writer gets the question first and the success message second.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], QStringLiteral("info: 操作成功!"));
    EXPECT_EQ(rows("G_YXZMWS"), 0);
    EXPECT_EQ(window.ChaXun->RecordCount(), 0);
    // With an empty list the menu does nothing.
    shown.clear();
    window.MenuItem_CheXiaoClick();
    window.MenuItem_ChongDaClick();
    EXPECT_TRUE(shown.isEmpty());
}

} // namespace
