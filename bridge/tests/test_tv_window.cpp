// The TV display content window on a fresh clinic database, driven through
// its controls; every dialog is answered by the test.
#include "TestProgramFolder.h"

#include "UAdminFileDialog.h"
#include "UAnZhuoTVZhanShiPingGuanHuFrm.h"
#include "UBridgeFraming.h"
#include "UComboColorBox.h"
#include "UGloResourceString.h"
#include "UjzqFunPack.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Encodes a small one-colour image in memory, giving the bytes a real file of that format would
// have. The same format gives the same bytes on each call, which lets a test compare a stored
// picture with a fresh one.
QByteArray picture(const char *format)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Answers for the operator through three responders. A test sets chosen and typed beforehand and
// reads shown, captions and prompts afterwards; the database is asked directly, so what the window
// displays is never taken as proof of what it stored.
class TVWindow : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        usd.UserSN = 1;
        // The prefix lets a test check the kind of message and its text in one comparison.
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind kind, const QString &msg) {
            shown << QString::fromLatin1(kind == TMessageBoxKind::Error ? "error: " : "info: ") + msg;
            return mrOk;
        });
        // An empty chosen is what a cancelled file dialog returns. The value stays in force for
        // later dialogs until the test changes it.
        SetOpenFileResponder([this](const QString &caption, const QString &) {
            captions << caption;
            return chosen;
        });
        TjzqFunPack::SetInputBoxResponder([this](const TInputBoxRequest &request, QVariant &value) {
            prompts << request.prompt;
            // Only a null typed cancels. An empty or blank text is an answer, and it is up to the
            // window to refuse it.
            if (typed.isNull())
                return mrCancel;
            value = typed;
            return mrOk;
        });
    }
    void TearDown() override
    {
        // The window goes first, since closing it may save a text and raise a message: the
        // responders and the database must still be there.
        window.reset();
        TjzqFunPack::SetDialogResponder(nullptr);
        TjzqFunPack::SetInputBoxResponder(nullptr);
        SetOpenFileResponder(nullptr);
        FreshDatabaseTest::TearDown();
    }

    // The new window is built before the old one is destroyed by the assignment. References from
    // an earlier call are invalid afterwards.
    TAnZhuoTVZhanShiPingGuanHuFrm &open()
    {
        window = std::make_unique<TAnZhuoTVZhanShiPingGuanHuFrm>(nullptr, &usd);
        // The unique_ptr owns the window; if closing deleted it as well, it would be freed twice,
        // and a test could not use it after close().
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        return *window;
    }
    // The name is free to contradict the content, which the picture test makes use of. The file is
    // closed as f goes out of scope, so the bytes are on disk when the path is returned.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Clears shown first, so that afterwards it holds just the messages of this click. Actions
    // made without this helper add to what is already there.
    void click(QPushButton *button)
    {
        shown.clear();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Column and table names cannot be bound as parameters, so these helpers put them into the
    // text. They take fixed names from the tests only.
    QVariant tv(const char *column) { return scalar(QStringLiteral("SELECT %1 FROM G_AM01").arg(QLatin1String(column))); }
    int count(const char *table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(); }
    // Makes every later change of the table fail in the database.
    void refuse(const char *table, const char *when)
    {
        // The exception has to exist before the trigger that names it. Both names are fixed, so a
        // test can call this once, and the refusal lasts for the rest of that test. Raised before
        // the change, it leaves the row as it was.
        exec(QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused by the test'"));
        exec(QStringLiteral("CREATE TRIGGER T_TEST_REFUSE FOR %1 BEFORE %2 AS BEGIN EXCEPTION E_TEST_REFUSED; END")
                 .arg(QLatin1String(table), QLatin1String(when)));
    }

    // One message: "操作失败!", with the reason the data layer gave beneath it.
    bool failureShown() const { return shown.size() == 1 && shown.first().startsWith(failed); }

    TmyUserSecurityData usd;
    std::unique_ptr<TAnZhuoTVZhanShiPingGuanHuFrm> window;
    QTemporaryDir dir;
    QStringList shown;
    QStringList captions;
    QStringList prompts;
    QString chosen;
    // A QVariant, because null for cancelled has to differ from an empty text.
    QVariant typed;
    const QString ok = QStringLiteral("info: ") + _ucsvT_CaoZuo_ChengGong;
    const QString failed = QStringLiteral("error: ") + _ucsvT_CaoZuo_ShiBai;
};

} // namespace

