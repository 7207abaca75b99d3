// The rule parameter window on a fresh clinic database, driven through its
// controls.
#include "AdminWindowTest.h"

#include "UGloResourceString.h"
#include "UXiTongGuiZeCanShuFrm.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// usd is the session and holds the rules as read at login; G_AC01 holds the rules shared by the
// workstations, G_AC01_A1 the QR pictures, and settings() the options of this workstation alone.
// Rules and options are stored when the window closes, pictures at the click. So a test closes the
// window before it reads rule() or settings(), but reads pictures straight after a button.
class RuleWindow : public AdminWindowTest
{
protected:
    // Fills the session's record from the fresh database. The first test then changes G_AC01
    // behind this copy, so the two differ before the window opens.
    void SetUp() override
    {
        AdminWindowTest::SetUp();
        // What this workstation read at login.
        dm().DuXieGuiZeCanShuPeiZhi(true, usd.XiTongGuiZeCanShuRec);
    }
    void TearDown() override
    {
        window.reset();
        AdminWindowTest::TearDown();
    }
    TXiTongGuiZeCanShuFrm &open()
    {
        // The new window is built before the old one is destroyed, and the reference from an
        // earlier open() is dead from then on.
        window = std::make_unique<TXiTongGuiZeCanShuFrm>(nullptr, &usd);
        return *window;
    }
    QVariant rule(const char *column)
    {
        // No WHERE clause: G_AC01 is read as a table of one row. column goes into the statement as
        // text, so it must be a plain column name.
        return scalar(QStringLiteral("SELECT %1 FROM G_AC01").arg(QLatin1String(column)));
    }
    // A picture file of the given format under the given name.
    QString pictureFile(const QString &name, const char *format)
    {
        // format decides the bytes and name just the suffix, so a test can give a picture a suffix
        // that does not match its content.
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, format));
        return file(name, buffer.data());
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        QFile f(path);
        // EXPECT and not ASSERT, as ASSERT needs a function that returns void. f closes when the
        // function returns, so the bytes are on disk before the window opens the file.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    std::unique_ptr<TXiTongGuiZeCanShuFrm> window;
    QTemporaryDir files;
};

} // namespace

TEST_F(RuleWindow, OpensWithTheStoredRulesSoClosingKeepsAnotherWorkstationsChange)
{
    // Another workstation changes two rules after this one logged in.
    exec(QStringLiteral("UPDATE G_AC01 SET TS_CHEXIAOSHOUFEIDAN = 7, JIGOUDIANHUA = '0571-88886666'"));
    // The session must still hold 3 while the table holds 7; otherwise a window filled from the
    // session could not be told from one filled from the table.
    ASSERT_EQ(usd.XiTongGuiZeCanShuRec.GLO_TS_CHEXIAOSHOUFEIDAN, 3);

    TXiTongGuiZeCanShuFrm &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("业务规则及参数配置"));
    EXPECT_EQ(w.NumberBox_TS_CHEXIAOSHOUFEIDAN->value(), 7);
    EXPECT_EQ(w.Edit_JIGOUDIANHUA->text(), QStringLiteral("0571-88886666"));
    // A rule the other workstation did not touch: closing must store this 10 and at the same time
    // write back the 7 read on opening, not the 3 from login.
    w.NumberBox_TS_CHEXIAORUKUDAN->setValue(10);
    w.close();

    EXPECT_EQ(rule("TS_CHEXIAOSHOUFEIDAN").toInt(), 7) << "the other workstation's change stays";
    EXPECT_EQ(rule("JIGOUDIANHUA").toString(), QStringLiteral("0571-88886666"));
    EXPECT_EQ(rule("TS_CHEXIAORUKUDAN").toInt(), 10);
    EXPECT_EQ(usd.XiTongGuiZeCanShuRec.GLO_TS_CHEXIAOSHOUFEIDAN, 7) << "in force for this session at once";
    EXPECT_EQ(usd.XiTongGuiZeCanShuRec.GLO_TS_CHEXIAORUKUDAN, 10);
}

