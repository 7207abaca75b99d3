/*
 * Fills the tables of the stock-in slip and hands them to the print and design runs of the base
 * class. The contract lists the fields of a head table, F_A, and a line table, F_B; the callbacks
 * address those fields by the same names, so contract and callbacks must change together. Printing
 * reads the document first, then passes a callback that writes head row 0 and one row per batch
 * line. Designing passes a callback that writes placeholders only.
 */
#include "UFrame_PRN_RUKUDAN.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPrintItemLine.h"
#include "UTextFormat.h"

TFrame_PRN_RUKUDAN::TFrame_PRN_RUKUDAN(QWidget *parent) : TPrintFrame(parent, FrameContract()) {}

const TPrintContract &TFrame_PRN_RUKUDAN::FrameContract()
{
    using namespace PrintField;
    // Built on the first call and kept until the program ends, so the reference handed to the base
    // class stays good. The total is declared with two decimals and the unit prices with three: a
    // price of 0.125 needs the third.
    static const TPrintContract contract{
        QStringLiteral("TFrame_PRN_RUKUDAN"),
        _dbFieldValue_DaYinMuBanFenLei_RuKuDan,
        {{QStringLiteral("F_A"),
          {JIGOUMINGCHENG(), JIGOUDIANHUA(), JIGOUDIZHI(),
           Integer(QStringLiteral("RUKUDANJUHAO"), QStringLiteral("进货单据号")),
           Text(QStringLiteral("RUKULEIXING"), 50, QStringLiteral("进货类型")),
           DateTime(QStringLiteral("RUKUSHIJIAN"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("进货时间")),
           Text(QStringLiteral("RUKUYUAN"), 50, QStringLiteral("进货操作员")),
           Currency(QStringLiteral("RUKUZONGJINE"), QStringLiteral("#0.00"), QStringLiteral("进货总金额")),
           Text(QStringLiteral("GONGHUOSHANGMINGCHENG"), 100, QStringLiteral("供货商名称")),
           DateTime(QStringLiteral("DENGJISHIJIAN"), QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("登记时间"))}},
         {QStringLiteral("F_B"),
          {Integer(QStringLiteral("MLSN"), QStringLiteral("目录ID")),
           Text(QStringLiteral("LB_3MDLB"), 50, QStringLiteral("大类别")),
           Text(QStringLiteral("MC"), 100, QStringLiteral("名称")),
           Text(QStringLiteral("GG"), 50, QStringLiteral("规格")),
           Text(QStringLiteral("DW"), 50, QStringLiteral("单位")),
           Integer(QStringLiteral("RUKUSHULIANG"), QStringLiteral("进货数量")),
           Currency(QStringLiteral("DJ_JJ"), QStringLiteral("#0.000"), QStringLiteral("进货价")),
           Currency(QStringLiteral("DJ_SJ"), QStringLiteral("#0.000"), QStringLiteral("销售价")),
           Text(QStringLiteral("CHANPINPIHAO"), 100, QStringLiteral("批号")),
           Date(QStringLiteral("SHENGCHANRIQI"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("生产日期")),
           Date(QStringLiteral("YOUXIAORIQI"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("有效期")),
           Text(QStringLiteral("SCDWDZ"), 50, QStringLiteral("生产单位地址")),
           Text(QStringLiteral("JX"), 50, QStringLiteral("剂型"))}}}};
    return contract;
}

bool TFrame_PRN_RUKUDAN::DaYinRuKuDan(TmyUserSecurityData *usd, qint64 rukudanjuhao)
{
    const std::optional<TPrintStockIn> doc = MyDataModule->ReadPrintStockIn(rukudanjuhao);
    if (!doc)
        return false;
    // This points into doc, and the callback captures both by reference. They last only until this
    // function returns, so the callback must not be kept for later use.
    const TPrintStockInHeader *h = &doc->Header;
    return RunPrint(usd, [&] {
        FR_MT_A.SetValue(0, QStringLiteral("RUKUDANJUHAO"), rukudanjuhao);
        FR_MT_A.SetValue(0, QStringLiteral("RUKULEIXING"), TrimBlanks(h->RUKUDANLEIXING));
        FR_MT_A.SetValue(0, QStringLiteral("RUKUSHIJIAN"), PrintDateTime(h->RUKUSHIJIAN));
        FR_MT_A.SetValue(0, QStringLiteral("RUKUYUAN"), TrimBlanks(h->CAOZUOYUANXINGMING));
        FR_MT_A.SetValue(0, QStringLiteral("GONGHUOSHANGMINGCHENG"), TrimBlanks(h->GONGHUOSHANGMINGCHENG));
        FR_MT_A.SetValue(0, QStringLiteral("DENGJISHIJIAN"), PrintDateTime(h->DENGJISHIJIAN));
        FR_MT_A.SetValue(0, QStringLiteral("RUKUZONGJINE"), PrintMoney(doc->Total));
        // A document without lines skips this loop and the callback still returns true; only a
        // document that is not on file ends in false above.
        for (const TPrintStockInLine &l : doc->Lines) {
            // This comes first because the calls below give no row number and rely on the line's
            // row being in place already.
            AppendItemLine(FR_MT_B, l);
            FR_MT_B.SetValue(QStringLiteral("RUKUSHULIANG"), l.RUKUSHULIANG);
            FR_MT_B.SetValue(QStringLiteral("DJ_JJ"), PrintMoney(l.JJ));
            FR_MT_B.SetValue(QStringLiteral("DJ_SJ"), PrintMoney(l.SJ));
            FR_MT_B.SetValue(QStringLiteral("CHANPINPIHAO"), TrimBlanks(l.CHANPINPIHAO));
            FR_MT_B.SetValue(QStringLiteral("SHENGCHANRIQI"), PrintDate(l.SHENGCHANRIQI));
            FR_MT_B.SetValue(QStringLiteral("YOUXIAORIQI"), PrintDate(l.YOUXIAORIQI));
        }
        return true;
    });
}

bool TFrame_PRN_RUKUDAN::SheJiRuKuDan(TmyUserSecurityData *usd)
{
    return RunDesign(usd, [this] {
        // Designing has no document behind it, so -1 stands where a real document number would be.
        FR_MT_A.SetValue(0, QStringLiteral("RUKUDANJUHAO"), -1);
        FR_MT_B.SetValue(0, QStringLiteral("LB_3MDLB"), QString());
    });
}
