// The patient archive: one G_JCXXB row per person and one portrait row.
#include "UPatientData.h"

#include "UMainDataModule.h"
#include "UMoney.h"
#include "USqlKit.h"
#include "UPickerSearch.h"

namespace {

// The kind picks the conversion in both directions: boundValue turns a field into a bind, and the
// read lambda in RenYuan_DuQuDangAn turns the column back into a field. A new kind needs a case in
// both switches.
enum class FieldKind { Text, DateTime, Number };

// One table row drives creating, changing and reading alike, so a field added to kOptionalColumns
// takes part in all three without further code. The column name is pasted into the SQL text and
// serves as the bind name too, so it must be a plain identifier written in the code.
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

// Name and sex stand apart from the optional list because creating demands both. A name of 60
// characters goes into the INSERT whole, while a change keeps the first 50.
const PatientColumn kNameColumn{&TPatientData::aac003, "AAC003", 0, 50, FieldKind::Text};
const PatientColumn kSexColumn{&TPatientData::xb, "XB", 0, 10, FieldKind::Text};

// Written together with the archive row. The portrait is later set by an UPDATE, which needs this
// row to exist.
const QString kInsertPortrait = QStringLiteral("INSERT INTO G_JCXXB_A1 (AAC001, TOUXIANG) VALUES (:AAC001, NULL)");
// IS DISTINCT FROM TRUE matches a NULL flag as well as FALSE, so a row whose flag was never set
// can be sealed. A sealed row matches nothing, which keeps the user who sealed it first.
const QString kSeal = QStringLiteral(
    "UPDATE G_JCXXB SET ISLOCKED = TRUE, LOCKUSERSN = :LOCKUSERSN, R_LASTMODIFYTIME = LOCALTIMESTAMP "
    "WHERE AAC001 = :AAC001 AND ISLOCKED IS DISTINCT FROM TRUE");
// Matches only a flag that is TRUE; FALSE and NULL both count as not sealed. LOCKUSERSN goes back
// to -1, the value a new archive starts with.
const QString kUnseal = QStringLiteral(
    "UPDATE G_JCXXB SET ISLOCKED = FALSE, LOCKUSERSN = -1, R_LASTMODIFYTIME = LOCALTIMESTAMP "
    "WHERE AAC001 = :AAC001 AND ISLOCKED = TRUE");
const QString kWritePortrait = QStringLiteral("UPDATE G_JCXXB_A1 SET TOUXIANG = :TOUXIANG WHERE AAC001 = :AAC001");
const QString kReadPortrait = QStringLiteral("SELECT TOUXIANG FROM G_JCXXB_A1 WHERE AAC001 = :AAC001");
const QString kRecentPatients = QStringLiteral(
    "SELECT FIRST 25 AAC001, AAC003, XB, CSRQ, LXDZ_TXDZ, ZUIJINJIUZHENSHIJIAN FROM G_JCXXB "
    "WHERE ISLOCKED IS DISTINCT FROM TRUE ORDER BY ZUIJINJIUZHENSHIJIAN DESC");

// The patient picker's rows: the archive with the member flag beside it.
const QString kPatientPicks = QStringLiteral(
    "SELECT A.AAC001, A.AAC002, A.AAC003, A.XB, A.CSRQ, A.LXDZ_TXDZ, A.ISLOCKED, A.JSM, A.BM1, A.BM2, A.CARD_HYK, "
    "A.LXDH, A.ZUIJINJIUZHENSHIJIAN, COALESCE(B.HUIYUANZHUANGTAI, FALSE) AS HUIYUANZHUANGTAI "
    "FROM G_JCXXB A LEFT JOIN G_JCXXB_A3 B ON B.AAC001 = A.AAC001");

// WHERE TRUE filters nothing, but it keeps a WHERE clause in place, so a search condition
// beginning with AND can follow either answer. IS NOT TRUE lets rows with a NULL flag through.
QString patientPickFilter(bool sealedToo)
{
    return sealedToo ? QStringLiteral(" WHERE TRUE ") : QStringLiteral(" WHERE (A.ISLOCKED IS NOT TRUE) ");
}

// The value to bind for a given field: texts cut, then stripped; an unknown
// birth date (an empty or invalid date) is stored as unknown (NULL), never
// as a made-up date.
QVariant boundValue(const QVariant &value, const PatientColumn &c, int cut)
{
    switch (c.kind) {
    case FieldKind::Text: {
        QString text = value.toString();
        // Leading blanks count toward the cut, since it comes before Bind::Text: with a cut of 10,
        // three leading blanks leave room for seven more characters.
        if (cut > 0)
            text.truncate(cut);
        return Bind::Text(text);
    }
    case FieldKind::DateTime: {
        const QDateTime dt = value.toDateTime();
        // The null variant still carries the QDateTime type, so the bind stays typed even without
        // a value.
        return dt.isValid() ? QVariant(dt) : QVariant(QMetaType::fromType<QDateTime>());
    }
    case FieldKind::Number:
        // Numbers pass through Money here and again when they are read, so both directions share
        // its precision.
        return Money::fromVariant(value).toVariant();
    }
    return QVariant();
}

// An invalid variant gives -1; a valid one that holds no number gives 0, as toLongLong does.
qint64 keyOf(const QVariant &aac001)
{
    return aac001.isValid() ? aac001.toLongLong() : -1;
}

} // namespace

