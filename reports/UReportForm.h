#pragma once
// The public-health report forms as tables: every column of the report's
// row, in the order the row is written, with the kind of input that fills
// it and the names of that input's controls on the sheet. One table drives
// everything a form does with its row: the INSERT and the SELECT are made
// from it, the sheet's controls are emptied, read and filled through it
// (UReportFormBinder.h), and its values are encoded by the rules below.
//
//   Text, Memo  the trimmed text of an edit or a memo (a memo's column may be
//               a text BLOB; an edit keeps to its column's width)
//   Choice      a group of radio buttons: the code of the first checked one,
//               "1", "2", ... in the order of the group; "0" when none is
//   Flag        a check box
//   Date        eight digits yyyyMMdd, stored with the time of day of the
//               save; a required date must be one, an optional one may be
//               empty (NULL), but a typed text that names no day is refused
//   Weight      a decimal number above 0, else NULL; shown as "#0.00"
//
// The first columns (key, GUID, stamp, operator, patient) come from the
// window's state, not from a control. No widget here.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

enum class TFormFieldKind { Key, Guid, Stamp, Operator, Patient, Text, Memo, Choice, Flag, Date, Weight };

struct TFormField {
    const char *Column = nullptr; // a literal: the row reader keeps the pointer
    TFormFieldKind Kind = TFormFieldKind::Text;
    // The edit, memo or check box; a choice group's radio buttons in code order.
    QStringList Widgets;
    // The field as the sheet names it (a check box's text), for messages.
    QString Caption;
    // A choice group's options as the sheet shows them, in code order.
    QStringList Options;
    // Characters a text column holds (0: a text BLOB, no limit).
    int Size = 0;
    // A date the form cannot be saved without.
    bool Required = false;
    // What is shown when the date typed is none.
    QString DateError;
};

class TReportForm
{
public:
    TReportForm(const QString &table, const char *saveOperation, const char *deleteOperation,
                QVector<TFormField> fields);

    const QString &Table() const { return m_table; }
    const char *SaveOperation() const { return m_save; }
    const char *DeleteOperation() const { return m_delete; }
    const QVector<TFormField> &Fields() const { return m_fields; }
    // The field of a column; none for a column the form does not have.
    const TFormField *Field(const QString &column) const;
    int Count(TFormFieldKind kind) const;

    // "INSERT INTO table (every column) VALUES (:COLUMN, ..., LOCALTIMESTAMP, ...)"
    const QString &InsertStatement() const { return m_insert; }
    // Every column of the row with the key LIUSHUISN = :LIUSHUISN.
    const QString &SelectStatement() const { return m_select; }
    const QString &DeleteStatement() const { return m_delete_sql; }

private:
    QString m_table;
    const char *m_save;
    const char *m_delete;
    QVector<TFormField> m_fields;
    QString m_insert, m_select, m_delete_sql;
};

// The adverse drug reaction and event report, G_YPBLFYBGB (98 columns).
const TReportForm &AdverseReactionReportForm();
// The infectious disease report card, G_CRBBGK (89 columns, 58 of them the
// disease flags).
const TReportForm &InfectiousDiseaseCardForm();

// The values of a form's fields by column. From the sheet: texts, codes,
// flags, and the date and weight texts as typed. From the database: the
// same, but dates as date-times and the weight as a number (NULL: an
// invalid QVariant).
using TFormValues = QVariantMap;

// A date field's value read: empty, a day (joined with the time of day), or
// a text that names no day.
enum class TFormDateState { Empty, Valid, Invalid };
TFormDateState ReadFormDate(const QVariant &value, const QTime &timeOfDay, QDateTime *result = nullptr);
// A weight field's value: a number above 0, else NULL (an invalid QVariant).
QVariant ReadFormWeight(const QVariant &value);
// The first date of the form (in the order of its columns) whose value
// would be refused: a required one that is no day, an optional one typed
// but naming no day. None when every date may be saved.
const TFormField *RefusedFormDate(const TReportForm &form, const TFormValues &values);

// A new row identifier as the forms keep it: 38 characters, braces around
// upper-case hexadecimal digits.
QString NewFormGuid();
