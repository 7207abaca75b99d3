#pragma once
// A program folder of its own for one test: a fresh copy of the template
// clinic database, the embedded lock folder, the client library, an empty
// library source folder and a settings file, with the data modules on it.

#include "UIniCfgDataModule.h"
#include "UMainDataModule.h"
#include "USqlKit.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QTemporaryDir>
#include <memory>

// The password of the template database's first administrator (USERSN 1).
inline constexpr const char *kTestAdminPassword = PARDEXA_TEST_ADMIN_PASSWORD;

class TestProgramFolder
{
public:
    // Lays out the folder and points the program at it; does not connect.
    TestProgramFolder();
    ~TestProgramFolder();

    QString Path() const; // with a trailing separator
    QString DatabaseFile() const;
    static QString TemplateDatabase();
    static QString ClientLibrary();

    // Settings store and data module on this folder, installed as the
    // program's single instances.
    TIniCfgDataModule &Settings() { return *m_settings; }
    TMyDataModule &Data() { return *m_data; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TIniCfgDataModule> m_settings;
    std::unique_ptr<TMyDataModule> m_data;
};

// What the private test server (tests/fbserver/start.sh) wrote about itself:
// PARDEXA_TEST_FB_HOST, _PORT, _USER, _PASSWORD, _DATABASE. Empty when no
// server runs in that folder; by default the one the test run starts.
QHash<QString, QString> TestServerEnvironment(const QString &root = QString());

// Fixture: every test gets its own connected embedded database.
class FreshDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    TMyDataModule &dm() { return m_folder->Data(); }
    TIniCfgDataModule &settings() { return m_folder->Settings(); }
    TestProgramFolder &folder() { return *m_folder; }
    // One value of a SELECT, read on the test's connection.
    QVariant scalar(const QString &sql);
    // Runs a statement and commits it, outside the module's operations.
    void exec(const QString &sql);

private:
    std::unique_ptr<TestProgramFolder> m_folder;
};
