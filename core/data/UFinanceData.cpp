// The finance journal: income (G_AE30) and expense (G_AE31) entries booked by
// hand, never changed or deleted; a wrong entry is voided in place, once.
#include "UFinanceData.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "USqlKit.h"

namespace {

// The two journals differ only in their table and their words.
struct TJournal {
    // Operation names handed to the kit with each run. Bare pointers are enough because income()
    // and expense() fill them from string literals, which live as long as the process.
    const char *BookOperation;
    const char *VoidOperation;
    QString Book;   // the INSERT of an entry
    QString Void;   // the UPDATE that voids one
    QString NoName; // the refusal of an entry without a subject
};

// Puts the table name in with arg(), since SQL cannot bind a table name as a parameter; it comes
// from the literals in income() and expense(), not from user input. The server supplies the row id
// and both timestamps, and a new entry starts valid with its void columns NULL. The other values
// are bound by name in book(), so a placeholder renamed here must be renamed there too.
QString bookStatement(const char *table)
{
    return QStringLiteral("INSERT INTO %1 (R_GUID, R_LASTMODIFYTIME, MINGXIJILUSN, CAOZUOYUANSN, DENGZHANGSHIJIAN, "
                          "CAIWUSHIJIAN, JINE, MINGCHENG, BZXX, YOUXIAOBIAOZHI, ZUOFEIZHESN, ZUOFEISHIJIAN) VALUES "
                          "(FUN_GENUUID_D(), LOCALTIMESTAMP, :MINGXIJILUSN, :CAOZUOYUANSN, LOCALTIMESTAMP, "
                          ":CAIWUSHIJIAN, :JINE, :MINGCHENG, :BZXX, TRUE, NULL, NULL)")
        .arg(QLatin1String(table));
}

// Only a valid entry is voided: a second void, or one of an unknown number,
// changes nothing.
QString voidStatement(const char *table)
{
    // The validity test is part of the UPDATE itself, so no separate read is needed, and the
    // operator and time of the first void stay as they were. The number of rows changed tells
    // voidEntry() whether it hit a valid entry.
    return QStringLiteral("UPDATE %1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, YOUXIAOBIAOZHI = FALSE, "
                          "ZUOFEIZHESN = :ZUOFEIZHESN, ZUOFEISHIJIAN = LOCALTIMESTAMP "
                          "WHERE MINGXIJILUSN = :MINGXIJILUSN AND YOUXIAOBIAOZHI = TRUE")
        .arg(QLatin1String(table));
}

} // namespace

// These stand outside the unnamed namespaces because the header declares them extern for other
// code to compare with or show.
const QString kFinanceRefused_NoDate = QStringLiteral("必须选择财务日期");
const QString kFinanceRefused_NoEntry = QStringLiteral("该账目不存在或已经作废");

namespace {

// Built on the first call and shared by later ones; C++ makes this initialisation safe between
// threads. The order of the initialisers must follow the order of the fields in TJournal.
const TJournal &income()
{
    static const TJournal journal{"CaiWuShouZhi_ShouRuDengZhang", "CaiWuShouZhi_ShouRuZuoFei",
                                               bookStatement("G_AE30"), voidStatement("G_AE30"),
                                               QStringLiteral("必须录入收入科目名称")};
    return journal;
}

const TJournal &expense()
{
    static const TJournal journal{"CaiWuShouZhi_ZhiChuDengZhang", "CaiWuShouZhi_ZhiChuZuoFei",
                                               bookStatement("G_AE31"), voidStatement("G_AE31"),
                                               QStringLiteral("必须录入支出科目名称")};
    return journal;
}

// The common path of both bookings. The checks, the new number and the INSERT run inside one kit
// operation; an ERefusal thrown from the lambda ends it before anything is inserted, and the
// caller then gets -1.
qint64 book(TSqlKit &kit, const TJournal &journal, TmyUserSecurityData *usd, Money jine,
            const QDateTime &caiwushijian, const QString &mingcheng, const QString &bzxx)
{
    // Without a user the entry is booked under operator -1 instead of being refused.
    const int operatorSN = usd ? usd->UserSN : -1;
    return kit.RunKeyOperation({journal.BookOperation, {{"CAOZUOYUANSN", operatorSN}}}, [&](WriteTransaction &tx) {
        // An entry without an accounting date would drop out of every period,
        // one without a subject out of the summary by subject.
        if (!caiwushijian.isValid())
            throw ERefusal(kFinanceRefused_NoDate);
        // Blanks alone count as no subject. The trimmed copy serves this test only; the text is
        // passed on as it was entered.
        if (mingcheng.trimmed().isEmpty())
            throw ERefusal(journal.NoName);
        RequireAmountInRange(jine);
        // Drawn after the checks, so an entry they refuse uses up no number. Both journals take
        // their numbers from this one sequence.
        const qint64 number = kit.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
        tx.Execute(journal.Book,
                   {{QStringLiteral("MINGXIJILUSN"), number},
                    {QStringLiteral("CAOZUOYUANSN"), operatorSN},
                    {QStringLiteral("CAIWUSHIJIAN"), caiwushijian},
                    {QStringLiteral("JINE"), Bind::Amount(jine)},
                    {QStringLiteral("MINGCHENG"), Bind::Text(mingcheng)},
                    {QStringLiteral("BZXX"), Bind::Text(bzxx)}},
                   TRowGuard::ExactlyOne);
        // The caller receives this as the entry number, which is what voiding the entry later asks
        // for.
        return number;
    });
}

// The common path of both voids. No row changed means the number is unknown in this journal or its
// entry is already void; the UPDATE cannot tell the two apart, so both get the same refusal and
// the answer False.
bool voidEntry(TSqlKit &kit, const TJournal &journal, TmyUserSecurityData *usd, qint64 mingxijiluhao)
{
    return kit.RunWriteOperation({journal.VoidOperation, {{"MINGXIJILUSN", mingxijiluhao}}}, [&](WriteTransaction &tx) {
        if (tx.Execute(journal.Void,
                       {{QStringLiteral("ZUOFEIZHESN"), usd ? usd->UserSN : -1},
                        {QStringLiteral("MINGXIJILUSN"), mingxijiluhao}})
            < 1)
            throw ERefusal(kFinanceRefused_NoEntry);
    });
}

} // namespace

