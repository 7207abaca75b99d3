#pragma once
// Reads the parts of a structured fuzz input from its front: integers of a
// fixed width (little-endian), doubles by their bit pattern, and byte strings
// with a 16-bit length in front. An exhausted input reads as zeros and empty
// strings, so every input is a valid call. fuzz/make_corpus.py writes inputs
// in the same layout.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_pos >= m_size; }

    template <class T>
    T integer()
    {
        static_assert(std::is_integral_v<T>);
        std::make_unsigned_t<T> v = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            v |= std::make_unsigned_t<T>(byte()) << (8 * i);
        return T(v);
    }

    bool flag() { return byte() & 1; }

    double real()
    {
        const uint64_t bits = integer<uint64_t>();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

    QByteArray bytes(size_t maxLength = 4096)
    {
        size_t n = integer<uint16_t>();
        if (n > maxLength)
            n = maxLength;
        if (n > m_size - m_pos)
            n = m_size - m_pos;
        const QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(n));
        m_pos += n;
        return out;
    }

    QString text(size_t maxLength = 4096) { return QString::fromUtf8(bytes(maxLength)); }

    QByteArray rest()
    {
        const QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(m_size - m_pos));
        m_pos = m_size;
        return out;
    }

private:
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};