TEST_F(RuleWindow, EveryWayOfClosingStoresTheRules)
{
    const std::vector<std::pair<const char *, std::function<void(TXiTongGuiZeCanShuFrm &)>>> ways = {
        {"退出", [](TXiTongGuiZeCanShuFrm &w) { w.Button_Exit->click(); }},
        {"close box", [](TXiTongGuiZeCanShuFrm &w) { w.close(); }},
        {"Escape", [](TXiTongGuiZeCanShuFrm &w) { w.reject(); }},
    };
    int days = 20;
    for (const auto &way : ways) {
        TXiTongGuiZeCanShuFrm &w = open();
        // The ways store 21, 22 and 23 in turn, so one that stored nothing would leave the number
        // of the way before it and fail.
        w.NumberBox_TS_CHEXIAOPANDIAN->setValue(++days);
        w.Edit_JIGOUMINGCHENG->setText(QStringLiteral("  城东社区卫生服务站 "));
        w.ComboBox_QIYONGQUANXIANKONGZHI->setCurrentIndex(0);
        way.second(w);
        EXPECT_EQ(rule("TS_CHEXIAOPANDIAN").toInt(), days) << way.first;
        EXPECT_EQ(rule("JIGOUMINGCHENG").toString(), QStringLiteral("城东社区卫生服务站")) << way.first;
        EXPECT_FALSE(rule("QIYONGQUANXIANKONGZHI").toBool()) << way.first;
        window.reset(); // destroying the closed window stores nothing twice
        exec(QStringLiteral("UPDATE G_AC01 SET QIYONGQUANXIANKONGZHI = TRUE"));
    }
}

TEST_F(RuleWindow, WorkstationOptionsAreStoredInTheirSettings)
{
    TXiTongGuiZeCanShuFrm &w = open();
    EXPECT_TRUE(w.Switch_DaYin_ShiFouXianShiYuLan->isChecked()) << "a new workstation previews";
    EXPECT_EQ(w.ComboBox_ShouFeiDanMoRenChuKuFangShi->currentText(), QStringLiteral("同步出库"));
    w.Switch_DaYin_ShiFouXianShiYuLan->setChecked(false);
    w.Switch_DaYin_ShiFouXianShiDaYinJiXuanZe->setChecked(true);
    w.Switch_ZhuJieMian3DDaoHang->setChecked(false);
    w.ComboBox_ShouFeiDanMoRenChuKuFangShi->setCurrentText(QStringLiteral("仅收费不出库"));
    w.close();
    // 0 stands for on and 1 for off: NeedPrintPreview unchecked gives 1, NeedPrintDialog checked
    // gives 0, ZhuJieMian3DDaoHang unchecked gives 1. Reading the numbers as booleans would turn
    // the options round.
    EXPECT_EQ(settings().ReadParamEntryInteger(_TSQLite_IniRec::NeedPrintPreview).toInt(), 1);
    EXPECT_EQ(settings().ReadParamEntryInteger(_TSQLite_IniRec::NeedPrintDialog).toInt(), 0);
    EXPECT_EQ(settings().ReadParamEntryInteger(_TSQLite_IniRec::ZhuJieMian3DDaoHang).toInt(), 1);
    EXPECT_EQ(settings().ReadParamEntryString(_TSQLite_IniRec::ShouFeiDanMoRenChuKuFangShi).toString(),
              QStringLiteral("仅收费不出库"));

    TXiTongGuiZeCanShuFrm &again = open();
    EXPECT_FALSE(again.Switch_DaYin_ShiFouXianShiYuLan->isChecked());
    EXPECT_EQ(again.ComboBox_ShouFeiDanMoRenChuKuFangShi->currentText(), QStringLiteral("仅收费不出库"));
}

