// The registration slip list on a fresh clinic database: the three lists
// with their queue number texts and periods, returning a waiting slip with a
// remark, giving an accepted one back, a slip another desk moved meanwhile,
// and the accepted list's export read back by a real spreadsheet reader.
#include "OrderListFixture.h"
#include "UFrame_ShuJuDaoChuXuanZe.h"
#include "UGuaHaoDanGuanHuFrm.h"
#include "UExportPopup.h"
#include "UInventoryWidgets.h"
#include "UMainDataModule_Registration.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The text of the last error box shown.
QString errorsShownIn(const QStringList &shown)
{
    // Searches from the end so that the newest error wins, and passes over questions and notices
    // shown after it. The marker "error: " is seven characters long, hence mid(7).
    for (int i = shown.size() - 1; i >= 0; --i)
        if (shown[i].startsWith(QLatin1String("error: ")))
            return shown[i].mid(7);
    return QString();
}
} // namespace

// Opens the slip list for each test and supplies slips of two kinds, one for a department with a
// prefix and one for a doctor without. The tests change the tables directly or through dm() behind
// the window's back, then click its buttons to see what it reads again and what it reports.
class SlipListTest : public OrderListTest
{
protected:
    void SetUp() override
    {
        OrderListTest::SetUp();
        // Takes the doctor's own department, so the slips registered for it and the doctor who
        // accepts them belong together.
        department = scalar(QStringLiteral("SELECT DEPTSN FROM G_AE01_A1 WHERE USERSN = %1").arg(other)).toInt();
        exec(QStringLiteral("UPDATE G_AE02_A1 SET GUAHAODANQIANZHUI = 'K' WHERE DEPTSN = %1").arg(department));
        // Clears the doctor's prefix explicitly, so the empty number text expected for his slip
        // does not depend on the data the base fixture enters.
        exec(QStringLiteral("UPDATE G_AE01_A1 SET GUAHAODANQIANZHUI = NULL WHERE USERSN = %1").arg(other));
        list = new TGuaHaoDanGuanHuFrm(nullptr, &usd);
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        list->show();
    }
    void TearDown() override
    {
        delete list.data();
        // The export test installs a responder that refers to a local folder object. It is removed
        // here so that no later save can call it after that object is gone.
        TjzqFunPack::SetSaveFileResponder(nullptr);
        OrderListTest::TearDown();
    }
    // A slip for today, for the department (prefix "K") or the doctor alone
    // (no prefix on file).
    int registerSlip(bool forDepartment)
    {
        _TGuaHaoDanDengJiRec r;
        r.YUYUESHIJIAN = QDateTime(today(), QTime(0, 0));
        // Exactly one of doctor and department is set; -1 marks the other as not chosen.
        r.YUYUEYISHENGSN = forDepartment ? -1 : int(other);
        r.YUYUEKESHISN = forDepartment ? department : -1;
        r.BINGRENSN = int(patient);
        r.SHOUFEIXIANGMU_3MLSN = int(service);
        r.JIUZHENYOUXIANJIBIE = QStringLiteral("A");
        r.JIUZHENSHIJIANDUAN = _dbFieldValue_GuaHaoJiuZhenShiJianDuan_ShangWu;
        r.YINGSHOUJINE = Yuan("8");
        // The number is fetched first and then registered under. It is returned even if the
        // registration fails, but the test is already marked failed by then.
        const int n = int(dm().NewRegistrationSlipNumber());
        EXPECT_TRUE(dm().GuaHaoDan_DengJi(n, &usd, r));
        return n;
    }
    // Uses the database server's date, so a slip counts as today's even if the test machine's
    // clock differs.
    QDate today() { return dm().DBExecProc_GetDBServerDateTime().date(); }
    // Returns the display texts from the first row to the last, so the tests check both the
    // formatting and the order of a list.
    QStringList column(TMemDataSet *d, const char *field)
    {
        QStringList out;
        for (int r = 0; r < d->RecordCount(); ++r)
            out << d->DisplayText(r, d->FindField(QString::fromLatin1(field)));
        return out;
    }
    // Accepts a slip as the doctor, in a session of his own, the way another desk would. A failed
    // ASSERT leaves only this helper; the calling test carries on.
    void accept(int slip)
    {
        TmyUserSecurityData doctor;
        ASSERT_TRUE(dm().FillLoginSession(int(other), &doctor));
        ASSERT_TRUE(dm().GuaHaoDan_QueRenJieZhen(slip, &doctor)) << dm().LastFailure().Reason.toStdString();
    }

    int department = -1;
    QPointer<TGuaHaoDanGuanHuFrm> list;
};

