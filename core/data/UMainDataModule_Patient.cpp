// The patient archive: one G_JCXXB row per person and one portrait row.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UMoney.h"
#include "UPardexaError.h"
#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

// Steers both directions of the conversion: boundValue picks the bound form by it when writing,
// and the read lambda in RenYuan_DuQuDangAn picks the inverse. A new kind needs a case in both
// switches.
enum class FieldKind { Text, DateTime, Number };

// Ties one member of TPatientData to its archive column. Creating, changing and reading all walk
// the same entries, so one more entry in kOptionalColumns reaches all three. The column name also
// serves as the bind name, so it must be unique.
struct PatientColumn {
    QVariant TPatientData::*field;
    const char *column;
    int cutOnCreate; // characters kept when creating; 0: no cut
    int cutOnChange; // characters kept when changing; 0: no cut
    FieldKind kind;
};

// The optional columns in the order of the archive table.
const PatientColumn kOptionalColumns[] = {
    {&TPatientData::aac002, "AAC002", 0, 50, FieldKind::Text},
    {&TPatientData::csrq, "CSRQ", 0, 0, FieldKind::DateTime},
    {&TPatientData::lxdz_hjdz, "LXDZ_HJDZ", 100, 100, FieldKind::Text},
    {&TPatientData::lxdz_txdz, "LXDZ_TXDZ", 100, 100, FieldKind::Text},
    {&TPatientData::lxdh, "LXDH", 50, 50, FieldKind::Text},
    {&TPatientData::jsm, "JSM", 10, 10, FieldKind::Text},
    {&TPatientData::bm1, "BM1", 50, 50, FieldKind::Text},
    {&TPatientData::bm2, "BM2", 50, 50, FieldKind::Text},
    {&TPatientData::card_sbk, "CARD_SBK", 100, 100, FieldKind::Text},
    {&TPatientData::card_hyk, "CARD_HYK", 100, 100, FieldKind::Text},
    {&TPatientData::card_qt, "CARD_QT", 100, 100, FieldKind::Text},
    {&TPatientData::Professional, "PROFESSIONAL", 20, 20, FieldKind::Text},
    {&TPatientData::WorkPlace, "WORKPLACE", 100, 100, FieldKind::Text},
    {&TPatientData::ContactPerson, "CONTACTPERSON", 50, 50, FieldKind::Text},
    {&TPatientData::ContactPersonRelation, "CONTACTPERSONRELATION", 20, 20, FieldKind::Text},
    {&TPatientData::ContactPersonTel, "CONTACTPERSONTEL", 50, 50, FieldKind::Text},
    {&TPatientData::AllergyDrug, "ALLERGYDRUG", 200, 200, FieldKind::Text},
    {&TPatientData::PastIllness, "PASTILLNESS", 200, 200, FieldKind::Text},
    {&TPatientData::MinZu, "MINZU", 10, 10, FieldKind::Text},
    {&TPatientData::TiZhong, "TIZHONG", 0, 0, FieldKind::Number},
    {&TPatientData::ShenGao, "SHENGAO", 0, 0, FieldKind::Number},
    {&TPatientData::ABOXueXing, "ABOXUEXING", 0, 0, FieldKind::Text},
    {&TPatientData::RHXueXing, "RHXUEXING", 0, 0, FieldKind::Text},
};

// Name and sex stand outside the optional table because creating demands both and reading expects
// them at positions 0 and 1.
const PatientColumn kNameColumn{&TPatientData::aac003, "AAC003", 0, 50, FieldKind::Text};
const PatientColumn kSexColumn{&TPatientData::xb, "XB", 0, 10, FieldKind::Text};

// The value to bind for a given field: texts cut, then stripped; an unknown
// birth date (an empty or invalid date) is stored as unknown (NULL), never
// as a made-up date.
QVariant boundValue(const QVariant &value, const PatientColumn &c, int cut)
{
    switch (c.kind) {
    case FieldKind::Text: {
        QString text = value.toString();
        // The cut counts leading blanks too: with a limit of 10, two blanks and ten letters become
        // two blanks and eight letters before Bind::Text sees them.
        if (cut > 0)
            text.truncate(cut);
        return Bind::Text(text);
    }
    case FieldKind::DateTime: {
        const QDateTime dt = value.toDateTime();
        // The null variant still carries the date-time type, so the column is bound as a NULL of
        // its own type.
        return dt.isValid() ? QVariant(dt) : QVariant(QMetaType::fromType<QDateTime>());
    }
    case FieldKind::Number:
        return Money::fromVariant(value).toVariant();
    }
    return QVariant();
}

} // namespace

