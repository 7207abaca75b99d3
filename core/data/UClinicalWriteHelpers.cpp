#include "UClinicalWriteHelpers.h"
#include "USqlKit.h"

#include "UDataGuards.h"
#include "UMoney.h"
#include "UQueryRows.h"

#include <QSqlQuery>
#include <QVector>
#include <limits>

QVariant PlainText(const QString &text)
{
    // The driver writes a null string as NULL; the stores keep "" as "".
    return QVariant(text.isNull() ? QStringLiteral("") : text);
}

QVariant DecimalValue(double value)
{
    return Money::fromDouble(value).toVariant();
}

QVariant DecimalValue(Money value)
{
    return value.toVariant();
}

_YiZhuMingXiRec OrderLineFromQuery(const QSqlQuery &q, int first)
{
    auto v = [&](int i) { return q.value(first + i); };
    _YiZhuMingXiRec l;
    l.MINGXIJILUSN = v(0).toLongLong();
    l.MLSN = v(1).toLongLong();
    l.MC = v(2).toString();
    l.GG = v(3).toString();
    l.DW = v(4).toString();
    l.FENLEI = v(5).toString();
    l.YONGLIANG = v(6).toInt();
    l.PINDU = v(7).toInt();
    l.TIANSHU = v(8).toInt();
    l.LINCHUANGYONGLIANG = v(9).toString();
    l.YONGFA = v(10).toString();
    l.FENZUDADANHAO = v(11).toLongLong();
    l.ZUNEIPAIXUHAO = v(12).toLongLong();
    l.SHIFOUZIBEI = v(13).toBool();
    l.CAOYAOPAOZHI = v(14).toString();
    l.SHIFOUZHENGDAN = v(15).toBool();
    l.ZHENGDANLEIXINGSN = v(16).toLongLong();
    l.YPSFJY = v(17).toBool();
    l.YBLB = v(18).toString();
    l.DANJIA_K1 = Money::fromVariant(v(19));
    l.DANJIA_K2 = Money::fromVariant(v(20));
    return l;
}

QVariant DateTimeOrNull(const QDateTime &value)
{
    return value.isValid() ? QVariant(value) : QVariant(QMetaType::fromType<QDateTime>());
}

QVariant RequiredDateTime(const QDateTime &value)
{
    if (!value.isValid())
        throw EGuardFailed();
    return QVariant(value);
}

QVariant RequiredDate(const QDate &value)
{
    if (!value.isValid())
        throw EGuardFailed();
    return QVariant(value);
}

void StampLastVisit(WriteTransaction &tx, qint64 bingrensn)
{
    tx.Execute(QStringLiteral("UPDATE G_JCXXB SET ZUIJINJIUZHENSHIJIAN = LOCALTIMESTAMP WHERE AAC001 = :AAC001"),
               {{QStringLiteral("AAC001"), bingrensn}}, TRowGuard::ExactlyOne);
}

void RequirePatient(WriteTransaction &tx, qint64 bingrensn)
{
    // A number beyond the column's range names nobody.
    if (bingrensn <= 0 || bingrensn > std::numeric_limits<int>::max() || !PatientOnFile(tx, int(bingrensn)))
        throw EGuardFailed();
}

bool RevokeOpenBacklogItems(TMyDataModule &dm, WriteTransaction &tx, const QStringList &kinds, qint64 document,
                            TmyUserSecurityData *usd)
{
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
    while (FetchNext(q))
        items.append(q.value(0).toLongLong());
    q.finish();
    for (qint64 item : items)
        if (!dm.DaiBan_CheXiao(item, usd))
            return false;
    return true;
}
