/*
 * Finds the Firebird client functions by name in the library the process already uses, and through
 * them takes a database offline and brings it back. ShutDown() and BringOnline() each build a
 * request as raw bytes and give it to run(), which attaches to the services manager, starts the
 * request, reads its output to the end and detaches. A failed call becomes an EServiceStatus that
 * keeps the status vector beside the message, so BringOnline() can pass over the one refusal that
 * does no harm.
 */
#include "UFirebirdServices.h"

#include "UPardexaError.h"

#include <QFile>
#include <QStringList>

#include <dlfcn.h>
#include <ibase.h>

namespace {

using AttachFn = ISC_STATUS (*)(ISC_STATUS *, unsigned short, const ISC_SCHAR *, isc_svc_handle *, unsigned short,
                                const ISC_SCHAR *);
using StartFn = ISC_STATUS (*)(ISC_STATUS *, isc_svc_handle *, isc_resv_handle *, unsigned short, const ISC_SCHAR *);
using QueryFn = ISC_STATUS (*)(ISC_STATUS *, isc_svc_handle *, isc_resv_handle *, unsigned short, const ISC_SCHAR *,
                               unsigned short, const ISC_SCHAR *, unsigned short, ISC_SCHAR *);
using DetachFn = ISC_STATUS (*)(ISC_STATUS *, isc_svc_handle *);
using InterpretFn = ISC_LONG (*)(ISC_SCHAR *, unsigned int, const ISC_STATUS **);

struct ClientApi {
    AttachFn attach = nullptr;
    StartFn start = nullptr;
    QueryFn query = nullptr;
    DetachFn detach = nullptr;
    InterpretFn interpret = nullptr;
    // One missing function makes the whole interface count as absent, so run() can call through
    // the pointers without testing each one.
    bool complete() const { return attach && start && query && detach && interpret; }
};

const ClientApi &clientApi()
{
    // Looked up once, on first use; a function not found then stays null for the life of the
    // process.
    static const ClientApi api = [] {
        ClientApi a;
        a.attach = reinterpret_cast<AttachFn>(FirebirdClientFunction("isc_service_attach"));
        a.start = reinterpret_cast<StartFn>(FirebirdClientFunction("isc_service_start"));
        a.query = reinterpret_cast<QueryFn>(FirebirdClientFunction("isc_service_query"));
        a.detach = reinterpret_cast<DetachFn>(FirebirdClientFunction("isc_service_detach"));
        a.interpret = reinterpret_cast<InterpretFn>(FirebirdClientFunction("fb_interpret"));
        return a;
    }();
    return api;
}

bool failed(const ISC_STATUS *status)
{
    // Slot 0 holds the kind (1 is isc_arg_gds) and slot 1 the error code, so a vector starting 1,
    // 0 means success.
    return status[0] == 1 && status[1] != 0;
}

} // namespace

