// Draws the charging desk with an ad-hoc bill, its catalogue popup and its
// menu, the barcode scan dialog and the overprint settings on a fresh
// database, for a person to look at:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/frontdesk/frontdesk_screenshots /tmp/folder
#include "TestProgramFolder.h"
#include "UGloResourceString.h"
#include "UGuaHaoDanGuanHuFrm.h"
#include "UGuaHaoDengJiGuanLiFrm.h"
#include "UHuaJiaShouFeiFrm.h"
#include "UPatientCard.h"
#include "UJiDaFaPiaoTaoDaGeShiFrm.h"
#include "UPardexaApplication.h"
#include "UTiaoMaSaoMiaoFrm.h"
#include "UjzqFunPack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

// Seeds a few catalogue items, then works real windows with synthetic keys and clicks and writes
// each state to a PNG. main fills g_usd from the login session before anything uses it, because
// the seeding calls and the desk windows are handed a pointer to it. Two responders answer the
// input and message boxes, so the run does not wait for a person. The scan dialog takes its lines
// from the bill built at the desk, so the desk steps have to come first.
TmyUserSecurityData g_usd;

// The key is drawn from the sequence before the row is written, so it can be returned afterwards;
// main uses it to attach a barcode to the first drug. The price text must parse, because the
// optional from Money::parse is dereferenced directly.
qint64 item(TMyDataModule &dm, const QString &name, const QString &cls, const char *price, const QString &gg,
            const QString &dw, const QString &jsm)
{
    _T3MLRec rec;
    rec.MLSN = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_3MMXSN"));
    rec.LB_3MDLB = cls;
    rec.MC = name;
    rec.GG = gg;
    rec.DW = dw;
    rec.DJ_SJ = *Money::parse(QString::fromLatin1(price));
    rec.JSM = jsm;
    rec.MRYL = 1;
    rec.YBLB = _dbFieldValue_3DICT_Insure_A;
    dm.SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&g_usd, rec);
    return rec.MLSN;
}

// Pending layout and paint events run before the grab, so the picture shows the state the last
// step left. The folder must already exist, since saving a pixmap creates no directories; main
// calls mkpath for that.
void save(QWidget *w, const QString &folder, const QString &name)
{
    QApplication::processEvents();
    w->grab().save(folder + QLatin1Char('/') + name);
}

} // namespace

int main(int argc, char **argv)
{
    TPardexaApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/frontdesk_screens");
    QDir().mkpath(out);
    TestProgramFolder folder;
    TMyDataModule &dm = folder.Data();
    dm.FDConnection_MainFireBird.Open();
    dm.FillLoginSession(1, &g_usd);
    const qint64 drug = item(dm, QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "12.35",
                             QStringLiteral("0.25g*24粒"), QStringLiteral("盒"), QStringLiteral("AMXLJN"));
    item(dm, QStringLiteral("阿莫西林克拉维酸钾片"), _dbFieldValue_3MDLB_XiYao, "28.6", QStringLiteral("0.375g*12片"),
         QStringLiteral("盒"), QStringLiteral("AMXLKLWSJP"));
    item(dm, QStringLiteral("静脉输液"), _dbFieldValue_3MDLB_ZhenLiao, "15", QStringLiteral("次"), QStringLiteral("次"),
         QStringLiteral("JMSY"));
    item(dm, QStringLiteral("医用纱布"), _dbFieldValue_3MDLB_WeiCai, "2.5", QStringLiteral("8cm*10cm"),
         QStringLiteral("包"), QStringLiteral("YYSB"));
    dm.SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(&g_usd, drug, 2, QStringLiteral("6901234567892"));

    QList<int> quantities{2, 1, 3};
    // Input boxes are answered 2, 1, 3 in the order they come up, and 1 from then on. The lambda
    // holds quantities by reference, so it must be dropped before that list goes out of scope.
    TjzqFunPack::SetInputBoxResponder([&](const TInputBoxRequest &, QVariant &value) {
        value = quantities.isEmpty() ? 1 : quantities.takeFirst();
        return mrOk;
    });
    TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return mrYes; });

    THuaJiaShouFeiFrm desk(nullptr, &g_usd);
    // The desk lives on the stack, so Qt must not delete it when it closes.
    desk.setAttribute(Qt::WA_DeleteOnClose, false);
    desk.show();
    // The texts are JSM codes seeded above. setText sends no key events, so End and Return are
    // sent as real key presses.
    for (const QString &text : {QStringLiteral("AMXLJN"), QStringLiteral("JMSY"), QStringLiteral("YYSB")}) {
        desk.Edit_3MLJianSuo->setText(text);
        QTest::keyClick(desk.Edit_3MLJianSuo, Qt::Key_End);
        QTest::keyClick(desk.Edit_3MLJianSuo, Qt::Key_Return);
    }
    save(&desk, out, QStringLiteral("desk_bill.png"));
    // Both seeded 阿莫西林 names begin with these two characters, so the popup has more than one
    // candidate.
    desk.Edit_3MLJianSuo->setText(QStringLiteral("阿莫"));
    QTest::keyClick(desk.Edit_3MLJianSuo, Qt::Key_End);
    save(&desk, out, QStringLiteral("desk_catalogue_popup.png"));
    QTest::keyClick(desk.Edit_3MLJianSuo, Qt::Key_Escape);

    desk.SetCurrentLine(0);
    desk.PopupMenu_ShouFeiLieBiaoPopup();
    // popup() returns at once, while exec() would block here until an entry was chosen.
    desk.PopupMenu_ShouFeiLieBiao->popup(desk.mapToGlobal(QPoint(300, 300)));
    save(desk.PopupMenu_ShouFeiLieBiao, out, QStringLiteral("desk_bill_menu.png"));
    desk.PopupMenu_ShouFeiLieBiao->hide();

    QVector<_TSaoMiaoJieGuoRec> list = desk.FDMemTable_MXNR.ScanList();
    TTiaoMaSaoMiaoFrm scan(&desk, &g_usd, list);
    scan.show();
    // These digits are the barcode attached to the first drug; Return ends the entry.
    QTest::keyClicks(scan.Edit_TiaoMaLuRu, QStringLiteral("6901234567892"));
    QTest::keyClick(scan.Edit_TiaoMaLuRu, Qt::Key_Return);
    save(&scan, out, QStringLiteral("scan_dialog.png"));
    scan.hide();

    TJiDaFaPiaoTaoDaGeShiFrm settings(nullptr);
    settings.show();
    save(&settings, out, QStringLiteral("overprint_settings.png"));
    // The registration desk with a person and a slip about to be saved, then
    // the slip list with the slip it issued.
    TGuaHaoDengJiGuanLiFrm registration(nullptr, &g_usd);
    registration.setAttribute(Qt::WA_DeleteOnClose, false);
    registration.show();
    registration.Card->Edit_AAC003->setText(QStringLiteral("王小明"));
    registration.Card->ComboBox_XB->setCurrentIndex(0);
    registration.Switch_GuaHao->click();
    save(&registration, out, QStringLiteral("registration_desk.png"));
    registration.Button2Click(); // the fee item is missing: the balloon shows
    save(&registration, out, QStringLiteral("registration_desk_refused.png"));

    TGuaHaoDanGuanHuFrm slips(nullptr, &g_usd);
    slips.setAttribute(Qt::WA_DeleteOnClose, false);
    slips.show();
    slips.Button1Click();
    save(&slips, out, QStringLiteral("slip_list.png"));
    TjzqFunPack::SetInputBoxResponder(nullptr);
    TjzqFunPack::SetDialogResponder(nullptr);
    return 0;
}
