/*
 * Answers an app's call by turning its SQL text and parameter list into a checked, bound
 * statement, running that on the database object and turning the outcome into JSON. The steps are
 * prepare, one call on m_db and a conversion; the lookups share theirs in lookup, which picks a
 * LookupValueAs function by kind. A public method that does work first resets m_note and the steps
 * then fill it in, so LastCall must be read before the next call begins. Neither the note nor the
 * database is locked here, so calls on one object must not overlap.
 */
#include "UServerMethodsUnit1.h"

#include "UGloResourceString.h"
#include "UStatementGate.h"
#include "UTextFormat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <limits>

namespace {

const QString kOutcomeOk = QStringLiteral("ok");

// Bool is not in the list, so a caller that accepts it must test for it: the integer and text
// conversions do, the double and serial conversions turn it down.
bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isIntegral(const QVariant &v)
{
    return isNumeric(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// No row (an invalid QVariant) and a database NULL (a null one) are treated alike, so both convert
// to 0, empty text or no bytes and are not failures.
bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

// ---------------------------------------------------------------------------
// Lookup conversions

bool LookupValueAsSerial(const QVariant &v, double &serial)
{
    if (isNullValue(v)) {
        serial = 0;
        return true;
    }
    // The date and time branches write serial before they test validity, so the number counts only
    // when the answer is true.
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        serial = DateTimeToSerial(v.toDateTime());
        return v.toDateTime().isValid();
    case QMetaType::QDate:
        serial = DateToSerial(v.toDate());
        return v.toDate().isValid();
    case QMetaType::QTime:
        // A time is the fraction of a day: 06:00 is 21600000 ms, which gives 0.25.
        serial = double(v.toTime().msecsSinceStartOfDay()) / 86400000.0;
        return v.toTime().isValid();
    case QMetaType::QString: {
        const QString text = v.toString().trimmed();
        // fromString needs the whole text to fit the format, so a bare date falls through all of
        // these to the test below the loop.
        for (const char *format : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                                   "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm"}) {
            const QDateTime dt = QDateTime::fromString(text, QLatin1String(format));
            if (dt.isValid()) {
                serial = DateTimeToSerial(dt);
                return true;
            }
        }
        const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) {
            serial = DateToSerial(d);
            return true;
        }
        return false;
    }
    default:
        break;
    }
    if (isNumeric(v)) {
        serial = v.toDouble(); // a number is taken as a serial
        return std::isfinite(serial);
    }
    return false;
}

// Gathers the number in 64 bits and narrows it at the end, so one range test serves the different
// types. The output is written only on success.
bool LookupValueAsInteger(const QVariant &v, qint32 &value)
{
    qint64 n = 0;
    if (isNullValue(v)) {
        n = 0;
    } else if (v.typeId() == QMetaType::Bool) {
        n = v.toBool() ? 1 : 0;
    } else if (v.typeId() == QMetaType::ULongLong) {
        // Tested before the cast, because a number above the signed 64-bit range would turn
        // negative in qint64 and could slip through the range test below.
        if (v.toULongLong() > quint64(std::numeric_limits<qint32>::max()))
            return false;
        n = qint64(v.toULongLong());
    } else if (isIntegral(v)) {
        n = v.toLongLong();
    } else if (isNumeric(v)) {
        // A decimal is rounded to the nearest whole number, half away from zero.
        const double d = v.toDouble();
        // llround has no defined result for NaN, infinity or numbers beyond its range. The bound
        // is looser than qint32: 3e9 passes it, becomes 3000000000 and is turned down by the range
        // test below, while -2.5 becomes -3.
        if (!std::isfinite(d) || std::fabs(d) > 4e9)
            return false;
        n = std::llround(d);
    } else if (v.typeId() == QMetaType::QString) {
        if (!ParseDecimalInteger(v.toString().trimmed(), n))
            return false;
    } else {
        return false;
    }
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return false;
    value = qint32(n);
    return true;
}