TEST_F(SlipListTest, WaitingListShowsEverySlipNewestFirstWithItsQueueNumberText)
{
    const int first = registerSlip(true);
    const int second = registerSlip(false);
    EXPECT_EQ(list->FDQuery_GuaHao_A1->RecordCount(), 0) << "no list is read at opening";
    QTest::mouseClick(list->Button1, Qt::LeftButton);
    // The slip registered later has to come first.
    EXPECT_EQ(column(list->FDQuery_GuaHao_A1, "DANJUHAO"), (QStringList{QString::number(second), QString::number(first)}));
    // The doctor has no prefix on file: the whole text is empty.
    EXPECT_EQ(column(list->FDQuery_GuaHao_A1, "BH"), (QStringList{QString(), QStringLiteral("K上午A1")}));
    // The amount was registered as "8"; the list formats it with two decimals.
    EXPECT_EQ(column(list->FDQuery_GuaHao_A1, "YINGSHOUJINE").first(), QStringLiteral("8.00"));
    EXPECT_EQ(column(list->FDQuery_GuaHao_A1, "AAC003").first(), QStringLiteral("王小明"));
}

TEST_F(SlipListTest, ReturnAsksForARemarkAndARaceIsReported)
{
    const int slip = registerSlip(true);
    // This local hides the fixture's doctor of the same name: from here on it is the second slip,
    // while registerSlip() and accept() still use the doctor.
    const int other = registerSlip(true);
    QTest::mouseClick(list->Button1, Qt::LeftButton);
    // Rows count from 0 and the newest slip is on top, so row 1 is the one registered first.
    list->FDQuery_GuaHao_A1->SetRecNo(1); // the first slip
    // Queued before the click, because the remark is asked for while the click is being handled.
    inputs << QStringLiteral("  病人不看了  ");
    QTest::mouseClick(list->Button7, Qt::LeftButton);
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("confirm: 确认将该挂号单退号吗?\r\n姓名:王小明")));
    EXPECT_EQ(prompts.last(), QStringLiteral("输入退号备注信息"));
    // The returned slip leaves the waiting list without a new query.
    EXPECT_EQ(column(list->FDQuery_GuaHao_A1, "DANJUHAO"), QStringList{QString::number(other)});
    QTest::mouseClick(list->CornerButton_YiTuiHao, Qt::LeftButton);
    QTest::mouseClick(list->Button6, Qt::LeftButton);
    // The remark is stored without the spaces around it.
    EXPECT_EQ(column(list->FDQuery_GuaHao_A2_TuiHao, "TUIHAOBEIZHUXINXI"), QStringList{QStringLiteral("病人不看了")});
    // A returned slip keeps the number text it had while waiting.
    EXPECT_EQ(column(list->FDQuery_GuaHao_A2_TuiHao, "BH"), QStringList{QStringLiteral("K上午A1")});
    EXPECT_EQ(column(list->FDQuery_GuaHao_A2_TuiHao, "DANJUHAO"), QStringList{QString::number(slip)});

    // Another desk accepted the slip after this list was read.
    accept(other);
    // The list was not read again, so it still shows the slip that has just been accepted, and the
    // return is tried on that outdated row.
    QTest::mouseClick(list->Button7, Qt::LeftButton); // the remark box is cancelled: no input left
    EXPECT_EQ(errorsShownIn(shown), QStringLiteral("退挂号单失败,重新查询再操作!"));
    // G_GUAHAO_A2 holds accepted and returned slips alike, told apart by SHIFOUTUIHAO. A refused
    // return must not leave the accepted slip marked as returned.
    EXPECT_EQ(count(QStringLiteral("G_GUAHAO_A2"), QStringLiteral("DANJUHAO = %1 AND SHIFOUTUIHAO").arg(other)), 0);
}

