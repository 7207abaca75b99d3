/*
 * Prints a price adjustment document and opens its template for design. As with the stocktaking
 * table, the lines are read before RunPrint and each carries the header's data, so the first line
 * fills F_A and every line adds a row to F_B. Each row sets the price before the change beside the
 * price after it.
 */
#include "UFrame_PRN_PinMuTiaoJiaBiao.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPrintItemLine.h"
#include "UTextFormat.h"

TFrame_PRN_PinMuTiaoJiaBiao::TFrame_PRN_PinMuTiaoJiaBiao(QWidget *parent) : TPrintFrame(parent, FrameContract()) {}

// Both prices are Currency fields with an empty pattern, so the contract itself sets no number of
// decimals. MINGXIJILUSN has an empty last text and is filled without being offered to templates.
const TPrintContract &TFrame_PRN_PinMuTiaoJiaBiao::FrameContract()
{
    using namespace PrintField;
    static const TPrintContract contract{
        QStringLiteral("TFrame_PRN_PinMuTiaoJiaBiao"),
        _dbFieldValue_DaYinMuBanFenLei_YaoCaiJiaGeTiaoZhengDan,
        {{QStringLiteral("F_A"),
          {JIGOUMINGCHENG(), JIGOUDIANHUA(), JIGOUDIZHI(),
           Integer(QStringLiteral("TIAOJIADANJUHAO"), QStringLiteral("调价单据号")),
           DateTime(QStringLiteral("TIAOJIASHIJIAN"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("调价时间")),
           Text(QStringLiteral("TIAOJIACAOZUOYUAN"), 50, QStringLiteral("调价操作员")),
           Text(QStringLiteral("BEIZHUXINXI"), 100, QStringLiteral("调价单备注"))}},
         {QStringLiteral("F_B"),
          {Integer(QStringLiteral("MLSN"), QStringLiteral("目录ID")),
           Text(QStringLiteral("LB_3MDLB"), 50, QStringLiteral("大类别")),
           Text(QStringLiteral("MC"), 100, QStringLiteral("名称")),
           Text(QStringLiteral("GG"), 50, QStringLiteral("规格")),
           Text(QStringLiteral("DW"), 50, QStringLiteral("单位")),
           Text(QStringLiteral("JX"), 50, QStringLiteral("剂型")),
           Text(QStringLiteral("SCDWDZ"), 50, QStringLiteral("生产单位地址")),
           Currency(QStringLiteral("DJ1"), QString(), QStringLiteral("调价前单价")),
           Currency(QStringLiteral("DJ2"), QString(), QStringLiteral("调价后单价")),
           Text(QStringLiteral("BZXX"), 100, QStringLiteral("项目备注")),
           Integer(QStringLiteral("MINGXIJILUSN"), QString())}}}};
    return contract;
}

bool TFrame_PRN_PinMuTiaoJiaBiao::DaYinTiaoJiaDan(TmyUserSecurityData *usd, qint64 tiaojiadanjuhao)
{
    // A document without lines can't be printed, because the header has no other source than its
    // lines.
    const QVector<TPrintPriceAdjustmentLine> lines = MyDataModule->ReadPrintPriceAdjustment(tiaojiadanjuhao);
    if (lines.isEmpty())
        return false;
    return RunPrint(usd, [&] {
        // Relies on the check for an empty list above. The time, the operator and the document's
        // note are assumed to be the same on every line, so only the first is looked at.
        const TPrintPriceAdjustmentLine &first = lines.first();
        FR_MT_A.SetValue(0, QStringLiteral("TIAOJIADANJUHAO"), tiaojiadanjuhao);
        FR_MT_A.SetValue(0, QStringLiteral("TIAOJIASHIJIAN"), PrintDateTime(first.TIAOJIASHIJIAN));
        FR_MT_A.SetValue(0, QStringLiteral("TIAOJIACAOZUOYUAN"), TrimBlanks(first.USERNAME));
        FR_MT_A.SetValue(0, QStringLiteral("BEIZHUXINXI"), TrimBlanks(first.DANJUBEIZHU));
        for (const TPrintPriceAdjustmentLine &l : lines) {
            // Must precede the other writes of the loop: they go to the row it adds, and the
            // item's name, unit and maker are not set anywhere else here.
            AppendItemLine(FR_MT_B, l);
            FR_MT_B.SetValue(QStringLiteral("MINGXIJILUSN"), l.MINGXIJILUSN);
            // Old and new price are printed side by side as read; no difference is worked out.
            FR_MT_B.SetValue(QStringLiteral("DJ1"), PrintMoney(l.DJ1));
            FR_MT_B.SetValue(QStringLiteral("DJ2"), PrintMoney(l.DJ2));
            // The line's note has its own field BZXX, so it doesn't clash with the document's note
            // in BEIZHUXINXI.
            FR_MT_B.SetValue(QStringLiteral("BZXX"), TrimBlanks(l.XIANGMUBEIZHU));
        }
        return true;
    });
}

bool TFrame_PRN_PinMuTiaoJiaBiao::SheJiTiaoJiaDan(TmyUserSecurityData *usd)
{
    // Only an empty category is written to row 0 of FR_MT_B, so a template can be designed without
    // any price adjustment on file.
    return RunDesign(usd, [this] { FR_MT_B.SetValue(0, QStringLiteral("LB_3MDLB"), QString()); });
}
