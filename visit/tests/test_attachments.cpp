// The attachments tab: files taken by what they hold and refused above the
// store's limit before they are read, their bytes stored and saved back
// unchanged, the list read without any picture, the summary changed by its
// importer only, deletion under the two rights, the picture printed as
// stored, and a camera shot.
#include "VisitWindowFixture.h"

#include "ReportTestKit.h"
#include "UFrame_FuJianZiLiao.h"
#include "UFrame_PRN_TuPianDaYin.h"
#include "UMainDataModule_Family.h"
#include "UShiPinCaiJiFrm.h"
#include "UTextFormat.h"

#include <QBuffer>
#include <QDial>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Drives the attachments tab through its own buttons and menu items and checks the outcome on the
// screen and in table G_FJ_A1. A test queues its answers first: nextFile goes to the open-file
// responder and queryAnswers to the summary prompt. The click then runs the whole import before it
// returns. Messages collect in shown, which is cleared just before the step under test. The bytes
// are read back through the data module and compared with what was written to disk.
class AttachmentTest : public VisitWindowTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the frame below is attached to its usd and pd.
        VisitWindowTest::SetUp();
        frame = std::make_unique<TFrame_FuJianZiLiao>();
        frame->resize(1000, 500);
        frame->show();
        frame->AttachToData(&usd, pd);
        // The lambda reads nextFile at the moment of the click, so a test can change the file
        // between imports without setting the responder again.
        TFrame_FuJianZiLiao::SetOpenFileResponder([this](const QString &) { return nextFile; });
    }
    void TearDown() override
    {
        // The responders and the camera factory are static and would outlive this test. Two of
        // them can hold lambdas that capture this, which would dangle in the next one.
        TFrame_FuJianZiLiao::SetOpenFileResponder(nullptr);
        TjzqFunPack::SetSaveFileResponder(nullptr);
        TShiPinCaiJiFrm::SetCameraSourceFactory(nullptr);
        // The frame was given the address of usd, so it goes before the base is torn down.
        frame.reset();
        VisitWindowTest::TearDown();
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString p = path(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // f is destroyed on return, which closes and flushes it, so the import that follows finds
        // the complete file.
        return p;
    }
    // Imports the file with the summary typed.
    void import(const QString &fileName, const QString &summary = QStringLiteral("血常规报告"))
    {
        // Both answers must be in place before the click. An import refused before the summary is
        // asked leaves its answer in the queue, where it could be given to a later prompt.
        nextFile = fileName;
        queryAnswers << QStringList{summary};
        frame->Button_DaoRu->click();
    }
    // Goes to the database by row number and not through the frame, so it shows what was really
    // stored. A failed read is recorded but does not end the test.
    QByteArray stored(qint64 liushuisn)
    {
        QBuffer b;
        EXPECT_TRUE(dm().ReadAttachmentContent(liushuisn, b));
        return b.data();
    }
    // The database pages this connection has read, in all.
    qint64 pageFetches()
    {
        // The counter only grows, so callers use the difference of two readings. It counts
        // accesses through the page cache, so a page already in memory is counted as well. The
        // query adds a small cost of its own to each difference.
        return scalar(QStringLiteral("SELECT S.MON$PAGE_FETCHES FROM MON$IO_STATS S JOIN MON$ATTACHMENTS A "
                                     "ON A.MON$STAT_ID = S.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
            .toLongLong();
    }

    // The list read as the tab reads it.
    void readList() { EXPECT_EQ(TArchiveFramesData(dm()).ReadAttachments(patient).isEmpty(), false); }

    std::unique_ptr<TFrame_FuJianZiLiao> frame;
    // What the open-file responder answers with at the next click.
    QString nextFile;
};

TEST_F(AttachmentTest, FilesAreTakenByWhatTheyHoldAndStoredByteForByte)
{
    const QByteArray png = PngBytes(Qt::darkCyan, 48);
    QByteArray gif("GIF89a");
    // The signature alone makes this a GIF: 46 bytes with no usable picture behind it. It must be
    // refused for its type, while scan.png has no picture signature and must fail as unloadable.
    gif.append(QByteArray(40, '\0'));
    const struct {
        const char *name;
        QByteArray bytes;
        const char *refusal; // empty: stored
    } cases[] = {
        {"report.jpg", png, ""}, // a PNG named .jpg is a PNG
        {"photo.jpg", gif, "type"},
        {"scan.png", QByteArray("not a picture at all"), "load"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        // Counted anew for each case, since report.jpg leaves its row behind for the cases after
        // it.
        const int before = count(QStringLiteral("G_FJ_A1"));
        import(file(QString::fromLatin1(c.name), c.bytes));
        // The words "type" and "load" only choose the expected message. The first is compared in
        // full, the second by its opening text.
        if (QByteArray(c.refusal) == "type") {
            EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + _ucsvFuJianZiLiao_LoadImageError1});
        } else if (QByteArray(c.refusal) == "load") {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].startsWith(QStringLiteral("error: 保存选择的图片文件错误")));
        }
        if (*c.refusal) {
            EXPECT_EQ(count(QStringLiteral("G_FJ_A1")), before);
            // Drops the summary if the refusal came before the prompt, so that it cannot answer a
            // later one.
            queryAnswers.clear();
            continue;
        }
        ASSERT_EQ(count(QStringLiteral("G_FJ_A1")), before + 1);
        // After a successful import the new row is expected to be the current one, with no refresh
        // by the test.
        const TAttachmentRow *row = frame->CurrentAttachment();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->YUANSHIWENJIANMING, QString::fromLatin1(c.name));
        EXPECT_EQ(row->ZHAIYAO, QStringLiteral("血常规报告"));
        EXPECT_EQ(row->USERNAME, usd.UserName);
        EXPECT_EQ(row->GUANLIANLEIXING, _dbFieldValue_FuJianZiLiao_GuanLianLeiXing_WeiGuanLian);
        // Checked in two places: the bytes in the database under this row's number, and below them
        // the copy the frame holds for its preview.
        EXPECT_EQ(stored(row->LIUSHUISN), c.bytes);
        ASSERT_TRUE(frame->Content().has_value());
        EXPECT_EQ(*frame->Content(), c.bytes);
        EXPECT_EQ(frame->ImageControl_NeiRong->Picture().size(), QSize(48, 48));
    }
}

