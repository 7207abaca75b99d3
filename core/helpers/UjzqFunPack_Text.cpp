// Search codes, age texts, capital-numeral amounts, identity
// numbers, date helpers and presets, zlib streams.
#include "UjzqFunPack.h"

#include "UGbkCodec.h"
#include "UGloResourceString.h"
#include "UMoney.h"
#include "UPardexaError.h"

#include <QBuffer>
#include <QFileDevice>
#include <QIODevice>

#include <cmath>
#include <vector>
#include <zlib.h>

namespace {

// --- services lent by the data module --------------------------------------

struct DataServices {
    const void *owner;
    TPinYinDictionaryLookup pinyin;
    TServerClock clock;
};

std::vector<DataServices> &services()
{
    static std::vector<DataServices> s;
    return s;
}

const DataServices *currentServices()
{
    return services().empty() ? nullptr : &services().back();
}

// --- search code -------------------------------------------------------------

// The first code of each initial's range among the GB2312 level-1 characters
// (which are ordered by pinyin); the level ends at 55289.
struct InitialRange {
    uint16_t first;
    char initial;
};
constexpr InitialRange kLevel1[] = {
    {45217, 'A'}, {45253, 'B'}, {45761, 'C'}, {46318, 'D'}, {46826, 'E'}, {47010, 'F'}, {47297, 'G'},
    {47614, 'H'}, {48119, 'J'}, {49062, 'K'}, {49324, 'L'}, {49896, 'M'}, {50371, 'N'}, {50614, 'O'},
    {50622, 'P'}, {50906, 'Q'}, {51387, 'R'}, {51446, 'S'}, {52218, 'T'}, {52698, 'W'}, {52980, 'X'},
    {53689, 'Y'}, {54481, 'Z'},
};
constexpr uint16_t kLevel1Last = 55289;

char level1Initial(uint16_t c)
{
    if (c < kLevel1[0].first || c > kLevel1Last)
        return 0;
    char found = 0;
    for (const auto &r : kLevel1) {
        if (c < r.first)
            break;
        found = r.initial;
    }
    return found;
}

// --- capital numerals ----------------------------------------------------------

const QChar kDigits[] = {u'零', u'壹', u'贰', u'叁', u'肆', u'伍', u'陆', u'柒', u'捌', u'玖'};
const QString kPlace[] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟")};

// The unit of a four-digit group counted from the right: none, 万, 亿, and on
// beyond the twelve digits of the classic form 万(亿), 亿(亿)...
QString groupUnit(int group)
{
    if (group == 0)
        return QString();
    return group % 2 == 1 ? QStringLiteral("万") : QStringLiteral("亿");
}

// The amount rounded to cents as "integer digits" and "two fraction digits".
bool splitAmount(double value, QString &integer, QString &fraction)
{
    if (!std::isfinite(value))
        return false;
    QString text;
    if (value < 9.0e11) {
        // Half away from zero on the decimal value, as the program rounds
        // money everywhere (0.125 gives 0.13).
        const int64_t cents = Money::fromDouble(value).cents();
        text = QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
    } else {
        text = QString::number(value, 'f', 2);
    }
    const int dot = text.indexOf(QLatin1Char('.'));
    integer = text.left(dot);
    fraction = text.mid(dot + 1);
    return true;
}

// --- identity numbers ----------------------------------------------------------

QChar idCheckCharacter(const QString &first17)
{
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char checks[] = "10X98765432";
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (first17.at(i).unicode() - u'0') * weights[i];
    return QLatin1Char(checks[sum % 11]);
}

bool allDigits(const QString &s, int from, int count)
{
    for (int i = from; i < from + count; ++i)
        if (s.at(i) < u'0' || s.at(i) > u'9')
            return false;
    return true;
}

// --- streams -------------------------------------------------------------------

constexpr qint64 kBlock = 1024 * 1024;

bool emptyOut(QIODevice *out)
{
    if (auto *buffer = qobject_cast<QBuffer *>(out)) {
        buffer->buffer().clear();
        return buffer->seek(0);
    }
    if (auto *file = qobject_cast<QFileDevice *>(out))
        return file->resize(0) && file->seek(0);
    return out->isSequential(); // a pipe or socket starts empty for us
}

} // namespace