QString FirebirdStatusText(const ISC_STATUS *status)
{
    QStringList lines;
    const ISC_STATUS *cursor = status;
    char buffer[1024];
    // Each call writes one message and moves the cursor on to the next; 0 means none is left. When
    // the function itself is missing, the loop is skipped and the fixed text below is the answer.
    while (clientApi().interpret && clientApi().interpret(buffer, sizeof buffer, &cursor) > 0) {
        const QString line = QString::fromUtf8(buffer).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines.isEmpty() ? QStringLiteral("Firebird call failed") : lines.join(QLatin1Char('\n'));
}

namespace {

bool statusHasCode(const ISC_STATUS *status, ISC_STATUS code)
{
    // Walk the argument list: each entry is a kind followed by its value(s).
    for (int i = 0; i < ISC_STATUS_LENGTH - 1 && status[i] != isc_arg_end;) {
        // The loop stops one slot short of the end, so status[i + 1] still lies inside the vector.
        const ISC_STATUS kind = status[i];
        if (kind == isc_arg_gds && status[i + 1] == code)
            return true;
        // A counted string takes three slots (kind, length, pointer), the other kinds two. A wrong
        // step would take a value for a kind.
        i += kind == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

// Writes the tag, a two-byte length with the low byte first, then the bytes: a value of 300 bytes
// gets the length bytes 44 and 1.
void appendShort(QByteArray &spb, char tag, const QByteArray &value)
{
    spb.append(tag);
    spb.append(char(value.size() & 0xFF));
    spb.append(char((value.size() >> 8) & 0xFF));
    spb.append(value);
}

// Writes the tag and four bytes, lowest first, whatever the machine's byte order: 258 becomes 2,
// 1, 0, 0.
void appendLong(QByteArray &spb, char tag, quint32 value)
{
    spb.append(tag);
    for (int i = 0; i < 4; ++i)
        spb.append(char((value >> (8 * i)) & 0xFF));
}

class EServiceStatus : public EPardexaError
{
public:
    EServiceStatus(const ISC_STATUS *status) : EPardexaError(FirebirdStatusText(status))
    {
        // Copied because the vector is a local array of run() and is gone once the exception has
        // left it.
        std::copy(status, status + ISC_STATUS_LENGTH, m_status);
    }
    bool has(ISC_STATUS code) const { return statusHasCode(m_status, code); }

private:
    ISC_STATUS m_status[ISC_STATUS_LENGTH];
};

} // namespace

void *FirebirdClientFunction(const char *name)
{
    // The client library is already in the process (the embedded edition
    // loads its own copy globally, the SQL driver the system's); every call
    // must go to that same copy, never to a second one.
    // RTLD_DEFAULT is a null handle: whether one was found is kept apart.
    struct Library {
        bool found;
        void *handle;
    };
    // Settled by the first call and kept, so that call should come after the wanted client library
    // has been loaded.
    static const Library library = []() -> Library {
        if (::dlsym(RTLD_DEFAULT, "isc_attach_database"))
            return {true, RTLD_DEFAULT};
        // A library that came in as a dependency of a plugin may be hidden from the global lookup
        // above. RTLD_NOLOAD answers a handle only if a copy is already loaded; the plain load
        // follows when there is none.
        void *loaded = ::dlopen("libfbclient.so.2", RTLD_NOW | RTLD_NOLOAD);
        if (!loaded)
            loaded = ::dlopen("libfbclient.so.2", RTLD_NOW);
        return {loaded != nullptr, loaded};
    }();
    return library.found ? ::dlsym(library.handle, name) : nullptr;
}

TFirebirdServices::TFirebirdServices(const QString &server, const QString &port, const QString &user,
                                     const QString &password)
    : m_server(server), m_port(port), m_user(user), m_password(password)
{
}

bool TFirebirdServices::Available()
{
    return clientApi().complete();
}

void TFirebirdServices::ShutDown(const QString &databaseFile) const
{
    QByteArray request(1, char(isc_action_svc_properties));
    appendShort(request, isc_spb_dbname, QFile::encodeName(databaseFile));
    request.append(char(isc_spb_prp_shutdown_mode));
    request.append(char(isc_spb_prp_sm_full));
    // A wait of zero seconds: attachments are ended at once, not given time to finish.
    appendLong(request, isc_spb_prp_force_shutdown, 0);
    run(request);
}

void TFirebirdServices::BringOnline(const QString &databaseFile) const
{
    QByteArray request(1, char(isc_action_svc_properties));
    appendShort(request, isc_spb_dbname, QFile::encodeName(databaseFile));
    request.append(char(isc_spb_prp_online_mode));
    request.append(char(isc_spb_prp_sm_normal));
    // Only a status from the engine is examined here; the plain EPardexaError for a missing client
    // library passes through.
    try {
        run(request);
    } catch (const EServiceStatus &e) {
        // The engine refuses to bring online what is not shut down.
        if (!e.has(isc_bad_shutdown_mode))
            throw;
    }
}

QString TFirebirdServices::run(const QByteArray &request) const
{
    QByteArray output;
    const ClientApi &api = clientApi();
    if (!api.complete())
        throw EPardexaError(QStringLiteral("Firebird client library without the services interface"));

    QByteArray service = QByteArrayLiteral("service_mgr");
    // Server dbhost with port 3050 gives dbhost/3050:service_mgr, and without a port
    // dbhost:service_mgr.
    if (!m_server.isEmpty())
        service = (m_server + (m_port.isEmpty() ? QString() : QLatin1Char('/') + m_port) + QLatin1Char(':')).toUtf8()
            + service;
    QByteArray spb;
    spb.append(char(isc_spb_version));
    spb.append(char(isc_spb_current_version));
    const QByteArray user = m_user.toUtf8(), password = m_password.toUtf8();
    // An empty name or password is left out of the block instead of being sent with length 0.
    if (!user.isEmpty()) {
        spb.append(char(isc_spb_user_name));
        spb.append(char(user.size()));
        spb.append(user);
    }
    if (!password.isEmpty()) {
        spb.append(char(isc_spb_password));
        spb.append(char(password.size()));
        spb.append(password);
    }

    ISC_STATUS status[ISC_STATUS_LENGTH] = {};
    isc_svc_handle handle = 0;
    if (api.attach(status, (unsigned short)service.size(), service.constData(), &handle, (unsigned short)spb.size(),
                   spb.constData()),
        failed(status))
        throw EServiceStatus(status);

    // Set up only after a successful attach, so each later way out, by return or by exception,
    // detaches. The outcome of the detach is dropped, as a destructor has no good way to report
    // it.
    struct Detach {
        const ClientApi &api;
        isc_svc_handle &handle;
        ~Detach()
        {
            ISC_STATUS ignored[ISC_STATUS_LENGTH] = {};
            if (handle)
                api.detach(ignored, &handle);
        }
    } detach{api, handle};

    if (api.start(status, &handle, nullptr, (unsigned short)request.size(), request.constData()), failed(status))
        throw EServiceStatus(status);

    // The service runs on the engine's side; reading its output to the end is
    // what waits for it. Its failure arrives as the status of a query.
    const char items[] = {char(isc_info_svc_to_eof)};
    QByteArray buffer(16384, '\0');
    for (;;) {
        if (api.query(status, &handle, nullptr, 0, nullptr, sizeof items, items, (unsigned short)buffer.size(),
                      buffer.data()),
            failed(status))
            throw EServiceStatus(status);
        // A reply is the item byte, a two-byte length with the low byte first, the data, then a
        // marker. With length 5 the text fills bytes 3 to 7 and byte 8 is the marker.
        const auto *p = reinterpret_cast<const unsigned char *>(buffer.constData());
        if (p[0] != isc_info_svc_to_eof)
            break;
        const int length = p[1] | (p[2] << 8);
        output.append(buffer.constData() + 3, length);
        const bool truncated = p[3 + length] == isc_info_truncated;
        // An empty piece ends the output only when it is not marked as truncated; otherwise more
        // is still to come and the query is repeated.
        if (length == 0 && !truncated)
            break;
    }
    return QString::fromUtf8(output);
}

