/*
 * Builds a throwaway program folder for a test and points the program's global state at it, then
 * undoes both. The constructor copies the template database, sets the program folder and creates
 * the settings module before the data module that uses it; the destructor goes the other way
 * round. FreshDatabaseTest holds one such folder per test and opens the connection in SetUp, so
 * dm(), settings() and folder() are valid only between SetUp and TearDown. The helpers at the end
 * run SQL on that connection and read the test server's description.
 */
#include "TestProgramFolder.h"

#include "UGloDefinition.h"
#include "UPardexaError.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

TestProgramFolder::TestProgramFolder()
{
    if (!m_dir.isValid())
        throw EPardexaError(QStringLiteral("cannot create a test folder"));
    QDir root(m_dir.path());
    root.mkpath(QStringLiteral("tmp_fb"));
    root.mkpath(QStringLiteral("lib"));
    root.mkpath(QStringLiteral("ov_dependence"));
    // QFile::copy does not overwrite and reports failure through its result, so a missing template
    // stops the test here instead of at the first query.
    if (!QFile::copy(TemplateDatabase(), DatabaseFile()))
        throw EPardexaError(QStringLiteral("cannot copy the template database ") + TemplateDatabase());
    // The copy takes over the template's permissions; a read-only template would otherwise give a
    // database that cannot be written.
    QFile(DatabaseFile()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::link(ClientLibrary(), Path() + QStringLiteral("lib/libfbclient.so"));

    SetProgramFolder(Path());
    m_settings = std::make_unique<TIniCfgDataModule>(Path());
    IniCfgDataModule = m_settings.get();
    // The random suffix gives each data module a name of its own, so tests that run one after
    // another in the same process do not share one.
    m_data = std::make_unique<TMyDataModule>(
        m_settings.get(), QStringLiteral("FDConnection_MainFireBird_") + QUuid::createUuid().toString(QUuid::Id128));
    // Tests never write into the system library folder.
    m_data->SetSystemLibraryFolder(Path() + QStringLiteral("syslib"));
    root.mkpath(QStringLiteral("syslib"));
    MyDataModule = m_data.get();
}

TestProgramFolder::~TestProgramFolder()
{
    // The globals are cleared only while they still point at this folder's modules; an instance
    // installed later by someone else is left alone.
    if (MyDataModule == m_data.get())
        MyDataModule = nullptr;
    if (IniCfgDataModule == m_settings.get())
        IniCfgDataModule = nullptr;
    // The data module was given a raw pointer to the settings, so it has to go first. The folder
    // itself is removed after this body, when m_dir is destroyed.
    m_data.reset();
    m_settings.reset();
    SetProgramFolder(QString());
}

QString TestProgramFolder::Path() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString TestProgramFolder::DatabaseFile() const
{
    return Path() + QString::fromUtf8(_TAPPConfig_Rec::Firebird_DB_FileName);
}

QString TestProgramFolder::TemplateDatabase()
{
    return QStringLiteral(PARDEXA_TEMPLATE_DB);
}

QString TestProgramFolder::ClientLibrary()
{
    return QStringLiteral(PARDEXA_FBCLIENT_LIBRARY);
}

void FreshDatabaseTest::SetUp()
{
    m_folder = std::make_unique<TestProgramFolder>();
    // Creating the folder does not connect, so the connection is opened here.
    dm().FDConnection_MainFireBird.Open();
}

void FreshDatabaseTest::TearDown()
{
    m_folder.reset();
}

// Returns the first column of the first row, or an invalid QVariant when the query has no row. The
// query is finished before returning, so no open cursor is left on the connection.
QVariant FreshDatabaseTest::scalar(const QString &sql)
{
    QSqlQuery q = SqlKit(dm()).OpenQuery(sql);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    return v;
}

void FreshDatabaseTest::exec(const QString &sql)
{
    QSqlQuery q(ConnectionDatabase(dm().FDConnection_MainFireBird));
    if (!q.exec(sql))
        throw EPardexaError(q.lastError().text());
}

QHash<QString, QString> TestServerEnvironment(const QString &root)
{
    QHash<QString, QString> env;
    QFile f((root.isEmpty() ? QStringLiteral(PARDEXA_TEST_FBSERVER_ROOT) : root) + QStringLiteral("/server.env"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n')) {
            // Splits at the first '=', so a value may contain more of them: "KEY=a=b" has eq = 3
            // and gives "KEY" and "a=b". Lines without '=' or with an empty key are skipped, and a
            // repeated key keeps its last value.
            const int eq = line.indexOf('=');
            if (eq > 0)
                env.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        }
    return env;
}
