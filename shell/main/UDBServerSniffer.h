#pragma once
// The search for database servers on the local /24 network: one short-lived
// probe thread per address, all reporting into one shared result list. The
// list is shared with every probe, so it outlives the window that started
// the search for as long as any probe still runs.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>
#include <memory>
#include <mutex>

struct _ServerListNodeData {
    QString hostipv4addr;
    QString hostname;
    quint32 ping_roundtriptime_ms = 1000;
    qint32 ping_ttl = 0;
};

// The shared result list: at most one entry per address, in order of arrival.
class TServerSearchResults
{
public:
    void Put(const _ServerListNodeData &entry);
    QList<_ServerListNodeData> Entries() const;
    void Clear();

private:
    mutable std::mutex m_lock;
    QList<_ServerListNodeData> m_entries;
};

// What one probe does for one address: whether the port answers, and if so
// the host name and the echo. Tests replace it; the program uses the network
// helpers.
struct TServerProbe {
    std::function<bool(const QString &address, quint16 port, int timeoutMs)> reachable;
    std::function<QString(const QString &address)> hostName;
    std::function<bool(const QString &address, quint32 &roundTripMs, quint8 &ttl, int timeoutMs)> ping;

    static TServerProbe Network();
};

// One probe thread for one address. The probes of every search are kept by
// the program (TServerProbeThreads), which frees them once they have ended.
class TDBServerSnifferThread : public QThread
{
public:
    TDBServerSnifferThread(quint8 a, quint8 b, quint8 c, quint8 d, int port,
                           std::shared_ptr<TServerSearchResults> results, TServerProbe probe);

protected:
    void run() override;

private:
    quint8 m_octets[4];
    int m_port;
    std::shared_ptr<TServerSearchResults> m_results;
    TServerProbe m_probe;
};

// Starts the 254 probes of the /24 network of localAddress from a background
// thread and returns at once. Nothing starts for an empty, invalid or
// loopback address, or port 0. Returns whether probes were started.
bool StartServerSniffers(const QString &localAddress, quint16 port, std::shared_ptr<TServerSearchResults> results,
                         const TServerProbe &probe);

// Every search's threads, for the life of the program: a probe outlives the
// window that started it (it may need some 5.5 s), never the program, which
// waits for the probes still running when it ends.
namespace TServerProbeThreads {
// The probe threads (and starters) not yet ended.
int Running();
// Waits until every probe has ended and frees their threads.
void WaitForAll();
} // namespace TServerProbeThreads