// Holds only a reference to the kit, so the object must not outlive the module it was made from.
FinanceData::FinanceData(TMyDataModule &dm) : m_kit(SqlKit(dm)) {}

qint64 FinanceData::CaiWuShouZhi_ShouRuDengZhang(TmyUserSecurityData *usd, Money jine, const QDateTime &caiwushijian,
                                                 const QString &mingcheng, const QString &bzxx)
{
    return book(m_kit, income(), usd, jine, caiwushijian, mingcheng, bzxx);
}

bool FinanceData::CaiWuShouZhi_ShouRuZuoFei(TmyUserSecurityData *usd, qint64 mingxijiluhao)
{
    // The search covers G_AE30 alone: a number that exists only among the expenses is refused as
    // not on file, not voided there.
    return voidEntry(m_kit, income(), usd, mingxijiluhao);
}

qint64 FinanceData::CaiWuShouZhi_ZhiChuDengZhang(TmyUserSecurityData *usd, Money jine, const QDateTime &caiwushijian,
                                                 const QString &mingcheng, const QString &bzxx)
{
    return book(m_kit, expense(), usd, jine, caiwushijian, mingcheng, bzxx);
}

bool FinanceData::CaiWuShouZhi_ZhiChuZuoFei(TmyUserSecurityData *usd, qint64 mingxijiluhao)
{
    // Searches G_AE31 alone, the counterpart of the income void.
    return voidEntry(m_kit, expense(), usd, mingxijiluhao);
}

// ---------------------------------------------------------------------------
// The facade's finance journal operations

qint64 TMyDataModule::CaiWuShouZhi_ShouRuDengZhang(TmyUserSecurityData *usd, Money jine, const QDateTime &caiwushijian,
                                                   const QString &mingcheng, const QString &bzxx)
{
    // The temporary lives until the end of this statement, which covers the whole call. It carries
    // no state of its own, so the facade makes a new one for each operation.
    return FinanceData(*this).CaiWuShouZhi_ShouRuDengZhang(usd, jine, caiwushijian, mingcheng, bzxx);
}

bool TMyDataModule::CaiWuShouZhi_ShouRuZuoFei(TmyUserSecurityData *usd, qint64 mingxijiluhao)
{
    return FinanceData(*this).CaiWuShouZhi_ShouRuZuoFei(usd, mingxijiluhao);
}

qint64 TMyDataModule::CaiWuShouZhi_ZhiChuDengZhang(TmyUserSecurityData *usd, Money jine, const QDateTime &caiwushijian,
                                                   const QString &mingcheng, const QString &bzxx)
{
    return FinanceData(*this).CaiWuShouZhi_ZhiChuDengZhang(usd, jine, caiwushijian, mingcheng, bzxx);
}

bool TMyDataModule::CaiWuShouZhi_ZhiChuZuoFei(TmyUserSecurityData *usd, qint64 mingxijiluhao)
{
    return FinanceData(*this).CaiWuShouZhi_ZhiChuZuoFei(usd, mingxijiluhao);
}