// Stores values that need care when they are loaded, then opens the window and compares its
// controls with them.
TEST_F(TVWindow, OpensWithTheStoredSettingsColoursOpaque)
{
    // The mode is stored with blanks around it and must still find its button, while the trailing
    // blank of the call text has to stay. 16711680 is 0x00FF0000, red with alpha 0, and 300 is
    // more than the size box can hold.
    exec(QStringLiteral("UPDATE G_AM01 SET AM01A3_ZHANSHIPING_FANGSHI = ' 宣传图片 ', AM01A3_ZHANSHIPING_JIAOHAO_XM = '模糊', "
                        "AM01A3_ZHANSHIPING_JIAOHAO_1 = '请安静 ', AM01A3_ZHANSHIPING_JIAOHAO_YS = 16711680, "
                        "AM01A3_ZHANSHIPING_WENZI_YANSE1 = 0, AM01A3_ZHANSHIPING_JIAOHAO_ZH = 300, "
                        "AM01A3_ZHANSHIPING_ZUOKONGBAI = 7, AM01A3_JIAOHAOBIAO_TOUXIANG = TRUE"));
    TAnZhuoTVZhanShiPingGuanHuFrm &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("安卓智能电视机顶盒展示屏内容管护"));
    EXPECT_TRUE(w.RadioButton_ZhanShiPing_TuPian->isChecked());
    EXPECT_EQ(w.TabControl_ZhanShiPing->currentWidget(), w.TabItem_TuPian);
    EXPECT_TRUE(w.RadioButton_XingMing_MoHu->isChecked());
    EXPECT_EQ(w.Edit_ZhanShiPing_JIaoHao_1->text(), QStringLiteral("请安静 "));
    EXPECT_EQ(w.ComboColorBox_JiaoHao_YanSe->Color(), 0xFFFF0000u) << "alpha 0 is shown opaque";
    EXPECT_EQ(w.ComboColorBox_WenZi_BeiJingYanSe->Color(), 0xFF000000u);
    EXPECT_EQ(w.NumberBox_JiaoHao_ZiHao->value(), 128) << "brought into the box's range";
    EXPECT_EQ(w.NumberBox_ZuoKongBai->value(), 7);
    EXPECT_TRUE(w.CheckBox_JiaoHaoBiao_TouXiang->isChecked());

    // A mode text that matches no button leaves the group unselected.
    window.reset();
    // 'TV' is the text of none of the modes and the name setting is NULL, so neither group has
    // anything to select.
    exec(QStringLiteral("UPDATE G_AM01 SET AM01A3_ZHANSHIPING_FANGSHI = 'TV', AM01A3_ZHANSHIPING_JIAOHAO_XM = NULL"));
    TAnZhuoTVZhanShiPingGuanHuFrm &again = open();
    for (QRadioButton *b : {again.RadioButton_ZhanShiPing_GuaHaoPaiDui, again.RadioButton_ZhanShiPing_WenZi,
                            again.RadioButton_ZhanShiPing_TuPian, again.RadioButton_XingMing_XianShi,
                            again.RadioButton_XingMing_MoHu})
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();

    // Numbers outside the ranges cannot be entered.
    const struct {
        QSpinBox *box;
        int low, high;
    } ranges[] = {{again.NumberBox_JiaoHao_ZiHao, 8, 128},
                  {again.NumberBox_ZhanShiPing_WenZi_ZiHao, 8, 128},
                  {again.NumberBox_JiaoHao_ZuiJinHuJiaoTiXingShuLiang, 0, 20},
                  {again.NumberBox_ZuoKongBai, 0, 150},
                  {again.NumberBox_YouKongBai, 0, 150}};
    // One step beyond each end must be pulled back: for the first box 129 becomes 128 and 7
    // becomes 8.
    for (const auto &r : ranges) {
        r.box->setValue(r.high + 1);
        EXPECT_EQ(r.box->value(), r.high);
        r.box->setValue(r.low - 1);
        EXPECT_EQ(r.box->value(), r.low);
    }
    // The text box previews the texts' size and colour.
    again.NumberBox_ZhanShiPing_WenZi_ZiHao->setValue(40);
    // The colour is given with alpha 0, and the preview below must show it with alpha FF, like the
    // colours loaded from the database.
    again.ComboColorBox_WenZi_WenZiYanSe->SetColor(0x00123456u);
    EXPECT_EQ(again.Memo_WenZi->font().pointSize(), 40);
    EXPECT_EQ(again.Memo_WenZi->palette().color(QPalette::Text).rgba(), 0xFF123456u);
}

