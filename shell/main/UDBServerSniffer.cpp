#include "UDBServerSniffer.h"

#include "UIndyNetServiceDataModule.h"

#include <QCoreApplication>

#include <thread>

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
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TDBServerSnifferThread::run()
{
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
    std::thread([a, b, c, port, results, probe] {
        for (int last = 1; last <= 254; ++last) {
            auto *thread = new TDBServerSnifferThread(a, b, c, quint8(last), port, results, probe);
            // Freed through the user-interface thread's loop once it has run.
            if (QCoreApplication::instance())
                thread->moveToThread(QCoreApplication::instance()->thread());
            thread->start();
        }
    }).detach();
    return true;
}
