/*
 * Plays the app's side of the protocol over a socket or straight into a session. SendRaw puts
 * bytes out and readMore fetches what came back; ReadReply runs those through the frame decoder
 * and then the stream parser until a whole message stands. Handshake has to come before the first
 * message, because it exchanges the filter lists and learns the threshold SendMessage frames with.
 * Login, Prepare and Execute build their requests on Request, and Call keeps the prepared handles.
 */
#include "BridgeTestClient.h"

#include "UBridgeRowFields.h"
#include "UBridgeSession.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QtEndian>

TBridgeTestClient::TBridgeTestClient()
{
    // 64 << 20 is 67,108,864 bytes for a frame, packed or inflated; a message may take four times
    // that, since it can span several frames.
    TFrameLimits limits;
    limits.maxFrame = qsizetype(64) << 20;
    limits.maxInflated = qsizetype(64) << 20;
    m_frames.SetLimits(limits);
    TStreamLimits stream;
    stream.maxMessageBytes = qsizetype(256) << 20;
    m_stream.SetLimits(stream);
}

TBridgeTestClient::TBridgeTestClient(TBridgeSession *session) : TBridgeTestClient()
{
    m_session = session;
}

TBridgeTestClient::~TBridgeTestClient() = default;

bool TBridgeTestClient::ConnectTcp(quint16 port, int timeoutMs)
{
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(QHostAddress::LocalHost, port);
    return m_socket->waitForConnected(timeoutMs);
}

void TBridgeTestClient::SendRaw(const QByteArray &bytes)
{
    // The session works inside this call: its answer already stands in m_pending on return, so
    // nothing has to be waited for.
    if (m_session) {
        m_session->Receive(bytes);
        m_pending.append(m_session->TakeOutput());
        if (m_session->Closing())
            m_closed = true;
        return;
    }
    if (m_socket) {
        m_socket->write(bytes);
        m_socket->flush();
    }
}

bool TBridgeTestClient::readMore(QByteArray &bytes)
{
    // In memory an empty m_pending means that no more will come, so this returns false at once;
    // over TCP it waits up to TimeoutMs, and only when nothing is buffered yet.
    if (m_session) {
        bytes = m_pending;
        m_pending.clear();
        return !bytes.isEmpty();
    }
    if (!m_socket)
        return false;
    if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(TimeoutMs))
        return false;
    bytes = m_socket->readAll();
    return !bytes.isEmpty();
}

bool TBridgeTestClient::ServerClosed()
{
    if (m_session)
        return m_session->Closing();
    if (!m_socket || m_socket->state() == QAbstractSocket::UnconnectedState)
        return true;
    // This may block for TimeoutMs. The state is read again because waitForDisconnected also
    // returns false for a socket that is already unconnected.
    return m_socket->waitForDisconnected(TimeoutMs) || m_socket->state() == QAbstractSocket::UnconnectedState;
}

bool TBridgeTestClient::Handshake(qsizetype compressMoreThan)
{
    SendRaw(QByteArray(5, BridgeWire::kFilterQuery));
    QByteArray in;
    // The answer is a marker byte, a big-endian length of four bytes and the list: for a length of
    // 120 the loop reads on to 125 bytes. The first test keeps the length from being read before
    // its bytes are there.
    while (in.size() < 5 || in.size() < 5 + qsizetype(qFromBigEndian<quint32>(in.constData() + 1))) {
        QByteArray more;
        if (!readMore(more))
            return false;
        in.append(more);
    }
    if (in.at(0) != BridgeWire::kFilterData)
        return false;
    const quint32 length = qFromBigEndian<quint32>(in.constData() + 1);
    QString error;
    if (!ReadFilterList(in.mid(5, length), m_serverThreshold, error))
        return false;
    const QByteArray rest = in.mid(5 + length);
    const QByteArray list = BridgeWire::FilterListJson(compressMoreThan);
    QByteArray header(5, BridgeWire::kFilterData);
    qToBigEndian(quint32(list.size()), header.data() + 1);
    SendRaw(header + list);
    // Bytes behind the list already belong to the framed stream. readMore will not return them
    // again, so they go to the decoders here or the first reply would lack its start.
    if (!rest.isEmpty()) {
        QByteArray clear;
        m_frames.Feed(rest.constData(), rest.size(), clear);
        m_stream.Feed(clear);
    }
    return !m_closed;
}

void TBridgeTestClient::SendMessage(const QByteArray &clear)
{
    SendRaw(EncodeFrames(clear, m_serverThreshold));
}

TClientReply TBridgeTestClient::ReadReply()
{
    TClientReply reply;
    m_lastRaw.clear();
    // A message already parsed is returned without reading, which is how a second message that
    // came along with the first is found; LastRawInput is empty then.
    while (!m_stream.HasMessage()) {
        QByteArray bytes;
        if (!readMore(bytes)) {
            reply.Closed = true;
            return reply;
        }
        m_lastRaw.append(bytes);
        QByteArray clear;
        // Either layer may refuse the bytes. The frame decoder's error is taken first, as the
        // stream parser was not fed when it failed.
        if (!m_frames.Feed(bytes.constData(), bytes.size(), clear) || !m_stream.Feed(clear)) {
            reply.Closed = true;
            reply.Error = m_frames.Failed() ? m_frames.Error() : m_stream.Error();
            return reply;
        }
    }
    reply.Message = m_stream.TakeMessage();
    if (const TJsonValue *error = reply.Message.member(u"error")) {
        const TJsonValue *message = error->member(u"message");
        reply.Error = message ? message->text() : QStringLiteral("(no message)");
        return reply;
    }
    reply.Ok = true;
    const TJsonValue *result = reply.Message.member(u"result");
    const TJsonValue *direct = reply.Message.member(u"data");
    // The row stands either in a top-level "data" or in an element of "result"; if several carry
    // one, the last wins.
    if (direct)
        reply.Row = direct->at(1).rawBytes();
    for (int i = 0; result && i < result->size(); ++i)
        if (const TJsonValue *data = result->at(i).member(u"data"))
            reply.Row = data->at(1).rawBytes();
    return reply;
}