// Creates the archive row and its portrait row under one key, in one operation.
qint64 TMyDataModule::RenYuan_ZengJiaDangAn(TPatientData &pd, TmyUserSecurityData *pusd)
{
    // Only an unset variant is refused here, before a key is drawn; a variant holding an empty
    // string counts as set and passes.
    if (!pd.aac003.isValid() || !pd.xb.isValid())
        return -1;
    return Kit().RunKeyOperation(QStringLiteral("SEQ_G_JCXXBAAC001"), [&](WriteTransaction &tx, qint64 aac001) {
        // The two lists run in parallel: the nth value belongs to the nth column, so an entry
        // added to one must be added to the other at the same place.
        QStringList columns{QStringLiteral("R_GUID"), QStringLiteral("R_LASTMODIFYTIME"),
                            QStringLiteral("ZUIJINJIUZHENSHIJIAN"), QStringLiteral("CREATEDATE"),
                            QStringLiteral("AAC001"), QStringLiteral("AAC003"), QStringLiteral("XB"),
                            QStringLiteral("CREATEUSERSN"), QStringLiteral("ISLOCKED"), QStringLiteral("LOCKUSERSN"),
                            QStringLiteral("JIATINGSN")};
        QStringList values{QStringLiteral("FUN_GENUUID_D()"), QStringLiteral("LOCALTIMESTAMP"),
                           QStringLiteral("LOCALTIMESTAMP"), QStringLiteral("LOCALTIMESTAMP"),
                           QStringLiteral(":AAC001"), QStringLiteral(":AAC003"), QStringLiteral(":XB"),
                           QStringLiteral(":CREATEUSERSN"), QStringLiteral("FALSE"), QStringLiteral("-1"),
                           QStringLiteral("-1")};
        // Values computed by the database stand as expressions in the list above; only those with
        // a placeholder are bound here. Without a user the creator is stored as -1.
        TBinds binds{{QStringLiteral("AAC001"), aac001},
                     {QStringLiteral("AAC003"), boundValue(pd.aac003, kNameColumn, 0)},
                     {QStringLiteral("XB"), boundValue(pd.xb, kSexColumn, 0)},
                     {QStringLiteral("CREATEUSERSN"), pusd ? pusd->UserSN : -1}};
        // An unset field is left out of the statement altogether, so its column takes the table's
        // default. A set LXDH adds the column LXDH, the placeholder :LXDH and a bind cut to 50
        // characters.
        for (const PatientColumn &c : kOptionalColumns) {
            const QVariant &value = pd.*(c.field);
            if (!value.isValid())
                continue;
            const QString column = QString::fromLatin1(c.column);
            columns << column;
            values << QLatin1Char(':') + column;
            binds.append({column, boundValue(value, c, c.cutOnCreate)});
        }
        // Only constant names and expressions are put into the SQL text; what the user typed
        // travels in the binds.
        tx.Execute(QStringLiteral("INSERT INTO G_JCXXB (%1) VALUES (%2)")
                       .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                   binds);
        // RenYuan_TouXiangXiuGai only updates, so the portrait row has to exist from the start,
        // empty until a picture is stored.
        tx.Execute(QStringLiteral("INSERT INTO G_JCXXB_A1 (AAC001, TOUXIANG) VALUES (:AAC001, NULL)"),
                   {{QStringLiteral("AAC001"), aac001}}, TRowGuard::AtLeastOne);
    });
}

// Writes just the fields that are set: an unset one keeps its stored value, while one set to an
// empty text overwrites it. A record filled by RenYuan_DuQuDangAn has all its table fields set and
// so rewrites all of those columns.
bool TMyDataModule::RenYuan_XiuGaiDangAn(TPatientData &pd, TmyUserSecurityData *)
{
    if (!pd.aac001.isValid())
        return false;
    TUpdateBuilder update(QStringLiteral("G_JCXXB"));
    // Set on every change, even when no field is, which also moves the patient to the front of
    // ReadRecentPatients.
    update.Computed(QStringLiteral("ZUIJINJIUZHENSHIJIAN"), QStringLiteral("LOCALTIMESTAMP"));
    for (const PatientColumn *c : {&kNameColumn, &kSexColumn})
        if ((pd.*(c->field)).isValid())
            update.Value(QString::fromLatin1(c->column), std::optional<QVariant>(boundValue(pd.*(c->field), *c, c->cutOnChange)));
    for (const PatientColumn &c : kOptionalColumns)
        if ((pd.*(c.field)).isValid())
            update.Value(QString::fromLatin1(c.column), std::optional<QVariant>(boundValue(pd.*(c.field), c, c.cutOnChange)));
    // The key is bound under a name of its own, apart from the column names used for the new
    // values.
    const QString sql = update.Sql(QStringLiteral("AAC001 = :KEY_AAC001"));
    // No transaction of its own and no error caught: a database failure
    // reaches the calling window. An unknown number changes nothing and is
    // reported as such rather than as a success.
    WriteTransaction tx(*this);
    const int rows = tx.Execute(sql, update.Binds({{QStringLiteral("KEY_AAC001"), pd.aac001.toLongLong()}}));
    tx.Commit();
    return rows > 0;
}

