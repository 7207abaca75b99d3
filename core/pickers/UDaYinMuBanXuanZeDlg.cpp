/*
 * Lets the user choose a print template and hands the result back through two objects of the
 * caller. The template's content goes into the buffer and its printer name into param's val1, and
 * the dialog then closes with result 1.
 */
#include "UDaYinMuBanXuanZeDlg.h"

namespace {

TPickerDlgLayout layoutOf()
{
    TPickerDlgLayout layout;
    layout.windowTitle = QStringLiteral("打印样式模板选择");
    layout.heading = QStringLiteral("选择打印样式模板");
    layout.listLabel = QStringLiteral("打印样式模板列表：");
    layout.searchBox = false;
    layout.size = QSize(820, 480);
    layout.columns = {{QStringLiteral("系统内置"), QStringLiteral("SHIFOUNEIZHI"), 70},
                      {QStringLiteral("模板分类"), QStringLiteral("MUBANFENLEI"), 110},
                      {QStringLiteral("打印样式模板名称 "), QStringLiteral("MUBANMINGCHENG"), 260},
                      {QStringLiteral("使用指定打印机"), QStringLiteral("ZHIDINGDAYINJI"), -1}};
    return layout;
}

} // namespace

// Uses the printers installed on this machine; the other constructor takes the list from its
// caller.
TDaYinMuBanXuanZeDlg::TDaYinMuBanXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, const QString &fl,
                                           QBuffer &ms, TjzqParam *param)
    : TDaYinMuBanXuanZeDlg(Owner, usd, fl, ms, param, InstalledPrinterNames())
{
}

// The dialog writes to the caller's own buffer, which must therefore outlive it.
TDaYinMuBanXuanZeDlg::TDaYinMuBanXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, const QString &fl,
                                           QBuffer &ms, TjzqParam *param, const QStringList &printers)
    : TPickerDlg(Owner, usd, param, PrintTemplateListSetup(*MyDataModule, fl, printers), layoutOf()),
      m_PrinterNameList(printers),
      m_ms(ms)
{
    setObjectName(QStringLiteral("DaYinMuBanXuanZeDlg"));
    OpenFirstList();
}

TDaYinMuBanXuanZeDlg::~TDaYinMuBanXuanZeDlg()
{
    m_PrinterNameList.clear();
}

void TDaYinMuBanXuanZeDlg::QueRenXuanZeMuBan()
{
    // With no row to take, the dialog stays open and the buffer is untouched.
    if (!List().HasRows())
        return;
    const QByteArray content = List().CurrentValue(QStringLiteral("MUBANNEIRONG")).toByteArray();
    // QBuffer refuses setData while it is open.
    if (m_ms.isOpen())
        m_ms.close();
    // Opening for ReadWrite does not truncate: 10 bytes written over an old 25 would leave 15
    // behind.
    m_ms.setData(QByteArray());
    m_ms.open(QIODevice::ReadWrite);
    m_ms.write(content); // the caller reads it from its first byte
    m_param->val1 = List().CurrentValue(QStringLiteral("ZHIDINGDAYINJI")).toString().trimmed();
    done(1);
}

void TDaYinMuBanXuanZeDlg::DoSelectOK()
{
    QueRenXuanZeMuBan();
}