TEST_F(SlipListTest, AcceptedDayRunsToItsLastInstantAndGivingBackMakesTheSlipWaitAgain)
{
    const int slip = registerSlip(true);
    accept(slip);
    const QDate day(2024, 5, 6);
    // The latest moment of the day that the test can set: an upper bound of 23:59:59 would miss
    // this slip.
    exec(QStringLiteral("UPDATE G_GUAHAO_A2 SET JIEZHENSHIJIAN = '2024-05-06 23:59:59.9999' WHERE DANJUHAO = %1").arg(slip));
    list->DateEdit_JieZhen1->setDate(day);
    list->DateEdit_JieZhen2->setDate(day.addDays(-1));
    QTest::mouseClick(list->Button4, Qt::LeftButton);
    EXPECT_EQ(list->FDQuery_GuaHao_A2_YiJieZhen->RecordCount(), 0) << "a start after the end lists nothing";
    list->DateEdit_JieZhen2->setDate(day);
    QTest::mouseClick(list->Button4, Qt::LeftButton);
    ASSERT_EQ(column(list->FDQuery_GuaHao_A2_YiJieZhen, "DANJUHAO"), QStringList{QString::number(slip)});
    EXPECT_EQ(column(list->FDQuery_GuaHao_A2_YiJieZhen, "JIEZHENYISHENGXINGMING"), QStringList{QStringLiteral("李卫东")});
    // With both dates on the following day the slip must not appear, so the range does not reach
    // back into the day before.
    list->DateEdit_JieZhen1->setDate(day.addDays(1));
    list->DateEdit_JieZhen2->setDate(day.addDays(1));
    QTest::mouseClick(list->Button4, Qt::LeftButton);
    EXPECT_EQ(list->FDQuery_GuaHao_A2_YiJieZhen->RecordCount(), 0);

    // The export of the accepted list, read back by a spreadsheet reader.
    list->DateEdit_JieZhen1->setDate(day);
    // The start is back on the slip's day and the end is still one day later, so the slip is
    // listed again for the export.
    QTest::mouseClick(list->Button4, Qt::LeftButton);
    QTemporaryDir out;
    // Answers the save dialog with a path that has no extension; the export adds .XLS itself, as
    // the file looked for below shows.
    TjzqFunPack::SetSaveFileResponder([&](const TSaveFileRequest &) { return out.filePath(QStringLiteral("已接诊")); });
    QTest::mouseClick(list->CornerButton_ExportToXls, Qt::LeftButton);
    TFrame_ShuJuDaoChu *chooser = list->Popup_DaoChu->Frame_ShuJuDaoChu1;
    list->Popup_DaoChu->hide();
    // The popup has been hidden, so its export action is called directly and not through a mouse
    // click.
    chooser->CornerButton_DaoChuClick();
    const QString file = out.filePath(QStringLiteral("已接诊.XLS"));
    ASSERT_TRUE(QFileInfo::exists(file)) << shown.join(QLatin1Char('\n')).toStdString();
    QProcess reader;
    reader.start(QStringLiteral(PARDEXA_PYTHON3), {QStringLiteral(PARDEXA_XLS_READER), file});
    // Waits at most 60 seconds. The exit code below means something only once the reader has
    // ended.
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString()
                                    << " (the reader needs the Debian package python3-xlrd)";
    // The reader prints an object whose "rows" are keyed by row number as text: "0" holds the
    // titles and "1" the first slip. Each cell is an array with its content at index 1.
    const QJsonObject sheet =
        QJsonDocument::fromJson(reader.readAllStandardOutput()).object().value(QStringLiteral("rows")).toObject();
    QStringList titles, values;
    for (const QJsonValue cell : sheet.value(QStringLiteral("0")).toArray())
        titles << cell.toArray().at(1).toString();
    // Goes through a variant because toString() on a JSON number gives an empty text, and the
    // values include numbers such as the slip's.
    for (const QJsonValue cell : sheet.value(QStringLiteral("1")).toArray())
        values << cell.toArray().at(1).toVariant().toString();
    EXPECT_EQ(titles.mid(0, 4), (QStringList{QStringLiteral("单据ID"), QStringLiteral("办理时间"), QStringLiteral("病人ID"),
                                              QStringLiteral("姓名")}));
    EXPECT_TRUE(values.contains(QStringLiteral("王小明"))) << values.join(QLatin1Char('|')).toStdString();

    // Given back: waiting again with its old number, gone from the accepted list.
    QTest::mouseClick(list->Button3, Qt::LeftButton);
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("confirm: 确认将这个已接诊号退给病人吗?")));
    // The window takes the slip off the accepted list itself; Button4 is not clicked again.
    EXPECT_EQ(list->FDQuery_GuaHao_A2_YiJieZhen->RecordCount(), 0);
    QTest::mouseClick(list->Button1, Qt::LeftButton);
    // The slip waits under its old number A1 and does not join the end of the queue.
    EXPECT_EQ(column(list->FDQuery_GuaHao_A1, "BH"), QStringList{QStringLiteral("K上午A1")});
    // A second give-back of the same row finds nothing to move.
    list->DateEdit_JieZhen1->setDate(day);
    // A made-up accepted slip, numbered 1000 higher to keep clear of the real one. Its time, 10:00
    // on 6 May, lies inside the dates still set in the window.
    exec(QStringLiteral("INSERT INTO G_GUAHAO_A2 (DANJUHAO, SHIFOUTUIHAO, JIEZHENSHIJIAN) VALUES (%1, FALSE, "
                        "'2024-05-06 10:00:00')").arg(slip + 1000));
    QTest::mouseClick(list->Button4, Qt::LeftButton);
    // Deleted only after the list has read it, so the window offers a row that the database no
    // longer has.
    exec(QStringLiteral("DELETE FROM G_GUAHAO_A2 WHERE DANJUHAO = %1").arg(slip + 1000));
    QTest::mouseClick(list->Button3, Qt::LeftButton);
    EXPECT_EQ(errorsShownIn(shown), QStringLiteral("挂号单退病人错误!"));
}
