/*
 * Packs clear bytes into frames for the wire and unpacks them again. A frame is a code byte, a
 * big-endian length, a flag byte and a body, either plain or a zlib stream. EncodeFrames cuts its
 * input into blocks and compresses those above a threshold, which ReadFilterList can take from the
 * peer's filter list. TFrameDecoder accepts pieces of any size, keeps an unfinished frame until
 * the next Feed, and stays failed after its first error.
 */
#include "UBridgeFraming.h"

#include "UBridgeJson.h"
#include "UjzqFunPack.h"

#include <QBuffer>
#include <QtEndian>

namespace {

const QString kFilterName = QStringLiteral("ZLibCompression");
const QString kFilterUnit = QStringLiteral("DbxCompressionFilter");

void appendHeader(QByteArray &out, char code, quint32 length)
{
    char header[BridgeWire::kHeaderSize];
    header[0] = code;
    // The length follows the code byte directly, so kHeaderSize has to be 5. A length of 300 is
    // written as 00 00 01 2C.
    qToBigEndian(length, header + 1);
    out.append(header, BridgeWire::kHeaderSize);
}

} // namespace

QByteArray BridgeWire::FilterListJson(qsizetype compressMoreThan)
{
    // The threshold is sent as a text, not a JSON number; ReadFilterList takes either. The two
    // names must stay equal to kFilterName and kFilterUnit, by which a list is checked.
    return QByteArray("{\"ZLibCompression\":{\"FilterUnit\":\"DbxCompressionFilter\",\"CompressMoreThan\":\"")
        + QByteArray::number(compressMoreThan) + QByteArray("\"}}");
}

namespace {

// Runs one of the helpers' zlib stream routines over byte arrays.
template <class Routine>
bool throughBuffers(const QByteArray &input, QByteArray &output, Routine routine)
{
    // QBuffer needs an array it could change, hence the copy. The result is likewise built aside
    // and handed over only on success: a failure leaves output as it was, and input and output may
    // be the same array.
    QByteArray source = input;
    QBuffer in(&source);
    QByteArray result;
    QBuffer out(&result);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    if (!routine(&in, &out))
        return false;
    output = result;
    return true;
}

} // namespace

bool CompressBlock(const QByteArray &clear, QByteArray &packed)
{
    return throughBuffers(clear, packed, [](QIODevice *in, QIODevice *out) {
        return TjzqFunPack::CompressionStream_ZLib(in, out);
    });
}

QByteArray DeflateBlock(const QByteArray &clear)
{
    QByteArray packed;
    // Only an empty block cannot be compressed by the helper: its zlib
    // stream is a fixed handful of bytes.
    return CompressBlock(clear, packed) ? packed : QByteArray::fromHex("7801030000000001");
}

bool InflateBlock(const QByteArray &packed, qsizetype maxOutput, QByteArray &clear)
{
    return throughBuffers(packed, clear, [maxOutput](QIODevice *in, QIODevice *out) {
        return TjzqFunPack::DecompressionStream_ZLib(in, out, maxOutput);
    });
}

QByteArray EncodeFrames(const QByteArray &clear, qsizetype compressMoreThan)
{
    QByteArray out;
    qsizetype pos = 0;
    // The body runs at least once, so empty input still makes one frame, with length 1 and nothing
    // after its flag.
    do {
        const QByteArray block = clear.mid(pos, BridgeWire::kMaxBlock);
        pos += block.size();
        // Decided for each block by itself, and only above the threshold: with 1024, a block of
        // 1024 bytes goes plain and one of 1025 is compressed. A short last block may thus be
        // plain after compressed ones.
        const bool compress = block.size() > compressMoreThan;
        const QByteArray body = compress ? DeflateBlock(block) : block;
        // The length counts the flag byte too: a plain block of 100 bytes announces 101. Feed
        // takes the one off again.
        appendHeader(out, BridgeWire::kFilterData, quint32(body.size() + 1));
        out.append(compress ? BridgeWire::kCompressed : BridgeWire::kPlain);
        out.append(body);
    } while (pos < clear.size());
    return out;
}

