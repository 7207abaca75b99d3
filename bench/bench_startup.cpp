// What the clinic waits for at the start of a day, on a database holding
// 100,000 patients: from starting the program to its login window shown (the
// real program as a process: loading, settings, data modules, embedded
// connect, operator list and system information), and from pressing "登录"
// to the main window showing the operator (password check, session, rule
// parameters, status line) plus the recent-patients menu.
#include "MachineLoad.h"
#include "PatientGenerator.h"
#include "TestProgramFolder.h"
#include "ULoginFrm.h"
#include "UMainFrm.h"
#include "UPardexaApplication.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString g_folder;

// The program is started as the clinic starts it; the test-answer hook
// reports the login window as soon as it is shown and then cancels it.
void Startup_ToLoginWindow(benchmark::State &state)
{
    const QString program = g_folder + QStringLiteral("pardexa");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PARDEXA_TEST_ANSWERS"), QStringLiteral("cancel-login"));
    double fastest = 1e9, slowest = 0;
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setReadChannel(QProcess::StandardError);
        QElapsedTimer clock;
        clock.start();
        p.start(program, {});
        QByteArray output;
        while (!output.contains("login window shown") && p.waitForReadyRead(30000))
            output += p.readAllStandardError();
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (!output.contains("login window shown")) {
            state.SkipWithError("the login window was not shown");
            break;
        }
        state.SetIterationTime(seconds);
        fastest = qMin(fastest, seconds);
        slowest = qMax(slowest, seconds);
        p.waitForFinished(30000);
    }
    state.counters["fastest_ms"] = fastest * 1e3;
    ReportLoadAndWorst(state, slowest);
}
BENCHMARK(Startup_ToLoginWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void Login_ToMainWindow(benchmark::State &state)
{
    TIniCfgDataModule settings(g_folder);
    IniCfgDataModule = &settings;
    TMyDataModule data(&settings, QStringLiteral("bench_login"));
    data.SetSystemLibraryFolder(g_folder + QStringLiteral("syslib"));
    MyDataModule = &data;
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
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
        worst = qMax(worst, clock.nsecsElapsed() / 1e9);
        state.PauseTiming();
        delete frm;
        state.ResumeTiming();
    }
    TMainFrm::SetLoginDialogRunner(nullptr);
    MyDataModule = nullptr;
    IniCfgDataModule = nullptr;
    ReportLoadAndWorst(state, worst);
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
    const QString program = g_folder + QStringLiteral("pardexa");
    QFile::copy(QStringLiteral(PARDEXA_BINARY), program); // it runs from its own folder
    QFile(program).setPermissions(QFile(program).permissions() | QFileDevice::ExeOwner);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
