#pragma once
// The apps' message stream: top-level objects written one after another,
// JSON-like, with two differences from JSON text. Strings carry one byte per
// UTF-16 code unit from 32 to 255 and \uXXXX escapes for the rest; and a
// member named "data", "metadata" or "callback" whose value is "[N," is
// followed by exactly |N| raw bytes (any values) before the array goes on.
// A general JSON reader cannot read it, so the stream has its own reader,
// which takes bytes in whatever pieces they arrive.

#include "UBridgeJson.h"

#include <QByteArray>
#include <QQueue>
#include <QString>
#include <QVector>

struct TStreamLimits {
    // Bytes of one message, raw segments included.
    qsizetype maxMessageBytes = qsizetype(16) << 20;
    int maxDepth = 64;
    qsizetype maxNodes = qsizetype(1) << 20;
};

class TDbxStreamParser
{
public:
    // With errorEndsMessage a top-level object whose first member is "error"
    // is complete as soon as that member's value is: the server's error
    // reply leaves its outer object unclosed (what a client reads).
    explicit TDbxStreamParser(bool errorEndsMessage = false);

    void SetLimits(const TStreamLimits &limits) { m_limits = limits; }
    const TStreamLimits &Limits() const { return m_limits; }

    // Takes the next bytes of the stream. False on a protocol error, and for
    // good: the stream cannot be read past it (Error() says why).
    bool Feed(const char *data, qsizetype size);
    bool Feed(const QByteArray &bytes) { return Feed(bytes.constData(), bytes.size()); }

    bool HasMessage() const { return !m_done.isEmpty(); }
    TJsonValue TakeMessage() { return m_done.dequeue(); }
    bool Failed() const { return m_failed; }
    const QString &Error() const { return m_error; }
    // Whether a message has begun and is not complete yet.
    bool InMessage() const { return !m_stack.isEmpty() || m_lex != Lex::Between; }

private:
    enum class Lex { Between, String, Escape, Unicode, Number, Word, Raw };
    enum class Expect { Value, KeyOrEnd, Key, Colon, CommaOrEnd, ValueOrEnd };
    struct Frame {
        TJsonValue value;
        Expect expect;
        QString key;        // objects: the member being read
        bool counted = false; // arrays that are the value of a counted member
    };

    bool fail(const QString &why);
    bool token(char punct);
    bool scalar(TJsonValue value);
    bool openContainer(bool object);
    bool closeContainer(bool object);
    bool finishValue(TJsonValue value);
    bool finishNumber();
    bool finishWord();
    bool countByte(qsizetype n = 1);

    TStreamLimits m_limits;
    bool m_errorEndsMessage;
    QVector<Frame> m_stack;
    QQueue<TJsonValue> m_done;
    Lex m_lex = Lex::Between;
    QString m_text;     // the string or number being read
    QByteArray m_word;
    int m_unicodeDigits = 0;
    char16_t m_unicode = 0;
    QByteArray m_raw;
    qsizetype m_rawLeft = 0;
    qsizetype m_messageBytes = 0;
    qsizetype m_nodes = 0;
    bool m_failed = false;
    QString m_error;
};

// Writes a value as the message stream carries it: compact; strings in the
// stream's one-byte form; raw segments as their bytes.
QByteArray StreamBytes(const TJsonValue &value);
void AppendStreamString(QByteArray &out, QStringView text);

// {"data":[N,<row>]}: a row of packed values (negative N: the last segment).
TJsonValue DataSegment(const QByteArray &row, bool last = false);

// The platform's error reply: {"error":{"name":…,"code":…,"message":…}
// with the outer object left open, as the apps' reader expects it.
QByteArray ErrorReplyBytes(const QString &name, int code, const QString &message);
