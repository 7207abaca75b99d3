#pragma once
// What the backlog window reads: the operator's open items, and whether the
// document an item points at can still be taken up.

#include "UMainDataModule.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

struct TBacklogRow {
    qint64 DANJUHAO = -1;
    QDateTime DANJUSHIJIAN;
    QString LEIXING;
    qint64 GUANLIANDANJUHAO = -1;
    qint64 FASONGZHESN = -1;
    qint64 JIESHOUZHESN = -1;
    QString ZHAIYAO;
    QString MINGXI;
    QString FASONGZHE;
    QString JIESHOUZHE;
};

// The patient a backlog document belongs to.
struct TBacklogDocumentPatient {
    qint64 AAC001 = -1;
    bool ISLOCKED = false;
};

class TBacklogData
{
public:
    explicit TBacklogData(TMyDataModule &dm) : m_dm(dm) {}

    // The open items the operator receives, newest item number first; of one
    // kind when leixing is not empty.
    QVector<TBacklogRow> ReadBacklog(qint64 jieshouzhesn, const QString &leixing);
    // Whether the open item still points at an existing record (the two
    // record kinds) or order; False for any other kind.
    bool DocumentExists(qint64 danjuhao, const QString &leixing);
    // The archive of the document's patient, if the document and the
    // archive exist.
    std::optional<TBacklogDocumentPatient> ReadDocumentPatient(const QString &leixing, qint64 document);

private:
    TMyDataModule &m_dm;
};
