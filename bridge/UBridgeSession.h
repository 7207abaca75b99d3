#pragma once
// One app's connection to the bridge, without the socket: bytes in, bytes
// out. It runs the filter handshake, reads the frames and the message
// stream, authenticates the first request ("connect"), keeps the command
// handles of prepared methods, and answers each request. Anything that
// breaks the protocol or a limit closes this connection and no other.
//
// Until the app has authenticated, a frame, its inflated bytes and a message
// may each be at most kUnauthenticatedLimit bytes: a stranger cannot make
// the bridge hold more.

#include "UBridgeDispatch.h"
#include "UBridgeFraming.h"
#include "UBridgeStream.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>

struct TBridgeSessionHooks {
    // Whether the user name and password (and the protocol the app names)
    // are accepted.
    std::function<bool(const QString &user, const QString &password, const QString &protocol)> Authenticate;
    // One method call, run one at a time by the owner.
    std::function<TMethodReply(int method, const QByteArray &row)> Call;
};

class TBridgeSession
{
public:
    static constexpr qsizetype kUnauthenticatedLimit = 64 * 1024;
    static constexpr qsizetype kAuthenticatedLimit = qsizetype(16) << 20;
    // Command handles one connection may hold open.
    static constexpr int kMaxCommands = 64;

    TBridgeSession(const QString &peer, TBridgeSessionHooks hooks);

    // Takes bytes from the app, answers what they complete.
    void Receive(const char *data, qsizetype size);
    void Receive(const QByteArray &bytes) { Receive(bytes.constData(), bytes.size()); }
    // The bytes to send, in order.
    QByteArray TakeOutput();
    bool HasOutput() const { return !m_out.isEmpty(); }

    // The connection is to be closed once the output is sent.
    bool Closing() const { return m_closing; }
    const QString &CloseReason() const { return m_closeReason; }
    bool Authenticated() const { return m_authenticated; }
    // The app's credentials were refused (its error reply is in the output).
    bool Refused() const { return m_refused; }
    const QString &Peer() const { return m_peer; }
    // The threshold above which blocks to the app go compressed.
    qsizetype CompressMoreThan() const { return m_compressMoreThan; }

private:
    enum class Phase { FilterQuery, PeerFilters, Framed };
    struct Command {
        bool open = false;
        bool metadata = false; // the database-metadata command
        int method = -1;
    };

    void close(const QString &reason);
    void handshake();
    void framed(const char *data, qsizetype size);
    void handle(const TJsonValue &message);
    void connectRequest(const TJsonValue &params);
    void prepareRequest(const TJsonValue &params);
    void executeRequest(const TJsonValue &params);
    void closeCommand(const TJsonValue &params);
    // The command of a text; false (with the reply sent) when unknown.
    bool resolve(const QString &type, const QString &text, Command &command);
    void sendMessage(const QByteArray &clear);
    void sendResult(TJsonValue items);
    void sendError(const QString &message);
    void sendMetadataTable(int handle);

    QString m_peer;
    TBridgeSessionHooks m_hooks;
    Phase m_phase = Phase::FilterQuery;
    QByteArray m_handshake;
    TFrameDecoder m_frames;
    TDbxStreamParser m_stream;
    QByteArray m_out;
    qsizetype m_compressMoreThan = BridgeWire::kDefaultCompressMoreThan;
    bool m_authenticated = false;
    bool m_refused = false;
    bool m_closing = false;
    QString m_closeReason;
    QVector<Command> m_commands;
    int m_nextRowHandle = 1;
};
