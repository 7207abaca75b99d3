/*
 * Ties a form's field table to the live widgets of a sheet and carries values both ways. The
 * constructor looks the controls up once by object name and keeps them beside their field, in the
 * table's order; Read, Show and Control then work from that list. Clear goes by widget class
 * instead, so it also empties controls the table does not name. Conversion follows the kind of the
 * field, and fields without controls take no part.
 */
#include "UReportFormBinder.h"

#include "UPardexaError.h"
#include "UTextFormat.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

QString plainText(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    return QString();
}

void setPlainText(QWidget *control, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->setPlainText(text);
}

// Dates loaded from the database arrive as date-times and are cut to eight digits; a value that is
// already text goes back exactly as it was typed.
QString dateText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyyMMdd"));
    return value.toString();
}

QString weightText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // Two decimals for a number, so 50.5 shows as "50.50". A text value skips this and is not
    // reformatted.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'f', 2);
    return value.toString();
}

} // namespace

TReportFormBinder::TReportFormBinder(QWidget *sheet, const TReportForm &form) : m_sheet(sheet), m_form(form)
{
    for (const TFormField &f : m_form.Fields()) {
        if (f.Widgets.isEmpty())
            continue; // filled from the window's state
        // Keeps a pointer into the form's own field vector, so the form must outlive the binder
        // and its fields must not be reallocated.
        Bound b{&f, {}};
        for (const QString &name : f.Widgets) {
            QWidget *control = sheet->findChild<QWidget *>(name);
            // Failing here, at construction, lets the other methods use Controls.first() without a
            // check: a bound field has at least one control and none of them is null.
            if (!control)
                throw EPardexaError(QStringLiteral("the sheet has no control ") + name);
            b.Controls << control;
        }
        if (f.Kind == TFormFieldKind::Text && f.Size > 0)
            if (auto *edit = qobject_cast<QLineEdit *>(b.Controls.first()))
                edit->setMaxLength(f.Size);
        m_bound << b;
    }
}

// Qt does not let the checked button of an exclusive group be unchecked, and auto-exclusive
// siblings behave the same way. Both kinds of exclusivity are therefore lifted for the one call
// and then put back as they were found.
void TReportFormBinder::Uncheck(QAbstractButton *button)
{
    QButtonGroup *group = button->group();
    const bool exclusive = group && group->exclusive();
    if (exclusive)
        group->setExclusive(false);
    const bool autoExclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(autoExclusive);
    if (exclusive)
        group->setExclusive(true);
}

void TReportFormBinder::Clear()
{
    // The QPointer turns null when the sheet is destroyed, and there is nothing left to empty
    // then.
    if (!m_sheet)
        return;
    for (QLineEdit *edit : m_sheet->findChildren<QLineEdit *>())
        edit->clear();
    for (QPlainTextEdit *memo : m_sheet->findChildren<QPlainTextEdit *>())
        memo->clear();
    for (QRadioButton *radio : m_sheet->findChildren<QRadioButton *>())
        Uncheck(radio);
    for (QCheckBox *box : m_sheet->findChildren<QCheckBox *>())
        box->setChecked(false);
}

TFormValues TReportFormBinder::Read() const
{
    TFormValues values;
    for (const Bound &b : m_bound) {
        const QString column = QLatin1String(b.Field->Column);
        switch (b.Field->Kind) {
        case TFormFieldKind::Text:
        case TFormFieldKind::Memo:
            values.insert(column, TrimBlanks(plainText(b.Controls.first())));
            break;
        case TFormFieldKind::Date:
        case TFormFieldKind::Weight:
            // Kept untrimmed and unconverted: whether the text names a day or a weight is decided
            // later, by ReadFormDate and ReadFormWeight, so a bad date can still be refused with a
            // message.
            values.insert(column, plainText(b.Controls.first()));
            break;
        case TFormFieldKind::Flag: {
            auto *box = qobject_cast<QAbstractButton *>(b.Controls.first());
            values.insert(column, box && box->isChecked());
            break;
        }
        case TFormFieldKind::Choice: {
            QString code = QStringLiteral("0");
            for (int i = 0; i < b.Controls.size(); ++i) {
                auto *radio = qobject_cast<QAbstractButton *>(b.Controls[i]);
                if (radio && radio->isChecked()) {
                    // The code is the position counted from 1: with the third button checked, i is
                    // 2 and the code "3". With none checked the loop ends and "0" stays.
                    code = QString::number(i + 1);
                    break;
                }
            }
            values.insert(column, code);
            break;
        }
        default:
            break;
        }
    }
    return values;
}

void TReportFormBinder::Show(const TFormValues &values)
{
    for (const Bound &b : m_bound) {
        const QString column = QLatin1String(b.Field->Column);
        if (!values.contains(column))
            continue;
        const QVariant value = values.value(column);
        switch (b.Field->Kind) {
        case TFormFieldKind::Text:
        case TFormFieldKind::Memo:
            setPlainText(b.Controls.first(), TrimBlanks(value.toString()));
            break;
        case TFormFieldKind::Date:
            setPlainText(b.Controls.first(), dateText(value));
            break;
        case TFormFieldKind::Weight:
            setPlainText(b.Controls.first(), weightText(value));
            break;
        case TFormFieldKind::Flag:
            if (auto *box = qobject_cast<QAbstractButton *>(b.Controls.first()))
                box->setChecked(value.toBool());
            break;
        case TFormFieldKind::Choice: {
            const QString code = TrimBlanks(value.toString());
            for (int i = 0; i < b.Controls.size(); ++i) {
                auto *radio = qobject_cast<QAbstractButton *>(b.Controls[i]);
                if (!radio)
                    continue;
                // The inverse of Read: "2" checks the button at index 1. A code such as "0"
                // matches no button, so the whole group ends up unchecked, which plain
                // setChecked(false) could not do in an exclusive group.
                if (code == QString::number(i + 1))
                    radio->setChecked(true);
                else
                    Uncheck(radio);
            }
            break;
        }
        default:
            break;
        }
    }
}

// A null result means the column is unknown or has no control on the sheet; callers must be ready
// for it, as TReportFormFrm::RefuseAt is.
QWidget *TReportFormBinder::Control(const QString &column) const
{
    for (const Bound &b : m_bound)
        if (QLatin1String(b.Field->Column) == column)
            return b.Controls.first();
    return nullptr;
}
