/*
 * Prints the slip of one registration and opens its template for design. Everything about the
 * registration goes into a single row of F_B, while F_A declares only fields of the institution,
 * which this code doesn't fill itself. DaYinGuaHaoDan does its reading inside the RunPrint
 * callback: it looks the slip up, appends the row, and then copies a list of name and value pairs
 * into it. A slip that isn't found makes the callback return false before a row is added.
 */
#include "UFrame_PRN_GuaHaoDan.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UTextFormat.h"

TFrame_PRN_GuaHaoDan::TFrame_PRN_GuaHaoDan(QWidget *parent) : TPrintFrame(parent, FrameContract()) {}

// Every F_B field declared here has a matching entry in the values list of DaYinGuaHaoDan.
// YUYUESHIJIAN is declared as a Date, while the other times are DateTime fields, and the fill code
// treats it differently for that reason.
const TPrintContract &TFrame_PRN_GuaHaoDan::FrameContract()
{
    using namespace PrintField;
    static const TPrintContract contract{
        QStringLiteral("TFrame_PRN_GuaHaoDan"),
        _dbFieldValue_DaYinMuBanFenLei_GuaHaoDan,
        {{QStringLiteral("F_A"),
          {JIGOUMINGCHENG(), JIGOUDIANHUA(), JIGOUDIZHI(), JIGOUERWEIMA_FUWU(), JIGOUERWEIMA_WEIXINZHIFU(),
           JIGOUERWEIMA_ZHIFUBAOZHIFU(), JIGOUERWEIMA_QITAZHIFU()}},
         {QStringLiteral("F_B"),
          {Integer(QStringLiteral("DANJUHAO"), QStringLiteral("单据号")),
           DateTime(QStringLiteral("CAOZUOSHIJIAN"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("操作时间")),
           Date(QStringLiteral("YUYUESHIJIAN"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("预约时间")),
           Text(QStringLiteral("YUYUEBEIZHU"), 50, QStringLiteral("预约备注")),
           Currency(QStringLiteral("YINGSHOUJINE"), QStringLiteral("#0.00"), QStringLiteral("挂号费金额")),
           Text(QStringLiteral("GUAHAOFEIMINGCHENG"), 100, QStringLiteral("挂号项目")),
           Integer(QStringLiteral("YUYUEYISHENGSN"), QStringLiteral("医生编号")),
           Text(QStringLiteral("YUYUEYISHENGXINGMING"), 50, QStringLiteral("医生名称")),
           Integer(QStringLiteral("YUYUEKESHISN"), QStringLiteral("科室编号")),
           Text(QStringLiteral("YUYUEKESHIMINGCHENG"), 50, QStringLiteral("科室名称")),
           Text(QStringLiteral("ZHENDUANSHI"), 50, QStringLiteral("诊断室")),
           Integer(QStringLiteral("BINGRENSN"), QStringLiteral("人员编号")),
           Text(QStringLiteral("AAC003"), 50, QStringLiteral("姓名")),
           Text(QStringLiteral("XB"), 10, QStringLiteral("性别")),
           Text(QStringLiteral("BM1"), 50, QStringLiteral("自定码1")),
           Text(QStringLiteral("BM2"), 50, QStringLiteral("自定码2")),
           Integer(QStringLiteral("DAYINCISHU"), QStringLiteral("打印次数")),
           DateTime(QStringLiteral("ZUIHOUDAYINSHIJIAN"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("最后打印时间")),
           Integer(QStringLiteral("JIUZHENSHUNXUHAO"), QStringLiteral("顺序号")),
           Text(QStringLiteral("JIUZHENYOUXIANJIBIE"), 10, QStringLiteral("分类")),
           Text(QStringLiteral("JIUZHENSHIJIANDUAN"), 20, QStringLiteral("时间段")),
           Text(QStringLiteral("BH"), 63, QStringLiteral("挂号单统一号码"))}}}};
    return contract;
}

bool TFrame_PRN_GuaHaoDan::DaYinGuaHaoDan(TmyUserSecurityData *usd, qint64 guahaodanjuhao)
{
    return RunPrint(usd, [&] {
        // Unlike the stock-out slip, the lookup runs inside the callback, so RunPrint has already
        // been entered when a missing slip is noticed.
        const std::optional<TPrintRegistrationSlip> s = MyDataModule->ReadPrintRegistrationSlip(guahaodanjuhao);
        if (!s)
            return false;
        // The row must exist before the loop below writes to it. That loop addresses row 0, which
        // is the new row only if the table was empty before.
        FR_MT_B.Append();
        // Values are matched to fields by name, so the order of the entries is free. An
        // appointment date that isn't valid becomes a null QVariant rather than a QVariant
        // wrapping an invalid date. Texts lose their surrounding blanks, and times and money pass
        // through the shared print helpers.
        const struct {
            const char *field;
            QVariant value;
        } values[] = {
            {"DANJUHAO", guahaodanjuhao},
            {"YUYUESHIJIAN", s->YUYUESHIJIAN.isValid() ? QVariant(s->YUYUESHIJIAN) : QVariant()},
            {"YUYUEYISHENGSN", s->YUYUEYISHENGSN},
            {"YUYUEBEIZHU", TrimBlanks(s->YUYUEBEIZHU)},
            {"DAYINCISHU", s->DAYINCISHU},
            {"ZUIHOUDAYINSHIJIAN", PrintDateTime(s->ZUIHOUDAYINSHIJIAN)},
            {"YUYUEKESHISN", s->YUYUEKESHISN},
            {"BINGRENSN", s->BINGRENSN},
            {"JIUZHENSHUNXUHAO", s->JIUZHENSHUNXUHAO},
            {"JIUZHENYOUXIANJIBIE", TrimBlanks(s->JIUZHENYOUXIANJIBIE)},
            {"YINGSHOUJINE", PrintMoney(s->YINGSHOUJINE)},
            {"CAOZUOSHIJIAN", PrintDateTime(s->CAOZUOSHIJIAN)},
            {"JIUZHENSHIJIANDUAN", TrimBlanks(s->JIUZHENSHIJIANDUAN)},
            {"AAC003", TrimBlanks(s->AAC003)},
            {"XB", TrimBlanks(s->XB)},
            {"BM1", TrimBlanks(s->BM1)},
            {"BM2", TrimBlanks(s->BM2)},
            {"YUYUEYISHENGXINGMING", TrimBlanks(s->YUYUEYISHENGXINGMING)},
            {"YUYUEKESHIMINGCHENG", TrimBlanks(s->YUYUEKESHIMINGCHENG)},
            {"ZHENDUANSHI", TrimBlanks(s->ZHENDUANSHI)},
            {"GUAHAOFEIMINGCHENG", TrimBlanks(s->GUAHAOFEIMINGCHENG)},
            {"BH", TrimBlanks(s->BH)},
        };
        // QLatin1String fits because the field names are plain ASCII; a name with Chinese
        // characters would be misread here.
        for (const auto &v : values)
            FR_MT_B.SetValue(0, QLatin1String(v.field), v.value);
        return true;
    });
}

bool TFrame_PRN_GuaHaoDan::SheJiGuaHaoDan(TmyUserSecurityData *usd)
{
    // No fill callback is passed, so this class adds no sample row of its own for the designer.
    return RunDesign(usd);
}
