// What the login reads: the operators who may log in, an operator's stored
// password and rights, the database's version row and rights switch, the
// system information the login window shows, and the session it fills.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UGloResourceString.h"
#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

const QString kLoginOperators = QStringLiteral(
    "SELECT USERSN, USERNAME, USERSEX, USERPICTURE FROM G_AE01_A1 WHERE ISLOCKED = FALSE AND ISOPERATORROLE = TRUE");
const QString kLoginPassword = QStringLiteral(
    "SELECT USERPASSWORD FROM G_AE01_A1 WHERE USERSN = :USERSN AND ISLOCKED = FALSE AND ISOPERATORROLE = TRUE");
const QString kOperatorRights = QStringLiteral(
    "SELECT A2.QUANXIANSN, A2.SHIFOUSHOUQUAN, A1.QUANXIANMINGCHENG FROM G_AC03_A2 A2 "
    "LEFT JOIN G_AC03_A1 A1 ON A1.QUANXIANSN = A2.QUANXIANSN WHERE A2.USERSN = :USERSN");
const QString kDataVersion = QStringLiteral("SELECT FIRST 1 V1, V2 FROM G_AC01");
const QString kRightsControl = QStringLiteral("SELECT FIRST 1 QIYONGQUANXIANKONGZHI FROM G_AC01");
const QString kEngineVersion = QStringLiteral("SELECT rdb$get_context('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE");
const QString kDatabaseFile = QStringLiteral("SELECT MON$DATABASE_NAME FROM MON$DATABASE");

} // namespace

QVector<TLoginOperatorRow> TMyDataModule::ReadLoginOperators()
{
    QVector<TLoginOperatorRow> rows;
    QSqlQuery q = Kit().OpenQuery(kLoginOperators);
    while (FetchNext(q))
        rows.append({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                     q.value(3).isNull() ? QByteArray() : q.value(3).toByteArray()});
    q.finish();
    return rows;
}

std::optional<QVariant> TMyDataModule::ReadLoginPassword(int usersn)
{
    QSqlQuery q = Kit().OpenQuery(kLoginPassword, {{QStringLiteral("USERSN"), usersn}});
    std::optional<QVariant> stored;
    if (FetchNext(q))
        stored = q.value(0);
    q.finish();
    return stored;
}

QVector<_TQuanXianRecord> TMyDataModule::ReadOperatorRights(int usersn)
{
    QVector<_TQuanXianRecord> rights;
    QSqlQuery q = Kit().OpenQuery(kOperatorRights, {{QStringLiteral("USERSN"), usersn}});
    while (FetchNext(q)) {
        _TQuanXianRecord rec;
        rec.QUANXIANSN = q.value(0).toInt();
        rec.SHIFOUSHOUQUAN = q.value(1).toBool();
        rec.QUANXIANMINGCHENG = q.value(2).isNull() ? QString() : q.value(2).toString().trimmed();
        rights.append(rec);
    }
    q.finish();
    return rights;
}

TDataVersion TMyDataModule::ReadDataVersion()
{
    TDataVersion version;
    QSqlQuery q = Kit().OpenQuery(kDataVersion);
    if (FetchNext(q)) {
        if (!q.value(0).isNull())
            version.V1 = q.value(0).toInt();
        if (!q.value(1).isNull())
            version.V2 = q.value(1).toInt();
    }
    q.finish();
    return version;
}

bool TMyDataModule::ReadRightsControlEnabled()
{
    QSqlQuery q = Kit().OpenQuery(kRightsControl);
    const bool enabled = FetchNext(q) && q.value(0).toBool();
    q.finish();
    return enabled;
}

QString TMyDataModule::ReadEngineVersion()
{
    QSqlQuery q = Kit().OpenQuery(kEngineVersion);
    const QString version = FetchNext(q) ? q.value(0).toString().trimmed() : QString();
    q.finish();
    return version;
}

QString TMyDataModule::ReadDatabaseFileName()
{
    QSqlQuery q = Kit().OpenQuery(kDatabaseFile);
    const QString name = FetchNext(q) ? q.value(0).toString().trimmed() : QString();
    q.finish();
    return name;
}

bool TMyDataModule::FillLoginSession(int usersn, TmyUserSecurityData *usd)
{
    ReadTransaction read(*this);
    if (!CaoZuoYuan_TiQuXinXi(usersn, usd))
        return false;
    usd->ClearRightList();
    for (const _TQuanXianRecord &right : ReadOperatorRights(usersn))
        usd->AppendRightItem(right.QUANXIANSN, right);
    DuXieGuiZeCanShuPeiZhi(true, usd->XiTongGuiZeCanShuRec);
    // The first lookup loads the dictionary that search codes need.
    GetHanZiPinYin_ByDBLookup(_dbFieldValue_Boolean_DummyTrue);
    return true;
}
