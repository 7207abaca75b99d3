#pragma once
// Our own client of the bridge, written from the wire description: it asks
// for the filters, sends its filter list, frames its messages, and reads the
// server's frames and replies (the error reply included, whose outer object
// stays open). It talks to a server over TCP on 127.0.0.1, or straight to a
// session in memory.

#include "UBridgeFraming.h"
#include "UBridgeJson.h"
#include "UBridgeStream.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>
#include <memory>

class QTcpSocket;
class TBridgeSession;

struct TClientReply {
    bool Ok = false;        // a result (not an error reply)
    bool Closed = false;    // the server closed instead of answering
    TJsonValue Message;     // the whole reply
    QByteArray Row;         // the reply's data row, when it has one
    QString Error;          // the error reply's message
};

class TBridgeTestClient
{
public:
    // Over TCP.
    TBridgeTestClient();
    // Straight to a session (no sockets, no threads).
    explicit TBridgeTestClient(TBridgeSession *session);
    ~TBridgeTestClient();

    bool ConnectTcp(quint16 port, int timeoutMs = 10000);
    // The filter handshake; false when the server closes or answers wrongly.
    bool Handshake(qsizetype compressMoreThan = BridgeWire::kDefaultCompressMoreThan);
    // The connect request with these two properties (and the usual others).
    TClientReply Login(const QString &user, const QString &password);
    // Prepares "TServerMethods1.<method>": the handle, or -1.
    qint64 Prepare(const QString &method);
    TClientReply Execute(qint64 handle, const QByteArray &row);
    // Prepares the method once per client, then executes.
    TClientReply Call(const QString &method, const QByteArray &row);
    // One request and its reply.
    TClientReply Request(const TJsonValue &message);
    // The next reply (a second message after a table result, for one).
    TClientReply ReadReply();
    void SendMessage(const QByteArray &clear);
    void SendRaw(const QByteArray &bytes);

    // Whether the server has closed the connection.
    bool ServerClosed();
    // The threshold the server asked for.
    qsizetype ServerCompressMoreThan() const { return m_serverThreshold; }
    // The raw frames received last (for checking what went compressed).
    const QByteArray &LastRawInput() const { return m_lastRaw; }
    int TimeoutMs = 10000;

private:
    // More bytes from the server; false when it closed (or nothing came in time).
    bool readMore(QByteArray &bytes);

    std::unique_ptr<QTcpSocket> m_socket;
    TBridgeSession *m_session = nullptr;
    QByteArray m_pending;     // handshake bytes not yet used
    QByteArray m_lastRaw;
    TFrameDecoder m_frames;
    TDbxStreamParser m_stream{true};
    qsizetype m_serverThreshold = BridgeWire::kDefaultCompressMoreThan;
    QHash<QString, qint64> m_handles;
    bool m_closed = false;
};

// Input rows: a JSON field per argument, or a string field.
QByteArray JsonRow(const QVector<QByteArray> &jsonTexts);
QByteArray StringRow(const QString &text);
// The result field of a reply row whose first `inputs` fields are null.
bool ResultField(const QByteArray &row, int inputs, QByteArray &payload, bool &isJson);
