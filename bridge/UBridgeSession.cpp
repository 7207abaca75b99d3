/*
 * Drives one connection as a state machine fed by Receive. Bytes gather in m_handshake until both
 * filter lists are exchanged; from then on they pass through m_frames, which yields clear bytes,
 * and m_stream, which yields messages, and handle picks the request's method. Replies collect in
 * m_out until the owner calls TakeOutput. Nothing but "connect" is served before the credentials
 * are accepted, which also raises the size limits. Prepared commands live in m_commands, where the
 * index is the handle the app sends back. Once close has run, further input is ignored while the
 * output can still be taken.
 */
#include "UBridgeSession.h"

#include "UBridgeLog.h"
#include "UBridgeRowFields.h"

#include <QtEndian>

namespace {

const QString kServerMethodType = QStringLiteral("DataSnap.ServerMethod");
const QString kStoredProcedureType = QStringLiteral("Dbx.StoredProcedure");
const QString kMetadataType = QStringLiteral("Dbx.MetaData");
const QString kGetDatabase = QStringLiteral("GetDatabase");

// One number bounds both the frame as received and its inflated bytes, so a small compressed frame
// cannot grow past what a plain one may hold.
TFrameLimits frameLimits(qsizetype limit)
{
    TFrameLimits l;
    l.maxFrame = limit;
    l.maxInflated = limit;
    return l;
}

TStreamLimits streamLimits(qsizetype limit)
{
    TStreamLimits l;
    l.maxMessageBytes = limit;
    return l;
}

TJsonValue single(const char *key, TJsonValue value)
{
    TJsonValue o = TJsonValue::Object();
    o.insert(QLatin1String(key), std::move(value));
    return o;
}

TJsonValue integers(std::initializer_list<qint64> values)
{
    TJsonValue a = TJsonValue::Array();
    for (const qint64 v : values)
        a.append(TJsonValue::Integer(v));
    return a;
}

// False when the element is not a readable integer; the callers use this as their check of the
// request's form.
bool intAt(const TJsonValue &array, int i, qint64 &value)
{
    return array.at(i).integerValue(value);
}

// The one-row table of the database-metadata command: the columns and
// values the apps' connection component reads while it connects.
struct MetadataColumn {
    const char *name;
    int type;
    int size;
};
// The order here is part of the reply: sendMetadataTable describes the columns and metadataRow
// writes their values by walking this same array, so a column added, moved or removed changes both
// together.
const MetadataColumn kMetadataColumns[] = {
    {"QuoteChar", DbxType::WideString, 16},
    {"ProcedureQuoteChar", DbxType::WideString, 16},
    {"MaxCommands", DbxType::Int32, 0},
    {"SupportsTransactions", DbxType::Boolean, 0},
    {"SupportsNestedTransactions", DbxType::Boolean, 0},
    {"SupportsRowSetSize", DbxType::Boolean, 0},
    {"ProductVersion", DbxType::WideString, 128},
    {"ProductName", DbxType::WideString, 128},
    {"QuotePrefix", DbxType::WideString, 16},
    {"QuoteSuffix", DbxType::WideString, 16},
    {"SupportsLowerCaseIdentifiers", DbxType::Boolean, 0},
    {"SupportsUpperCaseIdentifiers", DbxType::Boolean, 0},
    {"SupportsSPReturnCode", DbxType::Boolean, 0},
    {"SupportsParameterMetadata", DbxType::Boolean, 0},
    {"SupportsCatalogFunctions", DbxType::Boolean, 0},
    // The platform repeats this name for its last two columns.
    {"SupportsCatalogFunctions", DbxType::Boolean, 0},
    {"SupportsCatalogFunctions", DbxType::Boolean, 0},
};

// Values are chosen by name first and by type after that: the remaining strings are a double quote
// and the remaining columns are false. A new column of another integer type would need its own
// branch, or it would be written as a Boolean field.
QByteArray metadataRow()
{
    QByteArray row;
    for (const MetadataColumn &c : kMetadataColumns) {
        const QString name = QLatin1String(c.name);
        if (name == QLatin1String("MaxCommands"))
            AppendIntegerField(row, 2147483647);
        else if (name == QLatin1String("ProductVersion"))
            AppendStringField(row, u"2008");
        else if (name == QLatin1String("ProductName"))
            AppendStringField(row, u"DataSnap");
        else if (c.type == DbxType::WideString)
            AppendStringField(row, u"\"");
        else
            AppendBooleanField(row, false);
    }
    return row;
}

} // namespace

