#pragma once
// The GBK double-byte encoding (code page 936) in which the search codes are
// computed and the spreadsheet export writes its texts
//. The table is built once from the C library's converter.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace GbkCodec {

// The GBK code of one UTF-16 unit: below 0x80 the byte itself, a two-byte
// code as first byte x 256 + second byte, or 0 when GBK has no such
// character (surrogate halves included).
uint16_t Code(char16_t unit);

// The text in GBK; a character GBK lacks becomes '?'.
QByteArray Encode(const QString &text);

// Encodes into out, which is cleared first (reuses its storage).
void EncodeInto(const QString &text, QByteArray &out);

} // namespace GbkCodec