TEST_F(TVWindow, SavingWritesEverySettingAndSaysSoOnlyWhenItDid)
{
    // With both choices NULL no button is selected, so the save has to fall back on its defaults.
    // The two numbers start at 1 and 2, so the 523 found later must come from the save.
    exec(QStringLiteral("UPDATE G_AM01 SET AM01A3_ZHANSHIPING_FANGSHI = NULL, AM01A3_ZHANSHIPING_JIAOHAO_XM = NULL, "
                        "AM01A2_1 = 1, AM01A2_2 = 2"));
    TAnZhuoTVZhanShiPingGuanHuFrm &w = open();
    w.Edit_ZhanShiPing_JIaoHao_2->setText(QStringLiteral(" 请按号就诊"));
    w.NumberBox_JiaoHao_ZuiJinHuJiaoTiXingShuLiang->setValue(5);
    // Alpha 80 is given here, but the stored value has alpha FF: 0x80102030 is saved as
    // 0xFF102030.
    w.ComboColorBox_JiaoHao_YanSe->SetColor(0x80102030u);
    w.CheckBox_JiaoHaoBiao_DiSeJiaoTi->setChecked(true);
    click(w.Button_CunPan);
    EXPECT_EQ(shown, QStringList{ok});
    // No mode and no names chosen: the texts and the full names.
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_FANGSHI").toString(), _dbFieldValue_ZhanShiPing_FangShi_WenZi);
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_JIAOHAO_XM").toString(), _dbFieldValue_ZhanShiPing_XingMing_XianShi);
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_JIAOHAO_2").toString(), QStringLiteral(" 请按号就诊"));
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_JIAOHAO_ZJ").toInt(), 5);
    // Read as a 64-bit number, since 0xFF102030 is 4279246896 and does not fit a signed 32-bit
    // one.
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_JIAOHAO_YS").toLongLong(), 0xFF102030LL);
    EXPECT_TRUE(tv("AM01A3_JIAOHAOBIAO_DISEJIAOTI").toBool());
    EXPECT_EQ(tv("AM01A2_1").toInt(), 523);
    EXPECT_EQ(tv("AM01A2_2").toInt(), 523);

    // A real click, so the page behind the button must change with it, before anything is saved.
    QTest::mouseClick(w.RadioButton_ZhanShiPing_GuaHaoPaiDui, Qt::LeftButton);
    EXPECT_EQ(w.TabControl_ZhanShiPing->currentWidget(), w.TabItem_GuaHaoPaiDui);
    QTest::mouseClick(w.RadioButton_XingMing_MoHu, Qt::LeftButton);
    click(w.Button_CunPan);
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_FANGSHI").toString(), _dbFieldValue_ZhanShiPing_FangShi_JiaoHao);
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_JIAOHAO_XM").toString(), _dbFieldValue_ZhanShiPing_XingMing_MoHu);

    // A save the database refuses says so, and changes nothing.
    refuse("G_AM01", "UPDATE");
    // Chooses a mode different from the stored one, otherwise an unchanged row would prove
    // nothing.
    QTest::mouseClick(w.RadioButton_ZhanShiPing_TuPian, Qt::LeftButton);
    click(w.Button_CunPan);
    EXPECT_TRUE(failureShown()) << shown.join(QLatin1Char('|')).toStdString();
    // Still the mode of the last save that succeeded, although the window now has the picture mode
    // selected.
    EXPECT_EQ(tv("AM01A3_ZHANSHIPING_FANGSHI").toString(), _dbFieldValue_ZhanShiPing_FangShi_JiaoHao);
}

