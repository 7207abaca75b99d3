#pragma once
// The TV display as a subject of the data layer (G_AM01, G_AM01_A1,
// G_AM01_A2): what the TV display content window reads of its settings row,
// its pictures and its texts, and the one write the window's list of texts
// makes itself (a text typed over a listed one). The other writes of the
// subject are still TMyDataModule's TV display operations.

#include "UMainDataModule_TV.h"

#include <QByteArray>
#include <QVector>
#include <optional>

class TMyDataModule;
class TSqlKit;

class TvData
{
public:
    explicit TvData(TMyDataModule &dm);

    // Nothing when the table has no row. Database errors raise EPardexaError.
    std::optional<TTVDisplaySettings> ReadSettings();
    QVector<TTVDisplayListRow> ReadPictures();
    QVector<TTVDisplayListRow> ReadTexts();
    // One picture's bytes as stored; empty for none.
    QByteArray ReadPicture(qint64 mingxijilusn);
    // Replaces a listed text (trailing blanks dropped, as when it was added);
    // False when the row is gone or the text does not fit, the reason then
    // in TMyDataModule::LastFailure().
    bool UpdateText(qint64 mingxijilusn, const QString &text);

private:
    QVector<TTVDisplayListRow> readList(const QString &sql, bool withText);

    TSqlKit &m_kit;
};
