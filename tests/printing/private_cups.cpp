/*
 * Runs a cupsd as a child process with its configuration, spool and logs in a temporary folder,
 * and drives it with the CUPS command-line programs. The constructor does the whole setup and
 * points this process's CUPS_SERVER at the new scheduler, so commands started from here reach it;
 * the destructor stops it and restores the variable. A printed job goes from the scheduler to a
 * small shell backend that saves it in the queue's folder, and jobFiles() and jobNames() learn
 * what was printed from the file names alone. A failed start leaves its reason in m_unavailable.
 */
#include "private_cups.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>

namespace {

// Searched only after PATH fails: cupsd and lpadmin usually sit in sbin folders, which an ordinary
// user's PATH often lacks.
const QStringList kAdminPaths{QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                              QStringLiteral("/usr/bin")};

QString findProgram(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, kAdminPaths) : found;
}

// A short write counts as failure. Without permissions given, the file keeps the mode it was
// created with.
bool writeFile(const QString &path, const QByteArray &text, QFile::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return permissions == QFile::Permissions() || file.setPermissions(permissions);
}

// Port 0 lets the system pick an unused port. The probe closes on return, which frees the port for
// cupsd to bind.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Keeps each job as "{job id}-{job name}.pdf" in the folder its device URI
// names ("savejob:/folder"); written whole, then renamed.
const QByteArray kBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct savejob "Unknown" "Save jobs"'; exit 0; fi
dir="${DEVICE_URI#savejob:}"
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$dir/$1-$3.part" || exit 1
mv "$dir/$1-$3.part" "$dir/$1-$3.pdf"
)";

// Gives a numeric sort key, since as text "10-a.pdf" would come before "9-a.pdf". A name that does
// not start with a number gives 0.
int jobId(const QString &file)
{
    return file.section(QLatin1Char('-'), 0, 0).toInt();
}

} // namespace

// The former CUPS_SERVER is read in the initializer, before start() replaces it.
PrivateCups::PrivateCups() : m_previousServer(qgetenv("CUPS_SERVER"))
{
    // m_cupsd is still null when start() gave up before launching. A scheduler that was launched
    // but never answered is stopped here, and the reset leaves the destructor no process to end.
    if (!start() && m_cupsd) {
        m_cupsd->kill();
        m_cupsd->waitForFinished(3000);
        m_cupsd.reset();
    }
}

PrivateCups::~PrivateCups()
{
    if (m_cupsd) {
        // terminate() asks for an orderly shutdown and kill() follows only after 5 s. The wait
        // also matters for m_root: it is destroyed after this body and deletes the folder the
        // scheduler works in.
        m_cupsd->terminate();
        if (!m_cupsd->waitForFinished(5000)) {
            m_cupsd->kill();
            m_cupsd->waitForFinished(3000);
        }
    }
    // An unset and an empty variable both read as empty here, and both end up unset.
    if (m_previousServer.isEmpty())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", m_previousServer);
}