TBridgeSession::TBridgeSession(const QString &peer, TBridgeSessionHooks hooks) : m_peer(peer), m_hooks(std::move(hooks))
{
    m_frames.SetLimits(frameLimits(kUnauthenticatedLimit));
    m_stream.SetLimits(streamLimits(kUnauthenticatedLimit));
}

// The first reason wins, so a later failure in the same call does not hide the cause. Output
// already queued is kept, which lets an error reply sent before close still reach the app.
void TBridgeSession::close(const QString &reason)
{
    if (m_closing)
        return;
    m_closing = true;
    m_closeReason = reason;
    qCInfo(lcBridge).noquote() << "closing" << m_peer << reason;
}

QByteArray TBridgeSession::TakeOutput()
{
    QByteArray out;
    out.swap(m_out);
    return out;
}

void TBridgeSession::Receive(const char *data, qsizetype size)
{
    if (m_closing)
        return;
    if (m_phase != Phase::Framed) {
        // The handshake is read whole before anything else; a stranger may
        // hold at most a filter list's worth of it.
        m_handshake.append(data, size);
        handshake();
        return;
    }
    framed(data, size);
}

// Each phase returns while its bytes are incomplete and is tried again on the next Receive. The
// phases are consecutive ifs rather than a switch, so a peer that sends its query, its list and
// its first frames in one go is served in a single call.
void TBridgeSession::handshake()
{
    if (m_phase == Phase::FilterQuery) {
        if (m_handshake.size() < BridgeWire::kHeaderSize)
            return;
        // The query is a whole header filled with the same byte, so every byte is compared and not
        // just the first.
        if (m_handshake.left(BridgeWire::kHeaderSize) != QByteArray(BridgeWire::kHeaderSize, BridgeWire::kFilterQuery)) {
            close(QStringLiteral("the peer does not ask for the filters"));
            return;
        }
        m_handshake.remove(0, BridgeWire::kHeaderSize);
        const QByteArray list = BridgeWire::FilterListJson();
        char header[BridgeWire::kHeaderSize];
        header[0] = BridgeWire::kFilterData;
        qToBigEndian(quint32(list.size()), header + 1);
        // The filter list goes out without frames, straight into m_out; framing through
        // sendMessage starts after the handshake.
        m_out.append(header, BridgeWire::kHeaderSize);
        m_out.append(list);
        m_phase = Phase::PeerFilters;
    }
    if (m_phase == Phase::PeerFilters) {
        if (m_handshake.size() < BridgeWire::kHeaderSize)
            return;
        if (m_handshake.at(0) != BridgeWire::kFilterData) {
            close(m_handshake.at(0) == BridgeWire::kPublicKey ? QStringLiteral("the peer asks for the public-key filter")
                                                              : QStringLiteral("the peer sends no filter list"));
            return;
        }
        const quint32 length = qFromBigEndian<quint32>(m_handshake.constData() + 1);
        // The announced length is judged before its bytes are awaited: 65536 is still accepted,
        // while 65537 closes the connection at once instead of letting m_handshake fill up.
        if (length > quint32(kUnauthenticatedLimit)) {
            close(QStringLiteral("filter list of %1 bytes").arg(length));
            return;
        }
        if (m_handshake.size() < BridgeWire::kHeaderSize + qsizetype(length))
            return;
        QString error;
        if (!ReadFilterList(m_handshake.mid(BridgeWire::kHeaderSize, length), m_compressMoreThan, error)) {
            close(QStringLiteral("filter list refused: ") + error);
            return;
        }
        // Bytes behind the list already belong to the first frames. They are copied out before
        // m_handshake is cleared and passed on, or the start of the frame stream would be lost.
        const QByteArray rest = m_handshake.mid(BridgeWire::kHeaderSize + length);
        m_handshake.clear();
        m_phase = Phase::Framed;
        if (!rest.isEmpty())
            framed(rest.constData(), rest.size());
    }
}

