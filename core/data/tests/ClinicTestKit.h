#pragma once
// Small pieces the money and front-desk tests share: amounts written as text,
// patients on file, whole-table fingerprints to show that a failed operation
// left everything as it was, and a second workstation on the same database.

#include "TestProgramFolder.h"
#include "UMainDataModule.h"
#include "UMoney.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

// An amount as the clinic writes it ("12.40", "-30").
inline Money Yuan(const char *text)
{
    const auto m = Money::parse(QString::fromLatin1(text));
    EXPECT_TRUE(m.has_value()) << text;
    return m.value_or(Money());
}

// Statements that make one catalogue column fail to read for one item: the
// column becomes a value worked out at each fetch that divides by zero for
// that item, as a stored value that overflows or no longer converts would. A
// read taking the column meets the error only when it reaches that item.
inline QStringList CatalogueColumnFailingFor(const QString &column, qint64 mlsn)
{
    return {QStringLiteral("ALTER TABLE G_3MMX DROP %1").arg(column),
            QStringLiteral("ALTER TABLE G_3MMX ADD %1 COMPUTED BY (CAST(1 / (MLSN - %2) AS VARCHAR(10)))")
                .arg(column)
                .arg(mlsn)};
}

inline qint64 NewPatient(TMyDataModule &dm, const QString &name)
{
    TPatientData pd;
    pd.aac003 = name;
    pd.xb = QStringLiteral("男");
    const qint64 id = dm.RenYuan_ZengJiaDangAn(pd, nullptr);
    EXPECT_GT(id, 0);
    return id;
}

// Every row of a table as text, in key order: two equal fingerprints mean
// nothing in the table changed.
inline QStringList TableFingerprint(TMyDataModule &dm, const QString &table)
{
    QStringList rows;
    QSqlQuery q = SqlKit(dm).OpenQuery(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY 1, 2"));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        rows << cells.join(QLatin1Char('|'));
    }
    q.finish();
    return rows;
}

// Fingerprints of several tables at once.
inline QMap<QString, QStringList> TablesFingerprint(TMyDataModule &dm, const QStringList &tables)
{
    QMap<QString, QStringList> all;
    for (const QString &t : tables)
        all.insert(t, TableFingerprint(dm, t));
    return all;
}

// Runs `there` on a second workstation (a connection of its own on its own
// thread, on the same database file) while `here` runs on the test's own
// connection, and returns when both are done. The second data module is
// created, used and removed on its thread only.
inline void RunOnTwoWorkstations(TMyDataModule &first, const std::function<void(TMyDataModule &)> &there,
                                 const std::function<void()> &here)
{
    std::promise<void> ready, go, finished, release;
    std::future<void> goSignal = go.get_future(), releaseSignal = release.get_future();
    std::string failure;
    const TConnectionParams params = first.FDConnection_MainFireBird.Params;
    std::thread other([&] {
        try {
            TMyDataModule second(nullptr, QStringLiteral("SecondWorkstation"));
            // The first connection prepared the embedded engine already; the
            // second only needs the same parameters.
            second.FDConnection_MainFireBird.OnBeforeConnect = nullptr;
            second.FDConnection_MainFireBird.Params = params;
            second.FDConnection_MainFireBird.Open();
            ready.set_value();
            goSignal.wait();
            there(second);
            finished.set_value();
            releaseSignal.wait();
        } catch (const std::exception &e) {
            failure = e.what();
            try { ready.set_value(); } catch (...) {}
            try { finished.set_value(); } catch (...) {}
        }
    });
    ready.get_future().wait();
    go.set_value();
    here();
    finished.get_future().wait();
    release.set_value();
    other.join();
    EXPECT_TRUE(failure.empty()) << failure;
}

// The number the database gives a data module's connection (its attachment).
inline qint64 AttachmentOf(TMyDataModule &dm)
{
    QSqlQuery q = SqlKit(dm).OpenQuery(QStringLiteral("SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE"));
    const qint64 id = q.next() ? q.value(0).toLongLong() : -1;
    q.finish();
    return id;
}

// Waits until the connection `attachment` has a transaction open, as a
// connection of its own (on the calling thread) sees it in the monitoring
// tables: a write that began then cannot miss what another desk commits
// afterwards. A held transaction that commits after this makes the two
// desks overlap for certain. The bound only stops a test that went wrong.
inline bool AwaitTransactionOf(const TConnectionParams &params, qint64 attachment)
{
    TMyDataModule watcher(nullptr, QStringLiteral("Watcher"));
    watcher.FDConnection_MainFireBird.OnBeforeConnect = nullptr;
    watcher.FDConnection_MainFireBird.Params = params;
    watcher.FDConnection_MainFireBird.Open();
    for (int poll = 0; poll < 30000; ++poll) {
        // Each stand-alone read is a transaction of its own and so reads a
        // fresh picture of the monitoring tables.
        QSqlQuery q = SqlKit(watcher).OpenQuery(
            QStringLiteral("SELECT COUNT(*) AS N FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = :A"),
            {{QStringLiteral("A"), attachment}});
        const bool begun = q.next() && q.value(0).toInt() > 0;
        q.finish();
        if (begun)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Runs `here` on the test's own desk while another desk (a connection of its
// own) holds a write transaction in which `hold` ran, uncommitted; that desk
// commits once this desk's transaction has begun, so the two always overlap
// and this desk cannot see the other's work in its first attempt. When
// `hold` fails, this desk goes on alone and the test sees the failure.
inline void WhileAnotherDeskHolds(TMyDataModule &dm, const std::function<void(TMyDataModule &)> &hold,
                                  const std::function<void()> &here)
{
    const qint64 attachment = AttachmentOf(dm);
    const TConnectionParams params = dm.FDConnection_MainFireBird.Params;
    std::promise<void> held;
    std::future<void> heldSignal = held.get_future();
    bool signalled = false;
    RunOnTwoWorkstations(
        dm,
        [&](TMyDataModule &other) {
            EXPECT_TRUE(SqlKit(other).RunWriteOperation({"Held", {}}, [&](WriteTransaction &) {
                hold(other);
                signalled = true;
                held.set_value();
                EXPECT_TRUE(AwaitTransactionOf(params, attachment));
            })) << TMyDataModule::LastFailure().Reason.toStdString();
            if (!signalled)
                held.set_value();
        },
        [&] {
            heldSignal.wait();
            here();
        });
}

