/*
 * Converts values between clinical records and the database, and performs a few checks and side
 * effects inside a caller's write transaction. On the way in, the value helpers turn text,
 * decimals and dates into bind values; on the way out, the row readers fill order lines and
 * outpatient records by column name. The patient and backlog functions run on the WriteTransaction
 * they are given and leave its outcome to the caller. Bad input is mostly answered with ERefusal,
 * while a failed backlog revocation is answered with false.
 */
#include "UClinicalWriteHelpers.h"
#include "USqlKit.h"

#include "UDataGuards.h"
#include "UMoney.h"
#include "UPatientData.h"

#include <QVector>
#include <limits>

// The header declares these extern; without that declaration in view, a const at namespace scope
// would be private to this source file and the other stores could not link to it.
const QString kClinicalRefused_NoOperator = QStringLiteral("没有登录的操作员");
const QString kClinicalRefused_NoDate = QStringLiteral("日期时间没有录入或无效");

QVariant PlainText(const QString &text)
{
    // The driver writes a null string as NULL; the stores keep "" as "".
    return QVariant(text.isNull() ? QStringLiteral("") : text);
}

QVariant DecimalValue(double value)
{
    // Going through Money does the rounding before the value is bound: 1.23456 is written as
    // 1.2346.
    return Money::fromDouble(value).toVariant();
}

QVariant DecimalValue(Money value)
{
    return value.toVariant();
}

qint64 NumberOrNone(TRowReader &row, const char *column)
{
    // Only NULL becomes -1; a stored 0 stays 0.
    return row.IsNull(column) ? -1 : row.Int64(column);
}

// Fields are matched by name, so a query may select the columns in any order but must deliver
// every name read here, under an alias where its own differs.
_YiZhuMingXiRec OrderLineFromRow(TRowReader &row)
{
    _YiZhuMingXiRec l;
    l.MINGXIJILUSN = row.Int64("MINGXIJILUSN");
    l.MLSN = row.Int64("MLSN");
    l.MC = row.Text("MC");
    l.GG = row.Text("GG");
    l.DW = row.Text("DW");
    l.FENLEI = row.Text("FENLEI");
    l.YONGLIANG = row.Int("YONGLIANG");
    l.PINDU = row.Int("PINDU");
    l.TIANSHU = row.Int("TIANSHU");
    l.LINCHUANGYONGLIANG = row.Text("LINCHUANGYONGLIANG");
    l.YONGFA = row.Text("YONGFA");
    l.FENZUDADANHAO = row.Int64("FENZUDADANHAO");
    l.ZUNEIPAIXUHAO = row.Int64("ZUNEIPAIXUHAO");
    l.SHIFOUZIBEI = row.Bool("SHIFOUZIBEI");
    l.CAOYAOPAOZHI = row.Text("CAOYAOPAOZHI");
    l.SHIFOUZHENGDAN = row.Bool("SHIFOUZHENGDAN");
    l.ZHENGDANLEIXINGSN = row.Int64("ZHENGDANLEIXINGSN");
    l.YPSFJY = row.Bool("YPSFJY");
    l.YBLB = row.Text("YBLB");
    l.DANJIA_K1 = row.Money("DANJIA_K1");
    l.DANJIA_K2 = row.Money("DANJIA_K2");
    return l;
}

const QString &PatientRecordColumns()
{
    // Built on the first call and kept, so the returned reference stays valid. A column added here
    // needs its line in ReadPatientRecordColumns, and the reverse.
    static const QString columns = QStringLiteral(
        "A.MENZHENJILUSN, A.SHUXIEZHESN, A.MENZHENSHIJIAN, A.BINGRENSN, A.MENZHENLEIXING, A.CHUZHENFUZHEN, "
        "A.FABINGSHIJIAN, A.ZHILIAOXIAOGUO, A.ZHUSHU, A.BINGSHI, A.TIGEJIANCHA, A.FUZHUJIANCHA, A.MENZHENZHENDUAN, "
        "A.MENZHENCHULI, A.TIWEN, A.XUEYA1, A.XUEYA2, A.XUETANG, A.TIZHONG, A.MENZHENYIZHU, A.SHUXIESHIJIAN, "
        "A.SHENQIANZHESN, A.SHENQIANSHIJIAN, A.SHIFOUDAIBAN, A.SHIFOUZHONGYI, A.BIANZHENGFENXI, A.R_GUID, A.ICDBIANMA");
    return columns;
}

