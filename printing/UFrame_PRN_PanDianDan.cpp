/*
 * Prints a stocktaking document and opens its template for design. The document is read as a flat
 * list of lines, each of which also carries the header's data, so the header in F_A is taken from
 * the first line and F_B gets one row per line. Reading comes before RunPrint, and an empty list
 * ends the job there. Differences and their amounts are printed as read; nothing is calculated
 * here.
 */
#include "UFrame_PRN_PanDianDan.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPrintItemLine.h"
#include "UTextFormat.h"

TFrame_PRN_PanDianDan::TFrame_PRN_PanDianDan(QWidget *parent) : TPrintFrame(parent, FrameContract()) {}

// PANDIANDANJUHAO and BEIZHUXINXI occur in both tables, so the fill code must write each to the
// right one. Prices and difference amounts are Decimal fields with no pattern, unlike the Currency
// fields of the stock-out slip.
const TPrintContract &TFrame_PRN_PanDianDan::FrameContract()
{
    using namespace PrintField;
    // LB_3MDLB is filled but published to no template. The header's note and
    // the line's note share a field name under two aliases.
    static const TPrintContract contract{
        QStringLiteral("TFrame_PRN_PanDianDan"),
        _dbFieldValue_DaYinMuBanFenLei_KuCunPanDianBiao,
        {{QStringLiteral("F_A"),
          {JIGOUMINGCHENG(), JIGOUDIANHUA(), JIGOUDIZHI(),
           Integer(QStringLiteral("PANDIANDANJUHAO"), QStringLiteral("盘点单据号")),
           DateTime(QStringLiteral("PANDIANSHIJIAN"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("盘点时间")),
           Text(QStringLiteral("CAOZUOYUAN"), 50, QStringLiteral("盘点操作员")),
           Text(QStringLiteral("BEIZHUXINXI"), 100, QStringLiteral("单据备注"))}},
         {QStringLiteral("F_B"),
          {Integer(QStringLiteral("PANDIANDANJUHAO"), QStringLiteral("盘点单据号")),
           Integer(QStringLiteral("MINGXIJILUSN"), QStringLiteral("流水号")),
           Decimal(QStringLiteral("DJ_JJ"), QString(), QStringLiteral("进价")),
           Decimal(QStringLiteral("DJ_SJ"), QString(), QStringLiteral("售价")),
           Integer(QStringLiteral("MLSN"), QStringLiteral("目录ID")),
           Text(QStringLiteral("MC"), 100, QStringLiteral("名称")),
           Text(QStringLiteral("GG"), 50, QStringLiteral("规格")),
           Text(QStringLiteral("DW"), 50, QStringLiteral("单位")),
           Text(QStringLiteral("YPSFJY"), 20, QStringLiteral("药品是否基药")),
           Text(QStringLiteral("YBLB"), 10, QStringLiteral("医保类别")),
           Integer(QStringLiteral("SL_ZHANGMIAN"), QStringLiteral("账面数量")),
           Integer(QStringLiteral("SL_SHIJI"), QStringLiteral("实际数量")),
           Text(QStringLiteral("YINGKUILEIXING"), 50, QStringLiteral("盈亏")),
           LargeInt(QStringLiteral("YINGKUISHULIANG"), QStringLiteral("盈亏数量")),
           Text(QStringLiteral("YINGKUIYUANYIN"), 100, QStringLiteral("盈亏原因")),
           Decimal(QStringLiteral("JINJIA_YINGKUIJINE"), QString(), QStringLiteral("按进价盈亏金额")),
           Decimal(QStringLiteral("SHOUJIA_YINGKUIJINE"), QString(), QStringLiteral("按售价盈亏金额")),
           Text(QStringLiteral("BEIZHUXINXI"), 100, QStringLiteral("品目备注")),
           Text(QStringLiteral("SCDWDZ"), 50, QStringLiteral("生产单位地址")),
           Text(QStringLiteral("JX"), 50, QStringLiteral("剂型")),
           Text(QStringLiteral("LB_3MDLB"), 50, QString())}}}};
    return contract;
}

bool TFrame_PRN_PanDianDan::DaYinPanDianDan(TmyUserSecurityData *usd, qint64 pandiandanjuhao)
{
    // An unknown document and one without lines look the same here: both give an empty list.
    const QVector<TPrintStocktakingLine> lines = MyDataModule->ReadPrintStocktaking(pandiandanjuhao);
    if (lines.isEmpty())
        return false;
    return RunPrint(usd, [&] {
        // This is valid only because the empty list was turned away above; calling first() on an
        // empty QVector is not allowed.
        const TPrintStocktakingLine &first = lines.first();
        FR_MT_A.SetValue(0, QStringLiteral("PANDIANDANJUHAO"), pandiandanjuhao);
        FR_MT_A.SetValue(0, QStringLiteral("PANDIANSHIJIAN"), PrintDateTime(first.PANDIANSHIJIAN));
        FR_MT_A.SetValue(0, QStringLiteral("CAOZUOYUAN"), TrimBlanks(first.USERNAME));
        // The document's note comes from DANJUBEIZHUXINXI. The line's own BEIZHUXINXI goes into
        // the field of the same name in FR_MT_B further down, and swapping the two would compile
        // without complaint.
        FR_MT_A.SetValue(0, QStringLiteral("BEIZHUXINXI"), TrimBlanks(first.DANJUBEIZHUXINXI));
        for (const TPrintStocktakingLine &l : lines) {
            // Adds the row that the calls below write to, since they give no row index. It also
            // has to come first because the item fields not set here, such as MC and GG, depend on
            // it.
            AppendItemLine(FR_MT_B, l);
            // The document number is repeated on each row, because F_B declares it as well as F_A.
            FR_MT_B.SetValue(QStringLiteral("PANDIANDANJUHAO"), pandiandanjuhao);
            FR_MT_B.SetValue(QStringLiteral("MINGXIJILUSN"), l.MINGXIJILUSN);
            FR_MT_B.SetValue(QStringLiteral("DJ_JJ"), PrintMoney(l.DJ_JJ));
            FR_MT_B.SetValue(QStringLiteral("DJ_SJ"), PrintMoney(l.DJ_SJ));
            FR_MT_B.SetValue(QStringLiteral("YBLB"), TrimBlanks(l.YBLB));
            FR_MT_B.SetValue(QStringLiteral("SL_ZHANGMIAN"), l.SL_ZHANGMIAN);
            FR_MT_B.SetValue(QStringLiteral("SL_SHIJI"), l.SL_SHIJI);
            // The difference is taken from the line and not worked out from SL_SHIJI and
            // SL_ZHANGMIAN, so a change to how it is counted belongs where the lines are read. Its
            // field is a LargeInt, while the two quantities are Integer fields.
            FR_MT_B.SetValue(QStringLiteral("YINGKUISHULIANG"), l.YINGKUISHULIANG);
            FR_MT_B.SetValue(QStringLiteral("YINGKUILEIXING"), TrimBlanks(l.YINGKUILEIXING));
            FR_MT_B.SetValue(QStringLiteral("BEIZHUXINXI"), TrimBlanks(l.BEIZHUXINXI));
            FR_MT_B.SetValue(QStringLiteral("YINGKUIYUANYIN"), TrimBlanks(l.YINGKUIYUANYIN));
            // Uses the same pair of texts as the stock-out slip, so both documents mark the flag
            // alike.
            FR_MT_B.SetValue(QStringLiteral("YPSFJY"), l.YPSFJY ? _dbFieldValue_JiYao_True : _dbFieldValue_JiYao_False);
            // The two amounts value the same difference at purchase and at selling price; both are
            // taken from the line without multiplying here.
            FR_MT_B.SetValue(QStringLiteral("JINJIA_YINGKUIJINE"), PrintMoney(l.JINJIA_YINGKUIJINE));
            FR_MT_B.SetValue(QStringLiteral("SHOUJIA_YINGKUIJINE"), PrintMoney(l.SHOUJIA_YINGKUIJINE));
        }
        return true;
    });
}

bool TFrame_PRN_PanDianDan::SheJiDanDianDan(TmyUserSecurityData *usd)
{
    // Gives the designer an empty LB_3MDLB in row 0 of FR_MT_B, though this contract doesn't
    // publish that field. No stocktaking document is read.
    return RunDesign(usd, [this] { FR_MT_B.SetValue(0, QStringLiteral("LB_3MDLB"), QString()); });
}
