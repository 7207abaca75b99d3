#pragma once
// What the record editors, the record-writing window and the record list
// read and write of the outpatient records, their backlog items and the
// record templates. Widget-free; the windows hold no statement.

#include "UMainDataModule.h"

#include <QDateTime>
#include <QVector>
#include <optional>

// One row of the record list: the record with its writer's and signer's names.
struct TRecordListRow : TPatientRecordRow {
    QString SHENQIANZHE;
};

enum class TRecordPush {
    Pushed,        // the pending mark and the backlog item are stored together
    AlreadyPushed, // the record was pending already (or is gone)
    Failed         // nothing stored
};

// The backlog item's summary column holds 200 characters: a long name and
// complaint are cut to it rather than fail the push.
inline constexpr int kBacklogSummaryMax = 200;

class TVisitRecordData
{
public:
    explicit TVisitRecordData(TMyDataModule &dm) : m_dm(dm) {}

    // The database server's clock.
    QDateTime ServerTime();

    // --- the record editors ---------------------------------------------
    // The stored record, if there is one.
    std::optional<_MenZhenRiZhiRec> ReadRecord(qint64 menzhenjilusn);
    // How many records have the key and are of the kind (0 or 1).
    int CountRecordsOfKind(qint64 menzhenjilusn, bool shifouzhongyi);
    // A new record number.
    qint64 NewRecordNumber();
    // Writes the record; pushed (record.SHIFOUDAIBAN), the record gets its
    // backlog item of the kind in the same transaction, unless it has one of
    // that kind already. Nothing is stored when either fails.
    bool SaveRecord(TmyUserSecurityData *usd, const _MenZhenRiZhiRec &record, const QString &backlogType,
                    const QString &summary);

    // --- the record list ----------------------------------------------------
    // The patient's records, newest visit first.
    QVector<TRecordListRow> ReadRecordList(qint64 bingrensn);
    // The signer of the record as stored now; -1 when unsigned or gone.
    qint64 ReadSigner(qint64 menzhenjilusn);
    // Marks an unmarked record pending and pushes its backlog item to the
    // operator, in one transaction.
    TRecordPush PushRecordToBacklog(TmyUserSecurityData *usd, qint64 menzhenjilusn, const QString &backlogType,
                                    const QString &summary);

    // --- record templates and presets ---------------------------------------
    // The operator's own and the shared templates of one kind, by category
    // and name, with every column of the template.
    TQueryRows ReadRecordTemplates(int usersn, bool shifouzhongyi);
    // A new template number.
    qint64 NewTemplateNumber();

private:
    TMyDataModule &m_dm;
};

// The backlog summary of a record: name, sex and complaint, cut to the
// column's width.
QString RecordBacklogSummary(const QString &name, const QString &sex, const QString &complaint);
