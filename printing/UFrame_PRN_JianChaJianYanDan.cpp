/*
 * Prints the exam and lab request of one order and opens its template for design. All fields live
 * in the single table F_A. The patient and order data come from the order header read by number,
 * while the history summary, the requested items and the amount come from the caller and are not
 * checked against the order.
 */
#include "UFrame_PRN_JianChaJianYanDan.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPrintOrderHeader.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

TFrame_PRN_JianChaJianYanDan::TFrame_PRN_JianChaJianYanDan(QWidget *parent) : TPrintFrame(parent, FrameContract())
{
}

// The field list is joined from three vectors, with OrderPatientFields in the middle, which the
// decoction card uses as well. The QVector type is spelled out because a bare braced list can't be
// an operand of +.
const TPrintContract &TFrame_PRN_JianChaJianYanDan::FrameContract()
{
    using namespace PrintField;
    // The request knows the order's date and number as "医嘱日期" and
    // "医嘱号", where the infusion and treatment sheets say "处方医嘱...".
    static const TPrintContract contract{
        QStringLiteral("TFrame_PRN_JianChaJianYanDan"),
        _dbFieldValue_DaYinMuBanFenLei_JianChaJianYanShenQingDan,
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
                  DateTime(QStringLiteral("YiZhuRiQi"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("医嘱日期")),
                  Integer(QStringLiteral("YiZhuHao"), QStringLiteral("医嘱号")),
                  DAYINRIQI(),
                  Text(QStringLiteral("BingShiZhaiYao"), 500, QStringLiteral("病史摘要")),
                  Text(QStringLiteral("ShenQingJianChaXiangMu"), 500, QStringLiteral("申请检查项目")),
                  Text(QStringLiteral("JianChaXiangMu_JinEDaXie"), 50, QStringLiteral("检查费大写金额")),
                  Currency(QStringLiteral("JianChaXiangMu_JinEXiaoXie"), QStringLiteral("#0.00"),
                           QStringLiteral("检查费小写金额")),
                  JIGOUERWEIMA_WEIXINZHIFU(), JIGOUERWEIMA_ZHIFUBAOZHIFU(), JIGOUERWEIMA_QITAZHIFU()}}}};
    return contract;
}

bool TFrame_PRN_JianChaJianYanDan::DaYinJianChaJianYanShenQingDan(TmyUserSecurityData *usd, qint64 yizhujilusn,
                                                                  const QString &bingshizhaiyao,
                                                                  const QString &shenqingjianchaxiangmu, Money jine)
{
    return RunPrint(usd, [&] {
        // A missing order returns false here, before anything is written to FR_MT_A.
        const std::optional<TPrintOrderHeader> order = MyDataModule->ReadPrintOrderHeader(yizhujilusn);
        if (!order)
            return false;
        // Fills the fields that come from the order. Those not set below, such as the doctor, the
        // department and the patient's data, depend on this call.
        FillOrderHeader(FR_MT_A, *order, yizhujilusn);
        // Leading blanks and paragraphs of the doctor's texts are kept.
        FR_MT_A.SetValue(0, QStringLiteral("BingShiZhaiYao"), TrimRightBlanks(bingshizhaiyao));
        // The requested items arrive as one text and stay one text; only blanks at the end are
        // cut, as for the summary above.
        FR_MT_A.SetValue(0, QStringLiteral("ShenQingJianChaXiangMu"), TrimRightBlanks(shenqingjianchaxiangmu));
        // Figures and words both come from jine, so they agree with each other. The conversion to
        // double serves only the wording; the figures are formatted from the Money value.
        FR_MT_A.SetValue(0, QStringLiteral("JianChaXiangMu_JinEXiaoXie"), PrintMoney(jine));
        FR_MT_A.SetValue(0, QStringLiteral("JianChaXiangMu_JinEDaXie"), TjzqFunPack::MoneySmallToBig(jine.toDouble()));
        return true;
    });
}

bool TFrame_PRN_JianChaJianYanDan::SheJiJianChaJianYanShenQingDan(TmyUserSecurityData *usd)
{
    // The request has no line table, and no fill callback is passed for the designer.
    return RunDesign(usd);
}
