/*
 * Pairs seven item values with their field names and writes those the line table has, so stock
 * documents with different columns share one routine.
 */
#include "UPrintItemLine.h"

#include "UReportData.h"
#include "UTextFormat.h"

void AppendItemLine(TReportTable &lines, const TPrintItemColumns &item)
{
    lines.Append();
    const struct {
        const char *field;
        QVariant value;
    } values[] = {
        {"MLSN", item.MLSN},
        {"LB_3MDLB", TrimBlanks(item.LB_3MDLB)},
        {"MC", TrimBlanks(item.MC)},
        {"GG", TrimBlanks(item.GG)},
        {"DW", TrimBlanks(item.DW)},
        {"SCDWDZ", TrimBlanks(item.SCDWDZ)},
        {"JX", TrimBlanks(item.JX)},
    };
    // A negative index means the table lacks the field, and its value is skipped.
    for (const auto &v : values)
        if (lines.FieldIndex(QLatin1String(v.field)) >= 0)
            lines.SetValue(QLatin1String(v.field), v.value);
}