bool LookupValueAsText(const QVariant &v, QString &text)
{
    if (isNullValue(v)) {
        text.clear();
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::QString:
        text = v.toString();
        return true;
    case QMetaType::QByteArray:
        text = QString::fromUtf8(v.toByteArray());
        return true;
    case QMetaType::Bool:
        text = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return true;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Milliseconds appear only when they are not zero: 08:30:00.250 keeps them, 08:30:00.000
        // ends at the seconds.
        text = dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.isValid();
    }
    case QMetaType::QDate:
        text = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        return v.toDate().isValid();
    case QMetaType::QTime:
        text = v.toTime().toString(QStringLiteral("HH:mm:ss"));
        return v.toTime().isValid();
    case QMetaType::Double:
    case QMetaType::Float:
        text = FormatJsonDouble(v.toDouble());
        return !text.isEmpty();
    default:
        break;
    }
    if (isIntegral(v)) {
        text = v.toString();
        return true;
    }
    return false;
}

bool LookupValueAsDouble(const QVariant &v, double &value)
{
    if (isNullValue(v)) {
        value = 0;
        return true;
    }
    if (isNumeric(v)) {
        value = v.toDouble();
        return std::isfinite(value);
    }
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // The C locale fixes the point as decimal sign, so "1.5" reads the same whatever the
        // workstation's regional settings.
        value = QLocale::c().toDouble(v.toString().trimmed(), &ok);
        return ok && std::isfinite(value);
    }
    // A date or time asked for as a double gives its serial: 18:00 gives 0.75.
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QTime)
        return LookupValueAsSerial(v, value);
    return false;
}

bool LookupValueAsBytes(const QVariant &v, QByteArray &bytes)
{
    if (isNullValue(v)) {
        bytes.clear();
        return true;
    }
    if (v.typeId() == QMetaType::QByteArray) {
        bytes = v.toByteArray();
        return true;
    }
    if (v.typeId() == QMetaType::QString) {
        bytes = v.toString().toUtf8();
        return true;
    }
    return false;
}

QString StatementRefusedMessage(const QString &why)
{
    return _ucsvLianJieQiao_YuJuBeiJuJue + why;
}

// ---------------------------------------------------------------------------
// The methods

TServerMethods1::TServerMethods1(TBridgeDatabase &database) : m_db(database) {}

QString TServerMethods1::EchoString(const QString &Value)
{
    m_note = TBridgeCallNote();
    m_note.Outcome = kOutcomeOk;
    return Value;
}

QString TServerMethods1::ReverseString(const QString &Value)
{
    m_note = TBridgeCallNote();
    m_note.Outcome = kOutcomeOk;
    // The buffer starts without content, which holds because the loop writes each position once:
    // for "abc", position 0 takes index 2, 1 takes 1 and 2 takes 0.
    QString reversed(Value.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < Value.size(); ++i)
        reversed[i] = Value.at(Value.size() - 1 - i); // code units, surrogates included
    return reversed;
}

// Leaves Outcome alone on success; the caller sets it once the database has answered. On false the
// statement may be half filled and must not be run. The caller must have reset m_note, since a
// Shape already there is kept.
bool TServerMethods1::prepare(const TJsonValue &sqlstr, const TJsonValue *paralist, bool readUse, TBlobParams blobs,
                              TBridgeStatement &statement)
{
    if (!sqlstr.isString()) {
        m_note.Outcome = QStringLiteral("the statement is not a text");
        return false;
    }
    const TStatementCheck check = CheckStatement(sqlstr.text(), readUse ? TStatementUse::Read : TStatementUse::Change);
    // Set before the verdict, so the note shows the shape of a refused statement too. In a batch
    // the first statement's shape stays.
    if (m_note.Shape.isEmpty())
        m_note.Shape = check.Shape;
    if (!check.Allowed) {
        m_note.Outcome = QStringLiteral("refused: ") + check.Refusal;
        return false;
    }
    statement.Sql = check.Text;
    statement.Names = check.Names;
    statement.SelectsAll = check.SelectsAll;
    statement.Params.clear();
    // Without a list Params stays empty, so a lookup whose SQL holds :ID fails in the last loop
    // because ID has no value.
    if (paralist) {
        QString error;
        if (!DecodeParamList(*paralist, blobs, statement.Params, error)) {
            m_note.Outcome = QStringLiteral("binding: ") + error;
            return false;
        }
    }
    // Every value must meet a parameter of the statement, and every parameter
    // of the statement must have a value.
    QStringList given;
    for (const TBridgeParam &p : statement.Params) {
        // The comparison is case sensitive and the gate gives names in upper case, so :id in the
        // SQL meets only a value whose decoded name is ID.
        if (!check.Parameters.contains(p.Name)) {
            m_note.Outcome = QStringLiteral("binding: the statement has no parameter %1").arg(p.Name);
            return false;
        }
        given.append(p.Name);
    }
    for (const QString &name : check.Parameters)
        if (!given.contains(name)) {
            m_note.Outcome = QStringLiteral("binding: parameter %1 has no value").arg(name);
            return false;
        }
    return true;
}

