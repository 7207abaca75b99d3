/*
 * Prints a clinic charge slip in two ways: as a template report filled through three tables, and
 * as texts placed by millimetres on a pre-printed invoice form. For the report, a contract names
 * the fields and a callback fills the head, the category totals and the item lines. For the
 * invoice, TaoDaFaPiao reads the slip and the stored settings, settles the printer and calls the
 * style chosen by number. A style supplies only texts and positions; the drawing itself is done in
 * drawForm. The category list and the Category enum share one order, by which amounts are stored
 * and looked up.
 */
#include "UFrame_PRN_ShouFeiDan.h"

#include "UFRDataModule.h"
#include "UGloResourceString.h"
#include "UIniCfgDataModule.h"
#include "UMainDataModule.h"
#include "UPardexaError.h"
#include "UReportTemplate.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <functional>

TFrame_PRN_ShouFeiDan::TFrame_PRN_ShouFeiDan(QWidget *parent) : TPrintFrame(parent, FrameContract()) {}

const TPrintContract &TFrame_PRN_ShouFeiDan::FrameContract()
{
    using namespace PrintField;
    const QString money = QStringLiteral("#0.00");
    // The field names are the keys the fill code uses, letter for letter. SANFANG_FUKUANFANGSSHI
    // has its double S in both places, and changing one alone would break the match.
    static const TPrintContract contract{
        QStringLiteral("TFrame_PRN_ShouFeiDan"),
        _dbFieldValue_DaYinMuBanFenLei_MenZhenShouFeiDan,
        {{QStringLiteral("F_A"),
          {JIGOUMINGCHENG(),
           JIGOUDIANHUA(),
           JIGOUDIZHI(),
           JIGOUERWEIMA_FUWU(),
           Text(QStringLiteral("BINGRENXINGMING"), 20, QStringLiteral("病人姓名")),
           Text(QStringLiteral("BINGRENXINGBIE"), 10, QStringLiteral("病人性别")),
           BINGRENNIANLING(),
           Integer(QStringLiteral("BINGRENBIANHAO"), QStringLiteral("病人编号")),
           Text(QStringLiteral("BM1"), 50, QStringLiteral("自定码1")),
           Text(QStringLiteral("BM2"), 50, QStringLiteral("自定码2")),
           Text(QStringLiteral("SANFANG_FUKUANFANGSSHI"), 20, QStringLiteral("第三方付款方式")),
           Currency(QStringLiteral("SANFANG_JINE"), money, QStringLiteral("第三方付款金额")),
           Text(QStringLiteral("GEREN_FUKUANFANGSHI"), 20, QStringLiteral("个人付款方式")),
           Currency(QStringLiteral("GEREN_JINE"), money, QStringLiteral("个人付款金额")),
           Currency(QStringLiteral("ZONGJINE_XIAOXIE"), money, QStringLiteral("总金额_小写")),
           Text(QStringLiteral("ZONGJINE_DAXIE"), 50, QStringLiteral("总金额_大写")),
           Text(QStringLiteral("SHEBAOKAHAO"), 50, QStringLiteral("社保卡号")),
           Text(QStringLiteral("SHOUFEIRIQI"), 20, QStringLiteral("收费日期")),
           Text(QStringLiteral("SHOUFEIYUANXINGMING"), 20, QStringLiteral("收费员")),
           Text(QStringLiteral("YISHENGXINGMING"), 20, QStringLiteral("开单医生")),
           Text(QStringLiteral("KESHIMINGCHENG"), 20, QStringLiteral("开单科室")),
           Integer(QStringLiteral("SHOUFEIDANJUHAO"), QStringLiteral("收费单据号")),
           DAYINRIQI(),
           Currency(QStringLiteral("YaoPinJiYaoXiaoJi"), money, QStringLiteral("基药药品小计")),
           Currency(QStringLiteral("YaoPinFeiJiYaoXiaoJi"), money, QStringLiteral("非基药药品小计")),
           Currency(QStringLiteral("YiBaoJiaLeiXiaoJi"), money, QStringLiteral("医保甲类小计")),
           Currency(QStringLiteral("YiBaoYiLeiXiaoJi"), money, QStringLiteral("医保乙类小计")),
           Currency(QStringLiteral("YiBaoFeiJiaYiLeiXiaoJi"), money, QStringLiteral("医保非甲乙类小计")),
           JIGOUERWEIMA_WEIXINZHIFU(),
           JIGOUERWEIMA_ZHIFUBAOZHIFU(),
           JIGOUERWEIMA_QITAZHIFU()}},
         {QStringLiteral("F_B"),
          {Text(QStringLiteral("LB_3MDLB"), 50, QStringLiteral("大类别名称")),
           Currency(QStringLiteral("LB_3MDLB_XJ_K2"), money, QStringLiteral("大类别小计"))}},
         {QStringLiteral("F_C"),
          {Text(QStringLiteral("LB_3MDLB"), 50, QStringLiteral("大类别名称")),
           Text(QStringLiteral("LBMC"), 50, QStringLiteral("小类别名称")),
           Integer(QStringLiteral("MLSN"), QStringLiteral("目录ID")),
           Text(QStringLiteral("MC"), 100, QStringLiteral("明细项目名称")),
           Text(QStringLiteral("GG"), 50, QStringLiteral("规格")),
           Text(QStringLiteral("DW"), 50, QStringLiteral("单位")),
           Integer(QStringLiteral("SL"), QStringLiteral("数量")),
           Decimal(QStringLiteral("DJ_K2"), money, QStringLiteral("单价")),
           Currency(QStringLiteral("XJ_K2"), money, QStringLiteral("明细项目小计")),
           Text(QStringLiteral("YPSFJY"), 10, QStringLiteral("药品基药标志")),
           Text(QStringLiteral("YBLB"), 10, QStringLiteral("医保类别")),
           Text(QStringLiteral("SCDWDZ"), 50, QStringLiteral("生产单位地址")),
           Text(QStringLiteral("JX"), 50, QStringLiteral("剂型"))}}}};
    return contract;
}

