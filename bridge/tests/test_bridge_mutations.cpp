// Seeded mutations of what an app (or anyone on the network) can send: the
// whole connection's bytes through one session (handshake, frames, zlib,
// message stream, rows, method arguments), the JSON reader alone and the
// data-set reader. Nothing may crash or hang, and nothing may hold more than
// the limits allow. The libFuzzer targets in fuzz/ search the same code for
// longer; this runs the same kind of inputs on every build.
#include "BridgeDatabaseDouble.h"
#include "BridgeTestClient.h"
#include "UBridgeRowFields.h"
#include "UBridgeSession.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLoggingCategory>
#include <random>

namespace {

// Mutations of one seed: flips, interesting bytes and lengths, cuts,
// repeats and splices with another seed.
class Mutator
{
public:
    explicit Mutator(quint32 seed) : m_random(seed) {}

    QByteArray mutate(QByteArray data, const QByteArray &other)
    {
        const int steps = 1 + int(next(4));
        for (int s = 0; s < steps; ++s) {
            const qsizetype n = data.size();
            switch (next(8)) {
            case 0: // flip a bit
                if (n)
                    data[qsizetype(next(n))] ^= char(1 << next(8));
                break;
            case 1: { // an interesting byte
                static const char bytes[] = {'\0', '\x01', '\x02', '\x05', '\x0d', '\x40', '\x7f', '\x80', '\xc0',
                                             '\xfe', '\xff', '"', '\\', '[', '{', ',', ':', ']', '}'};
                if (n)
                    data[qsizetype(next(n))] = bytes[next(sizeof bytes)];
                break;
            }
            case 2: { // an interesting 32-bit length, big-endian as the frames have it
                static const quint32 lengths[] = {0, 1, 0x7fffffff, 0xffffffff, 0x01000001, 0x00010001, 0x53};
                if (n >= 4) {
                    const quint32 v = lengths[next(std::size(lengths))];
                    const qsizetype at = qsizetype(next(n - 3));
                    for (int k = 0; k < 4; ++k)
                        data[at + k] = char(v >> (24 - 8 * k));
                }
                break;
            }
            case 3: // cut a range
                if (n) {
                    const qsizetype at = qsizetype(next(n));
                    data.remove(at, qsizetype(next(qMin<qsizetype>(n - at, 64) + 1)));
                }
                break;
            case 4: // repeat a range
                if (n && n < 200000) {
                    const qsizetype at = qsizetype(next(n));
                    const QByteArray piece = data.mid(at, qsizetype(next(64) + 1));
                    data.insert(at, piece.repeated(int(next(8) + 1)));
                }
                break;
            case 5: // random bytes
                for (int k = 0, count = int(next(8)) + 1; k < count; ++k)
                    data.insert(qsizetype(next(n + 1)), char(next(256)));
                break;
            case 6: // splice with the other seed
                if (!other.isEmpty())
                    data = data.left(qsizetype(next(n + 1))) + other.mid(qsizetype(next(other.size())));
                break;
            default: // a decimal number made larger
                for (qsizetype i = 0; i < n; ++i)
                    if (data.at(i) >= '0' && data.at(i) <= '9' && next(4) == 0) {
                        data.insert(i, QByteArray::number(qulonglong(next(1000000000))));
                        break;
                    }
                break;
            }
        }
        return data;
    }