// These constants have external linkage only because the header declares them extern; a const at
// namespace scope would otherwise stay private to its source file.
const QString kPatientRefused_NameAndSex = QStringLiteral("病人的姓名和性别必须录入");
const QString kPatientRefused_NoNumber = QStringLiteral("没有指定病人档案号");
const QString kPatientRefused_NotFound = QStringLiteral("病人档案不存在");
// One wording for two cases, because the row count of the sealing UPDATE cannot tell a missing
// archive from a sealed one. The next text does the same for unsealing.
const QString kPatientRefused_SealedAlready = QStringLiteral("病人档案不存在或已经封存");
const QString kPatientRefused_NotSealed = QStringLiteral("病人档案不存在或没有封存");

PatientData::PatientData(TMyDataModule &dm) : m_kit(SqlKit(dm)) {}

// Builds one INSERT from the fixed columns plus those optional fields that hold a value, then adds
// the portrait row in the same transaction, so neither row is stored without the other. The new
// number comes back only as the return value; pd.aac001 is not filled in.
qint64 PatientData::RenYuan_ZengJiaDangAn(TPatientData &pd, TmyUserSecurityData *pusd)
{
    return m_kit.RunKeyOperation({"RenYuan_ZengJiaDangAn", {}}, [&](WriteTransaction &tx) -> qint64 {
        if (!pd.aac003.isValid() || !pd.xb.isValid())
            throw ERefusal(kPatientRefused_NameAndSex);
        // Drawn first because both inserts need it. A sequence does not take numbers back, so a
        // failed creation leaves a gap.
        const qint64 aac001 = m_kit.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_JCXXBAAC001"));
        // Columns and values are matched by position: whatever is inserted in one list must go to
        // the same place in the other. The first eleven entries are fixed, and the loop below
        // appends to both in step.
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
        // Only values written as :NAME in the list above have a bind here; the others are SQL
        // expressions or constants. Without a user the creator is recorded as -1.
        TBinds binds{{QStringLiteral("AAC001"), aac001},
                     {QStringLiteral("AAC003"), boundValue(pd.aac003, kNameColumn, 0)},
                     {QStringLiteral("XB"), boundValue(pd.xb, kSexColumn, 0)},
                     {QStringLiteral("CREATEUSERSN"), pusd ? pusd->UserSN : -1}};
        for (const PatientColumn &c : kOptionalColumns) {
            const QVariant &value = pd.*(c.field);
            // Valid means set, not filled: an empty string is a valid variant and is written. A
            // field never set is left out of the INSERT, so the column gets the table's default.
            if (!value.isValid())
                continue;
            const QString column = QString::fromLatin1(c.column);
            columns << column;
            values << QLatin1Char(':') + column;
            binds.append({column, boundValue(value, c, c.cutOnCreate)});
        }
        // Only column names from the table above enter the SQL text; what the user typed travels
        // in the binds.
        tx.Execute(QStringLiteral("INSERT INTO G_JCXXB (%1) VALUES (%2)")
                       .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                   binds);
        tx.Execute(kInsertPortrait, {{QStringLiteral("AAC001"), aac001}}, TRowGuard::AtLeastOne);
        return aac001;
    });
}

