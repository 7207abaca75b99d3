/*
 * Defines how the columns of a charge document are formatted in a list and writes the totals line
 * beneath that list. The totals are read back from the loaded rows by column name, so a statement
 * feeding the list must deliver the amount columns under the names used here. The label is written
 * only when the totals function is called, so it has to be called again whenever the rows change.
 */
#include "UChargeDocumentList.h"

#include "UChargeQueryData.h"
#include "UGloResourceString_Books.h"
#include "UListFields.h"
#include "UPeriodQueryKit.h"
#include "UTextFormat.h"

#include <QLabel>

TMemField ChargePersonField(const QString &name)
{
    TMemField f = KeyField(name);
    // A null value converts to 0 and so shows "--", just as 0 and -1 do; 1024 shows "1024".
    f.OnGetText = [](const QVariant &v) {
        return v.toLongLong() > 0 ? QString::number(v.toLongLong()) : QStringLiteral("--");
    };
    return f;
}

QVector<TMemField> ChargeDocumentFields()
{
    // ZJE, YHJE and GERENQIANFEIJINE are not stored columns but aliases computed in the document
    // statements, so renaming one there means renaming it here and in the totals below.
    return {KeyField(QStringLiteral("SHOUFEIDANJUHAO")),
            DateTimeField(QStringLiteral("SHOUFEISHIJIAN"), QStringLiteral("yyyy-MM-dd HH:mm")),
            ChargePersonField(QStringLiteral("BINGRENSN")),
            TextField(QStringLiteral("XM")),
            TextField(QStringLiteral("XB")),
            TextField(QStringLiteral("FUKUAN_A1")),
            TextField(QStringLiteral("FUKUAN_A2")),
            AmountField(QStringLiteral("XJ_A1K2")),
            AmountField(QStringLiteral("XJ_A2K2")),
            TextField(QStringLiteral("SHOUFEIFANGSHI")),
            TextField(QStringLiteral("YAOPINCAILIAOCHUKU")),
            TextField(QStringLiteral("MENZHENZHENDUAN")),
            TextField(QStringLiteral("ICDBIANMA")),
            AmountField(QStringLiteral("GERENQIANFEIJINE")),
            AmountField(QStringLiteral("ZJE")),
            AmountField(QStringLiteral("YHJE")),
            TextField(QStringLiteral("YISHENGMINGCHENG")),
            TextField(QStringLiteral("SHOUFEIYUANMINGCHENG")),
            TextField(QStringLiteral("DEPTNAME"))};
}

void ShowChargeDocumentTotals(TQueryResult *list)
{
    // Summed in the money type, so that the totals of many documents carry
    // no rounding drift.
    TChargeDocumentTotals t;
    // For a closed or empty list the totals keep their zero defaults and the label is still
    // written, which replaces the figures of an earlier search.
    if (list->IsOpen() && list->RecordCount() > 0) {
        TMemDataSet &rows = *list->DataSet;
        const int yhje = rows.FindField(QStringLiteral("YHJE")), zje = rows.FindField(QStringLiteral("ZJE"));
        const int a1 = rows.FindField(QStringLiteral("XJ_A1K2")), a2 = rows.FindField(QStringLiteral("XJ_A2K2"));
        const int arrears = rows.FindField(QStringLiteral("GERENQIANFEIJINE"));
        t.Count = list->RecordCount();
        WalkRows(rows, [&](int r) {
            t.Discount += Money::fromVariant(rows.Value(r, yhje));
            t.Due += Money::fromVariant(rows.Value(r, zje));
            t.ThirdParty += Money::fromVariant(rows.Value(r, a1));
            t.Personal += Money::fromVariant(rows.Value(r, a2));
            t.Arrears += Money::fromVariant(rows.Value(r, arrears));
        });
    }
    // The values are matched to the placeholders by position, so their order must follow the
    // format text. Only the finished sums become doubles, for display.
    list->TotalLabel->setText(FormatText(_ucsvShouFeiDanJuChaXun_HuiZong,
                                         {t.Count, t.Discount.toDouble(), t.Due.toDouble(), t.ThirdParty.toDouble(),
                                          t.Personal.toDouble(), t.Arrears.toDouble()}));
}