// The member aac001 is filled only after a row was fetched; for an unknown number the record goes
// back as EmptyAllValues left it.
TPatientData TMyDataModule::RenYuan_DuQuDangAn(qint64 aac001, TmyUserSecurityData *)
{
    TPatientData pd;
    pd.EmptyAllValues();
    // The select list is name, sex, then the optional table in its order; the positions read below
    // depend on exactly this sequence.
    QStringList columns{QStringLiteral("AAC003"), QStringLiteral("XB")};
    for (const PatientColumn &c : kOptionalColumns)
        columns << QString::fromLatin1(c.column);
    QSqlQuery q = Kit().OpenQuery(QStringLiteral("SELECT %1 FROM G_JCXXB WHERE AAC001 = :AAC001").arg(columns.join(QStringLiteral(", "))),
                            {{QStringLiteral("AAC001"), aac001}});
    if (!FetchNext(q))
        return pd;
    pd.aac001 = aac001;
    // Each branch stores a valid variant even for NULL, so a field that was read counts as set
    // from then on.
    auto read = [&](const PatientColumn &c, int index) {
        const QVariant v = q.value(index);
        switch (c.kind) {
        case FieldKind::Text:
            pd.*(c.field) = QVariant(v.isNull() ? QString() : v.toString().trimmed());
            break;
        case FieldKind::DateTime:
            pd.*(c.field) = QVariant(v.isNull() ? QDateTime() : v.toDateTime()); // unknown stays unknown
            break;
        case FieldKind::Number:
            // A NULL number arrives as 0.0, so the caller cannot tell it from a stored zero.
            pd.*(c.field) = QVariant(v.isNull() ? 0.0 : Money::fromVariant(v).toDouble());
            break;
        }
    };
    read(kNameColumn, 0);
    read(kSexColumn, 1);
    // Continues after name and sex: AAC002 is at 2, CSRQ at 3, and so on in table order.
    int index = 2;
    for (const PatientColumn &c : kOptionalColumns)
        read(c, index++);
    q.finish();
    return pd;
}

// Locks or unlocks an archive, and demands that the state really changes. Locking a locked one
// matches no row and fails the ExactlyOne guard, so the first locker's number stays. IS DISTINCT
// FROM TRUE lets a NULL flag count as unlocked.
bool TMyDataModule::RenYuan_FengCunHuoJieFengCunDangAn(qint64 aac001, bool bIfLock, TmyUserSecurityData *pusd)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        if (bIfLock)
            tx.Execute(QStringLiteral("UPDATE G_JCXXB SET ISLOCKED = TRUE, LOCKUSERSN = :LOCKUSERSN, "
                                      "R_LASTMODIFYTIME = LOCALTIMESTAMP "
                                      "WHERE AAC001 = :AAC001 AND ISLOCKED IS DISTINCT FROM TRUE"),
                       {{QStringLiteral("LOCKUSERSN"), pusd ? pusd->UserSN : -1}, {QStringLiteral("AAC001"), aac001}},
                       TRowGuard::ExactlyOne);
        else
            tx.Execute(QStringLiteral("UPDATE G_JCXXB SET ISLOCKED = FALSE, LOCKUSERSN = -1, "
                                      "R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE AAC001 = :AAC001 AND ISLOCKED = TRUE"),
                       {{QStringLiteral("AAC001"), aac001}}, TRowGuard::ExactlyOne);
    });
}

// Replaces the portrait from the stream; it touches only the row that RenYuan_ZengJiaDangAn
// inserted.
bool TMyDataModule::RenYuan_TouXiangXiuGai(TmyUserSecurityData *, qint64 aac001, QIODevice *ts)
{
    return Kit().BLOB_GengXinShuJu(QStringLiteral("UPDATE G_JCXXB_A1 SET TOUXIANG = :TOUXIANG WHERE AAC001 = :AAC001"),
                             QStringLiteral("TOUXIANG"), ts, {{QStringLiteral("AAC001"), aac001}});
}

// Reads the portrait of one patient into the caller's buffer.
bool TMyDataModule::RenYuan_TouXiangDuQu(TmyUserSecurityData *, qint64 aac001, QBuffer &ms)
{
    return Kit().BLOB_DuShuJu(QStringLiteral("SELECT TOUXIANG FROM G_JCXXB_A1 WHERE AAC001 = :AAC001"),
                        {{QStringLiteral("AAC001"), aac001}}, ms);
}

// Lists at most 25 patients, latest visit time first, leaving out locked archives; a NULL lock
// flag still counts as unlocked.
QVector<TRecentPatientRow> TMyDataModule::ReadRecentPatients()
{
    QVector<TRecentPatientRow> rows;
    QSqlQuery q = Kit().OpenQuery(QStringLiteral(
        "SELECT FIRST 25 AAC001, AAC003, XB, CSRQ, LXDZ_TXDZ, ZUIJINJIUZHENSHIJIAN FROM G_JCXXB "
        "WHERE ISLOCKED IS DISTINCT FROM TRUE ORDER BY ZUIJINJIUZHENSHIJIAN DESC"));
    // The values fill TRecentPatientRow by position, so select list, this list and the struct must
    // keep one order. Swapping the two date-times at 3 and 5 would still compile.
    while (FetchNext(q))
        rows.append({q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                     q.value(3).toDateTime(), q.value(4).toString().trimmed(), q.value(5).toDateTime()});
    q.finish();
    return rows;
}
