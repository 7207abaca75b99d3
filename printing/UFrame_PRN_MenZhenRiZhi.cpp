/*
 * Prints one outpatient visit record and opens its template for design. The values for row 0 of
 * F_A come from two sources: the patient data passed in by the caller and the visit record read by
 * number. The record is kept in FDQuery_MZRZ, so it can still be inspected after the print.
 * Measurements go through VitalSignText, which turns them into text with a unit, and the fields
 * that receive them are therefore declared as text.
 */
#include "UFrame_PRN_MenZhenRiZhi.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UTextFormat.h"

// Zero counts as a measured value and is printed. For example, 36.5 with the pattern "#0.0" and
// the unit " C" gives "36.5 C", while -1 gives an empty text.
QString VitalSignText(const std::optional<Money> &value, const QString &pattern, const QString &unit)
{
    // The test for an empty optional must stay first, because the comparison after it dereferences
    // the value. Returning here also keeps a unit from being printed without a number.
    if (!value || *value < Money())
        return QString();
    return FormatMoney(*value, pattern) + unit;
}

TFrame_PRN_MenZhenRiZhi::TFrame_PRN_MenZhenRiZhi(QWidget *parent) : TPrintFrame(parent, FrameContract()) {}

// All fields sit in one table, the long texts included. FABINGSHIJIAN also gets a second,
// mixed-case spelling through SpelledAs; the fill code uses the name in capitals.
const TPrintContract &TFrame_PRN_MenZhenRiZhi::FrameContract()
{
    using namespace PrintField;
    static const TPrintContract contract{
        QStringLiteral("TFrame_PRN_MenZhenRiZhi"),
        _dbFieldValue_DaYinMuBanFenLei_MenZhenDengJiRiZhi,
        {{QStringLiteral("F_A"),
          {JIGOUMINGCHENG(), JIGOUDIANHUA(), JIGOUDIZHI(), JIGOUERWEIMA_FUWU(),
           Text(QStringLiteral("BINGRENXINGMING"), 20, QStringLiteral("病人姓名")),
           Text(QStringLiteral("BINGRENXINGBIE"), 10, QStringLiteral("病人性别")),
           BINGRENNIANLING(),
           Integer(QStringLiteral("BINGRENBIANHAO"), QStringLiteral("病人编号")),
           Text(QStringLiteral("BingRenDiZhi"), 100, QStringLiteral("病人地址")),
           Text(QStringLiteral("BINGRENZHIYE"), 20, QStringLiteral("病人职业")),
           Text(QStringLiteral("BINGRENDIANHUA"), 50, QStringLiteral("病人电话")),
           Text(QStringLiteral("BM1"), 50, QStringLiteral("自定码1")),
           Text(QStringLiteral("BM2"), 50, QStringLiteral("自定码2")),
           Text(QStringLiteral("YISHENGXINGMING"), 20, QStringLiteral("医生姓名")),
           Integer(QStringLiteral("MenZhenDengJiHao"), QStringLiteral("门诊登记号")),
           SpelledAs(DateTime(QStringLiteral("FABINGSHIJIAN"), QString(), QStringLiteral("发病时间")),
                     QStringLiteral("FABINGShiJian")),
           DateTime(QStringLiteral("MenZhenShiJian"), QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("门诊时间")),
           Text(QStringLiteral("MenZhenLeiXing"), 20, QStringLiteral("门诊类型")),
           Text(QStringLiteral("ChuZhenFuZhen"), 20, QStringLiteral("出诊复诊")),
           Text(QStringLiteral("ZhiLiaoXiaoGuo"), 20, QStringLiteral("治疗效果")),
           Text(QStringLiteral("ZhuShu"), 200, QStringLiteral("主诉")),
           Text(QStringLiteral("BingShi"), 2000, QStringLiteral("病史")),
           Text(QStringLiteral("TiGeJianCha"), 2000, QStringLiteral("体格检查_望闻诊切")),
           Text(QStringLiteral("FuZhuJianCha"), 2000, QStringLiteral("辅助检查")),
           Text(QStringLiteral("MenZhenZhenDuan"), 2000, QStringLiteral("门诊诊断")),
           Text(QStringLiteral("MenZhenChuLi"), 2000, QStringLiteral("门诊处理_中医治法")),
           Text(QStringLiteral("BianZhengFenXi"), 2000, QStringLiteral("辩证分析")),
           Text(QStringLiteral("MenZhenYiZhu"), 2000, QStringLiteral("门诊医嘱")),
           Text(QStringLiteral("XueYa1"), 10, QStringLiteral("收缩压")),
           Text(QStringLiteral("XueYa2"), 10, QStringLiteral("舒张压")),
           Text(QStringLiteral("TiWen"), 10, QStringLiteral("体温")),
           Text(QStringLiteral("XueTang"), 10, QStringLiteral("血糖")),
           Text(QStringLiteral("TiZhong"), 10, QStringLiteral("体重")),
           DAYINRIQI(), JIGOUERWEIMA_WEIXINZHIFU(), JIGOUERWEIMA_ZHIFUBAOZHIFU(), JIGOUERWEIMA_QITAZHIFU()}}}};
    return contract;
}