TEST_F(RuleWindow, NumberBoxesTakeWholeNumbersWithinTheirRanges)
{
    TXiTongGuiZeCanShuFrm &w = open();
    const struct {
        QSpinBox *box;
        int minimum, maximum;
    } ranges[] = {
        {w.NumberBox_CAOYAOCHUFANG_HANGSHULIANG, 1, 30},  {w.NumberBox_CAOYAOCHUFANG_DUIQIHANZISHU, 3, 12},
        {w.NumberBox_TS_CHEXIAOSHOUFEIDAN, 1, 180},       {w.NumberBox_TS_CHEXIAORUKUDAN, 1, 180},
        {w.NumberBox_TS_CHEXIAOCHUKUDAN, 1, 180},         {w.NumberBox_TS_CHEXIAOPANDIAN, 1, 180},
        {w.NumberBox_TS_CHEXIAOMENZHENRIZHISHENQIAN, 1, 180},
    };
    for (const auto &r : ranges) {
        SCOPED_TRACE(r.box->objectName().toStdString());
        // A value outside the range is pulled to the nearer end: for 1 to 180, 181 becomes 180 and
        // 0 becomes 1. The minimum is set last, which is why closing stores 3 for
        // CAOYAOCHUFANG_DUIQIHANZISHU.
        r.box->setValue(r.maximum + 1);
        EXPECT_EQ(r.box->value(), r.maximum);
        r.box->setValue(r.minimum - 1);
        EXPECT_EQ(r.box->value(), r.minimum);
        EXPECT_EQ(r.box->singleStep(), 1);
    }
    w.close();
    EXPECT_EQ(rule("CAOYAOCHUFANG_DUIQIHANZISHU").toInt(), 3);
}

TEST_F(RuleWindow, QrPicturesAreTakenByTheirBytesAndStoredUnchanged)
{
    TXiTongGuiZeCanShuFrm &w = open();
    EXPECT_TRUE(w.ImageControl_WeiXin->IsEmpty());

    // A PNG whose name says JPEG is a PNG.
    chosenFile = pictureFile(QStringLiteral("weixin.jpg"), "PNG");
    w.Button2->click();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(openDialogs.value(0), QStringLiteral("选择一张图片(Jpg,PNG格式)|JPEG,PNG图像|*.JPG;*.JPEG;*.PNG"));
    EXPECT_FALSE(w.ImageControl_WeiXin->IsEmpty());
    // Compared with the file's own bytes: the picture is stored as chosen, not encoded again, and
    // at the click, before the window closes.
    EXPECT_EQ(dm().ReadRulePictures()[TRulePicture::WeiXin], bytesOf(chosenFile));

    chosenFile = pictureFile(QStringLiteral("fuwu.jpeg"), "JPEG");
    w.Button_FuWuErWeiMa->click();
    EXPECT_EQ(dm().ReadRulePictures()[TRulePicture::FuWu], bytesOf(chosenFile));

    // A GIF whose name says PNG is refused, as is a "PNG" that is no picture.
    const struct {
        // Two kinds of refusal: content recognised as another format is named as unsupported,
        // while content that is no picture, or is damaged after the PNG signature, fails with the
        // second message. The byte counts are given because QByteArray would otherwise stop at the
        // first zero byte.
        QString file;
        QString message;
    } refused[] = {
        {file(QStringLiteral("alipay.png"), QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 13)),
         QStringLiteral("error: 软件支持JPG(JPEG)),PNG两种格式图片,不提供其他格式图片导入!")},
        {file(QStringLiteral("alipay.bmp"), QByteArray("BM\x3a\x00\x00\x00", 6)),
         QStringLiteral("error: 软件支持JPG(JPEG)),PNG两种格式图片,不提供其他格式图片导入!")},
        {file(QStringLiteral("alipay2.png"), QByteArray("not a picture at all")),
         QStringLiteral("error: 保存选择的图片文件错误，可能是不支持的图片格式.\r\n")},
        {file(QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\n broken", 15)),
         QStringLiteral("error: 保存选择的图片文件错误，可能是不支持的图片格式.\r\n")},
    };
    for (const auto &r : refused) {
        shown.clear();
        chosenFile = r.file;
        w.Button4->click();
        ASSERT_EQ(shown.size(), 1) << r.file.toStdString();
        EXPECT_TRUE(shown[0].startsWith(r.message)) << shown[0].toStdString();
        EXPECT_TRUE(w.ImageControl_ZhiFuBao->IsEmpty());
        EXPECT_TRUE(dm().ReadRulePictures()[TRulePicture::ZhiFuBao].isNull());
    }

    // Cancelling the dialog changes nothing; clearing stores NULL.
    shown.clear();
    chosenFile.clear();
    w.Button2->click();
    EXPECT_FALSE(dm().ReadRulePictures()[TRulePicture::WeiXin].isNull());
    w.Button3->click();
    EXPECT_TRUE(w.ImageControl_WeiXin->IsEmpty());
    // Read straight from the table, so that NULL is told from an empty picture.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT SHOUKUANERWEIMA_WEIXIN FROM G_AC01_A1")).isNull());
    EXPECT_FALSE(dm().ReadRulePictures()[TRulePicture::FuWu].isNull()) << "the others stay";
    EXPECT_TRUE(shown.isEmpty());

    // The next opening shows what is stored.
    window.reset();
    TXiTongGuiZeCanShuFrm &again = open();
    EXPECT_FALSE(again.ImageControl_FuWuErWeiMa->IsEmpty());
    EXPECT_TRUE(again.ImageControl_WeiXin->IsEmpty());
}

