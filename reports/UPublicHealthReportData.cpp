/*
 * Stores, reads back and deletes a report form as one table row, and lists reports and
 * certificates by period. The form supplies its own statements and field descriptions, so saving
 * and loading are loops over the fields that switch on each field's kind. Saving combines two
 * sources: the sheet's values, checked and converted first, and the window's state, which gives
 * key, GUID, operator and patient. The two list queries append an optional patient condition to a
 * fixed statement, run it for a period and sort the fetched rows by date, newest first.
 */
#include "UPublicHealthReportData.h"

#include "UClinicQueryData.h"
#include "UGloResourceString_Reports.h"
#include "USqlKit.h"
#include "UTextFormat.h"

#include <algorithm>

namespace {

// The lists end inside their WHERE clause: a run appends its conditions.
constexpr char kAdverseReactionList[] =
    "SELECT A.LIUSHUISN, A.R_GUID, A.USERSN, A.BIANMA, A.BINGRENSN, A.SHIJIANMINGCHENG, A.FASHENGSHIJIAN, "
    "A.BAOGAORIQI, A.BEIZHUXINXI, B.USERNAME, C.AAC002, C.AAC003, C.LXDH, C.XB, C.CSRQ, C.MINZU "
    "FROM G_YPBLFYBGB A LEFT JOIN G_AE01_A1 B ON A.USERSN = B.USERSN LEFT JOIN G_JCXXB C ON A.BINGRENSN = C.AAC001 "
    "WHERE A.BAOGAORIQI BETWEEN :SQLDt1 AND :SQLDt2";
// The left joins keep a card in the list even when its operator or patient row is not found; the
// joined columns are then null.
constexpr char kDiseaseCardList[] =
    "SELECT A.LIUSHUISN, A.R_GUID, A.USERSN, A.KAPIANBIANHAO, A.BINGRENSN, A.TIANKARIQI, A.FABINGRIQI, "
    "A.BEIZHUXINXI, A.BINGRENXINGMING, A.BINGRENXINGMING_JIAZHANG, B.USERNAME, C.LXDH, C.XB, C.CSRQ, C.AAC002, "
    "C.WORKPLACE "
    "FROM G_CRBBGK A LEFT JOIN G_AE01_A1 B ON A.USERSN = B.USERSN LEFT JOIN G_JCXXB C ON A.BINGRENSN = C.AAC001 "
    "WHERE A.TIANKARIQI BETWEEN :SQLDt1 AND :SQLDt2";

// The aliases differ from the two lists above: here B is the patient and C the writer. The patient
// key is still A.BINGRENSN, so the same appended condition fits all three lists.
constexpr char kCertificateList[] =
    "SELECT A.WENSHUJILUHAO, A.BINGRENSN, A.SHUXIEZHESN, A.SHUXIESHIJIAN, A.WENSHUBIAOTI, A.BINGQING, "
    "A.ZHENDUANJICHULI, A.BEIZHUXINXI, B.AAC002, B.AAC003, B.XB, B.CSRQ, B.LXDZ_TXDZ, B.LXDH, "
    "C.USERNAME AS SHUXIEZHEMINGCHENG "
    "FROM G_YXZMWS A LEFT JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 LEFT JOIN G_AE01_A1 C ON A.SHUXIEZHESN = C.USERSN "
    "WHERE A.SHUXIESHIJIAN BETWEEN :SQLDt1 AND :SQLDt2";

const QString kReportDrug = QStringLiteral("SELECT MLSN, MC, PZWH, SCDWDZ, YPCFYF1, JX FROM G_3MMX WHERE MLSN = :MLSN");

// A null that still carries its type, so that an empty date or weight is bound as a null of that
// type and not as an untyped value.
QVariant nullOf(QMetaType::Type type)
{
    return QVariant(QMetaType(type));
}

// The parameters of the form's INSERT for the values of its sheet, the
// window's state aside. Refuses what the row could not keep as typed.
TBinds valueBinds(const TReportForm &form, const TFormValues &values, const QTime &timeOfDay)
{
    TBinds binds;
    for (const TFormField &f : form.Fields()) {
        const QString column = QLatin1String(f.Column);
        const QVariant value = values.value(column);
        switch (f.Kind) {
        case TFormFieldKind::Key:
        case TFormFieldKind::Guid:
        case TFormFieldKind::Stamp:
        case TFormFieldKind::Operator:
        case TFormFieldKind::Patient:
            // Not taken from the sheet: SaveReport binds key, GUID, operator and patient from the
            // state, and a stamp gets no bind here.
            break;
        case TFormFieldKind::Text:
        case TFormFieldKind::Memo: {
            const QString text = TrimBlanks(value.toString());
            // The length is counted after trimming, so outer blanks never cause a refusal. A Size
            // of 0 means no limit. Text that is too long is refused, not cut.
            if (f.Size > 0 && text.size() > f.Size)
                throw ERefusal(FormatText(_ucsvBaoGaoBiao_WenBenChaoChang, {f.Caption, f.Size}));
            binds << qMakePair(column, QVariant(text));
            break;
        }
        case TFormFieldKind::Choice: {
            // Only a code of the group is kept; anything else is "none chosen".
            const QString code = TrimBlanks(value.toString());
            bool ok = false;
            // Codes count from 1 up to the number of widgets. With three widgets "2" stays "2",
            // while "4", "x" and an empty text all become "0".
            const int n = code.toInt(&ok);
            binds << qMakePair(column, QVariant(ok && n >= 1 && n <= f.Widgets.size() ? QString::number(n)
                                                                                     : QStringLiteral("0")));
            break;
        }
        case TFormFieldKind::Flag:
            binds << qMakePair(column, QVariant(value.toBool()));
            break;
        case TFormFieldKind::Date: {
            QDateTime at;
            const TFormDateState state = ReadFormDate(value, timeOfDay, &at);
            // An unreadable date is refused in any field, an empty one only where the field is
            // required. An optional empty date goes on to be bound as null.
            if (state == TFormDateState::Invalid || (f.Required && state == TFormDateState::Empty))
                throw ERefusal(f.DateError);
            binds << qMakePair(column, state == TFormDateState::Valid ? QVariant(at) : nullOf(QMetaType::QDateTime));
            break;
        }
        case TFormFieldKind::Weight: {
            const QVariant number = ReadFormWeight(value);
            binds << qMakePair(column, number.isValid() ? number : nullOf(QMetaType::Double));
            break;
        }
        }
    }
    return binds;
}

} // namespace