// Every failing return sets m_unavailable first, and success leaves it empty; callers rely on that
// to tell the two apart.
bool PrivateCups::start()
{
    const QString cupsd = findProgram(QStringLiteral("cupsd"));
    if (cupsd.isEmpty() || findProgram(QStringLiteral("lpadmin")).isEmpty()) {
        m_unavailable =
            QStringLiteral("cupsd or lpadmin not installed (Debian packages cups-daemon, cups-client)");
        return false;
    }
    if (!m_root.isValid()) {
        m_unavailable = QStringLiteral("no temporary folder");
        return false;
    }
    const QDir root(m_root.path());
    for (const char *folder : {"etc", "spool", "tmp", "cache", "state", "logs", "out", "serverbin/backend"})
        root.mkpath(QString::fromLatin1(folder));

    // The system's filters and helpers, with our backend beside theirs.
    const QDir systemBin(QStringLiteral("/usr/lib/cups"));
    // ServerBin names a single folder, so the system's entries are linked into ours. "backend" is
    // left out because a real folder of that name already stands there; it holds only savejob,
    // which is thus the only backend this scheduler has.
    for (const QString &entry : systemBin.entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        if (entry != QLatin1String("backend"))
            QFile::link(systemBin.filePath(entry), root.filePath(QStringLiteral("serverbin/") + entry));
    }
    // Owner-only, so that a scheduler running as root runs it as root.
    if (!writeFile(root.filePath(QStringLiteral("serverbin/backend/savejob")), kBackend,
                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        m_unavailable = QStringLiteral("cannot write the test backend");
        return false;
    }

    const quint16 port = freePort();
    const QByteArray cupsdConf =
        QStringLiteral("Listen 127.0.0.1:%1\n"
                       "LogLevel info\n"
                       "WebInterface No\n"
                       "Browsing Off\n"
                       "DefaultAuthType None\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order allow,deny\n"
                       "    Allow all\n  </Limit>\n</Policy>\n")
            .arg(port)
            .toUtf8();
    // arg() replaces every occurrence of %1, so one call fills in all nine paths.
    const QString r = m_root.path();
    const QByteArray filesConf = QStringLiteral("ServerRoot %1/etc\n"
                                                "ServerBin %1/serverbin\n"
                                                "RequestRoot %1/spool\n"
                                                "TempDir %1/tmp\n"
                                                "CacheDir %1/cache\n"
                                                "StateDir %1/state\n"
                                                "ErrorLog %1/logs/error_log\n"
                                                "AccessLog %1/logs/access_log\n"
                                                "PageLog %1/logs/page_log\n")
                                     .arg(r)
                                     .toUtf8();
    if (!writeFile(root.filePath(QStringLiteral("etc/cupsd.conf")), cupsdConf) ||
        !writeFile(root.filePath(QStringLiteral("etc/cups-files.conf")), filesConf)) {
        m_unavailable = QStringLiteral("cannot write the configuration");
        return false;
    }

    qputenv("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(port).toUtf8());
    m_cupsd = std::make_unique<QProcess>();
    m_cupsd->setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground; detached, it would escape state() and terminate(). -c and
    // -s name our two files in place of the system's.
    m_cupsd->start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                           root.filePath(QStringLiteral("etc/cupsd.conf")), QStringLiteral("-s"),
                           root.filePath(QStringLiteral("etc/cups-files.conf"))});
    if (!m_cupsd->waitForStarted(5000)) {
        m_unavailable = QStringLiteral("cupsd did not start: ") + m_cupsd->errorString();
        return false;
    }
    // A started process is not yet a listening one, so the port is tried until it accepts: up to
    // 200 ms for each attempt, a 100 ms pause, 15 s in all.
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        if (m_cupsd->state() != QProcess::Running)
            break;
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(200))
            return true;
        QThread::msleep(100);
    }
    // The reason joins what cupsd printed itself with the last 2000 bytes of its log, as a failure
    // may show in either. The folder is temporary, so the log would otherwise be lost.
    QFile log(root.filePath(QStringLiteral("logs/error_log")));
    log.open(QIODevice::ReadOnly);
    m_unavailable =
        QStringLiteral("cupsd did not answer: %1 %2")
            .arg(QString::fromUtf8(m_cupsd->readAll()), QString::fromUtf8(log.readAll().right(2000)));
    return false;
}

bool PrivateCups::run(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(findProgram(program), arguments);
    // A program that is not found takes the same way out: its path is empty, the start fails and
    // waitForFinished() returns false.
    const bool ok = process.waitForFinished(15000) && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0;
    const QString text = QString::fromUtf8(process.readAll());
    if (output)
        *output = text;
    if (!ok)
        qWarning("%s %s: %s", qPrintable(program), qPrintable(arguments.join(' ')), qPrintable(text));
    return ok;
}

QDir PrivateCups::outDir(const QString &queue) const
{
    return QDir(m_root.filePath(QStringLiteral("out/") + queue));
}

bool PrivateCups::addPrinter(const QString &queue, const QString &info, const QString &location)
{
    // The backend writes into this folder but does not create it.
    QDir(m_root.path()).mkpath(QStringLiteral("out/") + queue);
    // The device URI carries the output folder: queue "ticket" gets "savejob:" plus the path of
    // out/ticket, and the backend strips the scheme again. "raw" passes jobs on unfiltered, so the
    // saved file is what was submitted. -E has to follow -p to enable the queue; ahead of it, it
    // would ask for encryption.
    QStringList arguments{
        QStringLiteral("-p"), queue, QStringLiteral("-v"), QStringLiteral("savejob:") + outDir(queue).path(),
        QStringLiteral("-D"), info,  QStringLiteral("-E"), QStringLiteral("-m"),
        QStringLiteral("raw")};
    if (!location.isEmpty())
        arguments << QStringLiteral("-L") << location;
    return run(QStringLiteral("lpadmin"), arguments);
}

bool PrivateCups::setDefault(const QString &queue)
{
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue});
}

bool PrivateCups::stop(const QString &queue)
{
    return run(QStringLiteral("cupsdisable"), {queue});
}

bool PrivateCups::remove(const QString &queue)
{
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
}

QStringList PrivateCups::jobFiles(const QString &queue) const
{
    // The backend writes to a ".part" file and renames it at the end, so this filter never picks
    // up a half-written job.
    QStringList files = outDir(queue).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    std::sort(files.begin(), files.end(),
              [](const QString &a, const QString &b) { return jobId(a) < jobId(b); });
    for (QString &file : files)
        file = outDir(queue).filePath(file);
    return files;
}

QStringList PrivateCups::jobNames(const QString &queue) const
{
    QStringList names;
    for (const QString &file : jobFiles(queue)) {
        // Only the first dash separates: "12-Receipt_1700000000000_0.pdf" gives
        // "Receipt_1700000000000_0", and a job name with dashes of its own stays whole.
        const QString base = QFileInfo(file).completeBaseName();
        names.append(base.section(QLatin1Char('-'), 1));
    }
    return names;
}