TEST_F(RuleWindow, AFailedPictureWriteIsReportedAndTheWindowShowsWhatIsStored)
{
    const QByteArray stored = bytesOf(pictureFile(QStringLiteral("qita.png"), "PNG"));
    // Stored before refuseUpdatesOf(), which would turn this write away as well.
    ASSERT_TRUE(dm().StoreRulePicture(TRulePicture::QiTa, stored));
    refuseUpdatesOf(QStringLiteral("G_AC01_A1"));
    TXiTongGuiZeCanShuFrm &w = open();

    chosenFile = pictureFile(QStringLiteral("fuwu.png"), "PNG");
    w.Button_FuWuErWeiMa->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("error: 操作失败!"));
    EXPECT_TRUE(w.ImageControl_FuWuErWeiMa->IsEmpty()) << "nothing was stored";

    shown.clear();
    // Button7 clears the picture. When the clearing fails, the window must go on showing what the
    // table still holds.
    w.Button7->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("error: 操作失败!"));
    EXPECT_FALSE(w.ImageControl_QiTa->IsEmpty()) << "the stored picture is still there";
    EXPECT_EQ(dm().ReadRulePictures()[TRulePicture::QiTa], stored);
}

TEST_F(RuleWindow, TheBackgroundPictureIsChosenOrRemovedForThisWorkstation)
{
    settings().WriteParamEntryString(_TSQLite_IniRec::BeiJingTuPian, QStringLiteral("/old/background.png"));
    TXiTongGuiZeCanShuFrm &w = open();
    EXPECT_EQ(w.Edit_BEIJINGTUPIANLUJING->text(), QStringLiteral("/old/background.png"));

    chosenFile = file(QStringLiteral("anim.png"), QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 13));
    w.CornerButton11->click();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(w.Edit_BEIJINGTUPIANLUJING->text(), QStringLiteral("/old/background.png"));

    chosenFile = pictureFile(QStringLiteral("lobby.jpg"), "JPEG");
    w.CornerButton11->click();
    EXPECT_EQ(w.Edit_BEIJINGTUPIANLUJING->text(), chosenFile);

    chosenFile.clear(); // cancel: no background picture
    w.CornerButton11->click();
    // Cancelling empties this path, whereas cancelling the choice of a QR picture leaves the
    // picture as it was.
    EXPECT_TRUE(w.Edit_BEIJINGTUPIANLUJING->text().isEmpty());
    w.close();
    EXPECT_TRUE(settings().ReadParamEntryString(_TSQLite_IniRec::BeiJingTuPian).toString().isEmpty());
}