// ---------------------------------------------------------------------------
// Data services

void TjzqFunPack::InstallDataServices(const void *owner, TPinYinDictionaryLookup pinyin, TServerClock serverClock)
{
    RemoveDataServices(owner);
    services().push_back({owner, std::move(pinyin), std::move(serverClock)});
}

void TjzqFunPack::RemoveDataServices(const void *owner)
{
    auto &s = services();
    for (auto it = s.begin(); it != s.end();) {
        if (it->owner == owner)
            it = s.erase(it);
        else
            ++it;
    }
}

// ---------------------------------------------------------------------------
// Search code

QString TjzqFunPack::jzqGetHZPinYin(const QString &AHzStr)
{
    QString result;
    result.reserve(AHzStr.size());
    for (QChar ch : AHzStr) {
        const char16_t unit = ch.unicode();
        if (unit < 0x80) {
            // Letters and digits stay as typed; blanks and punctuation go.
            if ((unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z'))
                result.append(ch);
            continue;
        }
        const uint16_t c = GbkCodec::Code(unit);
        if (c < 0x8100)
            continue; // not in GBK ('?') or a lone byte: dropped
        if (const char initial = level1Initial(c)) {
            result.append(QLatin1Char(initial));
            continue;
        }
        // Level-2 characters, GBK extensions and symbols: ask the dictionary.
        const DataServices *s = currentServices();
        if (!s || !s->pinyin)
            continue;
        const QString text = s->pinyin(QString(ch));
        if (text.isEmpty())
            continue;
        const QChar first = text.at(0);
        // A character the dictionary does not know comes back as itself; it
        // adds nothing, so that search codes stay plain letters and digits.
        if (first.unicode() < 0x80 && first.isLetterOrNumber())
            result.append(first.toUpper());
    }
    return result;
}

// ---------------------------------------------------------------------------
// Age texts

QString TjzqFunPack::jzqConvertBirthdayToAge(const QDate &dtBirthday)
{
    return jzqConvertBirthdayToAgeByDate(dtBirthday, QDate::currentDate());
}

QString TjzqFunPack::jzqConvertBirthdayToAgeByDate(const QDate &B, const QDate &E)
{
    // Dates outside years 1 to 9999 (the range the database keeps) are no
    // birth date anyone means; they would also make the year difference
    // overflow.
    if (!B.isValid() || !E.isValid() || B > E || B.year() < 1 || E.year() > 9999)
        return QString();
    const QString &Y = _ucsvFunction_BirthdayToAge_Year;
    const QString &M = _ucsvFunction_BirthdayToAge_Month;
    const QString &D = _ucsvFunction_BirthdayToAge_Day;
    if (B == E)
        return QStringLiteral("0") + Y;
    const int dY = E.year() - B.year();
    const int mE = E.month(), mB = B.month();
    if (dY >= 18) {
        if (mE >= mB)
            return QString::number(dY) + Y;
        if (dY == 18)
            return QStringLiteral("17") + Y + QString::number(mE + 12 - mB) + M;
        return QString::number(dY - 1) + Y;
    }
    if (dY >= 2) {
        if (mE > mB)
            return QString::number(dY) + Y + QString::number(mE - mB) + M;
        if (mE == mB)
            return QString::number(dY) + Y;
        return QString::number(dY - 1) + Y + QString::number(mE + 12 - mB) + M;
    }
    if (dY == 1 && mE >= mB)
        return mE == mB ? QStringLiteral("1") + Y : QStringLiteral("1") + Y + QString::number(mE - mB) + M;

    // Under about a year: whole months since the birth day and the days
    // after the last of them. The anniversary in a later month is the day of
    // the birth, or the month's last day when the month is shorter (the 28th,
    // 29th or 30th for births on the 29th to 31st); the birth month itself
    // has none.
    auto anniversary = [&](int monthsAfter) {
        const QDate first = QDate(B.year(), B.month(), 1).addMonths(monthsAfter);
        return QDate(first.year(), first.month(), qMin(B.day(), first.daysInMonth()));
    };
    int months = dY * 12 + mE - mB; // 0 .. 11: E's month counted from B's
    if (months > 0 && anniversary(months) > E)
        --months;
    const qint64 days = months == 0 ? B.daysTo(E) : anniversary(months).daysTo(E);
    if (days == 0)
        return QString::number(months) + M;
    if (months == 0)
        return QString::number(days) + D;
    return QString::number(months) + M + QString::number(days) + D;
}

// ---------------------------------------------------------------------------
// Capital numerals

QString TjzqFunPack::MoneySmallToBig(double mfloat)
{
    const double amount = std::fabs(mfloat);
    if (amount < 1e-12)
        return QStringLiteral("零圆整");
    QString integer, fraction;
    if (!splitAmount(amount, integer, fraction))
        return QString();
    if (integer == QLatin1String("0") && fraction == QLatin1String("00"))
        return QStringLiteral("零圆整"); // below half a cent: written as nothing owed, not a bare 整

    QString out;
    if (integer != QLatin1String("0")) {
        const int n = integer.size();
        // Whether a group (counted from the right) holds a non-zero digit.
        std::vector<bool> groupNonZero((n + 3) / 4, false);
        for (int i = 0; i < n; ++i)
            if (integer.at(i) != u'0')
                groupNonZero[(n - 1 - i) / 4] = true;
        bool zeroPending = false;
        for (int i = 0; i < n; ++i) {
            const int position = n - i; // 1 = units
            const int group = (position - 1) / 4;
            const int digit = integer.at(i).unicode() - u'0';
            const bool groupStart = (position - 1) % 4 == 0 && group > 0;
            if (digit != 0) {
                if (zeroPending)
                    out += kDigits[0];
                zeroPending = false;
                out += kDigits[digit];
                out += kPlace[(position - 1) % 4];
            } else {
                zeroPending = true;
            }
            if (groupStart) {
                // The unit of the group once, where its lowest digit stands.
                // Beyond the twelve digits of the classic form, a 亿 group also stands
                // when only higher groups hold digits (壹万亿).
                bool higher = false;
                for (size_t g = size_t(group) + 1; g < groupNonZero.size(); ++g)
                    higher = higher || groupNonZero[g];
                if (groupNonZero[size_t(group)] || (group % 2 == 0 && higher))
                    out += groupUnit(group);
            }
        }
        out += QStringLiteral("圆");
    }
    if (fraction == QLatin1String("00"))
        return out + QStringLiteral("整");
    const int jiao = fraction.at(0).unicode() - u'0';
    const int fen = fraction.at(1).unicode() - u'0';
    if (!(integer == QLatin1String("0") && jiao == 0))
        out += kDigits[jiao];
    if (jiao != 0)
        out += QStringLiteral("角");
    if (fen != 0) {
        out += kDigits[fen];
        out += QStringLiteral("分");
    }
    return out;
}

// ---------------------------------------------------------------------------
// Identity numbers (GB 11643)

QString TjzqFunPack::IDConvert15To18(const QString &sfzh15)
{
    const QString t = sfzh15.trimmed();
    if (t.size() != 15)
        return QString();
    const QString first17 = t.left(6) + QStringLiteral("19") + t.mid(6);
    if (!allDigits(first17, 0, 17))
        return QString();
    return first17 + idCheckCharacter(first17);
}

QString TjzqFunPack::IDVerifyOK(const QString &sfzh)
{
    const QString t = sfzh.toUpper().trimmed();
    const int n = t.size();
    if (n != 15 && n != 18)
        return _ucsvFunction_ID15To118_BuShi15_18;
    const QChar last = t.at(n - 1);
    const bool lastOk = last.isDigit() && last.unicode() < 0x80 ? true : (n == 18 && last == u'X');
    if (!allDigits(t, 0, n - 1) || !lastOk)
        return _ucsvFunction_ID15To118_WuXiaoZiFu;
    if (n == 18 && idCheckCharacter(t) != last)
        return _ucsvFunction_ID15To118_JiaoYanCuoWu;
    const int year = n == 15 ? 1900 + t.mid(6, 2).toInt() : t.mid(6, 4).toInt();
    const int month = n == 15 ? t.mid(8, 2).toInt() : t.mid(10, 2).toInt();
    const int day = n == 15 ? t.mid(10, 2).toInt() : t.mid(12, 2).toInt();
    if (!QDate::isValid(year, month, day))
        return _ucsvFunction_ID15To118_ChuShengRiQiCuoWu;
    return QStringLiteral("OK");
}

// ---------------------------------------------------------------------------
// Dates

QDateTime TjzqFunPack::SkipDateTimeToBeginOfDay(const QDateTime &dt)
{
    return QDateTime(dt.date(), QTime(0, 0, 0, 0));
}

QDateTime TjzqFunPack::SkipDateTimeToEndOfDay(const QDateTime &dt)
{
    return QDateTime(dt.date(), QTime(23, 59, 59, 999));
}

QDateTime TjzqFunPack::MixDateWithTimeToNewDateTime(const QDateTime &dt, const QDateTime &tm)
{
    return QDateTime(dt.date(), tm.time());
}

QDateTime TjzqFunPack::MixDateWithTimeToNewDateTime(const QDate &dt, const QTime &tm)
{
    return QDateTime(dt, tm);
}

int32_t TjzqFunPack::MyContainDays(const QDate &dt1, const QDate &dt2)
{
    return int32_t(std::llabs(dt1.daysTo(dt2)) + 1);
}

bool TjzqFunPack::CombineDateStrAndTTimeToTDateTime(const QString &dtstr, const QDateTime &dt, QDateTime &dtResult)
{
    const QString s = dtstr.trimmed();
    if (s.size() != 8)
        return false;
    bool ok = false;
    s.toInt(&ok);
    if (!ok)
        return false;
    bool okY = false, okM = false, okD = false;
    const int year = s.left(4).toInt(&okY), month = s.mid(4, 2).toInt(&okM), day = s.mid(6, 2).toInt(&okD);
    if (!okY || !okM || !okD || year < 1900 || year > 2100 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    const QDate date(year, month, day);
    if (!date.isValid())
        return false; // 30 February and the like
    dtResult = QDateTime(date, dt.time());
    return true;
}

void TjzqFunPack::GetDateTimeRangeAt(int32_t lx, const QDateTime &T, QDateTime &dt_begin, QDateTime &dt_end)
{
    const QDate t = T.date();
    QDate b = t, e = t;
    const QDate monthStart(t.year(), t.month(), 1);
    const QDate quarterStart(t.year(), (t.month() - 1) / 3 * 3 + 1, 1);
    switch (lx) {
    case 1: b = e = t.addDays(-1); break;
    case 2: b = e = t.addDays(-2); break;
    case 3: b = t.addDays(1 - t.dayOfWeek()); e = b.addDays(6); break; // Monday to Sunday
    case 4: b = t.addDays(1 - t.dayOfWeek() - 7); e = b.addDays(6); break;
    case 5: b = monthStart; e = monthStart.addMonths(1).addDays(-1); break;
    case 6: b = monthStart.addMonths(-1); e = monthStart.addDays(-1); break;
    case 7: b = quarterStart; e = quarterStart.addMonths(3).addDays(-1); break;
    case 8: b = quarterStart.addMonths(-3); e = quarterStart.addDays(-1); break;
    case 9: b = QDate(t.year(), 1, 1); e = QDate(t.year(), 12, 31); break;
    case 10: b = QDate(t.year() - 1, 1, 1); e = QDate(t.year() - 1, 12, 31); break;
    default: break; // 0 and anything else: today
    }
    dt_begin = QDateTime(b, QTime(0, 0, 0, 0));
    dt_end = QDateTime(e, QTime(23, 59, 59, 999));
}

void TjzqFunPack::GetDateTimeRange(int32_t lx, QDateTime &dt_begin, QDateTime &dt_end, bool bUseServerDateTime)
{
    QDateTime T;
    if (bUseServerDateTime) {
        const DataServices *s = currentServices();
        if (!s || !s->clock)
            throw EPardexaError(QStringLiteral("没有连接到数据库,无法读取数据库时间"));
        T = s->clock();
    } else {
        T = QDateTime::currentDateTime();
    }
    GetDateTimeRangeAt(lx, T, dt_begin, dt_end);
}

// ---------------------------------------------------------------------------
// zlib streams

bool TjzqFunPack::CompressionStream_ZLib(QIODevice *in_stream, QIODevice *out_stream)
{
    if (!in_stream || !out_stream || !in_stream->isReadable() || !out_stream->isWritable())
        return false;
    const qint64 size = in_stream->size();
    if (size <= 0)
        return false;
    if (!emptyOut(out_stream))
        return false;
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK)
        return false;
    QByteArray inBuf(int(qMin(size, kBlock)), Qt::Uninitialized);
    QByteArray outBuf(int(kBlock), Qt::Uninitialized);
    bool ok = true;
    qint64 left = size; // the whole size, read from the current position
    while (ok) {
        const qint64 want = qMin(left, qint64(inBuf.size()));
        const qint64 got = want > 0 ? in_stream->read(inBuf.data(), want) : 0;
        if (got < 0 || got < want) {
            ok = false; // the stream holds less than its size from here on
            break;
        }
        left -= got;
        z.next_in = reinterpret_cast<Bytef *>(inBuf.data());
        z.avail_in = uInt(got);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc;
        do {
            z.next_out = reinterpret_cast<Bytef *>(outBuf.data());
            z.avail_out = uInt(outBuf.size());
            rc = deflate(&z, flush);
            if (rc == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            const qint64 produced = outBuf.size() - qint64(z.avail_out);
            if (produced > 0 && out_stream->write(outBuf.constData(), produced) != produced) {
                ok = false;
                break;
            }
        } while (z.avail_out == 0);
        if (flush == Z_FINISH) {
            ok = ok && rc == Z_STREAM_END;
            break;
        }
    }
    deflateEnd(&z);
    return ok;
}

bool TjzqFunPack::DecompressionStream_ZLib(QIODevice *in_stream, QIODevice *out_stream, qint64 maxOutputBytes)
{
    if (!in_stream || !out_stream || !in_stream->isReadable() || !out_stream->isWritable())
        return false;
    if (in_stream->size() <= 0 || !in_stream->seek(0))
        return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    QByteArray inBuf(int(kBlock), Qt::Uninitialized);
    QByteArray outBuf(int(kBlock), Qt::Uninitialized);
    bool ok = true, ended = false;
    qint64 written = 0;
    while (ok && !ended) {
        const qint64 got = in_stream->read(inBuf.data(), inBuf.size());
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break; // input ended before the zlib stream did
        z.next_in = reinterpret_cast<Bytef *>(inBuf.data());
        z.avail_in = uInt(got);
        do {
            z.next_out = reinterpret_cast<Bytef *>(outBuf.data());
            z.avail_out = uInt(outBuf.size());
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
                ok = false; // a corrupt stream
                break;
            }
            const qint64 produced = outBuf.size() - qint64(z.avail_out);
            if (produced > maxOutputBytes - written) {
                ok = false; // more than the caller can take
                break;
            }
            if (produced > 0 && out_stream->write(outBuf.constData(), produced) != produced) {
                ok = false;
                break;
            }
            written += produced;
            if (rc == Z_STREAM_END) {
                ended = true;
                break;
            }
            if (rc == Z_BUF_ERROR && produced == 0)
                break; // needs more input
        } while (z.avail_out == 0 || z.avail_in > 0);
    }
    inflateEnd(&z);
    return ok && ended;
}

TOSPlatform TjzqFunPack::GloGetAppPlatform()
{
#if defined(Q_OS_WIN)
    return TOSPlatform::Windows;
#elif defined(Q_OS_ANDROID)
    return TOSPlatform::Android;
#elif defined(Q_OS_IOS)
    return TOSPlatform::iOS;
#elif defined(Q_OS_MACOS)
    return TOSPlatform::MacOS;
#else
    return TOSPlatform::Linux;
#endif
}
