#pragma once
// Network routines shared by the queue-call notice, the database server
// search and the bridge window. All are class-level and never throw: every
// failure turns into the routine's failure value (false, empty text or 0).

#include <QByteArray>
#include <QString>
#include <QStringList>

class TIndyNetServiceDataModule
{
public:
    // True when a TCP connection to host:port opens within timeout_ms; the
    // connection is closed at once.
    static bool _TestTCPLinkIsOk(const QString &hoststr, quint16 port, int timeout_ms);

    // One ICMP echo (sequence 3050, 32 data bytes). True when the reply came
    // within timeout_ms, with its round-trip time and time-to-live; false
    // (both outputs 0) on any error, on no reply, or where the system
    // allows no unprivileged echo socket (net.ipv4.ping_group_range).
    static bool _PingOnce(const QString &hoststr, quint32 &roundtriptime_ms, quint8 &ttl, int timeout_ms);

    // The resolver's name for an address; empty when it has none.
    static QString _GetHostNameByAddress(const QString &hoststr);

    // The first local IPv4 address whose text does not begin with "127";
    // empty when there is none.
    static QString _GetFirstLocalIPV4();

    // Appends every local IPv4 address (loopback included) to slist, in the
    // system's order; false without a list or when nothing could be listed.
    static bool _GetLocalIPV4List(QStringList *slist);

    // Dotted IPv4 text as a number, first octet most significant; 0 when the
    // text is not a dotted IPv4 address.
    static quint32 _GetUInt32IPbyIPV4(const QString &hoststr);
    static QString _GetIPV4ByUInt32(quint32 ip);
    static bool _IsValidIPV4Address(const QString &IPStr);

    // Sends bys once to 255.255.255.255:port from localipv4addr (unbound
    // when empty) on a short-lived thread of its own; the caller does not
    // wait and errors are dropped. A destination given (an IPv4 address)
    // takes the place of the broadcast address.
    static void _BroadcastBytesStreamByUDP(const QString &localipv4addr, const QByteArray &bys, quint16 port,
                                           const QString &destination = QString());
};