TEST_F(RuleWindow, MemberTypeRatioFrom001To500AndTheOtherChanges)
{
    exec(QStringLiteral("INSERT INTO G_JCXXB_A3C1 (HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG, SHIYONGBIAOZHI, "
                        "SHOUFEIBILI) VALUES ('02', '金卡会员', TRUE, 88.5)"));
    TXiTongGuiZeCanShuFrm &w = open();
    // One member type comes with the fresh database and the inserted 02 is the second, so row 1 is
    // the one the test works on.
    ASSERT_EQ(w.StringGrid_HuiYuanLeiXing->rowCount(), 2);
    EXPECT_EQ(w.StringGrid_HuiYuanLeiXing->item(1, 3)->text(), QStringLiteral("   88.50 %"));
    EXPECT_EQ(w.StringGrid_HuiYuanLeiXing->item(1, 4)->text(), QStringLiteral("0"));
    w.StringGrid_HuiYuanLeiXing->setCurrentCell(1, 0);

    QVariant typed;
    QStringList prompts;
    TjzqFunPack::SetInputBoxResponder([&](const TInputBoxRequest &request, QVariant &value) {
        prompts << request.prompt;
        value = typed;
        // An invalid QVariant in typed would act as Cancel; the cases here give a value and so
        // answer OK.
        return typed.isValid() ? mrOk : mrCancel;
    });
    auto ratio = [&] {
        return scalar(QStringLiteral("SELECT SHOUFEIBILI FROM G_JCXXB_A3C1 WHERE HUIYUANLEIXINGHAO = '02'")).toDouble();
    };
    const struct {
        double typed;
        bool accepted;
    } cases[] = {{0.01, true}, {500, true}, {0.0099, false}, {500.001, false}, {0, false}, {-5, false}, {92.5, true}};
    // Both ends are allowed. 0.0099 would round to 0.01 and 500.001 to 500.00, yet both are
    // refused, so the check is made on the unrounded number. The refused entries follow 500, which
    // has to remain stored through all four of them.
    for (const auto &c : cases) {
        shown.clear();
        const double before = ratio();
        typed = c.typed;
        w.Button10->click();
        if (c.accepted) {
            EXPECT_TRUE(shown.isEmpty()) << c.typed;
            EXPECT_DOUBLE_EQ(ratio(), c.typed);
        } else {
            EXPECT_EQ(shown, (QStringList{QStringLiteral("error: 输入收费比例错误,应该介于0.01-500之间")})) << c.typed;
            EXPECT_DOUBLE_EQ(ratio(), before);
        }
        EXPECT_EQ(w.CurrentMemberType()->HUIYUANLEIXINGHAO, QStringLiteral("02")) << "the same type stays selected";
    }
    EXPECT_EQ(prompts.value(0), QStringLiteral("输入<金卡会员>类型的会员收费执行原价比例(0.01-500)之间"));

    typed = QStringLiteral("  钻石会员 ");
    w.Button9->click();
    EXPECT_EQ(w.CurrentMemberType()->HUIYUANLEIXINGMINGCHENG, QStringLiteral("钻石会员"));
    typed = QStringLiteral("   "); // an empty name changes nothing
    w.Button9->click();
    EXPECT_EQ(w.CurrentMemberType()->HUIYUANLEIXINGMINGCHENG, QStringLiteral("钻石会员"));

    shown.clear();
    // No is an answer here, not a way out: it switches the type off, and Yes switches it on.
    answer = mrNo;
    w.Button8->click();
    EXPECT_TRUE(shown.value(0).startsWith(QStringLiteral("confirm: 请选择 使用 或者 关闭  <钻石会员> 类型")));
    EXPECT_FALSE(w.CurrentMemberType()->SHIYONGBIAOZHI);
    answer = mrYes;
    w.Button8->click();
    EXPECT_TRUE(w.CurrentMemberType()->SHIYONGBIAOZHI);
    EXPECT_EQ(w.StringGrid_HuiYuanLeiXing->item(1, 1)->checkState(), Qt::Checked);
}

