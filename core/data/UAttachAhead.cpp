#include "UAttachAhead.h"

#include <dlfcn.h>
#include <ibase.h>

namespace {

using AttachFn = ISC_STATUS (*)(ISC_STATUS *, short, const ISC_SCHAR *, isc_db_handle *, short, const ISC_SCHAR *);
using DetachFn = ISC_STATUS (*)(ISC_STATUS *, isc_db_handle *);

void addItem(QByteArray &dpb, char item, const QByteArray &value)
{
    const QByteArray v = value.left(255);
    dpb.append(item);
    dpb.append(char(v.size()));
    dpb.append(v);
}

} // namespace

TAttachAhead::TAttachAhead(const QByteArray &database, const QByteArray &user, const QByteArray &password,
                           const QByteArray &charset)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    addItem(dpb, isc_dpb_user_name, user);
    addItem(dpb, isc_dpb_password, password);
    addItem(dpb, isc_dpb_lc_ctype, charset);
    m_worker = std::thread(&TAttachAhead::run, this, database, dpb);
}

TAttachAhead::~TAttachAhead()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_release = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

bool TAttachAhead::WaitAttached()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_ended; });
    return m_attached;
}

void TAttachAhead::run(QByteArray database, QByteArray parameters)
{
    // The client the program loaded, never a second copy of it: the kept
    // connection must find the engine this attachment started.
    auto attach = reinterpret_cast<AttachFn>(::dlsym(RTLD_DEFAULT, "isc_attach_database"));
    auto detach = reinterpret_cast<DetachFn>(::dlsym(RTLD_DEFAULT, "isc_detach_database"));
    isc_db_handle handle = 0;
    bool attached = false;
    if (attach && detach && database.size() < 0x7FFF) {
        ISC_STATUS_ARRAY status = {};
        attached = attach(status, short(database.size()), database.constData(), &handle, short(parameters.size()),
                          parameters.constData()) == 0;
    }
    parameters.fill('\0'); // the password goes no further than the attach
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_attached = attached;
        m_ended = true;
        m_changed.notify_all();
        // Held until the kept connection is made: the database stays open
        // in between, so that connection does not open it a second time.
        m_changed.wait(lock, [this] { return m_release; });
    }
    if (attached) {
        ISC_STATUS_ARRAY status = {};
        detach(status, &handle);
    }
}
