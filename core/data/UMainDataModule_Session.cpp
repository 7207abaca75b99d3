// What the login reads: the operators who may log in, an operator's stored
// password and rights, the database's version row and rights switch, the
// system information the login window shows, and the session it fills.
#include "UMainDataModule.h"
#include "URowReader.h"
#include "USqlKit.h"

#include "UGloResourceString.h"
#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

// Runs the fixed queries behind a login and turns their rows into plain values, so callers see no
// open query. Each reader opens one of these constants through Kit() and steps through it with a
// TRowReader, where a row's columns are read only after Next() has succeeded. The first two
// queries share one filter, so an operator who is locked or lacks the operator role is missing
// from the list and has no password to compare. FillLoginSession does no password check itself; it
// reuses ReadOperatorRights to fill a session for the given operator.
const QString kLoginOperators = QStringLiteral(
    "SELECT USERSN, USERNAME, USERSEX, USERPICTURE FROM G_AE01_A1 WHERE ISLOCKED = FALSE AND ISOPERATORROLE = TRUE");
const QString kLoginPassword = QStringLiteral(
    "SELECT USERPASSWORD FROM G_AE01_A1 WHERE USERSN = :USERSN AND ISLOCKED = FALSE AND ISOPERATORROLE = TRUE");
// The left join keeps a granted or refused right even when G_AC03_A1 has no entry for it; its name
// column is then NULL.
const QString kOperatorRights = QStringLiteral(
    "SELECT A2.QUANXIANSN, A2.SHIFOUSHOUQUAN, A1.QUANXIANMINGCHENG FROM G_AC03_A2 A2 "
    "LEFT JOIN G_AC03_A1 A1 ON A1.QUANXIANSN = A2.QUANXIANSN WHERE A2.USERSN = :USERSN");
const QString kDataVersion = QStringLiteral("SELECT FIRST 1 V1, V2 FROM G_AC01");
const QString kRightsControl = QStringLiteral("SELECT FIRST 1 QIYONGQUANXIANKONGZHI FROM G_AC01");
const QString kEngineVersion = QStringLiteral("SELECT rdb$get_context('SYSTEM', 'ENGINE_VERSION') AS ENGINE_VERSION FROM RDB$DATABASE");
const QString kDatabaseFile = QStringLiteral("SELECT MON$DATABASE_NAME FROM MON$DATABASE");

} // namespace

QVector<TLoginOperatorRow> TMyDataModule::ReadLoginOperators()
{
    QVector<TLoginOperatorRow> rows;
    QSqlQuery q = Kit().OpenQuery(kLoginOperators);
    TRowReader row(q);
    while (row.Next())
        rows.append({row.Int("USERSN"), row.Trimmed("USERNAME"), row.Trimmed("USERSEX"),
                     row.IsNull("USERPICTURE") ? QByteArray() : row.Value("USERPICTURE").toByteArray()});
    return rows;
}

// Two kinds of nothing are kept apart: nullopt means no such operator may log in, while a set
// optional holding a null variant means the operator has no stored password.
// CaoZuoYuan_YanZhengMiMa answers NoMatch for the latter.
std::optional<QVariant> TMyDataModule::ReadLoginPassword(int usersn)
{
    QSqlQuery q = Kit().OpenQuery(kLoginPassword, {{QStringLiteral("USERSN"), usersn}});
    TRowReader row(q);
    std::optional<QVariant> stored;
    if (row.Next())
        stored = row.Value("USERPASSWORD");
    return stored;
}

QVector<_TQuanXianRecord> TMyDataModule::ReadOperatorRights(int usersn)
{
    QVector<_TQuanXianRecord> rights;
    QSqlQuery q = Kit().OpenQuery(kOperatorRights, {{QStringLiteral("USERSN"), usersn}});
    TRowReader row(q);
    while (row.Next()) {
        _TQuanXianRecord rec;
        rec.QUANXIANSN = row.Int("QUANXIANSN");
        rec.SHIFOUSHOUQUAN = row.Bool("SHIFOUSHOUQUAN");
        rec.QUANXIANMINGCHENG = row.Trimmed("QUANXIANMINGCHENG");
        rights.append(rec);
    }
    return rights;
}

TDataVersion TMyDataModule::ReadDataVersion()
{
    TDataVersion version;
    QSqlQuery q = Kit().OpenQuery(kDataVersion);
    TRowReader row(q);
    if (row.Next()) {
        // A NULL column leaves its variant invalid instead of 0. With V1 = 3 and V2 NULL,
        // Equals(3, 0) is therefore false.
        if (!row.IsNull("V1"))
            version.V1 = row.Int("V1");
        if (!row.IsNull("V2"))
            version.V2 = row.Int("V2");
    }
    return version;
}

bool TMyDataModule::ReadRightsControlEnabled()
{
    QSqlQuery q = Kit().OpenQuery(kRightsControl);
    TRowReader row(q);
    // The && keeps Bool from being read without a row; an empty G_AC01 counts as switched off.
    const bool enabled = row.Next() && row.Bool("QIYONGQUANXIANKONGZHI");
    return enabled;
}

QString TMyDataModule::ReadEngineVersion()
{
    QSqlQuery q = Kit().OpenQuery(kEngineVersion);
    TRowReader row(q);
    const QString version = row.Next() ? row.Trimmed("ENGINE_VERSION") : QString();
    return version;
}

QString TMyDataModule::ReadDatabaseFileName()
{
    QSqlQuery q = Kit().OpenQuery(kDatabaseFile);
    TRowReader row(q);
    const QString name = row.Next() ? row.Trimmed("MON$DATABASE_NAME") : QString();
    return name;
}

bool TMyDataModule::FillLoginSession(int usersn, TmyUserSecurityData *usd)
{
    ReadTransaction read(*this);
    // This comes first because it can fail: for an unknown operator it returns before writing to
    // usd, so the old rights list also stays.
    if (!CaoZuoYuan_TiQuXinXi(usersn, usd))
        return false;
    // Rights are appended below, so without clearing, a reused session would keep those of the
    // previous operator.
    usd->ClearRightList();
    for (const _TQuanXianRecord &right : ReadOperatorRights(usersn))
        usd->AppendRightItem(right.QUANXIANSN, right);
    DuXieGuiZeCanShuPeiZhi(true, usd->XiTongGuiZeCanShuRec);
    // The first lookup loads the dictionary that search codes need.
    GetHanZiPinYin_ByDBLookup(_dbFieldValue_Boolean_DummyTrue);
    return true;
}
