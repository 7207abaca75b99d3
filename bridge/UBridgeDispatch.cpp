/*
 * Carries one call of an app from its packed input row to its packed reply row. FindBridgeMethod
 * turns the command text into an index of the BridgeMethods table; MethodParametersJson describes
 * that entry, and TBridgeDispatcher takes the same index with the row. Call times and logs, while
 * run splits the row, hands the arguments to the shared TServerMethods1 object and packs what it
 * returns. The table and the Method enum must keep the same order, because run picks its case by
 * the index alone.
 */
#include "UBridgeDispatch.h"

#include "UBridgeLog.h"
#include "UBridgeRowFields.h"
#include "UPardexaError.h"
#include "UServerMethodsUnit1.h"

#include <QElapsedTimer>

namespace {

constexpr int kIn = 1;
constexpr int kReturn = 4;

// The description keeps the pointer, not a copy of the text, so the name must outlive the table;
// string literals do.
TBridgeParamMeta jsonIn(const char *name)
{
    return {name, DbxType::JsonValue, 0, kIn};
}

const TBridgeParamMeta kStringIn{"Value", DbxType::WideString, 0, kIn};
const TBridgeParamMeta kStringResult{"ReturnParameter", DbxType::WideString, 0, kReturn};
const TBridgeParamMeta kJsonResult{"ReturnParameter", DbxType::JsonValue, 0, kReturn};
const TBridgeParamMeta kDataSetsResult{"ReturnParameter", DbxType::JsonValue, DbxType::UserSubType, kReturn};

// Each value is a position in the BridgeMethods table: Exec is 7, and entry 7, counted from 0, is
// SQLExec. An entry added, moved or removed in one place must change in the other too, or a name
// would run another method.
enum Method {
    EchoString,
    ReverseString,
    LookupDateTime,
    LookupInteger,
    LookupString,
    LookupDouble,
    LookupBlob,
    Exec,
    ExecBatch,
    Versions,
    DataBySQL,
};

// A JSON argument: the value of a JSON field; no value (Undefined) for a
// NULL or empty field, a field of another kind or a text that is not JSON.
TJsonValue jsonArgument(const TRowField *field)
{
    // The parser's error text is dropped here; the method called gets an undefined argument and
    // decides what that means.
    TJsonValue value;
    QString error;
    if (!field || field->kind != TRowField::Kind::Json || !ParseJson(field->payload, value, error))
        return TJsonValue();
    return value;
}

} // namespace

const QVector<TBridgeMethodMeta> &BridgeMethods()
{
    // Built once, at the first use. The return value must stand last in each entry, since Inputs()
    // counts everything before it: GETDB3TierVer1And2 has one parameter and so no input.
    static const QVector<TBridgeMethodMeta> methods = {
        {"EchoString", {kStringIn, kStringResult}},
        {"ReverseString", {kStringIn, kStringResult}},
        {"SQLLookup_Singleton_DateTime", {jsonIn("sqlstr"), kJsonResult}},
        {"SQLLookup_Singleton_Integer", {jsonIn("sqlstr"), kJsonResult}},
        {"SQLLookup_Singleton_String", {jsonIn("sqlstr"), kJsonResult}},
        {"SQLLookup_Singleton_Double", {jsonIn("sqlstr"), kJsonResult}},
        {"SQLLookup_Singleton_BLOB", {jsonIn("sqlstr"), kJsonResult}},
        {"SQLExec", {jsonIn("sqlstr"), jsonIn("paralist"), kJsonResult}},
        {"SQLExec_Batch", {jsonIn("batch_sqlstr"), jsonIn("batch_paralist"), kJsonResult}},
        {"GETDB3TierVer1And2", {kJsonResult}},
        {"GetDataBySQL", {jsonIn("sqlstr"), jsonIn("paralist"), kDataSetsResult}},
    };
    return methods;
}