void ReadPatientRecordColumns(TRowReader &row, TPatientRecordRow &r)
{
    // The value is read as Money and only then turned into a double. A stored 0 stays 0.0, so it
    // remains distinct from a measurement not taken.
    const auto measured = [&row](const char *column) {
        return row.IsNull(column) ? -1.0 : row.Money(column).toDouble();
    };
    const auto key = [&row](const char *column) { return row.IsNull(column) ? qint64(-1) : row.Int64(column); };
    r.MENZHENJILUSN = key("MENZHENJILUSN");
    r.SHUXIEZHESN = key("SHUXIEZHESN");
    r.MENZHENSHIJIAN = row.DateTime("MENZHENSHIJIAN");
    r.BINGRENSN = key("BINGRENSN");
    r.MENZHENLEIXING = row.Text("MENZHENLEIXING");
    r.CHUZHENFUZHEN = row.Text("CHUZHENFUZHEN");
    r.FABINGSHIJIAN = row.DateTime("FABINGSHIJIAN");
    r.ZHILIAOXIAOGUO = row.Text("ZHILIAOXIAOGUO");
    r.ZHUSHU = row.Text("ZHUSHU");
    r.BINGSHI = row.Text("BINGSHI");
    r.TIGEJIANCHA = row.Text("TIGEJIANCHA");
    r.FUZHUJIANCHA = row.Text("FUZHUJIANCHA");
    r.MENZHENZHENDUAN = row.Text("MENZHENZHENDUAN");
    r.MENZHENCHULI = row.Text("MENZHENCHULI");
    r.TIWEN = measured("TIWEN");
    r.XUEYA1 = measured("XUEYA1");
    r.XUEYA2 = measured("XUEYA2");
    r.XUETANG = measured("XUETANG");
    r.TIZHONG = measured("TIZHONG");
    r.MENZHENYIZHU = row.Text("MENZHENYIZHU");
    r.SHUXIESHIJIAN = row.DateTime("SHUXIESHIJIAN");
    r.SHENQIANZHESN = key("SHENQIANZHESN");
    r.SHENQIANSHIJIAN = row.DateTime("SHENQIANSHIJIAN");
    r.SHIFOUDAIBAN = row.Bool("SHIFOUDAIBAN");
    r.SHIFOUZHONGYI = row.Bool("SHIFOUZHONGYI");
    r.BIANZHENGFENXI = row.Text("BIANZHENGFENXI");
    r.R_GUID = row.Text("R_GUID");
    r.ICDBIANMA = row.Text("ICDBIANMA");
}

QVariant DateTimeOrNull(const QDateTime &value)
{
    // The null variant still carries the date-time type, so the parameter is bound as a typed
    // NULL.
    return value.isValid() ? QVariant(value) : QVariant(QMetaType::fromType<QDateTime>());
}

QVariant RequiredDateTime(const QDateTime &value)
{
    if (!value.isValid())
        throw ERefusal(kClinicalRefused_NoDate);
    return QVariant(value);
}

QVariant RequiredDate(const QDate &value)
{
    // A default-constructed date and an impossible one such as 30 February are both invalid and
    // end here.
    if (!value.isValid())
        throw ERefusal(kClinicalRefused_NoDate);
    return QVariant(value);
}

void StampLastVisit(WriteTransaction &tx, qint64 bingrensn)
{
    // The count of updated rows doubles as the existence check: 0 rows means no such patient, so
    // no separate SELECT is needed.
    if (tx.Execute(QStringLiteral("UPDATE G_JCXXB SET ZUIJINJIUZHENSHIJIAN = LOCALTIMESTAMP WHERE AAC001 = :AAC001"),
                   {{QStringLiteral("AAC001"), bingrensn}})
        != 1)
        throw ERefusal(kPatientRefused_NotFound);
}

// The range test must come before the cast to int: 4294967297 cut to 32 bits would become 1 and
// could match another patient.
void RequirePatient(WriteTransaction &tx, qint64 bingrensn)
{
    // A number beyond the column's range names nobody.
    if (bingrensn <= 0 || bingrensn > std::numeric_limits<int>::max() || !PatientOnFile(tx, int(bingrensn)))
        throw ERefusal(kPatientRefused_NotFound);
}

bool RevokeOpenBacklogItems(TMyDataModule &dm, WriteTransaction &tx, const QStringList &kinds, qint64 document,
                            TmyUserSecurityData *usd)
{
    // Each kind gets its own numbered parameter: two kinds give ":LEIXING0, :LEIXING1" for the IN
    // list, with the values bound separately. The list of kinds must not be empty, as IN needs at
    // least one entry.
    QStringList placeholders;
    TBinds binds{{QStringLiteral("GUANLIANDANJUHAO"), document}};
    for (int i = 0; i < kinds.size(); ++i) {
        placeholders << QStringLiteral(":LEIXING%1").arg(i);
        binds.append({QStringLiteral("LEIXING%1").arg(i), kinds.at(i)});
    }
    // A document has one open item by the callers' rule; revoking every one
    // that matches keeps the backlog clean even if that rule was broken.
    QVector<qint64> items;
    QSqlQuery q = tx.Query(QStringLiteral("SELECT DANJUHAO FROM G_DAIBAN_A1 WHERE GUANLIANDANJUHAO = :GUANLIANDANJUHAO "
                                          "AND LEIXING IN (%1) ORDER BY DANJUHAO")
                               .arg(placeholders.join(QStringLiteral(", "))),
                           binds);
    {
        // All numbers are collected before the first revocation, so no item is changed while the
        // rows are still being fetched.
        TRowReader row(q);
        while (row.Next())
            items.append(row.Int64("DANJUHAO"));
    }
    // Stops at the first failure. Items revoked before it stay revoked within the transaction,
    // which is why the caller must not commit after false. With no matching item the answer is
    // true.
    for (qint64 item : items)
        if (!dm.DaiBan_CheXiao(item, usd))
            return false;
    return true;
}