bool TFrame_PRN_ShouFeiDan::DaYinShouFeiDan(TmyUserSecurityData *usd, qint64 shoufeidanjuhao)
{
    return RunPrint(usd, [&] {
        // The header is read inside the callback, so a slip that is not on file is reported by the
        // callback's own false, before it has set a value.
        const std::optional<TChargeSlipHeader> h = MyDataModule->ReadChargeSlipHeader(shoufeidanjuhao);
        if (!h)
            return false;
        // Pairs of field and value, all worked out before the first one is written. The receipt
        // date is a Text field in the contract, so it is formatted here, and an invalid time
        // becomes an empty text. To add a head field, add it to the contract and to this list.
        const struct {
            const char *field;
            QVariant value;
        } header[] = {
            {"BINGRENXINGMING", TrimBlanks(h->XM)},
            {"BINGRENXINGBIE", TrimBlanks(h->XB)},
            // The age when the patient was charged, not when the slip is printed.
            {"BINGRENNIANLING", PrintAge(h->CSRQ, h->SHOUFEISHIJIAN)},
            {"BINGRENBIANHAO", h->BINGRENSN},
            {"BM1", TrimBlanks(h->BM1)},
            {"BM2", TrimBlanks(h->BM2)},
            {"SANFANG_FUKUANFANGSSHI", TrimBlanks(h->FUKUAN_A1)},
            {"SANFANG_JINE", PrintMoney(h->XJ_A1K2)},
            {"GEREN_FUKUANFANGSHI", TrimBlanks(h->FUKUAN_A2)},
            {"GEREN_JINE", PrintMoney(h->XJ_A2K2)},
            {"ZONGJINE_XIAOXIE", PrintMoney(h->ZJE)},
            {"ZONGJINE_DAXIE", TjzqFunPack::MoneySmallToBig(h->ZJE.toDouble())},
            {"SHEBAOKAHAO", TrimBlanks(h->CARD_SBK)},
            {"SHOUFEIRIQI", h->SHOUFEISHIJIAN.isValid() ? h->SHOUFEISHIJIAN.toString(QStringLiteral("yyyy-MM-dd"))
                                                        : QString()},
            {"SHOUFEIYUANXINGMING", TrimBlanks(h->SHOUFEIYUANMINGCHENG)},
            {"YISHENGXINGMING", TrimBlanks(h->YISHENGMINGCHENG)},
            {"KESHIMINGCHENG", TrimBlanks(h->DEPTNAME)},
            {"SHOUFEIDANJUHAO", shoufeidanjuhao},
        };
        for (const auto &v : header)
            FR_MT_A.SetValue(0, QLatin1String(v.field), v.value);

        // The five subtotals arrive ready from one read. The slip's total is taken from the header
        // and is not the sum of these.
        const TPrintSubtotals s = MyDataModule->ReadChargeSlipSubtotals(shoufeidanjuhao);
        FR_MT_A.SetValue(0, QStringLiteral("YaoPinJiYaoXiaoJi"), PrintMoney(s.JiYao));
        FR_MT_A.SetValue(0, QStringLiteral("YaoPinFeiJiYaoXiaoJi"), PrintMoney(s.FeiJiYao));
        FR_MT_A.SetValue(0, QStringLiteral("YiBaoJiaLeiXiaoJi"), PrintMoney(s.YiBaoJiaLei));
        FR_MT_A.SetValue(0, QStringLiteral("YiBaoYiLeiXiaoJi"), PrintMoney(s.YiBaoYiLei));
        FR_MT_A.SetValue(0, QStringLiteral("YiBaoFeiJiaYiLeiXiaoJi"), PrintMoney(s.YiBaoQiTa));

        // Categories in ascending order of their names; the lines whose item
        // left the catalogue form the nameless one, which comes first.
        QVector<TChargeSlipCategory> categories = MyDataModule->ReadChargeSlipCategories(shoufeidanjuhao);
        // Trimmed before the sort, and written back into the vector, so that the order follows the
        // text that is printed and not any padding around it.
        for (TChargeSlipCategory &c : categories)
            c.LB_3MDLB = TrimBlanks(c.LB_3MDLB);
        // QString compares by character code, not by pronunciation: 中 (U+4E2D) comes before 西
        // (U+897F). An empty name is less than any other. Being stable, the sort leaves rows of
        // equal name in the order they were read.
        std::stable_sort(categories.begin(), categories.end(),
                         [](const TChargeSlipCategory &a, const TChargeSlipCategory &b) { return a.LB_3MDLB < b.LB_3MDLB; });
        for (const TChargeSlipCategory &c : categories) {
            FR_MT_B.Append();
            FR_MT_B.SetValue(QStringLiteral("LB_3MDLB"), c.LB_3MDLB);
            FR_MT_B.SetValue(QStringLiteral("LB_3MDLB_XJ_K2"), PrintMoney(c.LB_3MDLB_XJ_K2));
        }

        // The lines keep the order in which they are read; unlike the categories they are not
        // sorted here. The returned list lives until the loop ends, so the reference l holds for
        // each pass.
        for (const TChargeSlipLine &l : MyDataModule->ReadChargeSlipLines(shoufeidanjuhao)) {
            FR_MT_C.Append();
            FR_MT_C.SetValue(QStringLiteral("LB_3MDLB"), TrimBlanks(l.LB_3MDLB));
            FR_MT_C.SetValue(QStringLiteral("LBMC"), TrimBlanks(l.LBMC));
            FR_MT_C.SetValue(QStringLiteral("MLSN"), l.MLSN);
            FR_MT_C.SetValue(QStringLiteral("MC"), TrimBlanks(l.MC));
            FR_MT_C.SetValue(QStringLiteral("GG"), TrimBlanks(l.GG));
            FR_MT_C.SetValue(QStringLiteral("DW"), TrimBlanks(l.DW));
            FR_MT_C.SetValue(QStringLiteral("SL"), l.SL);
            FR_MT_C.SetValue(QStringLiteral("DJ_K2"), PrintMoney(l.DJ_K2));
            FR_MT_C.SetValue(QStringLiteral("XJ_K2"), PrintMoney(l.XJ_K2));
            FR_MT_C.SetValue(QStringLiteral("YPSFJY"), l.YPSFJY ? _dbFieldValue_JiYao_True : _dbFieldValue_JiYao_False);
            FR_MT_C.SetValue(QStringLiteral("YBLB"), TrimBlanks(l.YBLB));
            FR_MT_C.SetValue(QStringLiteral("SCDWDZ"), TrimBlanks(l.SCDWDZ));
            FR_MT_C.SetValue(QStringLiteral("JX"), TrimBlanks(l.JX));
        }
        return true;
    });
}

