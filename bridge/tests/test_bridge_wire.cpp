// The transport under the messages: the filter handshake and the frames of
// the zlib filter, byte for byte as the wire description gives them.
#include "UBridgeFraming.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray decode(const QByteArray &frames, bool *ok = nullptr)
{
    TFrameDecoder decoder;
    QByteArray clear;
    const bool fed = decoder.Feed(frames.constData(), frames.size(), clear);
    if (ok)
        *ok = fed;
    return clear;
}

} // namespace

TEST(BridgeWire, ServerFilterListIsTheDocumentedJson)
{
    const QByteArray list = BridgeWire::FilterListJson();
    EXPECT_EQ(list, QByteArray("{\"ZLibCompression\":{\"FilterUnit\":\"DbxCompressionFilter\",\"CompressMoreThan\":\"1024\"}}"));
    EXPECT_EQ(list.size(), 83);
}

TEST(BridgeWire, PeerFilterListsAreReadStrictly)
{
    const struct {
        const char *json;
        bool ok;
        qsizetype threshold;
    } cases[] = {
        {"{\"ZLibCompression\":{\"FilterUnit\":\"DbxCompressionFilter\",\"CompressMoreThan\":\"1024\"}}", true, 1024},
        {"{\"ZLibCompression\":{\"FilterUnit\":\"DbxCompressionFilter\",\"CompressMoreThan\":\"2048\"}}", true, 2048},
        {"{\"zlibcompression\":{\"filterunit\":\"dbxcompressionfilter\"}}", true, 1024}, // names in any case; default threshold
        {"{\"ZLibCompression\":{\"CompressMoreThan\":\"0\"}}", true, 0},
        {"{\"ZLibCompression\":{\"FilterUnit\":\"OtherUnit\"}}", false, 0},
        {"{\"ZLibCompression\":{\"FilterUnit\":null}}", false, 0},
        {"{\"ZLibCompression\":{\"CompressMoreThan\":\"-1\"}}", false, 0},
        {"{\"ZLibCompression\":{\"CompressMoreThan\":\"abc\"}}", false, 0},
        {"{\"ZLibCompression\":{\"CompressMoreThan\":\"2147483648\"}}", false, 0},
        {"{\"ZLibCompression\":{\"Level\":\"9\"}}", false, 0},
        {"{\"PC1\":{}}", false, 0},
        {"{}", false, 0},
        {"[1]", false, 0},
        {"not json", false, 0},
    };
    for (const auto &c : cases) {
        qsizetype threshold = -1;
        QString error;
        EXPECT_EQ(ReadFilterList(QByteArray(c.json), threshold, error), c.ok) << c.json;
        if (c.ok)
            EXPECT_EQ(threshold, c.threshold) << c.json;
        else
            EXPECT_FALSE(error.isEmpty());
    }
}

TEST(BridgeWire, BlocksUpTo1024BytesGoPlainLongerOnesCompressed)
{
    const QByteArray plain = EncodeFrames(QByteArray(1024, 'a'), 1024);
    EXPECT_EQ(plain.size(), 1030);
    EXPECT_EQ(plain.left(6), hex("0d 00000401 02"));
    EXPECT_EQ(decode(plain), QByteArray(1024, 'a'));

    const QByteArray packed = EncodeFrames(QByteArray(1025, 'a'), 1024);
    EXPECT_EQ(packed.left(1), hex("0d"));
    EXPECT_EQ(qFromBigEndian<quint32>(packed.constData() + 1), quint32(packed.size() - 5));
    EXPECT_EQ(packed.mid(5, 3), hex("01 7801")); // compressed, at the fastest level
    EXPECT_EQ(decode(packed), QByteArray(1025, 'a'));
    // The document's bytes of the same block (another zlib may pack it
    // differently; what counts is what it inflates to).
    EXPECT_EQ(decode(hex("0d 00000014 01 78014b4c1c05a321301a022336040077f88471")), QByteArray(1025, 'a'));

    // The peer's threshold rules: with 2048 the same block goes plain.
    EXPECT_EQ(EncodeFrames(QByteArray(1025, 'a'), 2048).at(5), BridgeWire::kPlain);
}

TEST(BridgeWire, LongBlocksAreSentInPiecesOfAtMost32KiB)
{
    QByteArray big;
    for (int i = 0; i < 100000; ++i)
        big.append(char(i * 7919 % 251));
    const QByteArray frames = EncodeFrames(big, 1024);
    int count = 0;
    for (qsizetype pos = 0; pos < frames.size(); ++count) {
        const quint32 len = qFromBigEndian<quint32>(frames.constData() + pos + 1);
        pos += 5 + len;
    }
    EXPECT_EQ(count, 4);
    EXPECT_EQ(decode(frames), big);
}

TEST(BridgeWire, FramesMaySplitAndShareReads)
{
    // Two messages in one frame, then one message over two frames, arriving
    // in reads that cut through headers and bodies.
    const QByteArray stream = EncodeFrames("{\"a\":1}{\"b\":2}", 1024) + EncodeFrames("{\"c\":", 1024)
        + EncodeFrames(QByteArray(3000, 'x'), 1024);
    for (qsizetype cut = 1; cut < 40; ++cut) {
        TFrameDecoder decoder;
        QByteArray clear;
        for (qsizetype pos = 0; pos < stream.size(); pos += cut)
            ASSERT_TRUE(decoder.Feed(stream.constData() + pos, qMin(cut, stream.size() - pos), clear));
        EXPECT_EQ(clear, QByteArray("{\"a\":1}{\"b\":2}{\"c\":") + QByteArray(3000, 'x'));
        EXPECT_EQ(decoder.Pending(), 0);
    }
}

TEST(BridgeWire, MalformedAndOversizedFramesAreRefused)
{
    const QByteArray bomb = [] {
        // 16 MiB + 1 of zeros packs into a few kilobytes.
        return hex("0d") + QByteArray(4, '\0') + QByteArray(1, BridgeWire::kCompressed)
            + DeflateBlock(QByteArray((16 << 20) + 1, '\0'));
    }();
    QByteArray sizedBomb = bomb;
    qToBigEndian(quint32(bomb.size() - 5), sizedBomb.data() + 1);
    const struct {
        QByteArray frames;
        const char *why;
    } cases[] = {
        {hex("0e 00000001 02"), "not a frame header"},
        {hex("07 00000001 02"), "the public-key header"},
        {hex("0d 00000000"), "an empty frame"},
        {hex("0d 01000001"), "a frame over 16 MiB"},
        {hex("0d 00000002 0341"), "an unknown flag"},
        {hex("0d 00000005 01 78014b4c"), "a damaged zlib stream"},
        {sizedBomb, "a zlib bomb"},
    };
    for (const auto &c : cases) {
        bool ok = true;
        decode(c.frames, &ok);
        EXPECT_FALSE(ok) << c.why;
    }
    // The length alone decides: no byte of an oversized frame is held.
    TFrameDecoder decoder;
    TFrameLimits limits;
    limits.maxFrame = 100;
    decoder.SetLimits(limits);
    QByteArray clear;
    EXPECT_FALSE(decoder.Feed(hex("0d 00000065").constData(), 5, clear));
    EXPECT_EQ(decoder.Pending(), 0);
}
