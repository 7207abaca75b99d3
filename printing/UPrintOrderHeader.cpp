/*
 * Declares the patient and order fields for a document's contract and fills the header record from
 * one order. Declaration and filler meet only through the field names, so a name changed in a list
 * must change in the filler too. The filler also carries values that neither list declares, such
 * as ALLERGYDRUG and BM1, for documents that declare those fields themselves.
 */
#include "UPrintOrderHeader.h"

#include "UTextFormat.h"

QVector<TPrintField> OrderPatientFields()
{
    using namespace PrintField;
    return {Text(QStringLiteral("BINGRENXINGMING"), 20, QStringLiteral("病人姓名")),
            Text(QStringLiteral("BINGRENXINGBIE"), 10, QStringLiteral("病人性别")),
            BINGRENNIANLING(),
            Integer(QStringLiteral("BINGRENBIANHAO"), QStringLiteral("病人编号")),
            Text(QStringLiteral("BINGRENDIZHI"), 100, QStringLiteral("病人地址")),
            Text(QStringLiteral("BINGRENDIANHUA"), 50, QStringLiteral("病人电话")),
            Text(QStringLiteral("BINGRENZHIYE"), 20, QStringLiteral("病人职业"))};
}

QVector<TPrintField> OrderFields()
{
    using namespace PrintField;
    // YiZhuRiQi is a date-time field, but its format shows the day alone.
    return {Text(QStringLiteral("LinChuangZhenDuan"), 100, QStringLiteral("临床诊断")),
            Text(QStringLiteral("YONGYAOLEIXING"), 20, QStringLiteral("用药类型")),
            Text(QStringLiteral("YONGYAOYIZHU"), 200, QStringLiteral("用药医嘱")),
            Text(QStringLiteral("YISHENGXINGMING"), 20, QStringLiteral("医生")),
            Text(QStringLiteral("KESHIMINGCHENG"), 20, QStringLiteral("科室")),
            DateTime(QStringLiteral("YiZhuRiQi"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("处方医嘱日期")),
            Integer(QStringLiteral("YiZhuHao"), QStringLiteral("处方医嘱号"))};
}

void FillOrderHeader(TReportTable &FR_MT_A, const TPrintOrderHeader &h, qint64 yizhujilusn)
{
    // The age is taken at YIZHUSHIJIAN and not at today's date, so a sheet printed again later
    // shows the same age.
    const struct {
        const char *field;
        QVariant value;
    } values[] = {
        {"BINGRENXINGMING", TrimBlanks(h.AAC003)},
        {"BINGRENXINGBIE", TrimBlanks(h.XB)},
        {"BINGRENNIANLING", PrintAge(h.CSRQ, h.YIZHUSHIJIAN)},
        {"BINGRENBIANHAO", h.AAC001},
        {"BINGRENDIZHI", TrimBlanks(h.LXDZ_TXDZ)},
        {"BINGRENDIANHUA", TrimBlanks(h.LXDH)},
        {"BINGRENZHIYE", TrimBlanks(h.PROFESSIONAL)},
        {"ALLERGYDRUG", TrimBlanks(h.ALLERGYDRUG)},
        {"PASTILLNESS", TrimBlanks(h.PASTILLNESS)},
        {"SHEBAOKAHAO", TrimBlanks(h.CARD_SBK)},
        {"BM1", TrimBlanks(h.BM1)},
        {"BM2", TrimBlanks(h.BM2)},
        {"LinChuangZhenDuan", TrimBlanks(h.LINCHUANGZHENDUAN)},
        {"YONGYAOLEIXING", TrimBlanks(h.YONGYAOLEIXING)},
        {"YONGYAOYIZHU", TrimBlanks(h.YONGYAOYIZHU)},
        {"YISHENGXINGMING", TrimBlanks(h.YISHENGMINGCHENG)},
        {"KESHIMINGCHENG", TrimBlanks(h.DEPTNAME)},
        {"YiZhuRiQi", PrintDateTime(h.YIZHUSHIJIAN)},
        {"YiZhuHao", yizhujilusn},
    };
    // SetDeclared passes over fields the document lacks and writes the first record, so that
    // record must exist before this runs.
    for (const auto &v : values)
        SetDeclared(FR_MT_A, QLatin1String(v.field), v.value);
}
