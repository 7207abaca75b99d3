#pragma once
// What the archive tabs of the visit window read: a patient's attachments
// (never their content in the list), his measurements of one type and the
// members of his family. Widget-free; the writes are the data module's
// family, attachment and measurement operations.

#include "UMainDataModule.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

struct TAttachmentRow {
    qint64 LIUSHUISN = -1;
    qint64 USERSN = -1; // the importer
    QDateTime DAORUSHIJIAN;
    qint64 BINGRENSN = -1;
    QString GUANLIANLEIXING;
    QString ZHAIYAO;
    qint64 GUANLIANDANJUHAO = -1;
    QString YUANSHIWENJIANMING;
    double MEGASIZE = 0;
    QString USERNAME; // the importer's name
};

struct TMeasurementRow {
    qint64 MINGXIJILUSN = -1;
    qint64 BINGRENSN = -1;
    QDateTime JIANCESHIJIAN;
    QString JIANCEXIANGMU;
    Money JIEGUO1;
    Money JIEGUO2;
    QString JIANCEBEIZHU;
    qint64 CAOZUOYUANSN = -1;
    QString CAOZUOYUANMINGCHENG;
};

struct TFamilyMemberRow {
    qint64 JIATINGSN = -1;
    qint64 BINGRENSN = -1;
    QString AAC002;
    QString AAC003;
    QString XB;
    QDateTime CSRQ; // invalid when not given
    QString LXDH;
    QString LXDZ_TXDZ;
};

// The longest family number the archive holds.
inline constexpr int kFamilyNumberMax = 50;

class TArchiveFramesData
{
public:
    explicit TArchiveFramesData(TMyDataModule &dm) : m_dm(dm) {}

    // The patient's attachments with their importer's name, newest first,
    // without their content.
    QVector<TAttachmentRow> ReadAttachments(qint64 bingrensn);

    // The patient's measurements of one type, newest first.
    QVector<TMeasurementRow> ReadMeasurements(qint64 bingrensn, const QString &jiancexiangmu);
    // A new measurement's key.
    qint64 NewMeasurementKey();

    // The members of the family.
    QVector<TFamilyMemberRow> ReadFamilyMembers(qint64 jiatingsn);
    // The name of the first member of a family that carries the number and
    // has members: a number a new family may not take again.
    std::optional<QString> ReadFamilyNumberHolder(const QString &jiatingbianhao);

private:
    TMyDataModule &m_dm;
};
