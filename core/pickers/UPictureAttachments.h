#pragma once
// The attachments of one patient as the picture viewer pages through them:
// newest first, with a current row and the dataset's two edge marks. A step
// past either end stays on the edge row and sets its mark; the next step in
// the same direction then does nothing until the user moves the other way.

#include "UMainDataModule.h"

#include <QDateTime>
#include <QString>

class TPictureAttachments
{
public:
    // Reads the patient's list (database errors raise) and stands on its
    // last row, the oldest import, with the end mark set.
    void Open(TMyDataModule &dm, qint64 bingrensn);

    bool IsOpen() const { return m_open; }
    int Count() const { return int(m_rows.Rows.size()); }
    int RecNo() const { return m_recNo; }
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }

    // Towards newer imports ("上一张") and older ones ("下一张").
    void Prior();
    void Next();

    // The current row's values.
    qint64 LiuShuiSN() const;
    QDateTime ImportTime() const;
    double MegaSize() const;
    QString Summary() const; // trimmed

private:
    QVariant value(const QString &field) const;

    TQueryRows m_rows; // newest first
    bool m_open = false;
    int m_recNo = -1;
    bool m_bof = true;
    bool m_eof = true;
};
