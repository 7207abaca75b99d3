#pragma once
// The lines of a stock document while it is entered (stock-in, stock-out,
// price adjustment, maintenance register, stocktaking): kept in memory in
// ascending line-id order, each line's id drawn when it was added, posted as
// a whole under a document number drawn at posting. A posted document can
// no longer be changed in its window; it can be printed there, and only
// then. A window with unposted lines asks before it closes.

#include "URegisterWindowParts.h"
#include "UMoney.h"

#include <QPair>
#include <functional>

class QCloseEvent;

class TStockDocumentLines : public TEntryList
{
    Q_OBJECT
public:
    // The key field holds the line id; the lines show in its order.
    TStockDocumentLines(QWidget *parent, const QString &gridName, const QString &dataSetName,
                        const QVector<TMemField> &fields, const QVector<TLinkGridColumn> &columns,
                        const QString &keyField = QStringLiteral("MINGXIJILUSN"));

    // -1 while the document is not posted, its number afterwards.
    qint64 DocumentNumber() const { return m_number; }
    bool IsPosted() const { return m_number >= 1; }
    void SetDocumentNumber(qint64 number) { m_number = number; }

    // Changes fields of the current line; nothing without one.
    void SetCurrent(const QVector<QPair<QString, QVariant>> &values);
    // A field's value in one of Entries().
    QVariant ValueOf(const QVector<QVariant> &entry, const QString &field) const;
    Money MoneyOf(const QVector<QVariant> &entry, const QString &field) const;

    // Refuses a change while the document is posted: the mark with the
    // message at the control; true when refused.
    bool RefusePosted(QWidget *window, QWidget *at, const QString &message) const;
    // Refuses to print an unposted document with the message in an error
    // box; true when refused.
    bool RefuseUnpostedPrint(const QString &message) const;

    // The closing rule of an entry window: a posted window or one without
    // lines closes at once; otherwise the question, and the window closes
    // only on Yes. Call from the window's closeEvent.
    void GuardClose(QWidget *window, QCloseEvent *event, const QString &question);

private:
    qint64 m_number = -1;
    bool m_closeConfirmed = false;
};

// A price typed into a price edit: a number >= 0; no value for an empty or
// unparsable text.
std::optional<Money> TypedPrice(const QString &text);
// A quantity typed into a quantity edit: an integer >= 1 and <= the largest
// the edit takes; 0 otherwise.
int TypedQuantity(const QString &text, int largest = 99999);