// Offers files whose names and contents disagree, and counts the stored rows after each one.
TEST_F(TVWindow, PicturesAreJudgedByTheirFirstBytes)
{
    TAnZhuoTVZhanShiPingGuanHuFrm &w = open();
    // "剔除图片" on an empty list does nothing.
    click(w.Button_TiChuTuPian);
    EXPECT_TRUE(shown.isEmpty());

    // A PNG named .jpg is accepted, a GIF named .png is not. The dqt row alters only the first
    // four bytes of a JPEG that is otherwise accepted and is refused for it, and short.png ends
    // before a PNG signature is complete.
    const struct {
        const char *name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"photo.jpg", picture("PNG"), ok},                                       // a PNG named .jpg
        {"photo2.jpeg", picture("JPEG"), ok},
        {"dqt.jpg", QByteArray("\xFF\xD8\xFF\xDB", 4) + picture("JPEG").mid(4), QStringLiteral("error: ") + _ucsvFuJianZiLiao_LoadImageError1},
        {"picture.bmp", picture("BMP"), QStringLiteral("error: ") + _ucsvFuJianZiLiao_LoadImageError1},
        {"anim.png", QByteArray("GIF89a") + QByteArray(40, '\0'), QStringLiteral("error: ") + _ucsvFuJianZiLiao_LoadImageError1},
        {"short.png", QByteArray("\x89PN", 3), QStringLiteral("error: ") + _ucsvFuJianZiLiao_LoadImageError1},
    };
    int stored = 0;
    for (const auto &c : cases) {
        chosen = file(QLatin1String(c.name), c.bytes);
        click(w.Button_JiaRuTuPian);
        ASSERT_EQ(shown.size(), 1) << c.name;
        EXPECT_EQ(shown.first(), c.message) << c.name;
        // Adds 1 for an accepted file and 0 for a refused one, so the expected row count runs 1, 2
        // and then stays at 2.
        stored += c.message == ok;
        EXPECT_EQ(count("G_AM01_A1"), stored) << c.name;
    }
    EXPECT_EQ(captions.first(), QStringLiteral("选择一张图片(Jpg,PNG格式)"));
    // The file's bytes are stored unchanged; the new picture is selected.
    EXPECT_EQ(w.StringGrid_TuPian->rowCount(), 2);
    // Rows count from 0 without a header row, so 1 is the second and newest picture.
    EXPECT_EQ(w.StringGrid_TuPian->currentRow(), 1);
    // The lowest number belongs to the first file added, photo.jpg, which holds PNG bytes despite
    // its name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FIRST 1 ZHANSHIPING_TUPIAN FROM G_AM01_A1 ORDER BY MINGXIJILUSN")).toByteArray(),
              picture("PNG"));

    // A PNG head on bytes that do not decode.
    chosen = file(QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'x'));
    click(w.Button_JiaRuTuPian);
    ASSERT_EQ(shown.size(), 1);
    // The eight signature bytes pass the first check, so this failure comes later and has a
    // message of its own. Only its beginning is compared.
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("error: 保存选择的图片文件错误"))) << shown.first().toStdString();
    // A cancelled dialog does nothing.
    chosen.clear();
    click(w.Button_JiaRuTuPian);
    EXPECT_TRUE(shown.isEmpty());

    // Takes out the selected picture and leaves one of the two; the broken file was never stored.
    click(w.Button_TiChuTuPian);
    EXPECT_EQ(shown, QStringList{ok});
    EXPECT_EQ(count("G_AM01_A1"), 1);
    EXPECT_EQ(w.StringGrid_TuPian->rowCount(), 1);
}