bool TFrame_PRN_ShouFeiDan::SheJiShouFeiDan(TmyUserSecurityData *usd)
{
    // One row 0 in each of the three tables, with -1 for numbers that would identify a real slip
    // or item.
    return RunDesign(usd, [this] {
        FR_MT_A.SetValue(0, QStringLiteral("SHOUFEIDANJUHAO"), -1);
        FR_MT_B.SetValue(0, QStringLiteral("LB_3MDLB"), QString());
        // A default Money goes through the same conversion as a real subtotal, so the designer
        // meets the same kind of value in this column as printing does.
        FR_MT_B.SetValue(0, QStringLiteral("LB_3MDLB_XJ_K2"), PrintMoney(Money()));
        FR_MT_C.SetValue(0, QStringLiteral("LB_3MDLB"), QString());
        FR_MT_C.SetValue(0, QStringLiteral("MLSN"), -1);
    });
}

// --- invoice overprint ------------------------------------------------------

const QVector<_TaoDaFaPiaoYangShi> TFrame_PRN_ShouFeiDan::m_JiDaFaPiao_YangShiLieBiao{
    {0, QStringLiteral("1无门诊发票套打格式"), QStringLiteral("0000"), 100, 90, true,
     QStringLiteral("请选择一个你诊疗机构本地对应的门诊机打发票样式")},
    {1, QStringLiteral("安徽黄山市门诊医药费收费发票"), QStringLiteral("134102062202"), 202, 115, true,
     QStringLiteral("黄山市医疗卫生单位门诊医药费收费发票")},
    {2, QStringLiteral("贵州省医疗门诊收费票据"), QString(), 190, 128, true, QStringLiteral("贵州省医疗门诊收费票据")},
    {3, QStringLiteral("河北省医疗门诊收费票据"), QString(), 210, 125, true, QStringLiteral("河北省医疗门诊收费票据")},
    {4, QStringLiteral("辽宁省医疗门诊收费票据"), QString(), 210, 125, true, QStringLiteral("辽宁省医疗门诊收费票据")},
    {5, QStringLiteral("江苏省医疗门诊收费票据(右侧3张付联)"), QString(), 240, 125, true,
     QStringLiteral("江苏省医疗门诊收费票据")},
};