TEST_F(AttachmentTest, AFileAboveTheLimitIsRefusedBeforeItIsReadAndNothingIsStored)
{
    const QString big = path(QStringLiteral("ct-scan.png"));
    {
        // The block closes the file at its end, so the import sees the final length.
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(25 * 1024 * 1024)); // sparse: no byte of it is a picture
    }
    shown.clear();
    import(big);
    // Refused for its size, before its content (no picture at all) could
    // have been looked at, and before the summary was asked.
    ASSERT_EQ(shown.size(), 1);
    // The message must name the real size, 25 * 1024 * 1024 = 26214400 bytes, followed by the
    // limit.
    EXPECT_EQ(shown[0], QStringLiteral("error: ") + FormatText(_ucsvFuJianTuPian_TaiDa, {qint64(25 * 1024 * 1024), kAttachmentMaxBytes}));
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_EQ(count(QStringLiteral("G_FJ_A1")), 0);
}

TEST_F(AttachmentTest, TheListReadsNoPictureAndEachRowShowsItsOwn)
{
    // Two large pictures: reading either would read thousands of pages.
    QImage noise(1400, 1400, QImage::Format_RGB32);
    // Random pixels hardly compress, so the PNG stays near its raw 1400 * 1400 * 3 = 5880000
    // bytes. The fixed seed gives the same picture in every run.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xFF000000u);
    QByteArray big;
    QBuffer b(&big);
    b.open(QIODevice::WriteOnly);
    noise.save(&b, "PNG");
    // Guards the measurement: with a small picture the page counts below would prove nothing.
    ASSERT_GT(big.size(), 2 * 1024 * 1024);
    import(file(QStringLiteral("a.png"), big), QStringLiteral("甲"));
    import(file(QStringLiteral("b.png"), PngBytes(Qt::red, 20)), QStringLiteral("乙"));

    // A list that read pictures would read the pages a picture fills for
    // each one listed: a second big picture adds a row, not its pages.
    const qint64 blobPages = big.size() / scalar(QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")).toLongLong();
    // Cost of one list read, in pages. It includes the fixed cost of asking for the counter, which
    // cancels out when two results are subtracted.
    const auto listCost = [&] {
        const qint64 before = pageFetches();
        readList();
        return pageFetches() - before;
    };
    readList(); // statements prepared
    const qint64 withOne = listCost();
    import(file(QStringLiteral("c.png"), big), QStringLiteral("丙"));
    const qint64 withTwo = listCost();
    // With pages of 8192 bytes, for example, 5880000 bytes fill about 717 pages. The extra row may
    // then cost fewer than 179, which leaves room for the row itself but not for its picture.
    EXPECT_LT(withTwo - withOne, blobPages / 4) << "one big picture more cost " << withTwo - withOne << " pages";
    const QVector<TAttachmentRow> rows = TArchiveFramesData(dm()).ReadAttachments(patient);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].ZHAIYAO, QStringLiteral("丙")) << "newest first";
    // The counter-check: if picture reads did not show in this counter, the comparison above would
    // hold for a list that reads them too. Row 2 is the oldest, the first big picture.
    const qint64 beforeContent = pageFetches();
    stored(rows[2].LIUSHUISN);
    EXPECT_GE(pageFetches() - beforeContent, blobPages) << "reading a picture is seen in the count";
    // Deleted behind the frame's back, so its list is out of date until the refresh below. What
    // remains is 乙 at position 0 and 甲 at position 1.
    exec(QStringLiteral("DELETE FROM G_FJ_A1 WHERE ZHAIYAO = '丙'"));

    // Moving through the rows shows each row's own picture and summary.
    frame->Button_ShuaXinClick();
    frame->FDQuery_FuJian->SetRecNo(1);
    EXPECT_EQ(frame->ImageControl_NeiRong->Picture().size(), QSize(1400, 1400));
    EXPECT_EQ(frame->Memo_ZhaiYaoXinXi->toPlainText(), QStringLiteral("甲"));
    frame->FDQuery_FuJian->SetRecNo(0);
    EXPECT_EQ(frame->ImageControl_NeiRong->Picture().size(), QSize(20, 20));
    EXPECT_EQ(frame->Memo_ZhaiYaoXinXi->toPlainText(), QStringLiteral("乙"));

    // Another patient: the list closes and the picture goes.
    TPatientData other = pd;
    // Nothing but the person's number differs from pd, so that change alone must close the list.
    other.aac001 = person(QStringLiteral("李梅"));
    frame->AttachToData(&usd, other);
    EXPECT_FALSE(frame->FDQuery_FuJian->Active());
    EXPECT_TRUE(frame->ImageControl_NeiRong->Picture().isNull());
}

