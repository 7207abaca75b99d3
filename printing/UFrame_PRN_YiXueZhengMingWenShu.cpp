/*
 * Prints a medical certificate as a single F_A row that joins the service picture, the patient's
 * identity and the text of the certificate. DaYinWenShu does all its reading inside the callback
 * given to RunPrint, and a certificate that is not found makes that callback return false. The
 * values are first gathered in a local list of name and value pairs, then written in one loop.
 */
#include "UFrame_PRN_YiXueZhengMingWenShu.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UTextFormat.h"

// FrameContract is static, so it can be called here before the base class is constructed.
TFrame_PRN_YiXueZhengMingWenShu::TFrame_PRN_YiXueZhengMingWenShu(QWidget *parent)
    : TPrintFrame(parent, FrameContract())
{
}

const TPrintContract &TFrame_PRN_YiXueZhengMingWenShu::FrameContract()
{
    using namespace PrintField;
    // Built once on first use. Each name must match the one used in DaYinWenShu, where the
    // compiler cannot check the spelling.
    static const TPrintContract contract{
        QStringLiteral("TFrame_PRN_YiXueZhengMingWenShu"),
        _dbFieldValue_DaYinMuBanFenLei_YiXueZhengMingWenShu,
        {{QStringLiteral("F_A"),
          {JIGOUMINGCHENG(), JIGOUDIANHUA(), JIGOUDIZHI(), JIGOUERWEIMA_FUWU(),
           Integer(QStringLiteral("WENSHUJILUHAO"), QStringLiteral("文书编号")),
           Integer(QStringLiteral("BINGRENSN"), QStringLiteral("人员ID")),
           Text(QStringLiteral("AAC002"), 50, QStringLiteral("身份证号码")),
           Text(QStringLiteral("AAC003"), 50, QStringLiteral("姓名")),
           Text(QStringLiteral("XB"), 10, QStringLiteral("性别")),
           DateTime(QStringLiteral("CSRQ"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("出生日期")),
           Text(QStringLiteral("LXDZ_TXDZ"), 100, QStringLiteral("通讯地址")),
           Text(QStringLiteral("LXDH"), 50, QStringLiteral("联系电话")),
           Text(QStringLiteral("WORKPLACE"), 100, QStringLiteral("工作单位")),
           Integer(QStringLiteral("SHUXIEZHESN"), QStringLiteral("书写者编号")),
           Text(QStringLiteral("SHUXIEZHEMINGCHENG"), 50, QStringLiteral("书写者名称")),
           DateTime(QStringLiteral("SHUXIESHIJIAN"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("书写时间")),
           Text(QStringLiteral("WENSHUBIAOTI"), 50, QStringLiteral("文书标题")),
           Text(QStringLiteral("BINGQING"), 200, QStringLiteral("基本病情")),
           Text(QStringLiteral("ZHENDUANJICHULI"), 200, QStringLiteral("诊断及处理建议")),
           Text(QStringLiteral("BEIZHUXINXI"), 200, QStringLiteral("备注信息"))}}}};
    return contract;
}

bool TFrame_PRN_YiXueZhengMingWenShu::DaYinWenShu(TmyUserSecurityData *usd, qint64 wenshujiluhao)
{
    // Both lookups run only when RunPrint calls back, so an unknown number is noticed after the
    // print run has begun, not before it.
    return RunPrint(usd, [&] {
        // The certificate carries the service picture alone, read on its own.
        const std::optional<QByteArray> picture = MyDataModule->ReadServicePicture();
        // A missing picture is written as a null value and does not stop the print.
        FR_MT_A.SetValue(0, QStringLiteral("JIGOUERWEIMA_FUWU"), picture ? QVariant(*picture) : QVariant());
        const std::optional<TPrintCertificate> c = MyDataModule->ReadPrintCertificate(wenshujiluhao);
        if (!c)
            return false;
        // All values are computed here, before the first is written. The certificate number is the
        // caller's argument; the others come from the record. A new field needs an entry here and
        // one in the contract.
        const struct {
            const char *field;
            QVariant value;
        } values[] = {
            {"WENSHUJILUHAO", wenshujiluhao},
            {"BINGRENSN", c->BINGRENSN},
            {"AAC002", TrimBlanks(c->AAC002)},
            {"AAC003", TrimBlanks(c->AAC003)},
            {"XB", TrimBlanks(c->XB)},
            {"CSRQ", PrintDateTime(c->CSRQ)},
            {"LXDZ_TXDZ", TrimBlanks(c->LXDZ_TXDZ)},
            {"LXDH", TrimBlanks(c->LXDH)},
            {"WORKPLACE", TrimBlanks(c->WORKPLACE)},
            {"SHUXIEZHESN", c->SHUXIEZHESN},
            {"SHUXIEZHEMINGCHENG", TrimBlanks(c->SHUXIEZHEMINGCHENG)},
            {"SHUXIESHIJIAN", PrintDateTime(c->SHUXIESHIJIAN)},
            {"WENSHUBIAOTI", TrimBlanks(c->WENSHUBIAOTI)},
            {"BINGQING", TrimBlanks(c->BINGQING)},
            {"ZHENDUANJICHULI", TrimBlanks(c->ZHENDUANJICHULI)},
            {"BEIZHUXINXI", TrimBlanks(c->BEIZHUXINXI)},
        };
        // The names are plain ASCII, which QLatin1String wraps without converting.
        for (const auto &v : values)
            FR_MT_A.SetValue(0, QLatin1String(v.field), v.value);
        return true;
    });
}

bool TFrame_PRN_YiXueZhengMingWenShu::SheJiWenShu(TmyUserSecurityData *usd)
{
    return RunDesign(usd);
}