namespace {

// Builds on RuleWindow with one stocked item, MLSN 601 at 40, and a responder that answers the
// request for the code. Clearing passes up to four gates in order: the right, the confirming
// question, the backup offer when there is one, and the code. The tests stop it at each of them.
class StockClearing : public RuleWindow
{
protected:
    void SetUp() override
    {
        RuleWindow::SetUp();
        exec(QStringLiteral("INSERT INTO G_3MMX (MLSN, LB_3MDLB, MC, DJ_SJ, R_GUID, ISLOCKED, YPSFCFY, YPSFJY, "
                            "R_LASTMODIFYTIME, SHIFOUXITONGGUANLI, KCSL) VALUES (601, '西药', '阿莫西林胶囊', 12, "
                            "FUN_GENUUID_D(), FALSE, FALSE, FALSE, LOCALTIMESTAMP, FALSE, 40)"));
        TjzqFunPack::SetInputQueryResponder([this](const QString &caption, const QStringList &prompts,
                                                   QStringList &values) {
            // Records the request and hands the code to typed, which decides what is entered; with
            // typed unset the dialog is cancelled. In "输入 042 以确认清空操作" the code starts at index 3,
            // after two characters and a blank.
            asked << caption + QLatin1Char('|') + prompts.join(QLatin1Char('|'));
            // The code stands between "输入 " and " 以确认清空操作".
            code = prompts.value(0).mid(3, 3);
            values = QStringList{typed ? typed(code) : QString()};
            return typed ? mrOk : mrCancel;
        });
    }
    void TearDown() override
    {
        // Both hooks are static and outlive the window, and a test's lambda may refer to its own
        // local variables, so they are cleared before the next test.
        TXiTongGuiZeCanShuFrm::BackupWindowAvailable = nullptr;
        TXiTongGuiZeCanShuFrm::OpenBackupWindow = nullptr;
        RuleWindow::TearDown();
    }
    // The session's grant of the right, as the login loads it.
    void grantClearing(bool granted = true)
    {
        _TQuanXianRecord grant;
        grant.QUANXIANSN = _TQuanXian_Rec::YeWuGuiZe_QingKongKuCun;
        grant.QUANXIANMINGCHENG = QStringLiteral("库存数据清空");
        grant.SHIFOUSHOUQUAN = granted;
        usd.AppendRightItem(grant.QUANXIANSN, grant);
    }
    int stock() { return scalar(QStringLiteral("SELECT KCSL FROM G_3MMX WHERE MLSN = 601")).toInt(); }

    QStringList asked;
    QString code;
    std::function<QString(const QString &code)> typed;
};

} // namespace

TEST_F(StockClearing, WithoutTheRightNothingIsAskedAndNothingCleared)
{
    // The right is checked with rights control on; answer and typed are set to let the clearing
    // through, so the withheld right is the one thing that can stop it.
    ASSERT_TRUE(usd.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI);
    grantClearing(false);
    TXiTongGuiZeCanShuFrm &w = open();
    answer = mrYes;
    typed = [](const QString &code) { return code; };
    w.Button12->click();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("error: 你没有执行 < 库存数据清空 > 的授权,请联系管理员获取该操作权限")}));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(stock(), 40);
}

TEST_F(StockClearing, WhatWillBeDeletedIsSaidFirstAndNoStops)
{
    grantClearing();
    TXiTongGuiZeCanShuFrm &w = open();
    answer = mrNo;
    typed = [](const QString &code) { return code; };
    w.Button12->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("confirm: 确认清空全部药材库存数据吗?")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("无法恢复")));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(stock(), 40);
}