    quint64 next(quint64 bound) { return bound ? std::uniform_int_distribution<quint64>(0, bound - 1)(m_random) : 0; }

private:
    std::mt19937_64 m_random;
};

// What a well-behaved app sends in one connection: the handshake, then its
// messages in clear (framed when sent).
QByteArray hello()
{
    const QByteArray list = BridgeWire::FilterListJson();
    QByteArray header(5, '\0');
    header[0] = BridgeWire::kFilterData;
    header[4] = char(list.size());
    return QByteArray(5, BridgeWire::kFilterQuery) + header + list;
}

struct Seed {
    QVector<QByteArray> messages;
    QByteArray row; // the input row of a call (the last message executes it)
    qsizetype threshold = 1024;
    QByteArray bytes() const
    {
        QByteArray out = hello();
        for (const QByteArray &m : messages)
            out += EncodeFrames(m, threshold);
        if (!row.isNull())
            out += EncodeFrames(QByteArray("{\"method\":\"execute\",\"params\":[{\"handle\":[0]},")
                                    + StreamBytes(DataSegment(row)) + "]}",
                                threshold);
        return out;
    }
};

QVector<Seed> connectionSeeds()
{
    const QByteArray connect =
        "{\"method\":\"connect\",\"params\":[{\"DSAuthenticationUser\":\"u\",\"DSAuthenticationPassword\":\"p\"}]}";
    auto call = [&](const char *method, const QByteArray &row, qsizetype threshold = 1024) {
        Seed seed;
        seed.threshold = threshold;
        seed.messages = {connect,
                         QByteArray("{\"method\":\"prepare\",\"params\":[-1,false,\"DataSnap.ServerMethod\",\"TServerMethods1.")
                             + method + "\"]}"};
        seed.row = row;
        return seed;
    };
    QVector<Seed> seeds;
    seeds.append(call("EchoString", StringRow(QStringLiteral("3诊室"))));
    seeds.append(call("SQLExec", JsonRow({"\"UPDATE T SET A = :SQLPA1, B = :SQLPA2, C = :SQLPA3\"",
                                          "[\"INTEGER\",5,\"BLOB\",[1,2,255],\"TIMESTAMP\",44328.75]"})));
    seeds.append(call("SQLExec_Batch", JsonRow({"[\"INSERT INTO T VALUES (1)\",\"DELETE FROM T\"]", "[[],[]]"})));
    seeds.append(call("GetDataBySQL", JsonRow({"\"SELECT ID, NAME FROM T\"", "[]"})));
    seeds.append(call("SQLLookup_Singleton_String", JsonRow({"\"SELECT V FROM T\""}), 16));
    seeds.append(call("EchoString", StringRow(QString(3000, QLatin1Char('z'))), 100));
    Seed other;
    other.messages = {connect, "{\"method\":\"execute\",\"params\":[{\"fields\":[-1,false,\"Dbx.MetaData\",\"GetDatabase\"]}]}",
                      "{\"method\":\"command_close\",\"params\":[0]}{\"method\":\"next_result\",\"params\":[0]}"};
    seeds.append(other);
    return seeds;
}

QVector<QByteArray> jsonSeeds()
{
    return {"{\"a\":[1,-2.5e3,true,false,null,\"\\u738B\\/x\"],\"b\":{}}", "[\"VARCHAR\",\"x\",\"BLOB\",[0,1,255]]",
            "\"SELECT COUNT(*) FROM G_AM01\"", "44328.75", "[[[[[[[[1]]]]]]]]",
            BridgeWire::FilterListJson()};
}

qint64 peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

TEST(BridgeMutations, ConnectionBytesNeverCrashOrOutgrowTheLimits)
{
    TBridgeDatabaseDouble db;
    TFDDataSetTable rows;
    TFDColumn c;
    c.Name = QStringLiteral("ID");
    c.DataType = TFDDataType::dtInt32;
    rows.Columns = {c};
    rows.Rows = {{1}, {2}};
    db.DataSets.insert(QStringLiteral("SELECT ID, NAME FROM T"), rows);
    db.Lookups.insert(QStringLiteral("SELECT V FROM T"), QStringLiteral("x"));
    TServerMethods1 methods(db);
    TBridgeDispatcher dispatcher(methods);
    TBridgeSessionHooks hooks;
    hooks.Authenticate = [](const QString &user, const QString &, const QString &) { return user == QLatin1String("u"); };
    int calls = 0;
    hooks.Call = [&](int method, const QByteArray &row) {
        ++calls;
        return dispatcher.Call(method, row, QStringLiteral("fuzz"));
    };
    // The calls' log lines would drown the test's output.
    QLoggingCategory::setFilterRules(QStringLiteral("pardexa.bridge.info=false"));

    const QVector<Seed> seeds = connectionSeeds();
    // The seeds themselves are good connections.
    for (const Seed &seed : seeds) {
        TBridgeSession session(QStringLiteral("seed"), hooks);
        session.Receive(seed.bytes());
        ASSERT_FALSE(session.Closing()) << session.CloseReason().toStdString();
    }
    Mutator mutator(20261101);
    int closed = 0;
    for (int i = 0; i < 120000; ++i) {
        const Seed &seed = seeds.at(int(mutator.next(seeds.size())));
        const Seed &other = seeds.at(int(mutator.next(seeds.size())));
        QByteArray input;
        if (i % 3 == 0) {
            // Anywhere in the bytes: the handshake and the frames.
            input = mutator.mutate(seed.bytes(), other.bytes());
        } else if (i % 3 == 1 && !seed.row.isNull()) {
            // Inside a call's row: the packed fields and the arguments.
            Seed changed = seed;
            changed.row = mutator.mutate(seed.row, other.row);
            input = changed.bytes();
        } else {
            // Inside one message, framed as a sender frames it: the message
            // stream, the rows and the methods' arguments.
            Seed changed = seed;
            const int m = 1 + int(mutator.next(changed.messages.size() - 1));
            changed.messages[m] = mutator.mutate(changed.messages[m], other.messages.value(m, other.messages.last()));
            input = changed.bytes();
        }
        TBridgeSession session(QStringLiteral("fuzz"), hooks);
        // In pieces of any size, as a socket delivers them.
        for (qsizetype pos = 0; pos < input.size() && !session.Closing();) {
            const qsizetype piece = qsizetype(mutator.next(300) + 1);
            session.Receive(input.constData() + pos, qMin(piece, input.size() - pos));
            pos += piece;
            session.TakeOutput();
        }
        closed += session.Closing();
    }
    QLoggingCategory::setFilterRules(QString());
    EXPECT_GT(closed, 1000) << "the mutations should often break the protocol";
    EXPECT_GT(calls, 10000) << "and often reach the methods";
    const qint64 peak = peakMemoryKiB();
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 1024 * 1024) << "peak memory in KiB";
}

