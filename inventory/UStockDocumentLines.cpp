/*
 * Adds the life of a stock document to the entry list: lines can be changed until a document
 * number of at least 1 is set, and printed only from then on. Windows ask the two Refuse methods
 * before acting and pass their close event to GuardClose. The free functions turn typed text into
 * a price or a quantity.
 */
#include "UStockDocumentLines.h"

#include "UInventoryWidgets.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QCloseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

TStockDocumentLines::TStockDocumentLines(QWidget *parent, const QString &gridName, const QString &dataSetName,
                                         const QVector<TMemField> &fields, const QVector<TLinkGridColumn> &columns,
                                         const QString &keyField)
    : TEntryList(parent, gridName, dataSetName, fields, columns, keyField, keyField + QStringLiteral(":A"))
{
}

void TStockDocumentLines::SetCurrent(const QVector<QPair<QString, QVariant>> &values)
{
    UpdateCurrent(values);
}

// The entry must have its values in field order, as Entries returns them.
QVariant TStockDocumentLines::ValueOf(const QVector<QVariant> &entry, const QString &field) const
{
    return entry.value(FieldIndex(field));
}

// A null or missing value counts as zero money, so it can be added into a total without a check.
Money TStockDocumentLines::MoneyOf(const QVector<QVariant> &entry, const QString &field) const
{
    const QVariant v = ValueOf(entry, field);
    return v.isNull() ? Money() : Money::fromDouble(v.toDouble());
}

bool TStockDocumentLines::RefusePosted(QWidget *window, QWidget *at, const QString &message) const
{
    if (!IsPosted())
        return false;
    MarkInput(window, at, message);
    return true;
}

bool TStockDocumentLines::RefuseUnpostedPrint(const QString &message) const
{
    if (IsPosted())
        return false;
    TjzqFunPack::MessageBox_Error(message);
    return true;
}

void TStockDocumentLines::GuardClose(QWidget *window, QCloseEvent *event, const QString &question)
{
    if (m_closeConfirmed || IsPosted() || IsEmpty()) {
        event->accept();
        return;
    }
    // The event is refused before asking. Yes sets m_closeConfirmed and queues a second close,
    // whose close event then passes the test above; without the flag the question would come
    // again.
    event->ignore();
    QPointer<QWidget> w(window);
    TjzqFunPack::MessageBox_Confirm(question, [this, w](int answer) {
        if (answer != mrYes || !w)
            return;
        m_closeConfirmed = true;
        // Not from inside the close event that asked.
        QMetaObject::invokeMethod(w.data(), &QWidget::close, Qt::QueuedConnection);
    });
}

std::optional<Money> TypedPrice(const QString &text)
{
    // Accepts "12", "12.", "12.50" and ".5"; refuses ".", "-1", "1e3" and "1,000" before
    // Money::parse sees them.
    static const QRegularExpression kPrice(QStringLiteral("^[0-9]+(\\.[0-9]*)?$|^\\.[0-9]+$"));
    const QString t = TrimBlanks(text);
    if (!kPrice.match(t).hasMatch())
        return std::nullopt;
    const std::optional<Money> m = Money::parse(t);
    if (!m || *m < Money())
        return std::nullopt;
    return m;
}

int TypedQuantity(const QString &text, int largest)
{
    // Nine digits at most, so toInt cannot overflow: 999999999 fits in an int. "007" gives 7,
    // while "0" or, with the default limit, "100000" gives 0.
    static const QRegularExpression kDigits(QStringLiteral("^[0-9]{1,9}$"));
    const QString t = TrimBlanks(text);
    if (!kDigits.match(t).hasMatch())
        return 0;
    const int n = t.toInt();
    return n >= 1 && n <= largest ? n : 0;
}