bool ReadFilterList(const QByteArray &json, qsizetype &compressMoreThan, QString &error)
{
    TJsonValue list;
    TJsonLimits limits;
    limits.maxDepth = 4;
    limits.maxNodes = 256;
    if (!ParseJson(json, list, error, limits))
        return false;
    if (!list.isObject() || list.size() == 0) {
        error = QStringLiteral("the peer names no filter");
        return false;
    }
    // Holds when the filter has null parameters or does not name CompressMoreThan. The caller's
    // variable is set only after the whole list has passed, so a refused list leaves it unchanged.
    qsizetype threshold = BridgeWire::kDefaultCompressMoreThan;
    for (int i = 0; i < list.size(); ++i) {
        if (list.keyAt(i).compare(kFilterName, Qt::CaseInsensitive) != 0) {
            error = QStringLiteral("unknown filter %1").arg(list.keyAt(i));
            return false;
        }
        const TJsonValue &params = list.at(i);
        if (params.isNull())
            continue;
        if (!params.isObject()) {
            error = QStringLiteral("filter parameters are not an object");
            return false;
        }
        for (int k = 0; k < params.size(); ++k) {
            const QString &name = params.keyAt(k);
            const TJsonValue &v = params.at(k);
            if (!v.isString() && !v.isNull() && !v.isNumber()) {
                error = QStringLiteral("filter parameter %1 is not a text").arg(name);
                return false;
            }
            const QString value = v.isNull() ? QString() : v.text(); // null stands for an empty text
            if (name.compare(QLatin1String("CompressMoreThan"), Qt::CaseInsensitive) == 0) {
                qint64 n = -1;
                // Accepts 0 to 2147483647, which fits qsizetype on 32-bit platforms too.
                if (!ParseDecimalInteger(value, n) || n < 0 || n > 0x7FFFFFFF) {
                    error = QStringLiteral("CompressMoreThan is not a number of bytes: %1").arg(value);
                    return false;
                }
                threshold = qsizetype(n);
            } else if (name.compare(QLatin1String("FilterUnit"), Qt::CaseInsensitive) == 0) {
                if (value.compare(kFilterUnit, Qt::CaseInsensitive) != 0) {
                    error = QStringLiteral("unknown filter unit %1").arg(value);
                    return false;
                }
            } else {
                error = QStringLiteral("unknown filter parameter %1").arg(name);
                return false;
            }
        }
    }
    compressMoreThan = threshold;
    return true;
}

// Keeps the first reason, drops the bytes held, and returns false so that Feed can leave with it
// directly.
bool TFrameDecoder::fail(const QString &why)
{
    if (!m_failed) {
        m_failed = true;
        m_error = why;
    }
    m_buffer.clear();
    return false;
}

// Appends to clear without emptying it. When a later frame fails, the frames decoded before it in
// the same call are already there, although the answer is false.
bool TFrameDecoder::Feed(const char *data, qsizetype size, QByteArray &clear)
{
    if (m_failed)
        return false;
    m_buffer.append(data, size);
    // Marks the start of the next frame. The buffer is not cut inside the loop, so the pointers
    // into it stay valid. With 12 bytes held and a first frame of length 3, pos moves to 8, and
    // the 4 bytes left, too few for a header, wait.
    qsizetype pos = 0;
    while (m_buffer.size() - pos >= BridgeWire::kHeaderSize) {
        const char *header = m_buffer.constData() + pos;
        if (header[0] != BridgeWire::kFilterData)
            return fail(QStringLiteral("frame header 0x%1").arg(uchar(header[0]), 2, 16, QLatin1Char('0')));
        // Zero is refused because the flag byte must be there. The comparison is made in 64 bits,
        // so that a length above 2147483647 does not turn negative.
        const quint32 length = qFromBigEndian<quint32>(header + 1);
        // Refused before a byte of it is held: the length alone is enough.
        if (length == 0 || qint64(length) > qint64(m_limits.maxFrame))
            return fail(QStringLiteral("frame length %1").arg(length));
        // The header stays in the buffer with the part of the frame received, and the next Feed
        // reads it again from there.
        if (m_buffer.size() - pos - BridgeWire::kHeaderSize < qsizetype(length))
            break;
        const char *payload = header + BridgeWire::kHeaderSize;
        const QByteArray body(payload + 1, qsizetype(length) - 1);
        if (payload[0] == BridgeWire::kPlain) {
            clear.append(body);
        } else if (payload[0] == BridgeWire::kCompressed) {
            QByteArray inflated;
            // maxInflated bounds the output of one frame, not of the stream: a body well within
            // maxFrame can still inflate to many times its size.
            if (!InflateBlock(body, m_limits.maxInflated, inflated))
                return fail(QStringLiteral("a compressed frame does not inflate within %1 bytes").arg(m_limits.maxInflated));
            clear.append(inflated);
        } else {
            return fail(QStringLiteral("frame flag 0x%1").arg(uchar(payload[0]), 2, 16, QLatin1Char('0')));
        }
        pos += BridgeWire::kHeaderSize + qsizetype(length);
    }
    // Drops all finished frames in one move, leaving the start of an unfinished one at the front.
    m_buffer.remove(0, pos);
    return true;
}
