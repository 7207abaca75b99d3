#pragma once
// The two code dictionaries that come with the clinic database, read only:
// the ICD-10 disease codes (G_AC04_A1) and the operation codes (G_AC04_A2).

#include "UMainDataModule.h"
#include "UQueryRows.h"

enum class TCodeDictionary { Disease, Operation };

class TCodeBrowserData
{
public:
    explicit TCodeBrowserData(TMyDataModule &dm);

    // The first 200 entries in the database's own order, as the browser
    // opens. Database errors raise EPardexaError.
    TQueryRows FirstEntries(TCodeDictionary dictionary);
    // At most 300 entries by name whose name, pinyin code or code contains
    // the text as typed (its "%", "_" and quotes are plain characters); an
    // empty text matches every entry.
    TQueryRows Search(TCodeDictionary dictionary, const QString &text);

private:
    TMyDataModule &m_dm;
};