TClientReply TBridgeTestClient::Request(const TJsonValue &message)
{
    SendMessage(StreamBytes(message));
    return ReadReply();
}

TClientReply TBridgeTestClient::Login(const QString &user, const QString &password)
{
    TJsonValue properties = TJsonValue::Object();
    properties.insert(QStringLiteral("DriverName"), TJsonValue::String(QStringLiteral("DataSnap")));
    properties.insert(QStringLiteral("HostName"), TJsonValue::String(QStringLiteral("127.0.0.1")));
    properties.insert(QStringLiteral("Port"), TJsonValue::String(QStringLiteral("50882")));
    properties.insert(QStringLiteral("CommunicationProtocol"), TJsonValue::String(QStringLiteral("tcp/ip")));
    properties.insert(QStringLiteral("DSAuthenticationUser"), TJsonValue::String(user));
    properties.insert(QStringLiteral("DSAuthenticationPassword"), TJsonValue::String(password));
    TJsonValue params = TJsonValue::Array();
    params.append(properties);
    TJsonValue request = TJsonValue::Object();
    request.insert(QStringLiteral("method"), TJsonValue::String(QStringLiteral("connect")));
    request.insert(QStringLiteral("params"), params);
    return Request(request);
}

qint64 TBridgeTestClient::Prepare(const QString &method)
{
    TJsonValue params = TJsonValue::Array();
    params.append(TJsonValue::Integer(-1));
    params.append(TJsonValue::Boolean(false));
    params.append(TJsonValue::String(QStringLiteral("DataSnap.ServerMethod")));
    params.append(TJsonValue::String(QStringLiteral("TServerMethods1.") + method));
    TJsonValue request = TJsonValue::Object();
    request.insert(QStringLiteral("method"), TJsonValue::String(QStringLiteral("prepare")));
    request.insert(QStringLiteral("params"), params);
    const TClientReply reply = Request(request);
    if (!reply.Ok)
        return -1;
    qint64 handle = -1;
    const TJsonValue *result = reply.Message.member(u"result");
    const TJsonValue *h = result ? result->at(0).member(u"handle") : nullptr;
    // The handle is the first element of an array in the first result: {"result":[{"handle":[3]}]}
    // gives 3, and a reply of another shape gives -1.
    return h && h->at(0).integerValue(handle) ? handle : -1;
}

TClientReply TBridgeTestClient::Execute(qint64 handle, const QByteArray &row)
{
    TJsonValue handleObject = TJsonValue::Object();
    TJsonValue h = TJsonValue::Array();
    h.append(TJsonValue::Integer(handle));
    handleObject.insert(QStringLiteral("handle"), h);
    TJsonValue params = TJsonValue::Array();
    params.append(handleObject);
    // An empty row sends the handle alone, without a data segment.
    if (!row.isEmpty())
        params.append(DataSegment(row));
    TJsonValue request = TJsonValue::Object();
    request.insert(QStringLiteral("method"), TJsonValue::String(QStringLiteral("execute")));
    request.insert(QStringLiteral("params"), params);
    return Request(request);
}

TClientReply TBridgeTestClient::Call(const QString &method, const QByteArray &row)
{
    // Zero counts as a good handle. A failed prepare is not stored, so the next call of the same
    // method tries again.
    qint64 handle = m_handles.value(method, -1);
    if (handle < 0) {
        handle = Prepare(method);
        if (handle < 0) {
            TClientReply failed;
            failed.Error = QStringLiteral("prepare failed");
            return failed;
        }
        m_handles.insert(method, handle);
    }
    return Execute(handle, row);
}

QByteArray JsonRow(const QVector<QByteArray> &jsonTexts)
{
    QByteArray row;
    for (const QByteArray &json : jsonTexts)
        AppendJsonField(row, json);
    return row;
}

QByteArray StringRow(const QString &text)
{
    QByteArray row;
    AppendStringField(row, text);
    return row;
}

bool ResultField(const QByteArray &row, int inputs, QByteArray &payload, bool &isJson)
{
    QVector<TRowField> fields;
    QString error;
    // With two inputs the row must have exactly three fields, the first two null and the third the
    // result. On false, payload and isJson are left as they were.
    if (!SplitRowFields(row, fields, error) || fields.size() != inputs + 1)
        return false;
    for (int i = 0; i < inputs; ++i)
        if (fields.at(i).kind != TRowField::Kind::Null)
            return false;
    payload = fields.at(inputs).payload;
    isJson = fields.at(inputs).kind == TRowField::Kind::Json;
    return true;
}
