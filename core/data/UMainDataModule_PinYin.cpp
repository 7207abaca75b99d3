// The pinyin dictionary G_AC04_A4, loaded once into memory.
#include "UMainDataModule.h"
#include "URowReader.h"
#include "USqlKit.h"

#include "UQueryRows.h"
#include "UjzqFunPack.h"

#include <QSqlQuery>

const QString &TMyDataModule::FDQuery_OnlyForPinYin()
{
    static const QString sql =
        QStringLiteral("SELECT MINGXIJILUSN, PINYIN, HANZI FROM G_AC04_A4 ORDER BY MINGXIJILUSN DESC");
    return sql;
}

QString TMyDataModule::GetHanZiPinYin_ByDBLookup(const QString &hanzi)
{
    const QString text = hanzi.trimmed();
    if (text.isEmpty())
        return QString();
    if (m_HanZiPinYinDictionary.isEmpty()) {
        QSqlQuery q = Kit().OpenQuery(FDQuery_OnlyForPinYin());
        TRowReader row(q);
        // Highest line id first and the first entry wins: the newest row of
        // a character that occurs twice decides its pinyin.
        while (row.Next()) {
            const QString key = row.Trimmed("HANZI");
            if (!m_HanZiPinYinDictionary.contains(key))
                m_HanZiPinYinDictionary.insert(key, row.Trimmed("PINYIN"));
        }
    }
    QString result;
    result.reserve(text.size() * 2);
    for (QChar ch : text) { // one 16-bit text unit at a time
        const auto it = m_HanZiPinYinDictionary.constFind(QString(ch));
        if (it != m_HanZiPinYinDictionary.constEnd())
            result += it.value();
        else
            result += ch;
    }
    return result;
}

void TMyDataModule::InstallHelperServices()
{
    TjzqFunPack::InstallDataServices(
        this, [this](const QString &hanzi) { return GetHanZiPinYin_ByDBLookup(hanzi); },
        [this] { return DBExecProc_GetDBServerDateTime(); });
}

void TMyDataModule::RemoveHelperServices()
{
    TjzqFunPack::RemoveDataServices(this);
}
