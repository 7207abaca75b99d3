/*
 * Prints a doctor's order as a prescription and composes its drug text. DaYinChuFangDan fills the
 * single F_A row inside the callback given to RunPrint: order header first, then the drug text,
 * then the subtotals and totals. GetYiZhuChuFangYaoPinNeiRong builds the text from the order's
 * lines and the session's rules; the print uses it too, so both uses share one way of composing.
 */
#include "UFrame_PRN_YiZhu.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPrescriptionText.h"
#include "UPrintOrderHeader.h"
#include "UjzqFunPack.h"

TFrame_PRN_YiZhu::TFrame_PRN_YiZhu(QWidget *parent) : TPrintFrame(parent, FrameContract()) {}

const TPrintContract &TFrame_PRN_YiZhu::FrameContract()
{
    using namespace PrintField;
    // Built once on first use. The fields after DAYINRIQI up to YiBaoFeiJiaYiLeiXiaoJi are the
    // ones DaYinChuFangDan sets by name itself, so the spelling must agree in both places.
    static const TPrintContract contract{
        QStringLiteral("TFrame_PRN_YiZhu"),
        _dbFieldValue_DaYinMuBanFenLei_ChuFangDan,
        {{QStringLiteral("F_A"),
          QVector<TPrintField>{JIGOUMINGCHENG(), JIGOUDIANHUA(), JIGOUDIZHI(), JIGOUERWEIMA_FUWU()}
              + OrderPatientFields()
              + QVector<TPrintField>{Text(QStringLiteral("ALLERGYDRUG"), 200, QStringLiteral("过敏史")),
                                     Text(QStringLiteral("PASTILLNESS"), 200, QStringLiteral("既往病史")),
                                     Text(QStringLiteral("SHEBAOKAHAO"), 50, QStringLiteral("社保卡号")),
                                     Text(QStringLiteral("BM1"), 50, QStringLiteral("自定码1")),
                                     Text(QStringLiteral("BM2"), 50, QStringLiteral("自定码2"))}
              + OrderFields()
              + QVector<TPrintField>{
                  DAYINRIQI(),
                  Text(QStringLiteral("ZONGJINE_DAXIE"), 50, QStringLiteral("总金额_大写")),
                  Currency(QStringLiteral("ZONGJINE_XIAOXIE"), QStringLiteral("#0.00"), QStringLiteral("总金额_小写")),
                  Text(QStringLiteral("YAOPINNEIRONG_SUOYOU"), 8000, QStringLiteral("药品内容")),
                  Currency(QStringLiteral("YaoPinZongJinE"), QString(), QStringLiteral("药品费总额")),
                  Currency(QStringLiteral("YaoPinJiYaoXiaoJi"), QStringLiteral("#0.00"), QStringLiteral("基药药品小计")),
                  Currency(QStringLiteral("YaoPinFeiJiYaoXiaoJi"), QStringLiteral("#0.00"), QStringLiteral("非基药药品小计")),
                  Currency(QStringLiteral("YiBaoJiaLeiXiaoJi"), QStringLiteral("#0.00"), QStringLiteral("医保甲类小计")),
                  Currency(QStringLiteral("YiBaoYiLeiXiaoJi"), QStringLiteral("#0.00"), QStringLiteral("医保乙类小计")),
                  Currency(QStringLiteral("YiBaoFeiJiaYiLeiXiaoJi"), QStringLiteral("#0.00"),
                           QStringLiteral("医保非甲乙类小计")),
                  JIGOUERWEIMA_WEIXINZHIFU(), JIGOUERWEIMA_ZHIFUBAOZHIFU(), JIGOUERWEIMA_QITAZHIFU()}}}};
    return contract;
}

bool TFrame_PRN_YiZhu::DaYinChuFangDan(TmyUserSecurityData *usd, qint64 yizhujilusn, const TPatientData &)
{
    return RunPrint(usd, [&] {
        // The order is read inside the callback; returning false from here is how an unknown order
        // ends the print.
        const std::optional<TPrintOrderHeader> order = MyDataModule->ReadPrintOrderHeader(yizhujilusn);
        if (!order)
            return false;
        FillOrderHeader(FR_MT_A, *order, yizhujilusn);
        // The printed text asks for the end-of-text marker.
        FR_MT_A.SetValue(0, QStringLiteral("YAOPINNEIRONG_SUOYOU"),
                         GetYiZhuChuFangYaoPinNeiRong(usd, yizhujilusn, true));
        const TPrintSubtotals s = MyDataModule->ReadPrescriptionSubtotals(yizhujilusn);
        // The grand total adds the three insurance classes: 12.00, 8.00 and 5.00 give 25.00. A
        // class added to the subtotals must be added here too, or it drops out of both the figures
        // and the words.
        const Money total = s.YiBaoJiaLei + s.YiBaoYiLei + s.YiBaoQiTa;
        FR_MT_A.SetValue(0, QStringLiteral("YaoPinJiYaoXiaoJi"), PrintMoney(s.JiYao));
        FR_MT_A.SetValue(0, QStringLiteral("YaoPinFeiJiYaoXiaoJi"), PrintMoney(s.FeiJiYao));
        FR_MT_A.SetValue(0, QStringLiteral("YiBaoJiaLeiXiaoJi"), PrintMoney(s.YiBaoJiaLei));
        FR_MT_A.SetValue(0, QStringLiteral("YiBaoYiLeiXiaoJi"), PrintMoney(s.YiBaoYiLei));
        FR_MT_A.SetValue(0, QStringLiteral("YiBaoFeiJiaYiLeiXiaoJi"), PrintMoney(s.YiBaoQiTa));
        FR_MT_A.SetValue(0, QStringLiteral("ZONGJINE_XIAOXIE"), PrintMoney(total));
        // The words are made from the same total as the figures above, so the two amounts on the
        // slip agree.
        FR_MT_A.SetValue(0, QStringLiteral("ZONGJINE_DAXIE"), TjzqFunPack::MoneySmallToBig(total.toDouble()));
        // The drug total comes from the other split, JiYao plus FeiJiYao, not from the insurance
        // classes.
        FR_MT_A.SetValue(0, QStringLiteral("YaoPinZongJinE"), PrintMoney(s.JiYao + s.FeiJiYao));
        return true;
    });
}

bool TFrame_PRN_YiZhu::SheJiChuFangDan(TmyUserSecurityData *usd)
{
    return RunDesign(usd);
}

QString TFrame_PRN_YiZhu::GetYiZhuChuFangYaoPinNeiRong(TmyUserSecurityData *usd, qint64 yizhujilusn,
                                                      bool jieweikongbaibiaozhi)
{
    // Without a session the text is composed with a default-constructed rule record, so a null usd
    // is allowed here.
    const _TXiTongGuiZeCanShuRecord rules = usd ? usd->XiTongGuiZeCanShuRec : _TXiTongGuiZeCanShuRecord();
    return ComposePrescriptionText(MyDataModule->ReadPrescriptionLines(yizhujilusn),
                                   TPrescriptionTextRules::FromSession(rules), jieweikongbaibiaozhi);
}
