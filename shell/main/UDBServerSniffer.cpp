/*
 * Probes the 254 host addresses of a /24 network in parallel and collects those whose port
 * answers. StartServerSniffers launches one starter thread, which creates and starts a probe
 * thread per address; each probe puts its answer into the shared result list. The threads are held
 * in one program-wide ProbeThreads object, whose lock guards its two vectors while an atomic
 * counter tracks what is still running. Ended probes are freed by reap(), and the destructor of
 * that object waits for the rest.
 */
#include "UDBServerSniffer.h"

#include "UIndyNetServiceDataModule.h"

#include <QCoreApplication>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The threads of every search. Ended probe threads are freed when the next
// search starts and when the program ends.
struct ProbeThreads {
    // Guards starters and probes. The counter is atomic and is read without it.
    std::mutex lock;
    std::vector<std::thread> starters;
    std::vector<TDBServerSnifferThread *> probes;
    std::atomic<int> running{0};

    // Frees the probe threads that have ended (all of them, after waiting,
    // when wait is set).
    void reap(bool wait);
    ~ProbeThreads() { reap(true); }
};

ProbeThreads &probeThreads()
{
    static ProbeThreads threads;
    return threads;
}

// Takes the threads out of the shared vectors under the lock, then joins and deletes them outside
// it. Starters have to be joined before the probes are collected, or one could still add a probe
// that nobody waits for.
void ProbeThreads::reap(bool wait)
{
    ProbeThreads &all = *this;
    std::vector<std::thread> starters;
    {
        std::lock_guard<std::mutex> guard(all.lock);
        if (wait)
            starters.swap(all.starters);
    }
    // Joined without the lock, because a starter needs that lock to register its probes and would
    // otherwise block forever.
    for (std::thread &starter : starters)
        starter.join(); // after this no probe is added any more
    std::vector<TDBServerSnifferThread *> done;
    {
        std::lock_guard<std::mutex> guard(all.lock);
        for (auto it = all.probes.begin(); it != all.probes.end();) {
            if (wait || (*it)->isFinished()) {
                done.push_back(*it);
                it = all.probes.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (TDBServerSnifferThread *probe : done) {
        // Deleting a QThread that still runs ends the program. isFinished() can turn true slightly
        // before the thread is completely gone, so even those are waited for.
        probe->wait();
        delete probe;
    }
}

} // namespace

int TServerProbeThreads::Running()
{
    return probeThreads().running.load();
}

void TServerProbeThreads::WaitForAll()
{
    probeThreads().reap(true);
}

// Called from many probe threads at once. A repeated answer moves its address to the end: with A
// and B listed, a new answer from A gives B, A.
void TServerSearchResults::Put(const _ServerListNodeData &entry)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].hostipv4addr == entry.hostipv4addr) {
            m_entries.removeAt(i); // a newer answer replaces the older one
            break;
        }
    }
    m_entries.append(entry);
}

QList<_ServerListNodeData> TServerSearchResults::Entries() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries;
}

void TServerSearchResults::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.clear();
}

TServerProbe TServerProbe::Network()
{
    TServerProbe probe;
    probe.reachable = [](const QString &address, quint16 port, int timeoutMs) {
        return TIndyNetServiceDataModule::_TestTCPLinkIsOk(address, port, timeoutMs);
    };
    probe.hostName = [](const QString &address) { return TIndyNetServiceDataModule::_GetHostNameByAddress(address); };
    probe.ping = [](const QString &address, quint32 &roundTripMs, quint8 &ttl, int timeoutMs) {
        return TIndyNetServiceDataModule::_PingOnce(address, roundTripMs, ttl, timeoutMs);
    };
    return probe;
}

TDBServerSnifferThread::TDBServerSnifferThread(quint8 a, quint8 b, quint8 c, quint8 d, int port,
                                               std::shared_ptr<TServerSearchResults> results, TServerProbe probe)
    : m_octets{a, b, c, d}, m_port(port), m_results(std::move(results)), m_probe(std::move(probe))
{
}

// Checks the port first and asks for name and echo only if it answers, so silent addresses cost
// just the connection timeout.
void TDBServerSnifferThread::run()
{
    // Lowers the counter on each way out of run(), including the early returns and an exception.
    struct Ended {
        ~Ended() { --probeThreads().running; }
    } ended;
    try {
        if (m_octets[0] == 0 || m_port == 0)
            return;
        const QString address =
            QStringLiteral("%1.%2.%3.%4").arg(m_octets[0]).arg(m_octets[1]).arg(m_octets[2]).arg(m_octets[3]);
        if (!m_probe.reachable || !m_probe.reachable(address, quint16(m_port), 5000))
            return;
        _ServerListNodeData entry;
        entry.hostipv4addr = address;
        entry.hostname = m_probe.hostName ? m_probe.hostName(address) : QString();
        quint32 roundTrip = 0;
        quint8 ttl = 0;
        // A missing echo does not drop the server, since its port has answered. It is listed with
        // 1000 ms and a TTL of 0, as is an echo that reports a TTL of 0.
        if (m_probe.ping && m_probe.ping(address, roundTrip, ttl, 500) && ttl != 0) {
            entry.ping_roundtriptime_ms = roundTrip;
            entry.ping_ttl = ttl;
        } else {
            entry.ping_roundtriptime_ms = 1000;
            entry.ping_ttl = 0;
        }
        m_results->Put(entry);
    } catch (...) {
        // A probe that fails adds nothing.
    }
}

bool StartServerSniffers(const QString &localAddress, quint16 port, std::shared_ptr<TServerSearchResults> results,
                         const TServerProbe &probe)
{
    const quint32 ip = TIndyNetServiceDataModule::_GetUInt32IPbyIPV4(localAddress);
    if (ip == 0 || (ip >> 24) == 127 || port == 0)
        return false;
    const quint8 a = quint8(ip >> 24), b = quint8(ip >> 16), c = quint8(ip >> 8);
    ProbeThreads &all = probeThreads();
    // Frees what earlier searches have finished, without waiting for probes still running.
    all.reap(false);
    // Counted before the thread exists, so Running() cannot report 0 between this call and the
    // first probe.
    ++all.running; // the starter, until it has started every probe
    std::lock_guard<std::mutex> guard(all.lock);
    all.starters.emplace_back([a, b, c, port, results, probe] {
        ProbeThreads &all = probeThreads();
        // Leaves out 0 and 255, the network and broadcast addresses of a /24.
        for (int last = 1; last <= 254; ++last) {
            auto *thread = new TDBServerSnifferThread(a, b, c, quint8(last), port, results, probe);
            // Raised before start(), because a quick probe could otherwise lower the counter
            // first.
            ++all.running;
            {
                std::lock_guard<std::mutex> guard(all.lock);
                all.probes.push_back(thread);
            }
            thread->start();
        }
        --all.running;
    });
    return true;
}
