/*
 * Runs a cupsd of the test's own in a temporary folder, with raw queues whose jobs end up as files
 * in its "out" folder. The constructor goes step by step: folders, backend, port, configuration,
 * start, environment, queues. A step that fails reports a test failure and returns, so the object
 * can exist without a usable scheduler and callers should ask Started() first. Queue changes go
 * through lpadmin to the private address, while finished jobs are found just by listing the files.
 * The destructor stops the process before the folder is removed.
 */
#include "PrivateCupsServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>

namespace {

// The test printer: every job becomes one file "<queue>-<job>.prn" in the
// folder its device URI names, renamed into place once it is whole.
const char *const kBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct pdxfile "Unknown" "Test printer writing files"'; exit 0; fi
umask 022
dir=${DEVICE_URI#pdxfile:}
out="$dir/${PRINTER}-$1.prn"
if [ $# -ge 6 ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi || exit 1
mv "$out.part" "$out"
)";

// The mode is set after writing, so the umask of the test run has no say in it. A short write
// counts as a failure too.
bool writeFile(const QString &name, const QByteArray &content, QFile::Permissions permissions)
{
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return false;
    f.close();
    return f.setPermissions(permissions);
}

const QFile::Permissions kReadable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
// Folders need the execute bits to be entered: this is 0755, where kReadable is 0644.
const QFile::Permissions kFolder = kReadable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

} // namespace

PrivateCupsServer::PrivateCupsServer(const QStringList &queues)
{
    // With a list of folders findExecutable looks there and not in PATH, which often lacks the
    // sbin folders for ordinary users.
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"),
                                                                                  QStringLiteral("/sbin")});
    const QString lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin"),
                                                                                      QStringLiteral("/usr/bin")});
    if (cupsd.isEmpty()) {
        ADD_FAILURE() << "cupsd is missing: install the Debian package cups";
        return;
    }
    if (lpadmin.isEmpty()) {
        ADD_FAILURE() << "lpadmin is missing: install the Debian package cups-client";
        return;
    }
    const QString r = m_root.path();
    QDir dir(r);
    // QTemporaryDir makes its folder for the owner alone. It is opened for reading and entering
    // because cupsd, when run as root, starts its filters as another user.
    QFile::setPermissions(r, kFolder);
    for (const char *sub : {"etc/ppd", "state", "cache", "spool", "tmp", "log", "out", "serverbin/backend"})
        dir.mkpath(QString::fromLatin1(sub));
    // mkpath follows the umask, so the modes are set here again. "etc" and "serverbin" appear only
    // in this list because mkpath created them as parents.
    for (const char *sub : {"etc", "etc/ppd", "state", "cache", "log", "out", "serverbin", "serverbin/backend"})
        QFile::setPermissions(dir.filePath(QString::fromLatin1(sub)), kFolder);
    // The scheduler's own helpers and filters are the installed ones; the
    // backends are ours alone.
    for (const char *sub : {"filter", "daemon", "cgi-bin", "notifier", "monitor", "driver"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(sub),
                    dir.filePath(QStringLiteral("serverbin/") + QString::fromLatin1(sub)));
    // A backend that only its owner may run runs with the scheduler's rights.
    if (!writeFile(dir.filePath(QStringLiteral("serverbin/backend/pdxfile")), kBackend,
                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        ADD_FAILURE() << "cannot write the test backend into " << r.toStdString();
        return;
    }

    // Listening on port 0 lets the system pick a free port. The probe has to let go of it before
    // cupsd can listen there.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        ADD_FAILURE() << "no free port on 127.0.0.1";
        return;
    }
    m_port = probe.serverPort();
    probe.close();

    // One arg() fills in every %1, so all these paths lie below the temporary folder. The data and
    // document folders are the installed ones.
    const QByteArray files = QStringLiteral("ServerRoot %1/etc\nStateDir %1/state\nCacheDir %1/cache\n"
                                            "RequestRoot %1/spool\nTempDir %1/tmp\nServerBin %1/serverbin\n"
                                            "DataDir /usr/share/cups\nDocumentRoot /usr/share/cups/doc-root\n"
                                            "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                                            "PageLog %1/log/page_log\nPrintcap %1/printcap\nFileDevice No\n"
                                            "SystemGroup root\n")
                                 .arg(r)
                                 .toUtf8();
    // The policy's limit asks for no login, which lets lpadmin add queues without a password
    // prompt; access is limited to 127.0.0.1.
    const QByteArray conf = QStringLiteral("Listen 127.0.0.1:%1\nServerName 127.0.0.1\nLogLevel warn\nBrowsing No\n"
                                           "WebInterface No\nDefaultAuthType None\n"
                                           "<Location />\n  Order allow,deny\n  Allow from 127.0.0.1\n</Location>\n"
                                           "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
                                           "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                                           "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                                .arg(m_port)
                                .toUtf8();
    if (!writeFile(dir.filePath(QStringLiteral("etc/cups-files.conf")), files, kReadable)
        || !writeFile(dir.filePath(QStringLiteral("etc/cupsd.conf")), conf, kReadable)) {
        ADD_FAILURE() << "cannot write the scheduler's configuration into " << r.toStdString();
        return;
    }

    // With both channels merged, readAll() below can put the scheduler's own complaints into the
    // failure message.
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // The -f keeps cupsd in the foreground. Otherwise it would detach, and m_cupsd could neither
    // watch nor stop it.
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), dir.filePath(QStringLiteral("etc/cupsd.conf")),
                          QStringLiteral("-s"), dir.filePath(QStringLiteral("etc/cups-files.conf"))});
    if (!m_cupsd.waitForStarted(20000)) {
        ADD_FAILURE() << "cupsd did not start: " << m_cupsd.errorString().toStdString();
        return;
    }
    const bool listening = QTest::qWaitFor(
        [this] {
            // A scheduler that has died also ends the wait, so that a bad configuration shows at
            // once and not after 20 seconds. That is why the state is tested again below.
            if (m_cupsd.state() != QProcess::Running)
                return true;
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, quint16(m_port));
            return s.waitForConnected(200);
        },
        20000);
    if (!listening || m_cupsd.state() != QProcess::Running) {
        ADD_FAILURE() << "cupsd does not listen on " << Address().toStdString() << ": "
                      << m_cupsd.readAll().toStdString();
        return;
    }

    // This process asks our scheduler alone: no client configuration, no
    // personal default and no destination from the environment.
    qputenv("CUPS_SERVER", Address().toUtf8());
    // The environment belongs to the whole process and is passed on to programs started from now
    // on, lpadmin among them.
    qputenv("HOME", r.toUtf8());
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    // admin() has already reported the failure, so nothing is added here.
    for (const QString &q : queues)
        if (!AddQueue(q))
            return;
    if (!queues.isEmpty() && !SetDefault(queues.first()))
        return;
    // Reached only when every step before it has succeeded, the queues included.
    m_started = true;
}