TEST_F(AttachmentTest, TheSummaryIsTheImportersAndDeletionNeedsTheRightForWhoseRowItIs)
{
    import(file(QStringLiteral("own.png"), PngBytes(Qt::blue)), QStringLiteral("  自己的  "));
    const qint64 own = frame->CurrentAttachment()->LIUSHUISN;
    // The blanks typed around the summary are not stored.
    EXPECT_EQ(frame->CurrentAttachment()->ZHAIYAO, QStringLiteral("自己的"));
    TmyUserSecurityData colleagueUsd;
    colleagueUsd.UserSN = int(colleague());
    QBuffer bytes;
    bytes.setData(PngBytes(Qt::green));
    // Stored directly through the data module because the frame imports as usd. This is how a row
    // of another importer gets into the list.
    const qint64 theirs = dm().FuJianTuPian_ZengJia(&colleagueUsd, patient, &bytes, QStringLiteral("未关联"),
                                                    QStringLiteral("x.png"), QStringLiteral("他人的"));
    ASSERT_GT(theirs, 0);
    frame->Button_ShuaXinClick();
    // Makes the row with this number current, as a click in the list would. The ASSERT leaves only
    // the lambda, so after a failed search the test goes on with the wrong row, though the failure
    // is recorded.
    const auto stand = [&](qint64 id) {
        TMemDataSet *d = frame->FDQuery_FuJian;
        for (int r = 0; r < d->RecordCount(); ++r)
            if (d->Value(r, d->FindField(QStringLiteral("LIUSHUISN"))).toLongLong() == id)
                d->SetRecNo(r);
        ASSERT_EQ(frame->CurrentAttachment()->LIUSHUISN, id);
    };

    // Another's summary: refused with his name, whatever the rights.
    stand(theirs);
    shown.clear();
    frame->MenuItem_XiuDingZhaiYao->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + FormatText(_ucsvFuJianZiLiao_ModifyZhaiYao_CuoWu, {QStringLiteral("李卫东")})});
    stand(own);
    // 250 characters are offered and 200 must arrive, so the surplus is cut and the change is not
    // refused.
    queryAnswers << QStringList{QString(250, QChar(u'长'))};
    frame->MenuItem_XiuDingZhaiYao->trigger();
    EXPECT_EQ(frame->CurrentAttachment()->ZHAIYAO, QString(200, QChar(u'长'))) << "the edit takes 200";

    // Only the right over other people's rows is withheld here, so the same menu item must refuse
    // theirs and still delete own.
    withhold({_TQuanXian_Rec::FuJianZiLiaoShanChuTaRen});
    stand(theirs);
    shown.clear();
    frame->MenuItem_ShanChu->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + usd.NoPermitWarning(_TQuanXian_Rec::FuJianZiLiaoShanChuTaRen)});
    stand(own);
    shown.clear();
    frame->MenuItem_ShanChu->trigger();
    ASSERT_EQ(shown.size(), 1);
    // The question quotes the summary as it was edited above, not the one given at import.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("confirm: 确认要删除该附件资料吗?\r\n摘要信息:长")));
    // The row left is the colleague's.
    EXPECT_EQ(count(QStringLiteral("G_FJ_A1")), 1);
    EXPECT_EQ(frame->FDQuery_FuJian->RecordCount(), 1);

    withhold({_TQuanXian_Rec::FuJianZiLiaoShanChuBenRen, _TQuanXian_Rec::FuJianZiLiaoCaiJi});
    shown.clear();
    import(file(QStringLiteral("more.png"), PngBytes(Qt::blue)));
    // The whole list is compared, so the missing right must be the one message shown, and nothing
    // may be stored.
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + usd.NoPermitWarning(_TQuanXian_Rec::FuJianZiLiaoCaiJi)});
    EXPECT_EQ(count(QStringLiteral("G_FJ_A1")), 1);
}