PublicHealthReportData::PublicHealthReportData(TMyDataModule &dm) : m_dm(dm) {}

// Inserts a new report or replaces a stored one, within one key operation. The answer is the key
// and GUID the row now has, which the caller needs for a later save to replace this row; nothing
// is returned when the operation yields a negative key.
std::optional<TReportFormKey> PublicHealthReportData::SaveReport(const TReportForm &form,
                                                                 const TReportFormState &state,
                                                                 const TFormValues &values, const QTime &timeOfDay)
{
    TSqlKit &kit = SqlKit(m_dm);
    TReportFormKey saved;
    const qint64 key = kit.RunKeyOperation(
        {form.SaveOperation(), {{"LIUSHUISN", state.Key}, {"BINGRENSN", state.Patient}}},
        [&](WriteTransaction &tx) -> qint64 {
            if (state.Patient <= 0)
                throw ERefusal(_ucsvYaoPinBuLiangFanYingBaoGao_BaoCunCuoWu_WuBingRen);
            // Every value is checked before anything is drawn or deleted.
            TBinds binds = valueBinds(form, values, timeOfDay);
            // A negative key marks a report not stored yet: it gets the next sequence value and a
            // fresh GUID. Any other key takes the replace branch.
            qint64 k = state.Key;
            QString guid = TrimBlanks(state.Guid);
            if (k < 0) {
                k = kit.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
                guid = NewFormGuid();
            } else {
                // The stored report is replaced as a whole, under its own key
                // and GUID: a report has no revisions.
                tx.Execute(form.DeleteStatement(), {{QStringLiteral("LIUSHUISN"), k}});
                // A report that came without a GUID gets one on this save.
                if (guid.isEmpty())
                    guid = NewFormGuid();
            }
            binds << qMakePair(QStringLiteral("LIUSHUISN"), QVariant(k))
                  << qMakePair(QStringLiteral("R_GUID"), QVariant(guid))
                  << qMakePair(QStringLiteral("USERSN"), QVariant(state.UserSN))
                  << qMakePair(QStringLiteral("BINGRENSN"), QVariant(state.Patient));
            // The insert uses the binds built before the delete, so a value refused by valueBinds
            // leaves the stored row untouched.
            tx.Execute(form.InsertStatement(), binds, TRowGuard::ExactlyOne);
            saved = {k, guid};
            return k;
        });
    if (key < 0)
        return std::nullopt;
    return saved;
}