// A bad frame closes the connection only after the messages completed by the good frames before it
// have been answered. A bad message stream closes it at once, without handling what is still
// queued.
void TBridgeSession::framed(const char *data, qsizetype size)
{
    QByteArray clear;
    const bool framesOk = m_frames.Feed(data, size, clear);
    // The clear bytes of the frames before a bad one are still read.
    if (!clear.isEmpty() && !m_stream.Feed(clear)) {
        close(QStringLiteral("message stream: ") + m_stream.Error());
        return;
    }
    // m_closing is tested again for each message because handling one may close the connection:
    // requests queued behind a "disconnect" or a refused "connect" are dropped unanswered.
    while (m_stream.HasMessage() && !m_closing)
        handle(m_stream.TakeMessage());
    if (!framesOk)
        close(QStringLiteral("frames: ") + m_frames.Error());
}

void TBridgeSession::sendMessage(const QByteArray &clear)
{
    m_out.append(EncodeFrames(clear, m_compressMoreThan));
}

void TBridgeSession::sendResult(TJsonValue items)
{
    sendMessage(StreamBytes(single("result", std::move(items))));
}

void TBridgeSession::sendError(const QString &message)
{
    sendMessage(ErrorReplyBytes(kBridgeErrorName, 0, kRemoteErrorPrefix + message));
}

// Runs one request to its end, so replies leave in the order of the requests. "command_close",
// "reader_close" and "disconnect" get no reply, nor does a metadata message, which is skipped even
// before "connect". An unknown method gets an error but leaves the connection open once the app is
// authenticated.
void TBridgeSession::handle(const TJsonValue &message)
{
    if (message.size() > 0 && message.keyAt(0) == QLatin1String("metadata"))
        return; // invocation metadata the apps' library may send: not needed
    const TJsonValue *methodValue = message.member(u"method");
    const QString method = methodValue && methodValue->isString() ? methodValue->text() : QString();
    const TJsonValue *paramsValue = message.member(u"params");
    // Absent or ill-typed params become an empty array, so the request functions can work on an
    // array in every case.
    const TJsonValue params = paramsValue && paramsValue->isArray() ? *paramsValue : TJsonValue::Array();
    qCDebug(lcBridge).noquote() << "request" << m_peer << (method.isEmpty() ? QStringLiteral("(none)") : method);

    if (!m_authenticated) {
        if (method == QLatin1String("connect")) {
            connectRequest(params);
            return;
        }
        // The reply must be queued before close, and the connection ends here: an app gets no
        // second try at its first request.
        sendError(QStringLiteral("not connected"));
        close(QStringLiteral("a request before connect"));
        return;
    }
    if (method == QLatin1String("prepare"))
        prepareRequest(params);
    else if (method == QLatin1String("execute"))
        executeRequest(params);
    else if (method == QLatin1String("command_close"))
        closeCommand(params);
    else if (method == QLatin1String("disconnect"))
        close(QStringLiteral("the app disconnects"));
    else if (method == QLatin1String("reader_close"))
        return; // no readers are ever opened
    else if (method == QLatin1String("next_result")) {
        TJsonValue r = TJsonValue::Array();
        r.append(TJsonValue::Boolean(false));
        r.append(TJsonValue::Integer(0));
        r.append(TJsonValue::Boolean(false));
        r.append(TJsonValue::Integer(-1));
        sendResult(std::move(r));
    } else if (method == QLatin1String("vendor_property")) {
        TJsonValue r = TJsonValue::Array();
        r.append(TJsonValue::String(QString()));
        sendResult(std::move(r));
    } else if (method == QLatin1String("connect")) {
        // A repeated "connect" is an error reply only; the session stays authenticated and its
        // commands stay open.
        sendError(QStringLiteral("already connected"));
    } else {
        // Transactions, table readers and pulls are not offered.
        sendError(QStringLiteral("request not supported: %1").arg(method.isEmpty() ? QStringLiteral("(none)") : method));
    }
}

