#pragma once
// The transport under the apps' messages. A connection opens with the filter
// handshake (5-byte headers: a query of five 0x05 bytes, then each side's
// filter list as JSON behind 0x0D and a big-endian length); after it, every
// block a side writes travels as one frame: 0x0D, a big-endian 32-bit
// length, and the zlib filter's payload, a flag byte (0x01: a zlib stream of
// the block follows; 0x02: the block itself) and the body. A block longer
// than the receiver's "CompressMoreThan" goes compressed.

#include <QByteArray>
#include <QString>

namespace BridgeWire {
constexpr char kFilterQuery = 0x05;
constexpr char kFilterData = 0x0D;
constexpr char kPublicKey = 0x07;
constexpr char kCompressed = 0x01;
constexpr char kPlain = 0x02;
constexpr int kHeaderSize = 5;
// Blocks are sent in pieces of at most this many clear bytes, the size of
// the apps' own stream buffer.
constexpr qsizetype kMaxBlock = 32 * 1024;
constexpr qsizetype kDefaultCompressMoreThan = 1024;
// The filter list both sides send: one ZLib filter; all values are texts.
QByteArray FilterListJson(qsizetype compressMoreThan = kDefaultCompressMoreThan);
} // namespace BridgeWire

// A zlib stream (RFC 1950) of the bytes, at the fastest level; false when it
// could not be made (nothing to compress, no memory).
bool CompressBlock(const QByteArray &clear, QByteArray &packed);
// The same for a block that is never empty (an empty one gives the empty
// stream).
QByteArray DeflateBlock(const QByteArray &clear);
// Inflates one whole zlib stream; false for a damaged or incomplete stream or
// one that would give more than maxOutput bytes.
bool InflateBlock(const QByteArray &packed, qsizetype maxOutput, QByteArray &clear);

// The frames of one block as the sender writes them: pieces of at most
// kMaxBlock clear bytes, each compressed when longer than the threshold.
QByteArray EncodeFrames(const QByteArray &clear, qsizetype compressMoreThan);

// Reads the peer's filter list: whether it names our one filter with our
// unit, and the threshold it asks for (the default when it names none).
bool ReadFilterList(const QByteArray &json, qsizetype &compressMoreThan, QString &error);

// Turns the frames that arrive, in any pieces, back into the clear stream.
struct TFrameLimits {
    qsizetype maxFrame = qsizetype(16) << 20;    // bytes of one frame's payload
    qsizetype maxInflated = qsizetype(16) << 20; // clear bytes of one frame
};

class TFrameDecoder
{
public:
    void SetLimits(const TFrameLimits &limits) { m_limits = limits; }
    // Appends the clear bytes of every frame completed by these bytes to
    // clear. False on a malformed frame, a frame over the limits or a zlib
    // error, and for good (Error() says why).
    bool Feed(const char *data, qsizetype size, QByteArray &clear);
    bool Failed() const { return m_failed; }
    const QString &Error() const { return m_error; }
    // Bytes of an incomplete frame held back.
    qsizetype Pending() const { return m_buffer.size(); }

private:
    bool fail(const QString &why);

    TFrameLimits m_limits;
    QByteArray m_buffer;
    bool m_failed = false;
    QString m_error;
};
