#include "UPinYinData.h"

#include "URowReader.h"
#include "USqlKit.h"

#include <QSqlQuery>

namespace {

const QString kDictionary =
    QStringLiteral("SELECT MINGXIJILUSN, PINYIN, HANZI FROM G_AC04_A4 ORDER BY MINGXIJILUSN DESC");

} // namespace

void PinYinData::load(TSqlKit &kit)
{
    QSqlQuery q = kit.OpenQuery(kDictionary);
    TRowReader row(q);
    // Highest line id first and the first entry wins: the newest row of
    // a character that occurs twice decides its pinyin.
    while (row.Next()) {
        const QString key = row.Trimmed("HANZI");
        if (!m_entries.contains(key))
            m_entries.insert(key, row.Trimmed("PINYIN"));
    }
}

QString PinYinData::Lookup(TSqlKit &kit, const QString &hanzi)
{
    const QString text = hanzi.trimmed();
    if (text.isEmpty())
        return QString();
    if (m_entries.isEmpty())
        load(kit);
    QString result;
    result.reserve(text.size() * 2);
    for (QChar ch : text) { // one 16-bit text unit at a time
        const auto it = m_entries.constFind(QString(ch));
        if (it != m_entries.constEnd())
            result += it.value();
        else
            result += ch;
    }
    return result;
}