// Updates just the fields that are set. The computed visit time is always part of the statement,
// so there is something to SET even when no field is given, and any successful change moves the
// patient to the front of the recent lists.
bool PatientData::RenYuan_XiuGaiDangAn(TPatientData &pd)
{
    TUpdateBuilder update(QStringLiteral("G_JCXXB"));
    update.Computed(QStringLiteral("ZUIJINJIUZHENSHIJIAN"), QStringLiteral("LOCALTIMESTAMP"));
    for (const PatientColumn *c : {&kNameColumn, &kSexColumn})
        if ((pd.*(c->field)).isValid())
            update.Value(QString::fromLatin1(c->column),
                         std::optional<QVariant>(boundValue(pd.*(c->field), *c, c->cutOnChange)));
    // A caller clears a text by setting it to an empty string and leaves it alone by leaving the
    // variant invalid.
    for (const PatientColumn &c : kOptionalColumns)
        if ((pd.*(c.field)).isValid())
            update.Value(QString::fromLatin1(c.column),
                         std::optional<QVariant>(boundValue(pd.*(c.field), c, c.cutOnChange)));
    // Worked out before the transaction because the operation's label needs it. The -1 for a
    // missing number never reaches the UPDATE, as the check inside refuses first.
    const qint64 aac001 = keyOf(pd.aac001);
    const bool changed =
        m_kit.RunWriteOperation({"RenYuan_XiuGaiDangAn", {{"AAC001", aac001}}}, [&](WriteTransaction &tx) {
            // Checked inside the operation so that this refusal takes the same route as the
            // others: the answer is False and the reason is in LastFailure.
            if (!pd.aac001.isValid())
                throw ERefusal(kPatientRefused_NoNumber);
            // An unknown number changes nothing and is reported as such
            // rather than as a success.
            if (tx.Execute(update.Sql(QStringLiteral("AAC001 = :KEY_AAC001")),
                           update.Binds({{QStringLiteral("KEY_AAC001"), aac001}}))
                != 1)
                throw ERefusal(kPatientRefused_NotFound);
        });
    // The windows that change an archive expect a database failure to reach
    // them as an error; it is in LastFailure and the log as well.
    const TDataFailure failure = TSqlKit::LastFailure();
    // Testing the result first means a successful change never throws, whatever LastFailure holds.
    // Refusals are of another kind and are answered with False.
    if (!changed && failure.Kind == TDataFailure::TKind::Database)
        throw EPardexaError(failure.Reason);
    return changed;
}

// A number not on file gives back the emptied record. The caller can tell by aac001, which is set
// only after a row was found.
TPatientData PatientData::RenYuan_DuQuDangAn(qint64 aac001)
{
    TPatientData pd;
    pd.EmptyAllValues();
    QStringList columns{QString::fromLatin1(kNameColumn.column), QString::fromLatin1(kSexColumn.column)};
    for (const PatientColumn &c : kOptionalColumns)
        columns << QString::fromLatin1(c.column);
    QSqlQuery q = m_kit.OpenQuery(
        QStringLiteral("SELECT %1 FROM G_JCXXB WHERE AAC001 = :AAC001").arg(columns.join(QStringLiteral(", "))),
        {{QStringLiteral("AAC001"), aac001}});
    TRowReader row(q);
    if (!row.Next())
        return pd;
    pd.aac001 = aac001;
    // Text fields come back as valid variants even when they are empty. A record read here and
    // handed to RenYuan_XiuGaiDangAn therefore writes all its texts again, not just the edited
    // ones.
    auto read = [&](const PatientColumn &c) {
        switch (c.kind) {
        case FieldKind::Text:
            pd.*(c.field) = QVariant(row.Trimmed(c.column));
            break;
        case FieldKind::DateTime:
            pd.*(c.field) = QVariant(row.DateTime(c.column)); // unknown stays unknown
            break;
        case FieldKind::Number:
            pd.*(c.field) = QVariant(row.Money(c.column).toDouble());
            break;
        }
    };
    read(kNameColumn);
    read(kSexColumn);
    for (const PatientColumn &c : kOptionalColumns)
        read(c);
    return pd;
}

// The UPDATE itself tests the current state, so no separate read is needed between which another
// workstation could change the flag. Any row count but 1 is refused.
bool PatientData::RenYuan_FengCunHuoJieFengCunDangAn(qint64 aac001, bool bIfLock, TmyUserSecurityData *pusd)
{
    const TOperation operation{"RenYuan_FengCunHuoJieFengCunDangAn", {{"AAC001", aac001}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        if (bIfLock) {
            if (tx.Execute(kSeal, {{QStringLiteral("LOCKUSERSN"), pusd ? pusd->UserSN : -1},
                                   {QStringLiteral("AAC001"), aac001}})
                != 1)
                throw ERefusal(kPatientRefused_SealedAlready);
        } else if (tx.Execute(kUnseal, {{QStringLiteral("AAC001"), aac001}}) != 1) {
            throw ERefusal(kPatientRefused_NotSealed);
        }
    });
}

bool PatientData::RenYuan_TouXiangXiuGai(qint64 aac001, QIODevice *ts)
{
    // No stream, or an empty one, clears the picture.
    return m_kit.RunWriteOperation({"RenYuan_TouXiangXiuGai", {{"AAC001", aac001}}}, [&](WriteTransaction &tx) {
        // The stream's whole content replaces the old picture. This is an UPDATE and relies on the
        // portrait row made when the archive was created.
        tx.Execute(kWritePortrait,
                   {{QStringLiteral("TOUXIANG"), Bind::Blob(StreamContent(ts))}, {QStringLiteral("AAC001"), aac001}});
    });
}

bool PatientData::RenYuan_TouXiangDuQu(qint64 aac001, QBuffer &ms)
{
    return m_kit.BLOB_DuShuJu(kReadPortrait, {{QStringLiteral("AAC001"), aac001}}, ms);
}