// The failure value is null for text, [] for bytes and the empty number for the other kinds. A
// NULL or an absent row is no failure and gives 0, "" or []; for bytes the app therefore sees the
// same answer in both cases, and the note alone tells them apart.
TJsonValue TServerMethods1::lookup(const TJsonValue &sqlstr, LookupKind kind)
{
    m_note = TBridgeCallNote();
    const TJsonValue failure = kind == LookupKind::String ? TJsonValue::Null()
        : kind == LookupKind::Blob                        ? TJsonValue::Array()
                                                          : TJsonValue::EmptyNumber();
    TBridgeStatement statement;
    if (!prepare(sqlstr, nullptr, true, TBlobParams::AsNull, statement))
        return failure;
    QVariant value;
    try {
        // Counted before the call, so a statement that fails in the database is still noted as
        // run.
        m_note.Statements = 1;
        value = m_db.LookupFirstValue(statement);
    } catch (const std::exception &e) {
        m_note.Outcome = QStringLiteral("database: ") + QString::fromStdString(e.what());
        return failure;
    }
    m_note.Rows = value.isValid() ? 1 : 0;
    bool ok = false;
    TJsonValue result;
    // A result is built even when the conversion failed; the test after the switch then discards
    // it.
    switch (kind) {
    case LookupKind::DateTime: {
        double serial = 0;
        ok = LookupValueAsSerial(value, serial);
        result = TJsonValue::Number(FormatJsonDouble(serial));
        ok = ok && !result.text().isEmpty();
        break;
    }
    case LookupKind::Integer: {
        qint32 n = 0;
        ok = LookupValueAsInteger(value, n);
        result = TJsonValue::Integer(n);
        break;
    }
    case LookupKind::String: {
        QString text;
        ok = LookupValueAsText(value, text);
        result = TJsonValue::String(text);
        break;
    }
    case LookupKind::Double: {
        double d = 0;
        ok = LookupValueAsDouble(value, d);
        result = TJsonValue::Number(FormatJsonDouble(d));
        ok = ok && !result.text().isEmpty();
        break;
    }
    case LookupKind::Blob: {
        QByteArray bytes;
        ok = LookupValueAsBytes(value, bytes);
        result = TJsonValue::Array();
        // char may be signed, so without the cast to uchar the byte 0xFF would go out as -1
        // instead of 255.
        for (const char b : bytes)
            result.append(TJsonValue::Integer(uchar(b)));
        break;
    }
    }
    if (!ok) {
        m_note.Outcome = QStringLiteral("the value does not convert");
        return failure;
    }
    m_note.Outcome = kOutcomeOk;
    return result;
}

TJsonValue TServerMethods1::SQLLookup_Singleton_DateTime(const TJsonValue &sqlstr)
{
    return lookup(sqlstr, LookupKind::DateTime);
}

TJsonValue TServerMethods1::SQLLookup_Singleton_Integer(const TJsonValue &sqlstr)
{
    return lookup(sqlstr, LookupKind::Integer);
}

TJsonValue TServerMethods1::SQLLookup_Singleton_String(const TJsonValue &sqlstr)
{
    return lookup(sqlstr, LookupKind::String);
}

TJsonValue TServerMethods1::SQLLookup_Singleton_Double(const TJsonValue &sqlstr)
{
    return lookup(sqlstr, LookupKind::Double);
}

TJsonValue TServerMethods1::SQLLookup_Singleton_BLOB(const TJsonValue &sqlstr)
{
    return lookup(sqlstr, LookupKind::Blob);
}

