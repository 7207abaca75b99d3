/*
 * Prints the treatment sheet of an order from text and an amount supplied by the caller.
 * DaYinZhiLiaoDan reads only the order header itself, inside the callback given to RunPrint, and
 * then writes the caller's text and the amount, in figures and in words, into row 0 of F_A.
 */
#include "UFrame_PRN_YiZhuZhiLiaoDan.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPrintOrderHeader.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

TFrame_PRN_YiZhuZhiLiaoDan::TFrame_PRN_YiZhuZhiLiaoDan(QWidget *parent) : TPrintFrame(parent, FrameContract()) {}

const TPrintContract &TFrame_PRN_YiZhuZhiLiaoDan::FrameContract()
{
    using namespace PrintField;
    // Built once on first use. The order's own fields are spelled out here one by one, and the
    // three ZHILIAO names are the keys DaYinZhiLiaoDan sets.
    static const TPrintContract contract{
        QStringLiteral("TFrame_PRN_YiZhuZhiLiaoDan"),
        _dbFieldValue_DaYinMuBanFenLei_ZhiLiaoDan,
        {{QStringLiteral("F_A"),
          QVector<TPrintField>{JIGOUMINGCHENG(), JIGOUDIANHUA(), JIGOUDIZHI(), JIGOUERWEIMA_FUWU()}
              + OrderPatientFields()
              + QVector<TPrintField>{
                  Text(QStringLiteral("ALLERGYDRUG"), 200, QStringLiteral("过敏史")),
                  Text(QStringLiteral("PASTILLNESS"), 200, QStringLiteral("既往病史")),
                  Text(QStringLiteral("SHEBAOKAHAO"), 50, QStringLiteral("社保卡号")),
                  Text(QStringLiteral("LinChuangZhenDuan"), 100, QStringLiteral("临床诊断")),
                  Text(QStringLiteral("YISHENGXINGMING"), 20, QStringLiteral("医生")),
                  Text(QStringLiteral("KESHIMINGCHENG"), 20, QStringLiteral("科室")),
                  DateTime(QStringLiteral("YiZhuRiQi"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("处方医嘱日期")),
                  Integer(QStringLiteral("YiZhuHao"), QStringLiteral("处方医嘱号")),
                  DAYINRIQI(),
                  Text(QStringLiteral("ZHILIAONEIRONG"), 8000, QStringLiteral("治疗内容")),
                  Currency(QStringLiteral("ZHILIAODAN_JINE_XIAOXIE"), QStringLiteral("#0.00"),
                           QStringLiteral("治疗单小写金额")),
                  Text(QStringLiteral("ZHILIAODAN_JINE_DAXIE"), 50, QStringLiteral("治疗单大写金额")),
                  JIGOUERWEIMA_WEIXINZHIFU(), JIGOUERWEIMA_ZHIFUBAOZHIFU(), JIGOUERWEIMA_QITAZHIFU()}}}};
    return contract;
}

bool TFrame_PRN_YiZhuZhiLiaoDan::DaYinZhiLiaoDan(TmyUserSecurityData *usd, qint64 yizhujilusn,
                                                  const QString &zhiliaoneirong, Money jine)
{
    return RunPrint(usd, [&] {
        const std::optional<TPrintOrderHeader> order = MyDataModule->ReadPrintOrderHeader(yizhujilusn);
        // Returning false from the callback ends the print before anything is written to the row
        // here.
        if (!order)
            return false;
        // The header goes in first, and the sheet's own fields are added to the same row 0.
        FillOrderHeader(FR_MT_A, *order, yizhujilusn);
        FR_MT_A.SetValue(0, QStringLiteral("ZHILIAONEIRONG"), TrimBlanks(zhiliaoneirong));
        // Figures and words both come from jine, so they agree. The amount is not checked against
        // the order's lines; the caller answers for it matching the text.
        FR_MT_A.SetValue(0, QStringLiteral("ZHILIAODAN_JINE_XIAOXIE"), PrintMoney(jine));
        FR_MT_A.SetValue(0, QStringLiteral("ZHILIAODAN_JINE_DAXIE"), TjzqFunPack::MoneySmallToBig(jine.toDouble()));
        return true;
    });
}

bool TFrame_PRN_YiZhuZhiLiaoDan::SheJiZhiLiaoDan(TmyUserSecurityData *usd)
{
    return RunDesign(usd);
}