TEST_F(AttachmentTest, SavingAsWritesTheStoredBytesAndGivesANameWithoutExtensionTheStoredOne)
{
    const QByteArray png = PngBytes(Qt::magenta, 30);
    import(file(QStringLiteral("scan.png"), png));
    // Checks the proposed name, which is the stored file name, and answers with one that has no
    // extension.
    TjzqFunPack::SetSaveFileResponder([this](const TSaveFileRequest &r) {
        EXPECT_EQ(r.initialName, QStringLiteral("scan.png"));
        return path(QStringLiteral("copy"));
    });
    frame->Button_LingCunWei->click();
    // The extension is taken from the stored name and added in capitals: "copy" becomes
    // "copy.PNG". The case matters on file systems that distinguish it.
    QFile copy(path(QStringLiteral("copy.PNG")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), png);

    // A folder that cannot be written: said so, nothing half written.
    TjzqFunPack::SetSaveFileResponder([this](const TSaveFileRequest &) { return path(QStringLiteral("no/such/folder/x.png")); });
    shown.clear();
    frame->Button_LingCunWei->click();
    // The same button with a path whose folders do not exist: one error and no second message
    // claiming success.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("error: 另存到磁盘文件发生错误,错误信息是")));
}

TEST_F(AttachmentTest, AFailedStoreIsReportedAndLeavesNoRow)
{
    // From here inserts into the table fail, so the import gets as far as the store and breaks off
    // there.
    failInsertsInto(QStringLiteral("G_FJ_A1"));
    shown.clear();
    import(file(QStringLiteral("x.png"), PngBytes(Qt::gray)));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("error: ") + _ucsvT_CaoZuo_ShiBai)) << shown[0].toStdString();
    // The list in the frame must not show a row that the database refused.
    EXPECT_EQ(frame->FDQuery_FuJian->RecordCount(), 0);
}