PrivateCupsServer::~PrivateCupsServer()
{
    // Nothing is running if the constructor gave up before the start or cupsd has ended by itself.
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    // cupsd first gets the chance to end in order; after ten seconds it is killed. The second wait
    // collects the process before its QProcess is destroyed.
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(10000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(10000);
    }
}

bool PrivateCupsServer::admin(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("lpadmin"), QStringList{QStringLiteral("-h"), Address()} + args);
    // Covers four cases: lpadmin could not start, took over 30 seconds, crashed, or ended with an
    // error code.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "lpadmin " << args.join(QLatin1Char(' ')).toStdString() << " failed: " << p.readAll().toStdString();
        return false;
    }
    return true;
}

// The -E must follow -p: there it enables the queue and lets it accept jobs, while before it would
// ask for encryption. The raw model passes data on unfiltered, so the file holds what was
// submitted. The backend cuts "pdxfile:" off the URI and is left with the folder.
bool PrivateCupsServer::AddQueue(const QString &name)
{
    return admin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                  QStringLiteral("pdxfile:") + m_root.filePath(QStringLiteral("out")), QStringLiteral("-m"),
                  QStringLiteral("raw")});
}

bool PrivateCupsServer::RemoveQueue(const QString &name)
{
    return admin({QStringLiteral("-x"), name});
}

bool PrivateCupsServer::SetDefault(const QString &name)
{
    return admin({QStringLiteral("-d"), name});
}

// A job still being written ends in ".part" and does not match the pattern, so only whole files
// are listed.
QStringList PrivateCupsServer::Jobs(const QString &queue) const
{
    QDir out(m_root.filePath(QStringLiteral("out")));
    QStringList names = out.entryList({queue + QStringLiteral("-*.prn")}, QDir::Files);
    // For the queue Q1, "Q1-12.prn" loses its first three characters and its last four, leaving
    // 12. Sorting by name would put job 10 before job 9.
    auto job = [&](const QString &n) { return n.mid(queue.size() + 1).chopped(4).toInt(); };
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) { return job(a) < job(b); });
    QStringList files;
    for (const QString &n : names)
        files << out.filePath(n);
    return files;
}

// The count covers all jobs since the scheduler started, not those since this call: to wait for a
// third print, ask for 3. Events are handled meanwhile.
bool PrivateCupsServer::WaitForJobs(const QString &queue, int count, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return Jobs(queue).size() >= count; }, timeoutMs);
}