QVector<TRecentPatientRow> PatientData::ReadRecentPatients()
{
    QVector<TRecentPatientRow> rows;
    QSqlQuery q = m_kit.OpenQuery(kRecentPatients);
    TRowReader row(q);
    // Columns are fetched by name, so the SELECT may be reordered freely. The values inside the
    // braces are positional and must follow the member order of TRecentPatientRow.
    while (row.Next())
        rows.append({row.Int64("AAC001"), row.Trimmed("AAC003"), row.Trimmed("XB"), row.DateTime("CSRQ"),
                     row.Trimmed("LXDZ_TXDZ"), row.DateTime("ZUIJINJIUZHENSHIJIAN")});
    return rows;
}

// ---------------------------------------------------------------------------
// The patient picker

TQueryRows PatientData::ReadRecentPatientPicks(bool sealedToo)
{
    // The fragments carry their own blanks at the joins; one dropped there would run two SQL words
    // together.
    QSqlQuery q = m_kit.OpenQuery(kPatientPicks + patientPickFilter(sealedToo)
                                  + QStringLiteral(" ORDER BY A.ZUIJINJIUZHENSHIJIAN DESC FETCH FIRST 100 ROWS ONLY "));
    return ReadQueryRows(q);
}

TQueryRows PatientData::SearchPatientPicks(bool sealedToo, const QString &text)
{
    TBinds binds;
    // Kept as a statement of its own because it also fills binds. Inside the OpenQuery call the
    // order of evaluating the arguments would not be guaranteed. AND lets the condition follow the
    // WHERE of patientPickFilter.
    const QString condition = PickerSearchCondition(QStringLiteral("AND"),
                                              {{"A.AAC002", false},
                                               {"A.AAC003", false},
                                               {"A.CARD_SBK", false},
                                               {"A.CARD_HYK", false},
                                               {"A.BM1", false},
                                               {"A.BM2", false},
                                               {"UPPER(A.JSM)", true}},
                                              text, binds);
    // The cut to 200 rows comes after the sorting, so the rows kept are the first ones in the
    // order PickerSearchOrder gives.
    QSqlQuery q = m_kit.OpenQuery(kPatientPicks + patientPickFilter(sealedToo) + condition
                                      + PickerSearchOrder(QStringLiteral("A.AAC003"), text)
                                      + QStringLiteral(" FETCH FIRST 200 ROWS ONLY "),
                                  binds);
    return ReadQueryRows(q);
}

// ---------------------------------------------------------------------------
// The facade's archive operations

qint64 TMyDataModule::RenYuan_ZengJiaDangAn(TPatientData &pd, TmyUserSecurityData *pusd)
{
    // Each facade call builds a PatientData for that one call; it holds just a reference to the
    // kit, so nothing is carried over between calls.
    return PatientData(*this).RenYuan_ZengJiaDangAn(pd, pusd);
}

bool TMyDataModule::RenYuan_XiuGaiDangAn(TPatientData &pd, TmyUserSecurityData *)
{
    // The user is accepted for the facade's signature only; the change itself takes none.
    return PatientData(*this).RenYuan_XiuGaiDangAn(pd);
}

TPatientData TMyDataModule::RenYuan_DuQuDangAn(qint64 aac001, TmyUserSecurityData *)
{
    return PatientData(*this).RenYuan_DuQuDangAn(aac001);
}

bool TMyDataModule::RenYuan_FengCunHuoJieFengCunDangAn(qint64 aac001, bool bIfLock, TmyUserSecurityData *pusd)
{
    return PatientData(*this).RenYuan_FengCunHuoJieFengCunDangAn(aac001, bIfLock, pusd);
}

bool TMyDataModule::RenYuan_TouXiangXiuGai(TmyUserSecurityData *, qint64 aac001, QIODevice *ts)
{
    // Mind the order of the arguments: the facade has the user first and the number second, while
    // PatientData takes no user.
    return PatientData(*this).RenYuan_TouXiangXiuGai(aac001, ts);
}

bool TMyDataModule::RenYuan_TouXiangDuQu(TmyUserSecurityData *, qint64 aac001, QBuffer &ms)
{
    return PatientData(*this).RenYuan_TouXiangDuQu(aac001, ms);
}

QVector<TRecentPatientRow> TMyDataModule::ReadRecentPatients()
{
    return PatientData(*this).ReadRecentPatients();
}

TQueryRows TMyDataModule::ReadRecentPatientPicks(bool sealedToo)
{
    return PatientData(*this).ReadRecentPatientPicks(sealedToo);
}

TQueryRows TMyDataModule::SearchPatientPicks(bool sealedToo, const QString &text)
{
    return PatientData(*this).SearchPatientPicks(sealedToo, text);
}