TEST_F(AttachmentTest, ThePictureTurnsInThePreviewOnlyAndPrintsAsStored)
{
    // Deliberately not square: a quarter turn would make it 30 x 80, so the size alone tells
    // whether the printed picture was turned.
    QImage wide(80, 30, QImage::Format_RGB32);
    wide.fill(Qt::darkYellow);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    wide.save(&b, "PNG");
    import(file(QStringLiteral("wide.png"), png), QStringLiteral("心电图"));
    // Setting the dial's value emits the same signal as turning it by hand.
    frame->ArcDial_RotateImage->setValue(90);
    EXPECT_EQ(frame->ImageControl_NeiRong->RotationAngle(), 90);
    TPrintFrame::SetTemplateChooser(nullptr);
    frame->MenuItem8->trigger();
    EXPECT_EQ(PdfImageCount(capturePath()), 1);
    const QString text = printedText();
    EXPECT_TRUE(text.contains(QStringLiteral("心电图"))) << text.toStdString();
    EXPECT_TRUE(text.contains(frame->CurrentAttachment()->DAORUSHIJIAN.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    // The table the report was filled from can still be read after printing, so the picture handed
    // to it is decoded and measured here.
    auto &printedTable = frame->Frame_PRN_TuPianDaYin1->FR_MT_A;
    QImage printedPicture;
    ASSERT_TRUE(printedPicture.loadFromData(printedTable.Value(0, printedTable.FieldIndex(QStringLiteral("TuPian"))).toByteArray()));
    EXPECT_EQ(printedPicture.size(), QSize(80, 30)) << "not turned";
    // The turn must not have been written back to the database either.
    EXPECT_EQ(stored(frame->CurrentAttachment()->LIUSHUISN), png);
}

TEST_F(AttachmentTest, ACameraShotIsStoredAsAJpegNamedAfterTheServersMinute)
{
    // One device with one setting. Its 320 x 240 is the size the stored picture must have at the
    // end.
    TShiPinCaiJiFrm::SetCameraSourceFactory([](QObject *owner) -> TCameraSource * {
        return new TFakeCameraSource({QStringLiteral("USB 摄像头")}, {{320, 240, 30}}, owner);
    });
    bool delivered = false;
    // The click on Button_Camera does not return while the dialog is open, so the dialog is worked
    // from this callback. The first call delivers a frame and a later one presses the button,
    // because the frame reaches the preview only through the event loop.
    whenModalShows(
        [&](QDialog *d) {
            auto *camera = qobject_cast<TShiPinCaiJiFrm *>(d);
            // Other dialogs may come up during the import, and they are left alone.
            if (!camera)
                return;
            if (!delivered) {
                // The cast holds because the factory above made the source.
                static_cast<TFakeCameraSource *>(camera->Source())->Deliver(0xFF336699);
                delivered = true;
            } else if (!camera->Preview().isNull()) {
                camera->Button_TakePhoto->click();
            }
        },
        frame.get());
    queryAnswers << QStringList{QStringLiteral("咽部")};
    // The name carries a minute of the server's clock, and the shot may cross into the next. With
    // 10:59 before and 11:00 after, either name is accepted.
    const QDateTime before = dm().DBExecProc_GetDBServerDateTime();
    frame->Button_Camera->click();
    const QDateTime after = dm().DBExecProc_GetDBServerDateTime();
    const TAttachmentRow *row = frame->CurrentAttachment();
    ASSERT_NE(row, nullptr);
    const QString name = row->YUANSHIWENJIANMING;
    EXPECT_TRUE(name == QStringLiteral("摄像头_") + before.toString(QStringLiteral("yyyy_MM_dd_HH_mm")) + QStringLiteral(".JPG")
                || name == QStringLiteral("摄像头_") + after.toString(QStringLiteral("yyyy_MM_dd_HH_mm")) + QStringLiteral(".JPG"))
        << name.toStdString();
    // ff d8 ff are the bytes a JPEG file starts with, so the content matches the .JPG in the name.
    EXPECT_TRUE(stored(row->LIUSHUISN).startsWith("\xff\xd8\xff"));
    EXPECT_EQ(frame->ImageControl_NeiRong->Picture().size(), QSize(320, 240));
}

} // namespace
