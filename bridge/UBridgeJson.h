#pragma once
// The values the Android apps and the bridge exchange: JSON values as the
// apps' JSON classes write them, and the message stream's own values (which
// add counted raw byte segments). A number keeps its text exactly as it came,
// because the apps' conversions look at the text ("3" is an integer, "3.0"
// is not), and a number may be the "empty number", whose text is empty.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

class TJsonValue
{
public:
    enum class Kind : quint8 {
        Undefined, // no value at all: an absent or unreadable argument
        Null,
        False,
        True,
        Number,
        String,
        Array,
        Object,
        Raw, // a counted raw segment of the message stream
    };

    TJsonValue() = default;
    static TJsonValue Null();
    static TJsonValue Boolean(bool value);
    // A number with its exact text (not checked here).
    static TJsonValue Number(const QString &text);
    static TJsonValue Integer(qint64 value);
    // The number object created without a value: its text is empty.
    static TJsonValue EmptyNumber();
    static TJsonValue String(const QString &text);
    static TJsonValue Array();
    static TJsonValue Object();
    static TJsonValue Raw(const QByteArray &bytes);

    Kind kind() const { return m_kind; }
    bool isUndefined() const { return m_kind == Kind::Undefined; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isBool() const { return m_kind == Kind::True || m_kind == Kind::False; }
    bool isNumber() const { return m_kind == Kind::Number; }
    bool isString() const { return m_kind == Kind::String; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isObject() const { return m_kind == Kind::Object; }
    bool isRaw() const { return m_kind == Kind::Raw; }

    bool toBool() const { return m_kind == Kind::True; }
    // The text of a string, or the exact text of a number.
    QString text() const;
    // A number whose text is a plain decimal integer (optional "-", digits
    // only) that fits 64 bits; false for any other value.
    bool integerValue(qint64 &value) const;
    const QByteArray &rawBytes() const;

    // Arrays: elements in order. Objects: members in order (names may repeat).
    int size() const;
    const TJsonValue &at(int i) const;
    const QString &keyAt(int i) const;
    // The first member of that name; nullptr when there is none.
    const TJsonValue *member(QStringView key, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;

    TJsonValue &append(TJsonValue value);
    TJsonValue &insert(const QString &key, TJsonValue value);
    // The last element or member added (for builders).
    TJsonValue &back();

private:
    struct Container {
        QVector<TJsonValue> items;
        QStringList keys;
        QByteArray raw;
    };
    Container &container();

    Kind m_kind = Kind::Undefined;
    // A number in the canonical form of m_int keeps no text of its own, so an
    // array of byte values costs no allocation per element.
    bool m_canonicalInt = false;
    qint64 m_int = 0;
    QString m_text;
    std::shared_ptr<Container> m_container;
};

// Reading JSON text (UTF-8, as the apps send it). Scalars are values too.
struct TJsonLimits {
    int maxDepth = 64;
    qsizetype maxNodes = qsizetype(1) << 21;
};
// The value of the text; Undefined for an empty (or blank) text. False with
// a reason in error for anything that is not one JSON value, or that breaks
// the limits.
bool ParseJson(const QByteArray &text, TJsonValue &value, QString &error, const TJsonLimits &limits = {});

// Writing JSON text as the apps' JSON classes do: compact and pure ASCII.
// Inside strings '"', '\' and '/' are escaped, control characters as \b \f
// \n \r \t, every other code unit below 32 or above 127 as \uXXXX. Numbers
// are written as their text (the empty number as nothing). Undefined is
// written as null.
QByteArray JsonToAscii(const TJsonValue &value);
void AppendJsonString(QByteArray &out, QStringView text);

// What the JSON text and the message stream share. A text between quotes:
// '"', '\' and the control characters \b \f \n \r \t escaped, every other
// code unit below 32 or above maxPlainUnit as \uXXXX (upper-case hex), and
// '/' escaped where asked.
void AppendQuotedText(QByteArray &out, QStringView text, char16_t maxPlainUnit, bool escapeSlash);
// A value written compactly, its texts by the given writer; a raw segment
// as its bytes (the stream) or as a text of its bytes.
using TTextWriter = void (*)(QByteArray &out, QStringView text);
void AppendValue(QByteArray &out, const TJsonValue &value, TTextWriter writeText, bool rawAsBytes);

// Numbers as the bridge writes them: a double in general format with at most
// 15 significant digits and '.' (44328.75, 1E20, 1E-5); empty for a value
// that JSON cannot carry (NaN, infinity).
QString FormatJsonDouble(double value);
// Whether a text is a JSON number; when it is, its value as a double.
bool JsonNumberToDouble(const QString &text, double &value);
// The value of a hexadecimal digit of either case; -1 for any other byte.
int HexDigitValue(char c);
// Whether a text is a plain decimal integer (optional '-', digits) within
// 64 bits.
bool ParseDecimalInteger(QStringView text, qint64 &value);
