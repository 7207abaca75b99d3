// The finance journal: income (G_AE30) and expense (G_AE31) entries booked by
// hand, never changed or deleted; a wrong entry is voided in place, once.
#include "UMainDataModule.h"
#include "USqlKit.h"

namespace {

const QString kIncome = QStringLiteral("G_AE30");
const QString kExpense = QStringLiteral("G_AE31");

// The two journals differ only in their table (a constant of this file).
QString bookStatement(const QString &table)
{
    return QStringLiteral("INSERT INTO %1 (R_GUID, R_LASTMODIFYTIME, MINGXIJILUSN, CAOZUOYUANSN, DENGZHANGSHIJIAN, "
                          "CAIWUSHIJIAN, JINE, MINGCHENG, BZXX, YOUXIAOBIAOZHI, ZUOFEIZHESN, ZUOFEISHIJIAN) VALUES "
                          "(FUN_GENUUID_D(), LOCALTIMESTAMP, :MINGXIJILUSN, :CAOZUOYUANSN, LOCALTIMESTAMP, "
                          ":CAIWUSHIJIAN, :JINE, :MINGCHENG, :BZXX, TRUE, NULL, NULL)")
        .arg(table);
}

QString voidStatement(const QString &table)
{
    return QStringLiteral("UPDATE %1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, YOUXIAOBIAOZHI = FALSE, "
                          "ZUOFEIZHESN = :ZUOFEIZHESN, ZUOFEISHIJIAN = LOCALTIMESTAMP "
                          "WHERE MINGXIJILUSN = :MINGXIJILUSN AND YOUXIAOBIAOZHI = TRUE")
        .arg(table);
}

qint64 book(TMyDataModule &dm, const QString &table, TmyUserSecurityData *usd, Money jine,
            const QDateTime &caiwushijian, const QString &mingcheng, const QString &bzxx)
{
    // An entry without an accounting date would drop out of every period,
    // one without a subject out of the summary by subject.
    if (!caiwushijian.isValid() || mingcheng.trimmed().isEmpty())
        return -1;
    return SqlKit(dm).RunKeyOperation(QStringLiteral("SEQ_KB02"), [&](WriteTransaction &tx, qint64 number) {
        tx.Execute(bookStatement(table),
                   {{QStringLiteral("MINGXIJILUSN"), number},
                    {QStringLiteral("CAOZUOYUANSN"), usd ? usd->UserSN : -1},
                    {QStringLiteral("CAIWUSHIJIAN"), caiwushijian},
                    {QStringLiteral("JINE"), jine.toVariant()},
                    {QStringLiteral("MINGCHENG"), Bind::Text(mingcheng)},
                    {QStringLiteral("BZXX"), Bind::Text(bzxx)}},
                   TRowGuard::AtLeastOne);
    });
}

bool voidEntry(TMyDataModule &dm, const QString &table, TmyUserSecurityData *usd, qint64 mingxijiluhao)
{
    return SqlKit(dm).RunWriteOperation([&](WriteTransaction &tx) {
        // Only a valid entry is voided: a second void, or one of an unknown
        // number, changes nothing and fails.
        tx.Execute(voidStatement(table),
                   {{QStringLiteral("ZUOFEIZHESN"), usd ? usd->UserSN : -1},
                    {QStringLiteral("MINGXIJILUSN"), mingxijiluhao}},
                   TRowGuard::AtLeastOne);
    });
}

} // namespace

qint64 TMyDataModule::CaiWuShouZhi_ShouRuDengZhang(TmyUserSecurityData *usd, Money jine, const QDateTime &caiwushijian,
                                                   const QString &mingcheng, const QString &bzxx)
{
    return book(*this, kIncome, usd, jine, caiwushijian, mingcheng, bzxx);
}

bool TMyDataModule::CaiWuShouZhi_ShouRuZuoFei(TmyUserSecurityData *usd, qint64 mingxijiluhao)
{
    return voidEntry(*this, kIncome, usd, mingxijiluhao);
}

qint64 TMyDataModule::CaiWuShouZhi_ZhiChuDengZhang(TmyUserSecurityData *usd, Money jine, const QDateTime &caiwushijian,
                                                   const QString &mingcheng, const QString &bzxx)
{
    return book(*this, kExpense, usd, jine, caiwushijian, mingcheng, bzxx);
}

bool TMyDataModule::CaiWuShouZhi_ZhiChuZuoFei(TmyUserSecurityData *usd, qint64 mingxijiluhao)
{
    return voidEntry(*this, kExpense, usd, mingxijiluhao);
}