const QStringList &TFrame_PRN_ShouFeiDan::TaoDaFaPiaoLeiBie()
{
    // The position in this list is the index into the category amounts and must agree with the
    // Category enum below: entry 0 is XiYao, entry 9 is QiTa. A new or moved entry has to be made
    // in both, or amounts land in the wrong boxes.
    static const QStringList categories{_dbFieldValue_3MDLB_XiYao,   _dbFieldValue_3MDLB_ChengYao,
                                        _dbFieldValue_3MDLB_CaoYao,  _dbFieldValue_3MDLB_WeiCai,
                                        _dbFieldValue_3MDLB_GuaHao,  _dbFieldValue_3MDLB_ZhenLiao,
                                        _dbFieldValue_3MDLB_JianYan, _dbFieldValue_3MDLB_JianCha,
                                        _dbFieldValue_3MDLB_FuWu,    _dbFieldValue_3MDLB_QiTa};
    return categories;
}

namespace {

// Shared by all instances and not owned here. While it is null, TaoDaFaPiao uses the system's
// printer; once set, the object must outlive each overprint.
QPrinter *g_overprintPrinter = nullptr;

// The enumerators serve directly as indexes into the category amounts, hence a plain enum that
// converts to an integer.
enum Category { XiYao, ChengYao, CaoYao, WeiCai, GuaHao, ZhenLiao, JianYan, JianCha, FuWu, QiTa };

// One text of a layout at its millimetre position on the form, and the room
// it has there (0: as much as it needs).
struct FormText {
    int x = 0;
    int y = 0;
    QString text;
    double width = 0;  // mm to the right
    double height = 0; // mm downwards
};

// One column of the item lines: its X and what it shows of a line.
struct LineColumn {
    int x = 0;
    std::function<QString(const TChargeSlipLine &)> text;
};

QString amount(Money m)
{
    // One format for totals, boxes and item lines alike, so that amounts on a form agree in their
    // two decimals.
    return FormatMoney(m, QStringLiteral("#0.00"));
}

// The room between two columns of the item lines, mm.
constexpr double kColumnGap = 1.0;
// How far a text too wide for its room is set narrower before it is cut.
constexpr double kNarrowest = 0.6;

// Draws a text at its place on the form within its room, so that it never
// runs into its neighbour on the pre-printed paper: a text taller than its
// row is set smaller; one wider than its column is set narrower, down to
// kNarrowest of its width, and what still does not fit is cut, marked by an
// ellipsis. A text without a room, or that fits, is drawn as _TextOut draws.
void fittedTextOut(QPainter *painter, QPoint dpi, int mmX, int mmY, const FormText &t)
{
    const QString &text = t.text;
    if (text.isEmpty())
        return;
    // Millimetres to device pixels by way of inches: 20 mm at 300 dpi is 20 / 25.4 * 300, about
    // 236 pixels. A room of 0 stays 0, which the tests below take as no limit.
    const double roomWidth = t.width > 0 ? t.width / 25.4 * dpi.x() : 0;
    const double roomHeight = t.height > 0 ? t.height / 25.4 * dpi.y() : 0;
    QFontMetricsF metrics = painter->fontMetrics();
    const bool tooTall = roomHeight > 0 && metrics.height() > roomHeight;
    const bool tooWide = roomWidth > 0 && metrics.horizontalAdvance(text) > roomWidth;
    if (!tooTall && !tooWide) {
        TFRDataModule::_TextOut(painter, dpi, mmX, mmY, text);
        return;
    }
    // The smaller font and the transformation apply to this one text; the matching restore gives
    // the next text the form's font and origin again.
    painter->save();
    if (tooTall) {
        QFont font = painter->font();
        // The font shrinks in proportion to the row: a text 48 pixels high in a row of 24 gets
        // half the point size. The metrics must be read again afterwards, because the width has
        // changed as well.
        font.setPointSizeF(font.pointSizeF() * roomHeight / metrics.height());
        painter->setFont(font);
        metrics = painter->fontMetrics();
    }
    QString shown = text;
    double scale = 1;
    // Measured after the height has been dealt with: a text set smaller for its row may now fit
    // its column too, and then the scale stays 1.
    const double natural = metrics.horizontalAdvance(text);
    if (roomWidth > 0 && natural > roomWidth) {
        // With a room of 100 pixels, a text of 125 is drawn at 0.8. A text of 200 would need 0.5
        // but is held at 0.6, which still takes 120; it is therefore cut to 100 / 0.6, about 167
        // pixels, and those shrink to 100 on paper.
        scale = qMax(kNarrowest, roomWidth / natural);
        if (natural * scale > roomWidth)
            shown = metrics.elidedText(text, Qt::ElideRight, roomWidth / scale);
    }
    // The origin moves to the text's place before the scaling, and the text is then drawn at 0, 0.
    // Scaling first would shrink the X position along with the letters and shift the text to the
    // left.
    painter->translate(TFRDataModule::_MMToPixel(dpi, mmX, true), TFRDataModule::_MMToPixel(dpi, mmY, false));
    painter->scale(scale, 1);
    TFRDataModule::_TextOut(painter, dpi, 0, 0, shown);
    painter->restore();
}

// What every layout does with the printer: the resolution of the settings
// for the job and the old one back afterwards, the paper, the font and
// colour, the fixed texts, then the lines downwards without a limit.
bool drawForm(QPrinter &printer, qint64 shoufeidanjuhao, const _TaoDaFaPiaoCanShu &p, const QVector<FormText> &texts,
              const QVector<LineColumn> &columns, int firstLineY)
{
    const int remembered = printer.resolution();
    // Puts the old resolution back on each way out, which matters for a printer that is only lent
    // through SetOverprintPrinter. It is declared before the painter and so is destroyed after it,
    // when no painter is at work on the printer any longer.
    struct RestoreResolution {
        QPrinter &printer;
        int dpi;
        ~RestoreResolution()
        {
            if (dpi > 0)
                printer.setResolution(dpi);
        }
    } restore{printer, remembered};

    // Qt keeps one resolution for both directions. A resolution the driver
    // does not list is one it cannot print at: the job stops before it starts.
    const QList<int> offered = printer.supportedResolutions();
    // Stays 0 when the setting is missing or not offered, which ends in the message below. A
    // driver that lists nothing is given the chance to accept the value.
    int dpi = 0;
    if (p.XDpi > 0 && (offered.isEmpty() || offered.contains(p.XDpi))) {
        printer.setResolution(p.XDpi);
        // Read back instead of assumed, because every position and size below is computed from the
        // resolution the printer really has.
        dpi = printer.resolution();
    }
    if (dpi <= 0) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvFR_DaYin_HuoQuDaYinJiFenBianLvShiBai, {printer.printerName()}));
        return false;
    }
    const QPoint resolution(dpi, dpi);

    // Declared outside the try block so that the handler can still see whether a job is open.
    QPainter painter;
    try {
        // Paper and margins are settled before the painter begins, as the first page takes its
        // geometry then. With SelectPaper off, the printer keeps the paper it has.
        if (p.SelectPaper)
            TFRDataModule::_SetPaperSize(&printer, p.PaperWidth, p.PaperHeight);
        printer.setFullPage(true); // positions are measured from the paper's corner
        printer.setDocName(_GLOBAL_IDS_OEM_ProductName);
        // Read before the painter begins: if the read fails, no print job has been opened and the
        // handler has only the message to show.
        const QVector<TChargeSlipLine> lines = MyDataModule->ReadChargeSlipLines(shoufeidanjuhao);
        if (!painter.begin(&printer))
            throw EPardexaError(_ucsvFR_DaYin_WuDaYinJi);
        // The report's own face: the invoice's texts are Chinese.
        QFont font(ReportDefaultFontFamily);
        const double pixels = TFRDataModule::_CalcFontSize(resolution, p.TextHeight);
        // Pixels to points, at 72 points to the inch: 50 pixels at 300 dpi make 12 points. A
        // height that is not above 0 leaves the font at its default size.
        if (pixels > 0)
            font.setPointSizeF(pixels * 72.0 / dpi);
        font.setBold(p.Bold);
        painter.setFont(font);
        painter.setPen(p.Colour);
        // The stored offsets are added to the fixed texts here and to the lines below, so one pair
        // of settings shifts the whole form against the paper.
        for (const FormText &t : texts)
            fittedTextOut(&painter, resolution, p.XOffset + t.x, p.YOffset + t.y, t);
        // Each column of the lines reaches to the next one; the last as far
        // as its text goes.
        int y = firstLineY;
        for (const TChargeSlipLine &line : lines) {
            for (int i = 0; i < columns.size(); ++i) {
                const LineColumn &c = columns[i];
                // For style 2, with columns at 10, 55 and 67, the item gets 55 - 10 - 1 = 44 mm
                // and the quantity 67 - 55 - 1 = 11 mm. The last column gets 0, meaning no limit.
                const double width = i + 1 < columns.size() ? columns[i + 1].x - c.x - kColumnGap : 0;
                // The row height is passed as 0, so an item line is never set smaller to suit
                // LineHeight; only its width is fitted.
                fittedTextOut(&painter, resolution, p.XOffset + c.x, p.YOffset + y, {c.x, y, c.text(line), width, 0});
            }
            // A first line at 37 with a line height of 5 puts the items at 37, 42, 47 and so on.
            y += p.LineHeight;
        }
        // The job is completed only here, so a failure at this point has to reach the user like
        // one at the start.
        if (!painter.end())
            throw EPardexaError(_ucsvFR_DaYin_WuDaYinJi);
        return true;
    } catch (const std::exception &e) {
        // The painter is active only if the failure came after begin. The job is aborted before
        // end, since ending it first would complete a half-drawn form.
        if (painter.isActive()) {
            printer.abort();
            painter.end();
        }
        // The program's own exception carries its message as a QString, which is used as it is;
        // any other gives only what(), decoded from the local 8-bit encoding.
        const auto *own = dynamic_cast<const EPardexaError *>(&e);
        TjzqFunPack::MessageBox_Error(
            FormatText(_ucsvFR_DaYin_DaYinGuoCheng_CuoWu, {own ? own->message() : QString::fromLocal8Bit(e.what())}));
        return false;
    }
}

