/*
 * Prints a drug maintenance register: one header row in F_A and one F_B row for each inspected
 * item. DaYinYangHuDengJiBiao reads the whole document first, then fills both tables in the
 * callback it hands to RunPrint, walking the lines in the order they were read. The design method
 * reads no register.
 */
#include "UFrame_PRN_YaoPinYangHu.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPrintItemLine.h"
#include "UTextFormat.h"

TFrame_PRN_YaoPinYangHu::TFrame_PRN_YaoPinYangHu(QWidget *parent) : TPrintFrame(parent, FrameContract()) {}

const TPrintContract &TFrame_PRN_YaoPinYangHu::FrameContract()
{
    using namespace PrintField;
    // Temperature and humidity are held as Money, hence the Currency fields; the one-decimal
    // format shows a reading of 4 as 4.0. The names are the keys for SetValue below and must
    // change together with it.
    static const TPrintContract contract{
        QStringLiteral("TFrame_PRN_YaoPinYangHu"),
        _dbFieldValue_DaYinMuBanFenLei_YaoPinYangHuDengJiBiao,
        {{QStringLiteral("F_A"),
          {JIGOUMINGCHENG(), JIGOUDIANHUA(), JIGOUDIZHI(),
           DateTime(QStringLiteral("YangHuShiJian"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("养护时间")),
           Text(QStringLiteral("CauoZuoYuanMingCheng"), 50, QStringLiteral("操作员名称"))}},
         {QStringLiteral("F_B"),
          {Integer(QStringLiteral("MLSN"), QStringLiteral("目录ID")),
           Text(QStringLiteral("MC"), 100, QStringLiteral("名称")),
           Text(QStringLiteral("GG"), 50, QStringLiteral("规格")),
           Text(QStringLiteral("DW"), 50, QStringLiteral("单位")),
           Text(QStringLiteral("CUNFANGWEIZHI"), 50, QStringLiteral("存放位置")),
           Currency(QStringLiteral("WENDU"), QStringLiteral("#0.0"), QStringLiteral("温度")),
           Currency(QStringLiteral("SHIDU"), QStringLiteral("#0.0"), QStringLiteral("湿度")),
           Text(QStringLiteral("WAIGUAN"), 50, QStringLiteral("外观")),
           Text(QStringLiteral("BAOZHUANG"), 50, QStringLiteral("包装")),
           Text(QStringLiteral("CHUCUNQINGKUANG"), 50, QStringLiteral("存储情况")),
           Text(QStringLiteral("YANGHUJIELUN"), 50, QStringLiteral("养护结论")),
           Text(QStringLiteral("SCDWDZ"), 50, QStringLiteral("生产单位地址")),
           Text(QStringLiteral("JX"), 50, QStringLiteral("剂型"))}}}};
    return contract;
}

bool TFrame_PRN_YaoPinYangHu::DaYinYangHuDengJiBiao(TmyUserSecurityData *usd, qint64 yanghudanjuhao)
{
    const std::optional<TPrintMaintenance> doc = MyDataModule->ReadPrintMaintenance(yanghudanjuhao);
    if (!doc || doc->Lines.isEmpty())
        return false;
    // Points into doc, which stays alive until RunPrint returns, so the callback can use it.
    const TPrintMaintenanceHeader *h = &doc->Header;
    // A temperature or humidity not measured prints empty: 0.0 would read
    // as a reading taken.
    auto measured = [](const std::optional<Money> &v) { return v ? PrintMoney(*v) : QVariant(); };
    return RunPrint(usd, [&] {
        FR_MT_A.SetValue(0, QStringLiteral("YangHuShiJian"), PrintDateTime(h->YANGHUSHIJIAN));
        FR_MT_A.SetValue(0, QStringLiteral("CauoZuoYuanMingCheng"), TrimBlanks(h->CAOZUOYUANMINGCHENG));
        for (const TPrintMaintenanceLine &l : doc->Lines) {
            // This must come first in the loop: the calls below name no row and rely on the one
            // appended here. MLSN, MC, GG, DW, SCDWDZ and JX are not set below.
            AppendItemLine(FR_MT_B, l);
            FR_MT_B.SetValue(QStringLiteral("CUNFANGWEIZHI"), TrimBlanks(l.CUNFANGWEIZHI));
            FR_MT_B.SetValue(QStringLiteral("WENDU"), measured(l.WENDU));
            FR_MT_B.SetValue(QStringLiteral("SHIDU"), measured(l.SHIDU));
            FR_MT_B.SetValue(QStringLiteral("WAIGUAN"), TrimBlanks(l.WAIGUAN));
            FR_MT_B.SetValue(QStringLiteral("BAOZHUANG"), TrimBlanks(l.BAOZHUANG));
            FR_MT_B.SetValue(QStringLiteral("CHUCUNQINGKUANG"), TrimBlanks(l.CHUCUNQINGKUANG));
            FR_MT_B.SetValue(QStringLiteral("YANGHUJIELUN"), TrimBlanks(l.YANGHUJIELUN));
        }
        return true;
    });
}

bool TFrame_PRN_YaoPinYangHu::SheJiYangHuDengJiBiao(TmyUserSecurityData *usd)
{
    // The design run writes -1 as the item number in row 0 of F_B, addressing the row by index
    // instead of appending one.
    return RunDesign(usd, [this] { FR_MT_B.SetValue(0, QStringLiteral("MLSN"), -1); });
}