TJsonValue TServerMethods1::SQLExec(const TJsonValue &sqlstr, const TJsonValue &paralist)
{
    m_note = TBridgeCallNote();
    TBridgeStatement statement;
    // A refusal or a database error gives the empty number, as distinct from the 0 of a statement
    // that ran and affected no rows.
    if (!prepare(sqlstr, &paralist, false, TBlobParams::Read, statement))
        return TJsonValue::EmptyNumber();
    try {
        m_note.Statements = 1;
        m_note.Rows = m_db.Execute(statement);
    } catch (const std::exception &e) {
        m_note.Outcome = QStringLiteral("database: ") + QString::fromStdString(e.what());
        return TJsonValue::EmptyNumber();
    }
    m_note.Outcome = kOutcomeOk;
    return TJsonValue::Integer(m_note.Rows);
}

TJsonValue TServerMethods1::SQLExec_Batch(const TJsonValue &batch_sqlstr, const TJsonValue &batch_paralist)
{
    m_note = TBridgeCallNote();
    if (!batch_sqlstr.isArray() || !batch_paralist.isArray()) {
        m_note.Outcome = QStringLiteral("the batch is not two arrays");
        return TJsonValue::Boolean(false);
    }
    const int n = batch_sqlstr.size();
    if (batch_paralist.size() != n) {
        m_note.Outcome = QStringLiteral("statements and parameter lists differ in number");
        return TJsonValue::Boolean(false);
    }
    // The statements up to the first malformed element run; a statement that
    // the gate refuses or whose values do not bind fails the batch as a
    // failing statement would, before anything has run.
    QVector<TBridgeStatement> statements;
    // The value n means that no malformed element was found. With n = 3 and a bad second element
    // it becomes 1: the first statement alone runs, with commit false so that it is rolled back,
    // and the call then raises for element 2. Elements behind the bad one are not looked at. An
    // empty batch asks for a commit of no statements.
    int malformed = n;
    for (int k = 0; k < n; ++k) {
        const TJsonValue &sql = batch_sqlstr.at(k);
        const TJsonValue &params = batch_paralist.at(k);
        if (!sql.isString() || !params.isArray()) {
            malformed = k;
            break;
        }
        TBridgeStatement statement;
        if (!prepare(sql, &params, false, TBlobParams::Read, statement)) {
            // prepare has left the bare reason in Outcome; the position, counted from 1, goes in
            // front, so k = 1 gives "statement 2: refused: ...".
            m_note.Outcome = QStringLiteral("statement %1: ").arg(k + 1) + m_note.Outcome;
            return TJsonValue::Boolean(false);
        }
        statements.append(statement);
    }
    m_note.Statements = int(statements.size());
    const int failed = m_db.ExecuteBatch(statements, malformed == n); // a failing commit or rollback raises
    // Tested before the malformed element, so when an earlier statement fails the app gets false
    // and not the error.
    if (failed >= 0) {
        m_note.Outcome = QStringLiteral("statement %1 failed, the batch was rolled back").arg(failed + 1);
        return TJsonValue::Boolean(false);
    }
    if (malformed < n) {
        m_note.Outcome = QStringLiteral("element %1 is malformed").arg(malformed + 1);
        throw EBridgeCallError(FormatText(_ucsvLianJieQiao_PiChuLiGeShiCuoWu, {malformed + 1}));
    }
    m_note.Outcome = kOutcomeOk;
    return TJsonValue::Boolean(true);
}

TJsonValue TServerMethods1::GETDB3TierVer1And2()
{
    m_note = TBridgeCallNote();
    m_note.Outcome = kOutcomeOk;
    TJsonValue versions = TJsonValue::Array();
    versions.append(TJsonValue::Integer(0));
    versions.append(TJsonValue::Integer(0));
    return versions;
}

TFDJSONDataSets TServerMethods1::GetDataBySQL(const TJsonValue &sqlstr, const TJsonValue &paralist)
{
    m_note = TBridgeCallNote();
    TBridgeStatement statement;
    // There is no failure value for a data set, so the reason prepare left in the note becomes the
    // text of the error.
    if (!prepare(sqlstr, &paralist, true, TBlobParams::AsNull, statement))
        throw EBridgeCallError(StatementRefusedMessage(m_note.Outcome));
    m_note.Statements = 1;
    TFDDataSetTable table = m_db.OpenDataSet(statement); // raises with the database's message
    table.Name = kGetDataBySQLDataSetName;
    m_note.Rows = table.Rows.size();
    m_note.Outcome = kOutcomeOk;
    TFDJSONDataSets list;
    list.DataSets.append(table);
    return list;
}