bool TFrame_PRN_MenZhenRiZhi::DaYinMenZhenRiZhi(TmyUserSecurityData *usd, qint64 jiluhao, const TPatientData &pd)
{
    return RunPrint(usd, [&] {
        // The assignment replaces the record of an earlier print even when nothing is found, so
        // after a failed lookup the member is empty and doesn't show the previous visit.
        FDQuery_MZRZ = MyDataModule->ReadPrintVisitRecord(jiluhao);
        if (!FDQuery_MZRZ)
            return false;
        // r refers into the member, so FDQuery_MZRZ must not be reassigned while the values below
        // are being gathered.
        const TPrintVisitRecord &r = *FDQuery_MZRZ;
        bool numbered = false;
        // toLongLong returns 0 both for "0" and for text that isn't a number; numbered tells the
        // two apart. So "123" is written as 123, while an empty or non-numeric aac001 becomes a
        // null value instead of a false patient number 0.
        const qint64 aac001 = pd.aac001.toString().toLongLong(&numbered);
        // The pairs are matched by field name, so their order doesn't matter. The age is worked
        // out from the birth date and the visit's time, not today's date, so a later reprint
        // doesn't make the patient older. The two blood pressures use a whole-number pattern and
        // no unit; temperature, blood sugar and weight show one decimal and carry their unit in
        // the text.
        const struct {
            const char *field;
            QVariant value;
        } values[] = {
            // The patient as the visit describes him, taken as given.
            {"BINGRENXINGMING", pd.aac003.toString()},
            {"BINGRENXINGBIE", pd.xb.toString()},
            {"BINGRENNIANLING", PrintAge(pd.csrq.toDateTime(), r.MENZHENSHIJIAN)},
            {"BINGRENBIANHAO", numbered ? QVariant(aac001) : QVariant()},
            {"BingRenDiZhi", pd.lxdz_txdz.toString()},
            {"BINGRENZHIYE", pd.Professional.toString()},
            {"BINGRENDIANHUA", pd.lxdh.toString()},
            {"BM1", pd.bm1.toString()},
            {"BM2", pd.bm2.toString()},
            {"YISHENGXINGMING", TrimBlanks(r.USERNAME)},
            {"MenZhenDengJiHao", r.MENZHENJILUSN},
            {"FABINGSHIJIAN", PrintDateTime(r.FABINGSHIJIAN)},
            {"MenZhenShiJian", PrintDateTime(r.MENZHENSHIJIAN)},
            {"MenZhenLeiXing", TrimBlanks(r.MENZHENLEIXING)},
            {"ChuZhenFuZhen", TrimBlanks(r.CHUZHENFUZHEN)},
            {"ZhiLiaoXiaoGuo", TrimBlanks(r.ZHILIAOXIAOGUO)},
            {"ZhuShu", TrimBlanks(r.ZHUSHU)},
            // The doctor's indentation and paragraphs are kept.
            {"BingShi", TrimRightBlanks(r.BINGSHI)},
            {"TiGeJianCha", TrimRightBlanks(r.TIGEJIANCHA)},
            {"FuZhuJianCha", TrimRightBlanks(r.FUZHUJIANCHA)},
            {"MenZhenZhenDuan", TrimRightBlanks(r.MENZHENZHENDUAN)},
            {"MenZhenChuLi", TrimRightBlanks(r.MENZHENCHULI)},
            {"BianZhengFenXi", TrimRightBlanks(r.BIANZHENGFENXI)},
            {"MenZhenYiZhu", TrimRightBlanks(r.MENZHENYIZHU)},
            {"XueYa1", VitalSignText(r.XUEYA1, QStringLiteral("#0"), QString())},
            {"XueYa2", VitalSignText(r.XUEYA2, QStringLiteral("#0"), QString())},
            {"TiWen", VitalSignText(r.TIWEN, QStringLiteral("#0.0"), QStringLiteral(" C"))},
            {"XueTang", VitalSignText(r.XUETANG, QStringLiteral("#0.0"), QStringLiteral(" mmol/L"))},
            {"TiZhong", VitalSignText(r.TIZHONG, QStringLiteral("#0.0"), QStringLiteral(" Kg"))},
        };
        // Writes the pairs to row 0 of FR_MT_A. A misspelled name in the list can't be caught by
        // the compiler, so it has to be compared with the contract by hand.
        for (const auto &v : values)
            FR_MT_A.SetValue(0, QLatin1String(v.field), v.value);
        return true;
    });
}

bool TFrame_PRN_MenZhenRiZhi::SheJiMenZhenRiZhi(TmyUserSecurityData *usd)
{
    // The designer gets no sample visit from this class, and FDQuery_MZRZ is left as it was.
    return RunDesign(usd);
}
