#pragma once
// Moves a report form's values between its sheet and the form's values
// (UReportForm.h), by the control names of the form's table: an edit or a
// memo for a text, a group of radio buttons for a choice, a check box for a
// flag, an edit for a date or a weight.

#include "UReportForm.h"

#include <QHash>
#include <QPointer>
#include <QVector>

class QAbstractButton;
class QButtonGroup;
class QWidget;

class TReportFormBinder
{
public:
    // Finds every control of the form on the sheet; a control the table
    // names that the sheet lacks raises EPardexaError naming it. Edits get
    // their column's width as their longest text.
    TReportFormBinder(QWidget *sheet, const TReportForm &form);

    const TReportForm &Form() const { return m_form; }

    // Empties the sheet: every edit and memo placed on it (the form's own and
    // those it shows from the archive) gets empty text, every radio button
    // and check box is unchecked.
    void Clear();
    // The sheet's values.
    TFormValues Read() const;
    // Puts values on the sheet: texts as they are, a choice's option whose
    // code equals the value checked (none for "0" or a code the group does
    // not have), dates as yyyyMMdd, a weight as "#0.00" (empty for NULL).
    // Columns absent from the values leave their controls as they are.
    void Show(const TFormValues &values);

    // The control that shows a field (a choice group's first radio button).
    QWidget *Control(const QString &column) const;

    // Unchecks a radio button, also when its exclusive group holds it.
    static void Uncheck(QAbstractButton *button);

private:
    struct Bound {
        const TFormField *Field;
        QVector<QWidget *> Controls;
    };
    QPointer<QWidget> m_sheet;
    const TReportForm &m_form;
    QVector<Bound> m_bound;
};
