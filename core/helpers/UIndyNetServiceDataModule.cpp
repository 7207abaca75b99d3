/*
 * Network probes and lookups run here as blocking calls on the caller's thread, except the UDP
 * send, which is handed to a detached thread. One strict parser turns dotted text into an IPv4
 * number in host byte order, and the number, validity and ping routines all go through it. Bytes
 * are swapped to network order only where a socket structure or packet is filled. A ping passes
 * from host name to number and then to a single exchange on an ICMP datagram socket. No state is
 * kept between calls.
 */
#include "UIndyNetServiceDataModule.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

namespace {

// Written into the request and compared with the reply, so both places must use this one value.
constexpr quint16 kPingSequence = 3050;
constexpr int kPingDataBytes = 32;

// Strict dotted-quad parser: four decimal octets 0..255, nothing else.
std::optional<quint32> parseIPv4(const QString &text)
{
    // split() keeps empty parts: "1..2.3" still gives four parts and is refused by the isEmpty()
    // test below, while "1.2.3.4." gives five and fails here.
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    quint32 ip = 0;
    for (const QString &p : parts) {
        // Three digits at most keep toUInt() far from overflow. Leading zeros pass and are read as
        // decimal, so "010" is 10.
        if (p.isEmpty() || p.size() > 3)
            return std::nullopt;
        for (QChar c : p) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        const uint octet = p.toUInt();
        if (octet > 255)
            return std::nullopt;
        ip = (ip << 8) | octet;
    }
    return ip;
}

// The IPv4 address of a dotted text or of a host name.
std::optional<quint32> resolveIPv4(const QString &host)
{
    if (const auto ip = parseIPv4(host))
        return ip;
    // This lookup blocks until the resolver answers, and its time is not part of the ping's
    // timeout.
    const QHostInfo info = QHostInfo::fromName(host);
    if (info.error() != QHostInfo::NoError)
        return std::nullopt;
    // The echo socket is AF_INET, so IPv6 results are passed over and the first IPv4 one wins.
    for (const QHostAddress &a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toIPv4Address();
    }
    return std::nullopt;
}

// Owns one descriptor and closes it on every way out of pingOnce(). A negative number means there
// is nothing to close.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same number twice, and by then it could belong to another open file.
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// One's complement sum of 16-bit words read high byte first. The result is a host-order number, so
// the caller applies htons(). The bytes 08 00 0B EA add up to 0x13EA and give 0xEC15.
quint16 internetChecksum(const unsigned char *data, size_t len)
{
    quint32 sum = 0;
    for (size_t i = 0; i + 1 < len; i += 2)
        sum += quint32(data[i]) << 8 | data[i + 1];
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (len & 1)
        sum += quint32(data[len - 1]) << 8;
    // Folding can carry again, hence the loop: 0x1FFFF becomes 0x10000 and then 1.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

// Takes the target in host byte order and writes the two outputs only when a matching reply has
// arrived.
bool pingOnce(quint32 target, quint32 &roundtrip, quint8 &ttl, int timeout_ms)
{
    // The kernel's echo socket needs no privilege where the user's group is
    // in net.ipv4.ping_group_range; elsewhere socket() fails and so do we.
    FileDescriptor fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (fd.get() < 0)
        return false;
    // Asks the kernel to attach each packet's time-to-live as a control message. The result is not
    // checked: without the option the ping still works and ttl stays 0.
    const int on = 1;
    ::setsockopt(fd.get(), IPPROTO_IP, IP_RECVTTL, &on, sizeof on);

    unsigned char packet[sizeof(icmphdr) + kPingDataBytes] = {};
    auto *request = reinterpret_cast<icmphdr *>(packet);
    request->type = ICMP_ECHO;
    request->code = 0;
    request->un.echo.id = 0; // the kernel puts the socket's own identifier here
    request->un.echo.sequence = htons(kPingSequence);
    // The payload runs from a to w and starts over, so the 32 bytes end with a to i.
    for (int i = 0; i < kPingDataBytes; ++i)
        packet[sizeof(icmphdr) + i] = static_cast<unsigned char>('a' + i % 23);
    // The sum must be taken last, over the finished packet, while the checksum field itself is
    // still zero.
    request->checksum = htons(internetChecksum(packet, sizeof packet));

    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(target);
    // One clock, started before the send, serves both the deadline and the round-trip time.
    QElapsedTimer clock;
    clock.start();
    if (::sendto(fd.get(), packet, sizeof packet, 0, reinterpret_cast<sockaddr *>(&to), sizeof to) < 0)
        return false;

    for (;;) {
        // The remaining time is worked out anew on each pass, so signals and unrelated packets
        // cannot lengthen the wait: of 1000 ms, 700 are left after 300. A timeout of zero or less
        // fails right after the send.
        const qint64 left = qint64(timeout_ms) - clock.elapsed();
        if (left <= 0)
            return false;
        pollfd p = {fd.get(), POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;

        unsigned char reply[1500];
        char control[CMSG_SPACE(sizeof(int))];
        iovec iov = {reply, sizeof reply};
        // Rebuilt for every receive, because recvmsg() overwrites msg_controllen with the length
        // it actually filled.
        msghdr msg = {};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(fd.get(), &msg, 0);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        // The header fields may be read only once this many bytes are known to have arrived.
        if (size_t(n) < sizeof(icmphdr))
            continue;
        const auto *answer = reinterpret_cast<const icmphdr *>(reply);
        // Anything but the awaited echo reply is dropped and the wait goes on with the time that
        // is left.
        if (answer->type != ICMP_ECHOREPLY || ntohs(answer->un.echo.sequence) != kPingSequence)
            continue;
        int replyTtl = 0;
        // Copied with memcpy because CMSG_DATA need not be aligned for an int. With no such
        // message the value stays 0.
        for (cmsghdr *c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_TTL)
                std::memcpy(&replyTtl, CMSG_DATA(c), sizeof replyTtl);
        }
        // Whole milliseconds, so a reply in under one gives 0.
        roundtrip = quint32(clock.elapsed());
        ttl = quint8(replyTtl);
        return true;
    }
}

} // namespace

bool TIndyNetServiceDataModule::_TestTCPLinkIsOk(const QString &hoststr, quint16 port, int timeout_ms)
{
    try {
        QTcpSocket socket;
        socket.connectToHost(hoststr, port);
        // Qt reads -1 as "wait without limit", so negative timeouts are raised to 0.
        const bool ok = socket.waitForConnected(qMax(timeout_ms, 0));
        socket.abort();
        return ok;
    } catch (const std::exception &) {
        return false;
    }
}

bool TIndyNetServiceDataModule::_PingOnce(const QString &hoststr, quint32 &roundtriptime_ms, quint8 &ttl,
                                          int timeout_ms)
{
    // Cleared before the first return, so a caller never sees old values after a failure.
    roundtriptime_ms = 0;
    ttl = 0;
    try {
        const auto target = resolveIPv4(hoststr);
        if (!target)
            return false;
        quint32 rtt = 0;
        quint8 replyTtl = 0;
        if (!pingOnce(*target, rtt, replyTtl, timeout_ms))
            return false;
        roundtriptime_ms = rtt;
        ttl = replyTtl;
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString TIndyNetServiceDataModule::_GetHostNameByAddress(const QString &hoststr)
{
    try {
        // QHostAddress reads address text only. A host name leaves it null and gives the empty
        // result without a lookup.
        const QHostAddress address(hoststr);
        if (address.isNull())
            return QString();
        // Large enough and aligned for either family; length tells getnameinfo() which one was
        // filled in.
        sockaddr_storage storage = {};
        socklen_t length = 0;
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            auto *in = reinterpret_cast<sockaddr_in *>(&storage);
            in->sin_family = AF_INET;
            in->sin_addr.s_addr = htonl(address.toIPv4Address());
            length = sizeof(sockaddr_in);
        } else {
            auto *in6 = reinterpret_cast<sockaddr_in6 *>(&storage);
            in6->sin6_family = AF_INET6;
            const Q_IPV6ADDR a = address.toIPv6Address();
            // The 16 bytes are already in network order, so nothing is swapped here.
            std::memcpy(&in6->sin6_addr, a.c, sizeof a.c);
            length = sizeof(sockaddr_in6);
        }
        char name[NI_MAXHOST];
        // NI_NAMEREQD: an address without a name is a failure, not its own text.
        if (::getnameinfo(reinterpret_cast<sockaddr *>(&storage), length, name, sizeof name, nullptr, 0,
                          NI_NAMEREQD) != 0)
            return QString();
        return QString::fromLocal8Bit(name);
    } catch (const std::exception &) {
        return QString();
    }
}

QString TIndyNetServiceDataModule::_GetFirstLocalIPV4()
{
    try {
        QStringList all;
        // The return value can be ignored: a failed listing leaves the list empty, and the result
        // is then empty text.
        _GetLocalIPV4List(&all);
        for (const QString &a : all) {
            if (!a.startsWith(QLatin1String("127")))
                return a;
        }
    } catch (const std::exception &) {
    }
    return QString();
}

bool TIndyNetServiceDataModule::_GetLocalIPV4List(QStringList *slist)
{
    if (!slist)
        return false;
    try {
        const QList<QHostAddress> all = QNetworkInterface::allAddresses();
        // Every machine has at least its loopback address: an empty answer
        // means the system could not be asked.
        if (all.isEmpty())
            return false;
        for (const QHostAddress &a : all) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol)
                slist->append(a.toString());
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

quint32 TIndyNetServiceDataModule::_GetUInt32IPbyIPV4(const QString &hoststr)
{
    return parseIPv4(hoststr).value_or(0);
}

QString TIndyNetServiceDataModule::_GetIPV4ByUInt32(quint32 ip)
{
    // The reverse of parseIPv4(): 3232235786 gives 192.168.1.10.
    return QStringLiteral("%1.%2.%3.%4").arg(ip >> 24).arg((ip >> 16) & 0xFF).arg((ip >> 8) & 0xFF).arg(ip & 0xFF);
}

bool TIndyNetServiceDataModule::_IsValidIPV4Address(const QString &IPStr)
{
    return parseIPv4(IPStr).has_value();
}

void TIndyNetServiceDataModule::_BroadcastBytesStreamByUDP(const QString &localipv4addr, const QByteArray &bys,
                                                           quint16 port, const QString &destination)
{
    try {
        // The thread owns copies of everything it needs: the caller may be
        // gone before the datagram leaves.
        std::thread([localipv4addr, bys, port, destination] {
            try {
                QUdpSocket client; // Qt turns on SO_BROADCAST for every UDP socket
                // Port 0 lets the system pick the sending port. If the given local address cannot
                // be bound, nothing is sent.
                if (!localipv4addr.isEmpty() && !client.bind(QHostAddress(localipv4addr), 0))
                    return;
                const QHostAddress to = destination.isEmpty() ? QHostAddress(QHostAddress::Broadcast)
                                                               : QHostAddress(destination);
                client.writeDatagram(bys, to, port);
            } catch (...) {
                // Nothing may leave a detached thread's body: it would end the program.
            }
        }).detach();
    } catch (const std::exception &) {
        // No thread could be started: the notice is dropped, as any failed broadcast is.
    }
}
