/*
 * Turns follow-up rows into the records of an in-memory dataset and finds the way back from the
 * current record to its row. The dataset is created once with its fields, then refilled on each
 * showing; the ROW field carries each row's index in the vector. The caller therefore has to keep
 * the same vector, in the same order, for as long as the dataset shows it.
 */
#include "UFollowUpLists.h"

#include "UGridLink.h"
#include "UVisitLists.h"
#include "UjzqFunPack.h"

namespace {

// An invalid date becomes a typed null, so that an empty date, such as the execution date of a
// pending appointment, is a null value and not an invalid QDate.
QVariant dateValue(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

} // namespace

TMemDataSet *FollowUpDataSet(QObject *owner, const char *name)
{
    auto *data = new TMemDataSet(owner);
    data->setObjectName(QString::fromLatin1(name));
    // The display text of the birth date: blank for a null or unreadable date, otherwise the age
    // worked out from the date part.
    const auto age = [](const QVariant &v) {
        return v.isNull() || !v.toDateTime().isValid() ? QString()
                                                        : TjzqFunPack::jzqConvertBirthdayToAge(v.toDateTime().date());
    };
    // The order of the fields is a contract with ShowFollowUps, which supplies its values by
    // position. A field added or moved here needs the same change there.
    data->SetFields({{QStringLiteral("SUIFANGJILUHAO"), QMetaType::LongLong},
                     {QStringLiteral("AAC001"), QMetaType::LongLong},
                     {QStringLiteral("AAC002")},
                     {QStringLiteral("AAC003")},
                     {QStringLiteral("XB")},
                     {QStringLiteral("CSRQ"), QMetaType::QDateTime, QString(), age},
                     {QStringLiteral("LXDZ_TXDZ")},
                     {QStringLiteral("LXDH")},
                     {QStringLiteral("YUYUERIQI"), QMetaType::QDate, QStringLiteral("yyyy-MM-dd")},
                     {QStringLiteral("SUIFANGFANGSHI_K1")},
                     {QStringLiteral("SIUFANGYUANYIN")},
                     {QStringLiteral("YUYUEBEIZHU")},
                     {QStringLiteral("NIDINGZHEXINGMING")},
                     {QStringLiteral("SUIFANGRIQI"), QMetaType::QDate, QStringLiteral("yyyy-MM-dd")},
                     {QStringLiteral("SUIFANGCHULIJIEGUO")},
                     {QStringLiteral("SUIFANGFANGSHI_K2")},
                     {QStringLiteral("SUIFANGYISHENGXINGMING")},
                     {QStringLiteral("SUIFANGDENGJIZHEXINGMING")},
                     {QStringLiteral("ROW"), QMetaType::Int}});
    return data;
}

void ShowFollowUps(TMemDataSet *dataSet, const QVector<TFollowUpRow> &rows, qint64 standOn)
{
    dataSet->Close();
    QVector<QVector<QVariant>> values;
    values.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const TFollowUpRow &f = rows[i];
        // Values follow the field order of FollowUpDataSet, not the order of the struct: the
        // follow-up doctor comes before the operator who recorded the execution.
        values.append({f.SUIFANGJILUHAO,
                       f.AAC001 > 0 ? QVariant(f.AAC001) : QVariant(QMetaType::fromType<qlonglong>()),
                       f.AAC002,
                       f.AAC003,
                       f.XB,
                       f.CSRQ.isValid() ? QVariant(f.CSRQ) : QVariant(QMetaType::fromType<QDateTime>()),
                       f.LXDZ_TXDZ,
                       f.LXDH,
                       dateValue(f.YUYUERIQI),
                       f.SUIFANGFANGSHI_K1,
                       f.SIUFANGYUANYIN,
                       f.YUYUEBEIZHU,
                       f.NIDINGZHEXINGMING,
                       dateValue(f.SUIFANGRIQI),
                       f.SUIFANGCHULIJIEGUO,
                       f.SUIFANGFANGSHI_K2,
                       f.SUIFANGYISHENGXINGMING,
                       f.SUIFANGDENGJIZHEXINGMING,
                       i});
    }
    dataSet->Open();
    dataSet->AppendRecords(values);
    // With the default of -1 no row is searched for and the position after appending stands.
    if (standOn > 0)
        StandOnKey(dataSet, QStringLiteral("SUIFANGJILUHAO"), standOn);
}

const TFollowUpRow *CurrentFollowUp(const TMemDataSet *dataSet, const QVector<TFollowUpRow> &rows)
{
    // The result refers to an element of rows, so do not keep it beyond a refill of that vector.
    return CurrentRow(dataSet, rows);
}
