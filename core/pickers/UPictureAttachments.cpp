/*
 * Holds one patient's attachment rows in memory, flipped once by Open so that index 0 is the
 * newest, and moves a cursor over them from which the value getters read.
 */
#include "UPictureAttachments.h"

#include <algorithm>

void TPictureAttachments::Open(TMyDataModule &dm, qint64 bingrensn)
{
    m_open = false;
    m_rows = dm.ReadPatientAttachmentList(bingrensn);
    // The statement reads oldest first; the viewer pages newest first.
    std::reverse(m_rows.Rows.begin(), m_rows.Rows.end());
    m_open = true;
    // With 5 rows this is row 4 and only the end mark is set; with none it is -1 and both marks
    // are set.
    m_recNo = Count() - 1;
    m_bof = Count() == 0;
    m_eof = true;
}

void TPictureAttachments::Prior()
{
    if (Count() == 0)
        return;
    m_eof = false;
    // Arriving on row 0 leaves the mark clear; one more step sets it.
    if (m_recNo == 0)
        m_bof = true;
    else
        --m_recNo;
}

void TPictureAttachments::Next()
{
    if (Count() == 0)
        return;
    m_bof = false;
    if (m_recNo == Count() - 1)
        m_eof = true;
    else
        ++m_recNo;
}

QVariant TPictureAttachments::value(const QString &field) const
{
    return m_rows.Value(m_recNo, field);
}

qint64 TPictureAttachments::LiuShuiSN() const
{
    return value(QStringLiteral("LIUSHUISN")).toLongLong();
}

QDateTime TPictureAttachments::ImportTime() const
{
    return value(QStringLiteral("DAORUSHIJIAN")).toDateTime();
}

double TPictureAttachments::MegaSize() const
{
    return value(QStringLiteral("MEGASIZE")).toDouble();
}

QString TPictureAttachments::Summary() const
{
    return value(QStringLiteral("ZHAIYAO")).toString().trimmed();
}