TEST_F(StockClearing, TheThreeDigitCodeMustBeTypedAsShownLeadingZerosIncluded)
{
    grantClearing();
    TXiTongGuiZeCanShuFrm &w = open();
    answer = mrYes;
    // The code as a number: "042" typed as "42" is refused, "317" typed as
    // "317" clears.
    typed = [](const QString &code) { return QString::number(code.toInt()); };
    bool sawLeadingZero = false;
    // The code is random, so the loop runs until one starts with 0, at most 2000 times. "042"
    // comes back as "42" and must leave the stock at 40; a code such as "317" comes back unchanged
    // and clears it to 0. The stock is put back to 40 on each pass, otherwise a refusal after a
    // clearing would find 0.
    for (int i = 0; i < 2000 && !sawLeadingZero; ++i) {
        shown.clear();
        exec(QStringLiteral("UPDATE G_3MMX SET KCSL = 40"));
        w.Button12->click();
        ASSERT_EQ(code.size(), 3);
        ASSERT_TRUE(code.at(0).isDigit() && code.at(1).isDigit() && code.at(2).isDigit()) << code.toStdString();
        sawLeadingZero = code.startsWith(QLatin1Char('0'));
        if (sawLeadingZero) {
            EXPECT_EQ(shown.value(1), QStringLiteral("error: 输入的随机确认码不一致,停止清空操作")) << code.toStdString();
            EXPECT_EQ(stock(), 40);
        } else {
            EXPECT_EQ(shown.value(1), QStringLiteral("info: 操作成功!")) << code.toStdString();
            EXPECT_EQ(stock(), 0);
        }
    }
    ASSERT_TRUE(sawLeadingZero);
    EXPECT_EQ(asked.value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("输入随机确认码以确认清空操作"));

    shown.clear();
    typed = nullptr; // cancel
    w.Button12->click();
    // The question alone: cancelling the code ends without a further message. The stock is 40
    // because the last pass of the loop was refused.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(stock(), 40);

    shown.clear();
    // Extra digits are not cut off: "0429" for 042 is refused. Blanks around the code, tried next,
    // are trimmed and accepted.
    typed = [](const QString &code) { return code + QStringLiteral("9"); };
    w.Button12->click();
    EXPECT_EQ(shown.value(1), QStringLiteral("error: 输入的随机确认码不一致,停止清空操作"));
    EXPECT_EQ(stock(), 40);

    shown.clear();
    typed = [](const QString &code) { return QStringLiteral(" ") + code + QStringLiteral(" "); };
    w.Button12->click();
    EXPECT_EQ(shown.value(1), QStringLiteral("info: 操作成功!"));
    EXPECT_EQ(stock(), 0);
}

TEST_F(StockClearing, ABackupIsOfferedFirstWhenTheProgramHasABackupWindow)
{
    grantClearing();
    int backupsOpened = 0;
    TXiTongGuiZeCanShuFrm::BackupWindowAvailable = [] { return true; };
    TXiTongGuiZeCanShuFrm::OpenBackupWindow = [&] { ++backupsOpened; };
    TXiTongGuiZeCanShuFrm &w = open();
    // An unsaved change, there to show later that choosing the backup closes the window, which
    // stores the rules.
    w.NumberBox_TS_CHEXIAOCHUKUDAN->setValue(9);
    answer = mrYes;
    typed = [](const QString &code) { return code; };
    w.Button12->click();
    // Two questions, the clearing and the backup. Yes to the second opens the backup window and
    // ends the clearing before a code is asked for.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("confirm: 清空的数据无法恢复,建议先备份数据。")));
    EXPECT_EQ(backupsOpened, 1);
    EXPECT_TRUE(asked.isEmpty()) << "no code: the backup comes first";
    EXPECT_EQ(stock(), 40);
    EXPECT_EQ(rule("TS_CHEXIAOCHUKUDAN").toInt(), 9) << "the window closed, storing the rules";

    // Declining the backup goes on to the code.
    TjzqFunPack::SetDialogResponder([this](TMessageBoxKind, const QString &msg) {
        // The two questions need different replies now, which the single answer cannot give: No to
        // the backup, Yes to the clearing. The text is recorded without its kind in front.
        shown << msg;
        return msg.startsWith(QStringLiteral("清空的数据无法恢复")) ? mrNo : mrYes;
    });
    TXiTongGuiZeCanShuFrm &again = open();
    again.Button12->click();
    EXPECT_EQ(backupsOpened, 1);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(stock(), 0);
}