int FindBridgeMethod(const QString &commandText)
{
    // For example " call TServerMethods1.SQLExec " is trimmed and loses its "call ", the dot is
    // found at 15, and the name "SQLExec" gives 7.
    QString text = commandText.trimmed();
    if (text.startsWith(QLatin1String("CALL "), Qt::CaseInsensitive))
        text = text.mid(5).trimmed();
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    // Only the first dot divides class from method. A second dot, or a blank after the first,
    // stays in the name and so matches no entry.
    if (dot < 0 || text.left(dot).compare(QLatin1String("TServerMethods1"), Qt::CaseInsensitive) != 0)
        return -1;
    const QString name = text.mid(dot + 1);
    const QVector<TBridgeMethodMeta> &methods = BridgeMethods();
    for (int i = 0; i < methods.size(); ++i)
        if (name.compare(QLatin1String(methods.at(i).Name), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TJsonValue MethodParametersJson(int method)
{
    // The index must be one of the table's; the -1 of FindBridgeMethod has to be handled before
    // this.
    const TBridgeMethodMeta &m = BridgeMethods().at(method);
    TJsonValue list = TJsonValue::Array();
    // The count includes the return value: SQLExec gives 3, then three tuples, the first being
    // [37,0,1,0,0,"sqlstr",0,0,0].
    list.append(TJsonValue::Integer(m.Params.size()));
    for (const TBridgeParamMeta &p : m.Params) {
        // Precision, scale, size, child position and flags are not used by
        // the apps' generated calls: all 0.
        TJsonValue tuple = TJsonValue::Array();
        tuple.append(TJsonValue::Integer(p.DbxType));
        tuple.append(TJsonValue::Integer(p.SubType));
        tuple.append(TJsonValue::Integer(p.Direction));
        tuple.append(TJsonValue::Integer(0));
        tuple.append(TJsonValue::Integer(0));
        tuple.append(TJsonValue::String(QLatin1String(p.Name)));
        tuple.append(TJsonValue::Integer(0));
        tuple.append(TJsonValue::Integer(0));
        tuple.append(TJsonValue::Integer(0));
        list.append(std::move(tuple));
    }
    TJsonValue parameters = TJsonValue::Object();
    parameters.insert(QStringLiteral("parameters"), std::move(list));
    return parameters;
}

TBridgeDispatcher::TBridgeDispatcher(TServerMethods1 &methods) : m_methods(methods) {}

TMethodReply TBridgeDispatcher::Call(int method, const QByteArray &row, const QString &peer)
{
    QElapsedTimer timer;
    timer.start();
    // The time logged covers splitting the row and packing the result as well as the database
    // work.
    const TMethodReply reply = run(method, row);
    const TBridgeCallNote &note = m_methods.LastCall();
    // A failed call is logged with the bare word "error"; its message goes to the app in the reply
    // only. A call that noted no statement shows a dash.
    qCInfo(lcBridge).noquote() << "call" << peer << BridgeMethods().at(method).Name
                               << "statement:" << (note.Shape.isEmpty() ? QStringLiteral("-") : note.Shape)
                               << "rows:" << note.Rows << "time:" << timer.elapsed() << "ms"
                               << "result:" << (reply.Ok ? note.Outcome : QStringLiteral("error"));
    return reply;
}

TMethodReply TBridgeDispatcher::run(int method, const QByteArray &row)
{
    TMethodReply reply;
    if (method < 0 || method >= BridgeMethods().size()) {
        reply.ErrorMessage = QStringLiteral("unknown method");
        return reply;
    }
    QVector<TRowField> fields;
    QString error;
    if (!SplitRowFields(row, fields, error)) {
        reply.ErrorMessage = error;
        return reply;
    }
    const int inputs = BridgeMethods().at(method).Inputs();
    // A row with too few fields is not an error: the missing argument is a null pointer, which
    // becomes an undefined JSON value or an empty text. Fields beyond the inputs are ignored. The
    // pointers lead into fields, which must stay unchanged while they are used.
    auto field = [&](int i) -> const TRowField * { return i < fields.size() ? &fields.at(i) : nullptr; };
    // All inputs are looked at before the method runs, so SQLExec with a whole sqlstr but a
    // continued paralist fails on argument 2 with nothing executed.
    for (int i = 0; i < inputs; ++i)
        if (field(i) && field(i)->kind == TRowField::Kind::Continued) {
            // A value the sender would complete by pulls: not taken.
            reply.ErrorMessage = QStringLiteral("argument %1 is too long").arg(i + 1);
            return reply;
        }
    QByteArray out;
    // Keeps the result at the position its description has: third for SQLExec, first for
    // GETDB3TierVer1And2.
    for (int i = 0; i < inputs; ++i)
        AppendNullField(out);
    // Turns the exceptions caught below into the message of this one reply, so that a failing
    // statement does not end the caller's work.
    try {
        switch (Method(method)) {
        case EchoString:
        case ReverseString: {
            QString value;
            const TRowField *f = field(0);
            // Only the two string kinds are decoded. A field of another kind leaves the value
            // empty and is not refused.
            if (f && (f->kind == TRowField::Kind::Short || f->kind == TRowField::Kind::Old)
                && !DecodeFieldString(f->payload, value)) {
                reply.ErrorMessage = QStringLiteral("argument 1 is not a string");
                return reply;
            }
            const QString result = method == EchoString ? m_methods.EchoString(value) : m_methods.ReverseString(value);
            if (!AppendStringField(out, result)) {
                reply.ErrorMessage = QStringLiteral("the result is too long");
                return reply;
            }
            break;
        }
        case LookupDateTime:
            AppendJsonField(out, JsonToAscii(m_methods.SQLLookup_Singleton_DateTime(jsonArgument(field(0)))));
            break;
        case LookupInteger:
            AppendJsonField(out, JsonToAscii(m_methods.SQLLookup_Singleton_Integer(jsonArgument(field(0)))));
            break;
        case LookupString:
            AppendJsonField(out, JsonToAscii(m_methods.SQLLookup_Singleton_String(jsonArgument(field(0)))));
            break;
        case LookupDouble:
            AppendJsonField(out, JsonToAscii(m_methods.SQLLookup_Singleton_Double(jsonArgument(field(0)))));
            break;
        case LookupBlob:
            AppendJsonField(out, JsonToAscii(m_methods.SQLLookup_Singleton_BLOB(jsonArgument(field(0)))));
            break;
        case Exec:
            AppendJsonField(out, JsonToAscii(m_methods.SQLExec(jsonArgument(field(0)), jsonArgument(field(1)))));
            break;
        case ExecBatch:
            AppendJsonField(out, JsonToAscii(m_methods.SQLExec_Batch(jsonArgument(field(0)), jsonArgument(field(1)))));
            break;
        case Versions:
            AppendJsonField(out, JsonToAscii(m_methods.GETDB3TierVer1And2()));
            break;
        case DataBySQL:
            // The one method that returns data sets instead of a JSON value; they are marshalled
            // first, as the sub type in its result description announces.
            AppendJsonField(out, JsonToAscii(FDJSONDataSetsToJson(m_methods.GetDataBySQL(jsonArgument(field(0)),
                                                                                         jsonArgument(field(1))))));
            break;
        }
    } catch (const EBridgeCallError &e) {
        reply.ErrorMessage = e.message();
        return reply;
    } catch (const EPardexaError &e) {
        reply.ErrorMessage = e.message();
        return reply;
    } catch (const std::exception &e) {
        reply.ErrorMessage = QString::fromStdString(e.what());
        return reply;
    }
    // Reached only when the method and the packing both succeeded, so a failed reply carries no
    // half-built row.
    reply.Ok = true;
    reply.Row = out;
    return reply;
}