// The counterpart of SaveReport: each field of the form gets an entry under its column name,
// converted by its kind. No row for the key gives no value set at all, which differs from a set of
// empty values.
std::optional<TFormValues> PublicHealthReportData::LoadReport(const TReportForm &form, qint64 key)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(form.SelectStatement(), {{QStringLiteral("LIUSHUISN"), key}});
    TRowReader row(q);
    if (!row.Next())
        return std::nullopt;
    TFormValues values;
    for (const TFormField &f : form.Fields()) {
        const QString column = QLatin1String(f.Column);
        QVariant value;
        switch (f.Kind) {
        case TFormFieldKind::Key:
        case TFormFieldKind::Operator:
        case TFormFieldKind::Patient:
            value = row.Int64(f.Column);
            break;
        case TFormFieldKind::Guid:
        case TFormFieldKind::Text:
        case TFormFieldKind::Memo:
        case TFormFieldKind::Choice:
            value = TrimBlanks(row.Text(f.Column));
            break;
        case TFormFieldKind::Flag:
            value = row.Bool(f.Column);
            break;
        case TFormFieldKind::Stamp:
        case TFormFieldKind::Date:
            // A null column leaves the value invalid, so an empty date stays distinct from a real
            // one; the weight below likewise keeps null apart from 0.
            if (!row.IsNull(f.Column))
                value = row.DateTime(f.Column);
            break;
        case TFormFieldKind::Weight:
            if (!row.IsNull(f.Column))
                value = row.Double(f.Column);
            break;
        }
        values.insert(column, value);
    }
    return values;
}

// Runs the delete statement that SaveReport uses before its insert, here as an operation of its
// own, and passes on that operation's result.
bool PublicHealthReportData::DeleteReport(const TReportForm &form, qint64 key)
{
    return SqlKit(m_dm).RunWriteOperation({form.DeleteOperation(), {{"LIUSHUISN", key}}}, [&](WriteTransaction &tx) {
        tx.Execute(form.DeleteStatement(), {{QStringLiteral("LIUSHUISN"), key}});
    });
}

// Looks up one drug by its key, with its texts trimmed; an unknown key gives no drug.
std::optional<TReportDrug> PublicHealthReportData::ReadReportDrug(qint64 mlsn)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kReportDrug, {{QStringLiteral("MLSN"), mlsn}});
    TRowReader row(q);
    if (!row.Next())
        return std::nullopt;
    TReportDrug d;
    d.MLSN = row.Int64("MLSN");
    d.MC = TrimBlanks(row.Text("MC"));
    d.PZWH = TrimBlanks(row.Text("PZWH"));
    d.SCDWDZ = TrimBlanks(row.Text("SCDWDZ"));
    d.YPCFYF1 = TrimBlanks(row.Text("YPCFYF1"));
    d.JX = TrimBlanks(row.Text("JX"));
    return d;
}

// The form's table decides the statement once, at construction. Any table other than G_YPBLFYBGB
// gets the disease card list.
TReportListQuery::TReportListQuery(TMyDataModule &dm, const TReportForm &form)
    : TPeriodQuery(dm, form.Table() == QLatin1String("G_YPBLFYBGB") ? TSqlText(kAdverseReactionList)
                                                                    : TSqlText(kDiseaseCardList))
{
}

TQueryRows TReportListQuery::Run(const TQueryPeriod &period, qint64 patient)
{
    // Clears what an earlier run left, so that patient conditions do not pile up when the same
    // object runs again.
    Reset();
    Conditions().AndKey(" AND A.BINGRENSN = ", patient);
    // The form is not kept, so the statement itself tells which list this is and therefore which
    // date column to sort by.
    const bool adverse = SQLString().contains(QLatin1String("G_YPBLFYBGB"));
    SetPeriod(period);
    // Newest first, by the date the list is read by.
    return SortRowsByMoment(Open(), adverse ? QStringLiteral("BAOGAORIQI") : QStringLiteral("TIANKARIQI"), true);
}

TCertificateListQuery::TCertificateListQuery(TMyDataModule &dm) : TPeriodQuery(dm, kCertificateList) {}

TQueryRows TCertificateListQuery::Run(const TQueryPeriod &period, qint64 patient)
{
    Reset();
    Conditions().AndKey(" AND A.BINGRENSN = ", patient);
    SetPeriod(period);
    // The statement has no ORDER BY; the order comes from sorting the fetched rows here, by the
    // same column the period filters on.
    return SortRowsByMoment(Open(), QStringLiteral("SHUXIESHIJIAN"), true);
}
