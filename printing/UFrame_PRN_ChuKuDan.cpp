/*
 * Prints a stock-out document and opens its template for design. The contract describes two
 * tables: F_A for the header of the slip and F_B for its lines. DaYinChuKuDan reads the whole
 * document first, then passes RunPrint a callback that writes the header to row 0 of FR_MT_A and
 * adds one row to FR_MT_B for each line. SheJiChuKuDan goes through RunDesign instead and reads no
 * document. The field names are plain strings in both the contract and the fill code, so a rename
 * has to be made in both places.
 */
#include "UFrame_PRN_ChuKuDan.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPrintItemLine.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

// FrameContract is static, so it can be called here while the frame itself is still being
// constructed.
TFrame_PRN_ChuKuDan::TFrame_PRN_ChuKuDan(QWidget *parent) : TPrintFrame(parent, FrameContract()) {}

// Builds the contract on the first call and returns the same object from then on, so the reference
// stays valid for later callers. The last text of a field is the name templates see; MINGXIJILUSN
// has an empty one, which keeps it unpublished.
const TPrintContract &TFrame_PRN_ChuKuDan::FrameContract()
{
    using namespace PrintField;
    // MINGXIJILUSN is filled for the rows' order but published to no template.
    static const TPrintContract contract{
        QStringLiteral("TFrame_PRN_ChuKuDan"),
        _dbFieldValue_DaYinMuBanFenLei_ChuKuDan,
        {{QStringLiteral("F_A"),
          {JIGOUMINGCHENG(), JIGOUDIANHUA(), JIGOUDIZHI(),
           Integer(QStringLiteral("CHUKUDANJUHAO"), QStringLiteral("出库单据号")),
           Text(QStringLiteral("CHUKUDANLEIXING"), 50, QStringLiteral("出库单类型")),
           DateTime(QStringLiteral("CHUKUSHIJIAN"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("出库时间")),
           Text(QStringLiteral("CHUKUCAOZUOYUAN"), 50, QStringLiteral("出库操作员")),
           Currency(QStringLiteral("CHUKUZONGJINE"), QStringLiteral("#0.00"), QStringLiteral("出库单总金额")),
           Text(QStringLiteral("CHUKUZONGJINE_DAXIE"), 50, QStringLiteral("出库单总金额_大写")),
           Integer(QStringLiteral("KEHUSN"), QStringLiteral("客户ID")),
           Text(QStringLiteral("KEHUXINGMING"), 50, QStringLiteral("客户姓名")),
           Text(QStringLiteral("KEHUXINGBIE"), 10, QStringLiteral("客户性别"))}},
         {QStringLiteral("F_B"),
          {Integer(QStringLiteral("MLSN"), QStringLiteral("目录ID")),
           Text(QStringLiteral("LB_3MDLB"), 50, QStringLiteral("大类别")),
           Text(QStringLiteral("MC"), 100, QStringLiteral("名称")),
           Text(QStringLiteral("GG"), 50, QStringLiteral("规格")),
           Text(QStringLiteral("DW"), 50, QStringLiteral("单位")),
           Currency(QStringLiteral("JJ"), QStringLiteral("#0.00"), QStringLiteral("进价")),
           Currency(QStringLiteral("SJ"), QStringLiteral("#0.00"), QStringLiteral("售价")),
           Integer(QStringLiteral("SL"), QStringLiteral("数量")),
           Currency(QStringLiteral("XIAOJIJINE"), QString(), QStringLiteral("小计金额")),
           Text(QStringLiteral("YPSFJY"), 10, QStringLiteral("药品是否基药")),
           Text(QStringLiteral("YBLB"), 10, QStringLiteral("医保类别")),
           Text(QStringLiteral("SCDWDZ"), 50, QStringLiteral("生产单位地址")),
           Text(QStringLiteral("JX"), 50, QStringLiteral("剂型")),
           Text(QStringLiteral("PZWH"), 50, QStringLiteral("批准文号")),
           Text(QStringLiteral("CHANPINPIHAO"), 100, QStringLiteral("批号")),
           DateTime(QStringLiteral("SHENGCHANRIQI"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("生产日期")),
           DateTime(QStringLiteral("YOUXIAORIQI"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("有效日期")),
           Text(QStringLiteral("GUOJIA_FUMA"), 200, QStringLiteral("国家医保码")),
           Text(QStringLiteral("SHENGJI_FUMA"), 200, QStringLiteral("省医保码")),
           Text(QStringLiteral("SHIZHOU_FUMA"), 200, QStringLiteral("市州医保码")),
           Integer(QStringLiteral("MINGXIJILUSN"), QString())}}}};
    return contract;
}

bool TFrame_PRN_ChuKuDan::DaYinChuKuDan(TmyUserSecurityData *usd, qint64 chukudanjuhao)
{
    // The read happens before RunPrint, so an unknown number ends here and the callback can rely
    // on doc holding a value.
    const std::optional<TPrintStockOut> doc = MyDataModule->ReadPrintStockOut(chukudanjuhao);
    if (!doc)
        return false;
    const TPrintStockOutHeader *h = &doc->Header;
    // The callback captures doc and h by reference; both are locals of this method, so it must run
    // before the method returns.
    return RunPrint(usd, [&] {
        // The total is the document's own and is not summed from the lines. Figures and words are
        // both made from this one value, so they can't name different amounts.
        const Money total = doc->Total;
        FR_MT_A.SetValue(0, QStringLiteral("CHUKUDANJUHAO"), chukudanjuhao);
        FR_MT_A.SetValue(0, QStringLiteral("CHUKUDANLEIXING"), TrimBlanks(h->CHUKUDANLEIXING));
        FR_MT_A.SetValue(0, QStringLiteral("CHUKUSHIJIAN"), PrintDateTime(h->HUAJIASHIJIAN));
        FR_MT_A.SetValue(0, QStringLiteral("CHUKUCAOZUOYUAN"), TrimBlanks(h->CAOZUOYUANXINGMING));
        FR_MT_A.SetValue(0, QStringLiteral("CHUKUZONGJINE"), PrintMoney(total));
        FR_MT_A.SetValue(0, QStringLiteral("CHUKUZONGJINE_DAXIE"), TjzqFunPack::MoneySmallToBig(total.toDouble()));
        FR_MT_A.SetValue(0, QStringLiteral("KEHUSN"), h->BINGRENSN);
        FR_MT_A.SetValue(0, QStringLiteral("KEHUXINGMING"), TrimBlanks(h->XM));
        FR_MT_A.SetValue(0, QStringLiteral("KEHUXINGBIE"), TrimBlanks(h->XB));
        for (const TPrintStockOutLine &l : doc->Lines) {
            // This has to come first in the loop: the SetValue calls below name no row and write
            // to the row just added. MC, GG, DW and the other item fields not set below depend on
            // this call too.
            AppendItemLine(FR_MT_B, l);
            FR_MT_B.SetValue(QStringLiteral("JJ"), PrintMoney(l.JJ));
            FR_MT_B.SetValue(QStringLiteral("SJ"), PrintMoney(l.SJ));
            FR_MT_B.SetValue(QStringLiteral("SL"), l.SL);
            // The subtotal uses the selling price; the purchase price plays no part. With SJ 2.50
            // and SL 4 the line shows 10.
            FR_MT_B.SetValue(QStringLiteral("XIAOJIJINE"), PrintMoney(l.SJ * l.SL));
            // The flag is printed as one of two fixed texts, so the template never has to
            // interpret a boolean.
            FR_MT_B.SetValue(QStringLiteral("YPSFJY"), l.YPSFJY ? _dbFieldValue_JiYao_True : _dbFieldValue_JiYao_False);
            FR_MT_B.SetValue(QStringLiteral("YBLB"), TrimBlanks(l.YBLB));
            FR_MT_B.SetValue(QStringLiteral("MINGXIJILUSN"), l.MINGXIJILUSN);
            FR_MT_B.SetValue(QStringLiteral("GUOJIA_FUMA"), TrimBlanks(l.GUOJIA_FUMA));
            FR_MT_B.SetValue(QStringLiteral("SHENGJI_FUMA"), TrimBlanks(l.SHENGJI_FUMA));
            FR_MT_B.SetValue(QStringLiteral("SHIZHOU_FUMA"), TrimBlanks(l.SHIZHOU_FUMA));
            FR_MT_B.SetValue(QStringLiteral("PZWH"), TrimBlanks(l.PZWH));
            FR_MT_B.SetValue(QStringLiteral("CHANPINPIHAO"), TrimBlanks(l.CHANPINPIHAO));
            FR_MT_B.SetValue(QStringLiteral("SHENGCHANRIQI"), PrintDate(l.SHENGCHANRIQI));
            FR_MT_B.SetValue(QStringLiteral("YOUXIAORIQI"), PrintDate(l.YOUXIAORIQI));
        }
        return true;
    });
}

bool TFrame_PRN_ChuKuDan::SheJiChuKuDan(TmyUserSecurityData *usd)
{
    // With no document to show, the callback only puts an empty LB_3MDLB in row 0 of FR_MT_B; the
    // header and the other line fields get no value here.
    return RunDesign(usd, [this] { FR_MT_B.SetValue(0, QStringLiteral("LB_3MDLB"), QString()); });
}