void TBridgeSession::connectRequest(const TJsonValue &params)
{
    const TJsonValue &properties = params.at(0);
    // Property names as the apps' property lists compare them; an absent one
    // reads as empty.
    auto property = [&](const char *name) {
        const TJsonValue *v = properties.member(QString::fromLatin1(name), Qt::CaseInsensitive);
        return v && v->isString() ? v->text() : QString();
    };
    // Without an Authenticate hook nobody is let in.
    const bool valid = m_hooks.Authenticate && m_hooks.Authenticate(property("DSAuthenticationUser"),
                                                                     property("DSAuthenticationPassword"),
                                                                     property("CommunicationProtocol"));
    if (!valid) {
        m_refused = true;
        sendError(QStringLiteral("user name or password not accepted"));
        close(QStringLiteral("credentials refused"));
        return;
    }
    m_authenticated = true;
    // Both limits must rise together, as a large message has to pass the frames and the stream
    // alike. Bytes that came in the same Receive as "connect" were already fed under the lower
    // limits.
    m_frames.SetLimits(frameLimits(kAuthenticatedLimit));
    m_stream.SetLimits(streamLimits(kAuthenticatedLimit));
    TJsonValue r = TJsonValue::Array();
    r.append(TJsonValue::Integer(0));
    r.append(TJsonValue::String(QStringLiteral("DataSnap")));
    r.append(TJsonValue::Integer(2));
    sendResult(std::move(r));
}

// Shared by prepare and by execute without a prepare. The metadata command needs both its type and
// the text "GetDatabase", compared without regard to case or outer blanks; that type with another
// text ends in the "not supported" reply. Since the error is already sent on false, callers must
// just return, or the app would get two replies to one request.
bool TBridgeSession::resolve(const QString &type, const QString &text, Command &command)
{
    command = Command();
    command.open = true;
    if (type.compare(kMetadataType, Qt::CaseInsensitive) == 0 && text.trimmed().compare(kGetDatabase, Qt::CaseInsensitive) == 0) {
        command.metadata = true;
        return true;
    }
    if (type.compare(kServerMethodType, Qt::CaseInsensitive) == 0 || type.compare(kStoredProcedureType, Qt::CaseInsensitive) == 0) {
        command.method = FindBridgeMethod(text);
        if (command.method >= 0)
            return true;
        sendError(QStringLiteral("server method not found: %1").arg(text));
        return false;
    }
    sendError(QStringLiteral("command type not supported: %1").arg(type));
    return false;
}

// The params hold the handle at 0, the command type at 2 and its text at 3. A negative handle asks
// for a new command, while any other must name an open one, which is replaced in place.
void TBridgeSession::prepareRequest(const TJsonValue &params)
{
    qint64 handle = -1;
    if (!intAt(params, 0, handle) || !params.at(2).isString() || !params.at(3).isString()) {
        sendError(QStringLiteral("malformed prepare"));
        return;
    }
    Command command;
    // Resolving comes before a handle is chosen, so a failed prepare takes no slot and leaves an
    // existing command as it was.
    if (!resolve(params.at(2).text(), params.at(3).text(), command))
        return;
    if (handle < 0) {
        // A new command takes the lowest free handle.
        handle = 0;
        // With 0 and 2 open and 1 closed, the new command gets 1. If there is no gap the loop ends
        // at the size of the list and a slot is appended below.
        while (handle < m_commands.size() && m_commands.at(int(handle)).open)
            ++handle;
        // With all 64 slots open the search stops at 64 and is refused here, before the append, so
        // m_commands does not grow past kMaxCommands.
        if (handle >= kMaxCommands) {
            sendError(QStringLiteral("too many open commands"));
            return;
        }
        if (handle == m_commands.size())
            m_commands.append(Command());
    } else if (handle >= m_commands.size() || !m_commands.at(int(handle)).open) {
        sendError(QStringLiteral("invalid command handle %1").arg(handle));
        return;
    }
    m_commands[int(handle)] = command;
    TJsonValue r = TJsonValue::Array();
    r.append(single("handle", integers({handle})));
    TJsonValue fields = TJsonValue::Array();
    fields.append(TJsonValue::Integer(0));
    fields.append(TJsonValue::Boolean(false));
    r.append(single("fields", std::move(fields)));
    // Method parameters are described only for real methods; the metadata command has method -1
    // and nothing to look up.
    if (!command.metadata)
        r.append(MethodParametersJson(command.method));
    sendResult(std::move(r));
}