QString institutionOf(TmyUserSecurityData *usd)
{
    // Without user data the name is empty, and fittedTextOut draws nothing for an empty text.
    return usd ? usd->XiTongGuiZeCanShuRec.GLO_JIGOUMINGCHENG : QString();
}

// Styles 2 to 5: the same texts at each form's own places.
struct CommonPlaces {
    // The styles fill this by position: ten points, then four numbers, all in millimetres.
    // Reordering the members would still compile but would move texts to other places on each
    // form.
    QPoint institution, number, name, sex, payer, card, date, cashier, total, capitals;
    int itemX, quantityX, amountX, firstLineY;
};

QVector<FormText> commonTexts(TmyUserSecurityData *usd, qint64 shoufeidanjuhao, const TChargeSlipHeader &h,
                              const CommonPlaces &at)
{
    // The parts of the date are set apart by two blanks, as in 2024  03  05, where style 1 and the
    // counterfoils of style 5 use hyphens.
    const QString date =
        h.SHOUFEISHIJIAN.isValid() ? h.SHOUFEISHIJIAN.toString(QStringLiteral("yyyy  MM  dd")) : QString();
    // No text gets a room here, so these are drawn at full size whatever their length; only texts
    // with a width or height are fitted.
    return {{at.institution.x(), at.institution.y(), institutionOf(usd)},
            {at.number.x(), at.number.y(), QString::number(shoufeidanjuhao)},
            {at.name.x(), at.name.y(), h.XM},
            {at.sex.x(), at.sex.y(), h.XB},
            {at.payer.x(), at.payer.y(), h.FUKUAN_A1},
            {at.card.x(), at.card.y(), h.CARD_SBK},
            {at.date.x(), at.date.y(), date},
            {at.cashier.x(), at.cashier.y(), h.SHOUFEIYUANMINGCHENG},
            {at.total.x(), at.total.y(), amount(h.ZJE)},
            {at.capitals.x(), at.capitals.y(), TjzqFunPack::MoneySmallToBig(h.ZJE.toDouble())}};
}

