#include "UGbkCodec.h"

#include <errno.h>
#include <iconv.h>
#include <vector>

namespace {

std::vector<uint16_t> buildTable()
{
    std::vector<uint16_t> table(0x10000, 0);
    for (uint32_t u = 0; u < 0x80; ++u)
        table[u] = uint16_t(u);
    iconv_t cd = iconv_open("GBK", "UTF-16LE");
    if (cd == iconv_t(-1))
        return table; // no converter: only ASCII is known
    for (uint32_t u = 0x80; u < 0x10000; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        char in[2] = {char(u & 0xFF), char(u >> 8)};
        char out[8];
        char *pin = in, *pout = out;
        size_t inLeft = 2, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &pin, &inLeft, &pout, &outLeft) == size_t(-1))
            continue;
        const size_t n = sizeof out - outLeft;
        if (n == 2)
            table[u] = uint16_t((uint8_t(out[0]) << 8) | uint8_t(out[1]));
        else if (n == 1 && uint8_t(out[0]) >= 0x80)
            table[u] = uint8_t(out[0]); // single high byte (not in glibc's GBK, kept for safety)
    }
    iconv_close(cd);
    return table;
}

const std::vector<uint16_t> &table()
{
    static const std::vector<uint16_t> t = buildTable();
    return t;
}

} // namespace

uint16_t GbkCodec::Code(char16_t unit)
{
    return table()[unit];
}

void GbkCodec::EncodeInto(const QString &text, QByteArray &out)
{
    const uint16_t *t = table().data();
    // At most two bytes a character: written straight into the buffer, which
    // keeps its storage from one text to the next.
    out.resize(text.size() * 2);
    char *at = out.data();
    for (const QChar ch : text) {
        const uint16_t c = t[ch.unicode()];
        if (c == 0 && ch.unicode() != 0) {
            *at++ = '?';
        } else if (c < 0x100) {
            *at++ = char(c);
        } else {
            *at++ = char(c >> 8);
            *at++ = char(c & 0xFF);
        }
    }
    out.resize(at - out.constData());
}

QByteArray GbkCodec::Encode(const QString &text)
{
    QByteArray out;
    EncodeInto(text, out);
    return out;
}