TEST_F(TVWindow, AddingATextAsksForItAndAFailedInsertSaysSo)
{
    TAnZhuoTVZhanShiPingGuanHuFrm &w = open();
    // Cancelled, empty and too long texts add nothing.
    click(w.Button_JiaRuWenZi);
    EXPECT_TRUE(shown.isEmpty());
    // The prompt is recorded even though typed is still null and the box was cancelled. value(0)
    // gives an empty string if nothing was asked, so the test would fail there without an invalid
    // access.
    EXPECT_EQ(prompts.value(0), _ucsvAnZhuoZhanShiPing_ShuRuWenZi);
    // Blanks alone count as an empty text.
    typed = QStringLiteral("   ");
    click(w.Button_JiaRuWenZi);
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + _ucsvAnZhuoZhanShiPing_WenZiKong});
    // One character over the limit. The limit counts characters, not bytes: this one takes three
    // bytes in UTF-8.
    typed = QString(201, QChar(0x6587));
    click(w.Button_JiaRuWenZi);
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: 文字不能超过 200 字,现在是 201 字")});
    EXPECT_EQ(count("G_AM01_A2"), 0);

    // Exactly 200 characters are still accepted. Unlike a picture, an added text brings no success
    // message.
    typed = QString(200, QChar(0x6587));
    click(w.Button_JiaRuWenZi);
    EXPECT_TRUE(shown.isEmpty());
    typed = QStringLiteral("周日上午休息");
    click(w.Button_JiaRuWenZi);
    EXPECT_EQ(count("G_AM01_A2"), 2);
    ASSERT_EQ(w.StringGrid_WenZi->rowCount(), 2);
    EXPECT_EQ(w.StringGrid_WenZi->currentRow(), 1) << "the new text is selected";
    EXPECT_EQ(w.Memo_WenZi->toPlainText(), QStringLiteral("周日上午休息"));
    // The success message must not end up as a row among the texts.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AM01_A2 WHERE ZHANSHIPING_WENZI = '操作成功!'")).toInt(), 0);

    // Only inserts fail from here on. The count below stays at 2, so the refused text has left no
    // row.
    refuse("G_AM01_A2", "INSERT");
    typed = QStringLiteral("另一条");
    click(w.Button_JiaRuWenZi);
    EXPECT_TRUE(failureShown()) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count("G_AM01_A2"), 2);
}

// Follows edits in the box through the events that save or drop them: another row selected, the
// window closed, the row deleted.
TEST_F(TVWindow, TextTypedOverARowIsSavedWhenTheSelectionMovesAndOnClose)
{
    // Added through the data layer before the window opens, so it finds both rows on loading. The
    // returned number is the row's MINGXIJILUSN, which the lambda below uses to read the text
    // back.
    const qint64 first = dm().TVZhanShiPingGuiZe_ShangChuanZhanShiWenZi(&usd, QStringLiteral("第一条"));
    const qint64 second = dm().TVZhanShiPingGuiZe_ShangChuanZhanShiWenZi(&usd, QStringLiteral("第二条"));
    // The later row must have the higher number; the test counts on the first text in grid row 0
    // and the second in row 1.
    ASSERT_GT(second, first);
    auto text = [&](qint64 sn) {
        return scalar(QStringLiteral("SELECT ZHANSHIPING_WENZI FROM G_AM01_A2 WHERE MINGXIJILUSN = %1").arg(sn)).toString();
    };
    TAnZhuoTVZhanShiPingGuanHuFrm &w = open();
    ASSERT_EQ(w.StringGrid_WenZi->currentRow(), 0);
    EXPECT_EQ(w.Memo_WenZi->toPlainText(), QStringLiteral("第一条"));
    w.Memo_WenZi->selectAll();
    // Typed as single key events over the selected old text, the way an operator would do it.
    // Later edits set the text directly.
    QTest::keyClicks(w.Memo_WenZi, QStringLiteral("Closed on Sunday"));
    // Leaving row 0 writes the box into the first record, and only then is the second text loaded
    // into the box.
    w.StringGrid_WenZi->setCurrentCell(1, 0);
    EXPECT_EQ(text(first), QStringLiteral("Closed on Sunday"));
    EXPECT_EQ(w.Memo_WenZi->toPlainText(), QStringLiteral("第二条"));

    // The box takes no more than the longest text.
    w.Memo_WenZi->setPlainText(QString(250, QLatin1Char('x')));
    EXPECT_EQ(w.Memo_WenZi->toPlainText().size(), TAnZhuoTVZhanShiPingGuanHuFrm::kMaxTextLength);
    w.Memo_WenZi->setPlainText(QStringLiteral("关窗前改的"));
    // No other row is selected here, so closing alone has to save the edit. The 250 letters were
    // replaced before that and never reach the table.
    w.close();
    EXPECT_EQ(text(second), QStringLiteral("关窗前改的"));
    EXPECT_TRUE(shown.isEmpty());

    // A text emptied is not saved: the row keeps its text.
    TAnZhuoTVZhanShiPingGuanHuFrm &again = open();
    again.Memo_WenZi->clear();
    again.StringGrid_WenZi->setCurrentCell(1, 0);
    // Nothing has cleared shown since it was found empty above, so this is the only message the
    // move raised.
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: ") + _ucsvAnZhuoZhanShiPing_WenZiKong});
    EXPECT_EQ(text(first), QStringLiteral("Closed on Sunday"));

    // Typed over a row that is then deleted, the text goes with the row.
    again.Memo_WenZi->setPlainText(QStringLiteral("不会保存"));
    // The refused save did not hold the selection back: the second row is current now, and it is
    // the one deleted, with its unsaved text. The first record remains, as the last line confirms.
    click(again.Button_TiChuWenZi);
    EXPECT_EQ(shown, QStringList{ok});
    EXPECT_EQ(count("G_AM01_A2"), 1);
    EXPECT_EQ(text(first), QStringLiteral("Closed on Sunday"));
}