QVector<LineColumn> commonColumns(const CommonPlaces &at)
{
    // The item reads as name[specification]. The amount stands last and so has no limit to its
    // width, while item and quantity are held to the space before the next column.
    return {{at.itemX, [](const TChargeSlipLine &l) { return l.MC + QLatin1Char('[') + l.GG + QLatin1Char(']'); }},
            {at.quantityX, [](const TChargeSlipLine &l) { return QString::number(l.SL); }},
            {at.amountX, [](const TChargeSlipLine &l) { return amount(l.XJ_K2); }}};
}

bool drawCommon(TmyUserSecurityData *usd, qint64 n, const TChargeSlipHeader &h, const _TaoDaFaPiaoCanShu &p,
                QPrinter &printer, const CommonPlaces &at, const QVector<FormText> &extra = {})
{
    // The extra texts are appended to the common ones and so go through the same fitting and
    // offsets.
    return drawForm(printer, n, p, commonTexts(usd, n, h, at) + extra, commonColumns(at), at.firstLineY);
}

} // namespace

void TFrame_PRN_ShouFeiDan::SetOverprintPrinter(QPrinter *printer)
{
    // Keeps the bare pointer without taking ownership; passing null returns to the system's
    // printer.
    g_overprintPrinter = printer;
}

// Works in a fixed order: slip, settings, style number, printer, then drawing. A missing slip or
// an unset style thus ends the call before a printer dialog is shown.
bool TFrame_PRN_ShouFeiDan::TaoDaFaPiao(TmyUserSecurityData *usd, qint64 shoufeidanjuhao, TjzqParam *)
{
    std::optional<TChargeSlipHeader> header;
    _TaoDaFaPiaoCanShu p;
    {
        // The scope covers the header and the category amounts and closes before the dialog, so it
        // is not held while the user decides. The item lines are read later, in drawForm.
        TReadScope read(*MyDataModule);
        header = MyDataModule->ReadChargeSlipHeader(shoufeidanjuhao);
        if (!header)
            return false;
        p.Total = header->ZJE;
        const QVector<TChargeSlipCategory> rows = MyDataModule->ReadChargeSlipCategories(shoufeidanjuhao);
        // Each amount is stored under the index of its name in the list. A row whose name is not
        // on the list is stored nowhere, but its money is still part of p.Total, from which style
        // 1 works out its remainder.
        for (int i = 0; i < TaoDaFaPiaoLeiBie().size(); ++i)
            for (const TChargeSlipCategory &row : rows)
                if (row.LB_3MDLB == TaoDaFaPiaoLeiBie()[i])
                    p.Categories[size_t(i)] = row.LB_3MDLB_XJ_K2;
    }
    auto integer = [](int entry) { return IniCfgDataModule->ReadParamEntryInteger(entry).toInt(); };
    p.PaperWidth = integer(_TSQLite_IniRec::FaPiaoTaoDa_Paper_Width);
    p.PaperHeight = integer(_TSQLite_IniRec::FaPiaoTaoDa_Paper_Height);
    p.SelectPaper = integer(_TSQLite_IniRec::FaPiaoTaoDa_Paper_NoScale) == 1;
    p.XOffset = integer(_TSQLite_IniRec::FaPiaoTaoDa_X_OffSet);
    p.YOffset = integer(_TSQLite_IniRec::FaPiaoTaoDa_Y_OffSet);
    p.TextHeight = IniCfgDataModule->ReadParamEntryDouble(_TSQLite_IniRec::FaPiaoTaoDa_FontHeight).toDouble();
    p.Bold = integer(_TSQLite_IniRec::FaPiaoTaoDa_FontBold) == 1;
    // The alpha byte never matters: a stored 0 prints opaque black.
    p.Colour = QColor::fromRgba(quint32(integer(_TSQLite_IniRec::FaPiaoTaoDa_FontColor)) | 0xFF000000u);
    p.LineHeight = integer(_TSQLite_IniRec::FaPiaoTaoDa_MemoLineHeight);
    p.XDpi = integer(_TSQLite_IniRec::FaPiaoTaoDa_X_DPI);
    p.YDpi = integer(_TSQLite_IniRec::FaPiaoTaoDa_Y_DPI);

    const int style = integer(_TSQLite_IniRec::FaPiaoTaoDa_YangShi_XuHao);
    // Number 0 is the list's entry for no overprint, so it is answered with a message just like a
    // negative number.
    if (style <= 0) {
        TjzqFunPack::MessageBox_Error(_ucsvFR_DaYin_TaoDaFaPiaoYangShiXuHao_CuoWu);
        return false;
    }

    QPrinter systemPrinter(QPrinter::HighResolution);
    // The rest of the call uses this one reference, so a choice made in the dialog applies to the
    // very printer that is drawn on.
    QPrinter &printer = g_overprintPrinter ? *g_overprintPrinter : systemPrinter;
    if (usd && usd->XiTongGuiZeCanShuRec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINJIXUANZE) {
        QPrintDialog dialog(&printer);
        // Cancelling is the user's own decision and returns false without a message. The dialog
        // needs user data that asks for it; without any, printing goes straight ahead.
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    switch (style) {
    case 1:
        return TaoDaFaPiao_YangShi1(usd, shoufeidanjuhao, *header, p, printer);
    case 2:
        return TaoDaFaPiao_YangShi2(usd, shoufeidanjuhao, *header, p, printer);
    case 3:
        return TaoDaFaPiao_YangShi3(usd, shoufeidanjuhao, *header, p, printer);
    case 4:
        return TaoDaFaPiao_YangShi4(usd, shoufeidanjuhao, *header, p, printer);
    case 5:
        return TaoDaFaPiao_YangShi5(usd, shoufeidanjuhao, *header, p, printer);
    // A number above the known styles prints nothing and returns false without a message. A new
    // style needs a case here as well as its entry in the style list.
    default:
        return false;
    }
}

bool TFrame_PRN_ShouFeiDan::TaoDaFaPiao_YangShi1(TmyUserSecurityData *, qint64 n, const TChargeSlipHeader &h,
                                                 const _TaoDaFaPiaoCanShu &p, QPrinter &printer)
{
    const auto &c = p.Categories;
    // What the seven named boxes leave over: registration, service and other charges, and
    // categories not on the list. With a total of 100, XiYao 60, JianYan 25, GuaHao 5 and 10
    // without a category name, the remainder is 15.
    const Money rest = p.Total - c[XiYao] - c[ZhenLiao] - c[ChengYao] - c[CaoYao] - c[WeiCai] - c[JianYan] - c[JianCha];
    // This form has its own boxes and does not use the common places. The total appears twice in
    // figures and once in capitals.
    QVector<FormText> texts{
        {25, 24, h.XM},
        {60, 24, h.SHOUFEISHIJIAN.isValid() ? h.SHOUFEISHIJIAN.toString(QStringLiteral("yyyy-MM-dd")) : QString()},
        {30, 104, h.SHOUFEIYUANMINGCHENG},
        {70, 94, amount(h.ZJE)},
        {105, 104, amount(h.ZJE)},
        {35, 99, TjzqFunPack::MoneySmallToBig(h.ZJE.toDouble())},
    };
    // A box is filled only for an amount above 0: a category the bill does
    // not hold, or an everything-else amount a discount took to 0 or below,
    // leaves its box empty.
    const struct {
        int x, y;
        Money value;
    } boxes[] = {{35, 39, c[XiYao]},  {70, 39, c[ZhenLiao]}, {35, 46, c[ChengYao]}, {35, 53, c[CaoYao]},
                 {35, 69, c[WeiCai]}, {35, 76, c[JianYan]},  {35, 88, c[JianCha]},  {70, 58, rest}};
    for (const auto &b : boxes)
        if (b.value > Money())
            texts.append({b.x, b.y, amount(b.value)});
    // The item has 140 - 100 - 1 = 39 mm and the quantity 170 - 140 - 1 = 29 mm, which also holds
    // the unit, as in 2(盒).
    const QVector<LineColumn> columns{
        {100, [](const TChargeSlipLine &l) { return l.MC + QLatin1Char('[') + l.GG + QLatin1Char(']'); }},
        {140, [](const TChargeSlipLine &l) { return QString::number(l.SL) + QLatin1Char('(') + l.DW + QLatin1Char(')'); }},
        {170, [](const TChargeSlipLine &l) { return amount(l.XJ_K2); }}};
    // The lines start at 24 mm, level with the name and date on the left half of the form.
    return drawForm(printer, n, p, texts, columns, 24);
}

bool TFrame_PRN_ShouFeiDan::TaoDaFaPiao_YangShi2(TmyUserSecurityData *usd, qint64 n, const TChargeSlipHeader &h,
                                                 const _TaoDaFaPiaoCanShu &p, QPrinter &printer)
{
    // Read against CommonPlaces: the total at 102, 105 and the capitals at 25, 105 share a row,
    // and the lines start at 37.
    return drawCommon(usd, n, h, p, printer,
                      {{30, 115}, {25, 20}, {15, 25}, {55, 25}, {70, 25}, {140, 25}, {130, 115}, {90, 115}, {102, 105},
                       {25, 105}, 10, 55, 67, 37});
}

bool TFrame_PRN_ShouFeiDan::TaoDaFaPiao_YangShi3(TmyUserSecurityData *usd, qint64 n, const TChargeSlipHeader &h,
                                                 const _TaoDaFaPiaoCanShu &p, QPrinter &printer)
{
    // The total stands at 90 and the lines start at 30: with a line height of 5, twelve items end
    // at 85 and a thirteenth would fall on the total's row.
    return drawCommon(usd, n, h, p, printer,
                      {{55, 115}, {135, 20}, {30, 25}, {65, 25}, {95, 25}, {150, 25}, {160, 115}, {120, 115}, {110, 90},
                       {40, 90}, 25, 65, 80, 30});
}

bool TFrame_PRN_ShouFeiDan::TaoDaFaPiao_YangShi4(TmyUserSecurityData *usd, qint64 n, const TChargeSlipHeader &h,
                                                 const _TaoDaFaPiaoCanShu &p, QPrinter &printer)
{
    // Lines from 35 to a total at 100 leave room for thirteen items at a line height of 5, the
    // last at 95.
    return drawCommon(usd, n, h, p, printer,
                      {{45, 113}, {35, 20}, {30, 25}, {65, 25}, {80, 25}, {150, 25}, {140, 113}, {105, 113}, {130, 100},
                       {35, 100}, 25, 60, 80, 35});
}

bool TFrame_PRN_ShouFeiDan::TaoDaFaPiao_YangShi5(TmyUserSecurityData *usd, qint64 n, const TChargeSlipHeader &h,
                                                 const _TaoDaFaPiaoCanShu &p, QPrinter &printer)
{
    // Three counterfoils on the right of the form, filled after the main
    // part and before the lines. Their rows lie 2 to 9 mm apart: each text
    // keeps to its row (set smaller where the row is lower than the text)
    // and to the counterfoil's width, up to the paper's edge.
    QVector<FormText> counterfoils;
    const QString date = h.SHOUFEISHIJIAN.isValid() ? h.SHOUFEISHIJIAN.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    // The three counterfoils differ only in their rows. The tightest step is from 105 to 107,
    // which leaves the patient id 2 mm of height.
    for (const auto &rows : {std::array<int, 6>{12, 16, 24, 28, 35, 40}, std::array<int, 6>{55, 60, 64, 67, 73, 82},
                             std::array<int, 6>{102, 105, 107, 110, 115, 120}}) {
        // The order must match the six rows: name, patient id, fee label, amount, date, cashier. A
        // negative patient id is left blank.
        const QString texts[6] = {h.XM, h.BINGRENSN < 0 ? QString() : QString::number(h.BINGRENSN),
                                  QStringLiteral("门诊费"), amount(h.ZJE), date, h.SHOUFEIYUANMINGCHENG};
        for (int i = 0; i < 6; ++i) {
            const int x = i == 1 ? 215 : 210; // the patient id stands a little further in
            const double width = p.PaperWidth > x ? p.PaperWidth - x : 0;
            // On paper 240 mm wide, a text at 210 gets 30 mm and the patient id at 215 gets 25.
            // Paper no wider than x gives 0, no limit. The height is the distance to the next row,
            // 16 - 12 = 4 mm for the first name; the last text has no row below it and so no
            // limit.
            counterfoils.append({x, rows[size_t(i)], texts[i], width, i < 5 ? double(rows[size_t(i) + 1] - rows[size_t(i)]) : 0});
        }
    }
    // Quantity and amount stand only 5 mm apart on this form, which leaves the quantity 4 mm
    // before it is set narrower.
    return drawCommon(usd, n, h, p, printer,
                      {{45, 115}, {40, 26}, {30, 30}, {65, 30}, {85, 30}, {150, 30}, {145, 115}, {100, 115}, {130, 105},
                       {35, 105}, 25, 75, 80, 40},
                      counterfoils);
}
