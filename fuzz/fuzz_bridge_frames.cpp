// One Android bridge connection from its first byte: the filter handshake,
// the zlib frames, the message stream, the requests, the packed rows and the
// methods' arguments. Whatever arrives, the session answers or closes within
// its limits; it never holds more than they allow.
//
// The first input byte sets how the rest arrives (the size of the pieces a
// socket would deliver); the rest is what the app sends. The methods run on a
// small stand-in for the database.
#include "FuzzApp.h"

#include "UBridgeSession.h"
#include "UServerMethodsUnit1.h"

#include <QLoggingCategory>

namespace {

class StandIn : public TBridgeDatabase
{
public:
    QVariant LookupFirstValue(const TBridgeStatement &statement) override
    {
        const QString &sql = statement.Sql;
        if (sql.contains(QLatin1String("NOWHERE")))
            throw EBridgeCallError(QStringLiteral("Table unknown"));
        return sql.size() % 3 == 0 ? QVariant() : QVariant(QStringLiteral("x"));
    }
    qint64 Execute(const TBridgeStatement &statement) override { return statement.Params.size(); }
    int ExecuteBatch(const QVector<TBridgeStatement> &statements, bool) override
    {
        for (int i = 0; i < statements.size(); ++i)
            if (statements[i].Sql.contains(QLatin1String("FAIL")))
                return i;
        return -1;
    }
    TFDDataSetTable OpenDataSet(const TBridgeStatement &statement) override
    {
        TFDDataSetTable t;
        TFDColumn a, b;
        a.Name = QStringLiteral("A");
        a.DataType = TFDDataType::dtInt32;
        b.Name = QStringLiteral("B");
        b.DataType = TFDDataType::dtWideString;
        t.Columns = {a, b};
        for (int i = 0; i < statement.Params.size() + 1; ++i)
            t.Rows.append({i, statement.Sql.left(20)});
        return t;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("pardexa.bridge.info=false"));
        return true;
    }();
    (void)quiet;
    static StandIn database;
    static TServerMethods1 methods(database);
    static TBridgeDispatcher dispatcher(methods);
    TBridgeSessionHooks hooks;
    hooks.Authenticate = [](const QString &user, const QString &, const QString &) { return user == QLatin1String("u"); };
    hooks.Call = [](int method, const QByteArray &row) { return dispatcher.Call(method, row, QStringLiteral("fuzz")); };
    TBridgeSession session(QStringLiteral("fuzz"), hooks);
    const qsizetype piece = qsizetype(data[0]) + 1;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype n = qsizetype(size - 1);
    for (qsizetype pos = 0; pos < n && !session.Closing(); pos += piece) {
        session.Receive(bytes + pos, qMin(piece, n - pos));
        session.TakeOutput();
    }
    return 0;
}