// The first item says what to run: "handle" refers to a prepared command, "fields" carries type
// and text at the same places as in a prepare. Later items may carry the parameter row.
void TBridgeSession::executeRequest(const TJsonValue &params)
{
    const TJsonValue &first = params.at(0);
    Command command;
    qint64 handle = -1;
    if (const TJsonValue *h = first.member(u"handle")) {
        // The range is checked on the 64-bit value before it is narrowed to int, so a huge number
        // cannot wrap round to a valid handle.
        if (!intAt(*h, 0, handle) || handle < 0 || handle >= m_commands.size() || !m_commands.at(int(handle)).open) {
            sendError(QStringLiteral("invalid command handle %1").arg(handle));
            return;
        }
        command = m_commands.at(int(handle));
    } else if (const TJsonValue *f = first.member(u"fields")) {
        // Executed without a prepare: run it, keep no handle.
        intAt(*f, 0, handle);
        if (!f->at(2).isString() || !f->at(3).isString()) {
            sendError(QStringLiteral("malformed execute"));
            return;
        }
        if (!resolve(f->at(2).text(), f->at(3).text(), command))
            return;
    } else {
        sendError(QStringLiteral("malformed execute"));
        return;
    }
    if (command.metadata) {
        sendMetadataTable(int(handle));
        return;
    }
    QByteArray row;
    // The first data segment wins, and its second element is the packed row. Without one the
    // method is called with an empty row, whose fields all read as NULL.
    for (int i = 1; i < params.size(); ++i)
        if (const TJsonValue *data = params.at(i).member(u"data")) {
            row = data->at(1).rawBytes();
            break;
        }
    const TMethodReply reply = m_hooks.Call ? m_hooks.Call(command.method, row) : TMethodReply();
    if (!reply.Ok) {
        sendError(reply.ErrorMessage);
        return;
    }
    TJsonValue r = TJsonValue::Array();
    r.append(single("rows", integers({0})));
    r.append(DataSegment(reply.Row));
    sendResult(std::move(r));
}

void TBridgeSession::closeCommand(const TJsonValue &params)
{
    qint64 handle = -1;
    // Resetting the slot clears its open flag, so the next prepare can reuse it. The list is not
    // shortened, since that would shift the handles of other open commands. A handle out of range
    // is ignored without a reply.
    if (intAt(params, 0, handle) && handle >= 0 && handle < m_commands.size())
        m_commands[int(handle)] = Command();
}

void TBridgeSession::sendMetadataTable(int handle)
{
    TJsonValue columns = TJsonValue::Array();
    // The count of columns comes first, then one tuple for each: QuoteChar has its type second,
    // its size 16 sixth and zeros elsewhere.
    columns.append(TJsonValue::Integer(std::size(kMetadataColumns)));
    for (const MetadataColumn &c : kMetadataColumns) {
        TJsonValue tuple = TJsonValue::Array();
        tuple.append(TJsonValue::String(QLatin1String(c.name)));
        for (const qint64 v : {qint64(c.type), qint64(0), qint64(0), qint64(0), qint64(c.size), qint64(0), qint64(0)})
            tuple.append(TJsonValue::Integer(v));
        columns.append(std::move(tuple));
    }
    TJsonValue fields = TJsonValue::Array();
    fields.append(TJsonValue::Integer(handle));
    fields.append(TJsonValue::Boolean(false));
    // Starts at 1 and rises with each table, so two metadata replies on one connection carry
    // different numbers.
    fields.append(TJsonValue::Integer(m_nextRowHandle++));
    fields.append(TJsonValue::Integer(0));
    fields.append(TJsonValue::Boolean(true));
    TJsonValue table = TJsonValue::Array();
    table.append(single("fields", std::move(fields)));
    table.append(single("columns", std::move(columns)));
    TJsonValue r = TJsonValue::Array();
    r.append(single("table", std::move(table)));
    // The table's one row follows the result as the last data segment.
    QByteArray clear = StreamBytes(single("result", std::move(r)));
    // Result and row are joined and sent as one block, so the row directly follows the table that
    // describes it.
    clear.append(StreamBytes(DataSegment(metadataRow(), true)));
    sendMessage(clear);
}
