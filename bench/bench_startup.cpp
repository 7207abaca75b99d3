// What the clinic waits for at the start of a day, on a database holding
// 100,000 patients: from start to the login window (settings, data module,
// embedded connect, operator list and system information), and from pressing
// "登录" to the main window showing the operator (password check, session,
// rule parameters, status line) plus the recent-patients menu.
#include "PatientGenerator.h"
#include "TestProgramFolder.h"
#include "ULoginFrm.h"
#include "UMainFrm.h"
#include "UPardexaApplication.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QListWidget>

namespace {

QString g_folder;

void Startup_ToLoginWindow(benchmark::State &state)
{
    for (auto _ : state) {
        TIniCfgDataModule settings(g_folder);
        IniCfgDataModule = &settings;
        TMyDataModule data(&settings, QStringLiteral("bench_start"));
        data.SetSystemLibraryFolder(g_folder + QStringLiteral("syslib"));
        MyDataModule = &data;
        data.FDConnection_MainFireBird.Open();
        auto *login = new TLoginFrm(nullptr);
        benchmark::DoNotOptimize(login->m_ListBox_User->count());
        delete login;
        MyDataModule = nullptr;
        IniCfgDataModule = nullptr;
    }
}
BENCHMARK(Startup_ToLoginWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

void Login_ToMainWindow(benchmark::State &state)
{
    TIniCfgDataModule settings(g_folder);
    IniCfgDataModule = &settings;
    TMyDataModule data(&settings, QStringLiteral("bench_login"));
    data.SetSystemLibraryFolder(g_folder + QStringLiteral("syslib"));
    MyDataModule = &data;
    for (auto _ : state) {
        TMainFrm::SetLoginDialogRunner([](TMainFrm *owner) {
            auto *login = new TLoginFrm(owner);
            login->setAttribute(Qt::WA_DeleteOnClose, false);
            login->m_ImageControl_UserClick(login->m_ListBox_User->item(0));
            login->m_Edit_Password->setText(QString::fromUtf8(kTestAdminPassword));
            login->Button_LoginClick();
            const int result = login->result();
            delete login;
            return result;
        });
        auto *frm = new TMainFrm;
        frm->Action_JinQiBingRenExecute();
        benchmark::DoNotOptimize(frm->Label_StatusBar_UserName->text());
        state.PauseTiming();
        delete frm;
        state.ResumeTiming();
    }
    TMainFrm::SetLoginDialogRunner(nullptr);
    MyDataModule = nullptr;
    IniCfgDataModule = nullptr;
}
BENCHMARK(Login_ToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TPardexaApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // One program folder for the whole run: the embedded engine keeps the
    // lock folder it first saw for the life of the process.
    static QTemporaryDir keep;
    g_folder = keep.path() + QLatin1Char('/');
    for (const char *sub : {"tmp_fb", "lib", "ov_dependence", "syslib"})
        QDir().mkpath(g_folder + QString::fromLatin1(sub));
    QFile::copy(TestProgramFolder::TemplateDatabase(), g_folder + QStringLiteral("TAVO_DATA.FDB"));
    QFile(g_folder + QStringLiteral("TAVO_DATA.FDB")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::link(TestProgramFolder::ClientLibrary(), g_folder + QStringLiteral("lib/libfbclient.so"));
    SetProgramFolder(g_folder);
    {
        TIniCfgDataModule settings(g_folder);
        TMyDataModule data(&settings, QStringLiteral("bench_fill"));
        data.SetSystemLibraryFolder(g_folder + QStringLiteral("syslib"));
        data.FDConnection_MainFireBird.Open();
        GeneratePatients(data, 100000);
    }
    SetProgramFolder(g_folder);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