TEST_F(TVWindow, ThePackageIsStoredCompressedAndClearedAndFailuresSaySo)
{
    TAnZhuoTVZhanShiPingGuanHuFrm &w = open();
    // One message serves all three cases: no path, an empty file and a path where no file exists.
    const QString message = QStringLiteral("error: ") + _ucsvAnZhuoZhanShiPingJiPingBanGuanHu_ShengJiWenJianBuCunZai;
    // Nothing chosen, an empty file, a file gone: nothing stored.
    click(w.Button_ShangChuan);
    EXPECT_EQ(shown, QStringList{message});
    chosen = file(QStringLiteral("empty.apk"), QByteArray());
    // Choosing only puts the path into the edit box. The file is looked at when the upload button
    // is clicked, so a path written into the box by hand works the same way.
    click(w.Button_XuanQu);
    EXPECT_EQ(w.Edit_APPFile->text(), chosen);
    EXPECT_EQ(captions.last(), QStringLiteral("选择安卓APP升级包"));
    click(w.Button_ShangChuan);
    EXPECT_EQ(shown, QStringList{message});
    // No file of this name was ever written to the folder.
    w.Edit_APPFile->setText(dir.filePath(QStringLiteral("gone.apk")));
    click(w.Button_ShangChuan);
    EXPECT_EQ(shown, QStringList{message});
    EXPECT_TRUE(tv("AM01A2_3").isNull());

    // Four leading bytes followed by the numbers 0 to 4999 as digits make 18894 bytes, enough for
    // the compression to have something to work on.
    QByteArray apk("PK\x03\x04", 4);
    for (int i = 0; i < 5000; ++i)
        apk.append(QByteArray::number(i));
    chosen = file(QStringLiteral("tv.apk"), apk);
    click(w.Button_XuanQu);
    click(w.Button_ShangChuan);
    EXPECT_EQ(shown, QStringList{ok});
    const QByteArray packed = tv("AM01A2_3").toByteArray();
    EXPECT_TRUE(packed.startsWith(QByteArray("\x78\x01", 2))) << "zlib at the fastest level";
    QByteArray unpacked;
    ASSERT_TRUE(InflateBlock(packed, 1 << 20, unpacked));
    // The stored form is compared after unpacking, so the test does not depend on how tightly zlib
    // packed it.
    EXPECT_EQ(unpacked, apk);

    click(w.Button_QingChu);
    EXPECT_EQ(shown, QStringList{ok});
    // Clearing leaves NULL in the column, the same state as before the first upload.
    EXPECT_TRUE(tv("AM01A2_3").isNull());

    // Cancelling the file dialog empties the box.
    chosen.clear();
    // The box still held the path of tv.apk, so the cancelled dialog must actively empty it.
    click(w.Button_XuanQu);
    EXPECT_TRUE(w.Edit_APPFile->text().isEmpty());

    refuse("G_AM01", "UPDATE");
    // The box was just emptied, so the existing package is entered again. Without a file that can
    // be read, the upload would stop at the missing-file message and never reach the refused
    // update.
    w.Edit_APPFile->setText(dir.filePath(QStringLiteral("tv.apk")));
    click(w.Button_ShangChuan);
    EXPECT_TRUE(failureShown()) << shown.join(QLatin1Char('|')).toStdString();
    // Clearing updates the same table, so the one trigger makes both buttons fail.
    click(w.Button_QingChu);
    EXPECT_TRUE(failureShown()) << shown.join(QLatin1Char('|')).toStdString();
}