TEST(BridgeMutations, JsonAndDataSetReadersNeverCrash)
{
    const QVector<QByteArray> json = jsonSeeds();
    Mutator mutator(4711);
    for (int i = 0; i < 60000; ++i) {
        const QByteArray input = mutator.mutate(json.at(int(mutator.next(json.size()))), json.at(int(mutator.next(json.size()))));
        TJsonValue value;
        QString error;
        if (ParseJson(input, value, error))
            ParseJson(JsonToAscii(value), value, error); // what it writes it reads again
        TDbxStreamParser stream(i % 2 == 0);
        stream.Feed(QByteArray("{\"m\":") + input + "}");
        QVector<TRowField> fields;
        SplitRowFields(input, fields, error);
    }

    TFDDataSetTable table;
    TFDColumn a, b, d;
    a.Name = QStringLiteral("A");
    a.DataType = TFDDataType::dtBCD;
    a.Scale = 2;
    b.Name = QStringLiteral("B");
    b.DataType = TFDDataType::dtWideMemo;
    d.Name = QStringLiteral("D");
    d.DataType = TFDDataType::dtDateTimeStamp;
    table.Columns = {a, b, d};
    table.Rows = {{QStringLiteral("12.34"), QStringLiteral("文本"), QDateTime(QDate(2021, 5, 12), QTime(18, 0))},
                  {QVariant(), QVariant(), QVariant()}};
    const QByteArray storage = WriteFDBinaryStorage(table);
    for (int i = 0; i < 20000; ++i) {
        TFDDataSetTable back;
        QString error;
        ReadFDBinaryStorage(mutator.mutate(storage, storage), back, error);
    }
    SUCCEED();
}
