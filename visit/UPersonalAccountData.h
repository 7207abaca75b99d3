#pragma once
// The charge documents of a patient, or of every person of his family, over
// a period: the list of the personal account tab. Widget-free; every change
// to a document goes through the charge-document actions.

#include "UMainDataModule.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

// One charge document as the lists of documents show it, with the three
// derived amounts: the personal arrears, the total due and the discount.
struct TChargeDocumentRow {
    qint64 SHOUFEIDANJUHAO = -1;
    QDateTime SHOUFEISHIJIAN;
    qint64 BINGRENSN = -1;
    QString XM;
    QString XB;
    Money GERENQIANFEIJINE; // XJ_A2K2 - (XJ_A2K3 + XJ_A2K4)
    Money ZJE;              // XJ_A1K2 + XJ_A2K2
    Money YHJE;             // XJ_A1K1 - XJ_A1K2 + XJ_A2K1 - XJ_A2K2
    QString FUKUAN_A1;
    QString FUKUAN_A2;
    Money XJ_A1K2;
    Money XJ_A2K2;
    QString SHOUFEIFANGSHI;
    QString YAOPINCAILIAOCHUKU;
    QString YISHENGMINGCHENG;
    QString SHOUFEIYUANMINGCHENG;
    QString DEPTNAME;
};

struct TPersonalAccountQuery {
    // The patient's own documents, or with `family` >= 1 the documents of
    // every person whose archive belongs to that family now.
    qint64 bingrensn = -1;
    qint64 family = -1;
    bool arrearsOnly = false;
    // The days of the period, both whole days included.
    QDate from;
    QDate to;
};

class TPersonalAccountData
{
public:
    explicit TPersonalAccountData(TMyDataModule &dm) : m_dm(dm) {}

    // The documents of the query, newest first.
    QVector<TChargeDocumentRow> ReadDocuments(const TPersonalAccountQuery &query);

private:
    TMyDataModule &m_dm;
};
