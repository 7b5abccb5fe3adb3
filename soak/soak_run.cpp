/*
 * Runs the desk against a local backend and a private print scheduler, feeds them a planned stream
 * of orders and faults, and judges the run by the journal and the printer jobs left behind. exec
 * goes through prepare, send and settle, then stops the desk and compares the evidence with the
 * orders placed. Waiting is done in pump, which runs an event loop so that process states stay
 * current. The placed orders, the pending confirmations and times taken from one clock carry state
 * between the steps. Status 0 is a pass, 1 a failed run, and 2 a run that could not start or broke
 * off while sending.
 */
#include "soak_run.h"

#include "../tests/printing/private_cups.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace soak {

namespace {

// Set by the signal handler and polled by the waiting loops, which then leave at their next check.
std::atomic<bool> g_interrupted{false};

// The queue is created under this name and also written into the desk's stored printer, so both
// sides must use the same constant.
const QString kPrinterQueue = QStringLiteral("soak");
const QString kPrinterInfo = QStringLiteral("Soak");
// The desk and the backend's iFood simulator must share the client pair.
const QString kIfoodClientId = QStringLiteral("quintova-soak");
const QString kIfoodClientSecret = QStringLiteral("quintova-soak-secret");
// The desk's key for the realtime socket; the backend admits only this one.
const QString kRealtimeKey = QStringLiteral("quintova-soak-anon-key");
// Margin on top of the longest late confirmation when send works out its time bound.
constexpr int kLateConfirmSlackMs = 5000;
// Crashes one to three are followed by a restart; the fourth leaves the desk down.
constexpr int kMaxDeskCrashes = 3;
// The send loop turns about every 20 ms, so without this spacing each turn would ask the backend
// for its channels.
constexpr int kRealtimeCheckMs = 1000;
// This many orders in a row without any answer count as a lost backend.
constexpr int kMaxUnanswered = 5;

// Whole minutes and seconds, rounded down, with minutes running on past 59: 125000 ms gives 02:05
// and 3725000 ms gives 62:05.
QString clock(qint64 ms)
{
    return QStringLiteral("%1:%2")
        .arg(ms / 60000, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'));
}

// The folder is closed to other users before the file is created in it, because the file holds the
// signed-in user's data. A short write counts as failure.
bool writePrivate(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile::setPermissions(QFileInfo(path).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

// The handler does nothing but set the flag, since little else is allowed inside a signal handler.
// The run then ends through its normal path, so the desk and the backend are still stopped by the
// destructor.
void stopOnInterrupt()
{
    const auto handler = [](int) { g_interrupted = true; };
    std::signal(SIGINT, handler);
    std::signal(SIGTERM, handler);
}

SoakRun::SoakRun(RunOptions options) : m_options(std::move(options))
{
    // The plan is drawn once from the seed, so equal options give the same orders and faults
    // again.
    m_plan = makePlan(m_options.plan);
}

// The desk goes first, so it does not spend its last moments against a vanished backend. Both are
// stopped here, before the members are destroyed and the temporary folder with their files may be
// removed.
SoakRun::~SoakRun()
{
    stopDesk();
    if (m_backend.state() != QProcess::NotRunning) {
        m_backend.terminate();
        if (!m_backend.waitForFinished(5000)) {
            m_backend.kill();
            m_backend.waitForFinished(3000);
        }
    }
}

// Flushes after every line, so the output is complete up to the last event even if the run dies.
// Until prepare has opened the log, lines go to standard output only.
void SoakRun::note(const QString &line)
{
    const QString stamped = QStringLiteral("[%1] %2").arg(clock(sinceStart()), line);
    std::printf("%s\n", qPrintable(stamped));
    std::fflush(stdout);
    if (m_log.isOpen()) {
        m_log.write(stamped.toUtf8() + '\n');
        m_log.flush();
    }
}

// Waits without blocking: process state changes and other queued events are handled meanwhile. A
// plain sleep would leave m_desk and m_backend reporting stale states.
void SoakRun::pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Tests the condition at once and then about every 200 ms. A false result covers both a timeout
// and an interrupt, and time spent inside the condition counts towards the limit.
bool SoakRun::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs && !g_interrupted) {
        if (condition())
            return true;
        pump(200);
    }
    return false;
}

int SoakRun::exec()
{
    // The clock has to run before prepare, whose first notes are already stamped with it.
    m_clock.start();
    if (!prepare())
        return 2;
    send();
    // Without a backend there is nothing to compare against, so no report is made and the folder
    // is kept for its logs.
    if (m_backendLost) {
        m_root.setAutoRemove(false);
        std::printf("Run folder: %s\n", qPrintable(m_root.path()));
        return 2;
    }
    if (g_interrupted) {
        note(QStringLiteral("interrupted; the run's folder is kept: %1").arg(m_root.path()));
        m_root.setAutoRemove(false);
        return 2;
    }
    settle();
    // Once the desk has ended it can store no more orders and write no more journal lines, so the
    // ids, jobs and journal read from here on are final.
    stopDesk();
    resolveIfoodOrders();

    // Jobs still with the scheduler land shortly; wait until the printer's folder stops growing.
    int files = sinkFileCount();
    // Looks once a second, at most 30 times, and stops at the first second without a new file.
    // Counts of 10, 12 and 12 end the wait after two rounds.
    for (int i = 0; i < 30 && !g_interrupted; ++i) {
        pump(1000);
        const int now = sinkFileCount();
        if (now == files)
            break;
        files = now;
    }
    note(QStringLiteral("reading %1 printer job(s) and the journal").arg(files));
    const SinkTally sink = countSinkJobs(m_cups->jobFiles(kPrinterQueue));
    const JournalTally journal = readJournal(m_journalDir);
    // The 1 stands for one printer with one copy, as writeDeskStorage sets it up; changing the
    // printers or copies there means changing it here.
    const Report report = makeReport(sentOrders(), journal, sink, 1);

    QString summary;
    QTextStream(&summary) << "\nSoak run: " << m_orders.size() << " orders at " << m_options.plan.rate
                          << "/s, seed " << m_options.plan.seed << ", " << m_faultsApplied
                          << " faults, desk started " << m_deskStarts << " time(s), " << m_deskCrashes
                          << " crash(es), " << m_placeFailures << " order(s) the backend refused, "
                          << m_withoutRealtimeMs / 1000 << " s without a realtime subscription\n\n"
                          << formatReport(report);
    std::printf("%s", qPrintable(summary));
    m_log.write(summary.toUtf8());
    m_log.flush();

    // A crash or a refused order fails the run even when the order figures are in order. Planned
    // kills are not counted as crashes.
    const bool passed = report.passed() && m_deskCrashes == 0 && m_placeFailures == 0;
    if (!passed || m_options.keep) {
        m_root.setAutoRemove(false);
        std::printf("Run folder (logs, journal, backend database): %s\n", qPrintable(m_root.path()));
    }
    if (m_deskCrashes > 0)
        std::printf("FAILED: the desk ended on its own %d time(s) (see desk-*.log)\n", m_deskCrashes);
    return passed ? 0 : 1;
}

// The order matters: the desk's environment copies CUPS_SERVER and needs the backend's address,
// and its storage needs a login. So the scheduler comes first, then the backend, the storage and
// at last the desk.
bool SoakRun::prepare()
{
    if (!m_root.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return false;
    }
    m_log.setFileName(m_root.filePath(QStringLiteral("soak.log")));
    m_log.open(QIODevice::WriteOnly | QIODevice::Append);
    note(QStringLiteral("run folder %1; %2 orders at %3/s, about %4 of sending")
             .arg(m_root.path())
             .arg(m_plan.orders.size())
             .arg(m_options.plan.rate)
             .arg(clock(m_plan.sendingMs)));
    for (const QString &program : {QStringLiteral("quintova"), QStringLiteral("quintova-devserver")}) {
        if (!QFileInfo(QDir(m_options.binDir).filePath(program)).isExecutable()) {
            note(QStringLiteral("%1 not found in %2 (build it first, or name the folder with --bin)")
                     .arg(program, m_options.binDir));
            return false;
        }
    }
    // The tool is needed only when the jobs are read at the end, so checking now saves finding out
    // after the whole run.
    if (!canReadPdf()) {
        note(QStringLiteral("pdftotext not found (Debian package poppler-utils)"));
        return false;
    }
    m_cups = std::make_unique<PrivateCups>();
    if (!m_cups->unavailable().isEmpty() || !m_cups->addPrinter(kPrinterQueue, kPrinterInfo)) {
        note(QStringLiteral("private CUPS scheduler unavailable: %1").arg(m_cups->unavailable()));
        return false;
    }
    note(QStringLiteral("printer sink: queue \"%1\" on CUPS_SERVER=%2")
             .arg(kPrinterQueue, qEnvironmentVariable("CUPS_SERVER")));
    if (!startBackend() || !writeDeskStorage())
        return false;
    // Derived from the very environment the desk is started with, so the journal is read from
    // where the desk is told to keep its state.
    m_journalDir = journalDir(deskEnvironment());
    if (!startDesk())
        return false;
    // Sending before the subscription exists would measure the desk's start-up rather than its
    // handling of live orders.
    if (!waitFor([this] { return realtimeJoined(); }, 120000)) {
        note(QStringLiteral(
            "the desk did not subscribe to its realtime channel within 120 s (see desk-1.log)"));
        return false;
    }
    // Gives watchRealtime its starting state, so that it reports only changes from here on.
    m_joined = true;
    note(QStringLiteral("desk up and subscribed"));
    // Let its first orders list load before the first order comes.
    pump(3000);
    // An interrupt during the last wait also counts as a failed preparation.
    return !g_interrupted;
}

// Port 0 lets the system pick a free port, so the address is known only from the line the backend
// prints. Its output goes to a file, which is read again and again until that line shows up.
bool SoakRun::startBackend()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUINTOVA_IFOOD_CLIENT_ID"), kIfoodClientId);
    env.insert(QStringLiteral("QUINTOVA_IFOOD_CLIENT_SECRET"), kIfoodClientSecret);
    // The realtime socket admits only its configured key: the one the desk is given below.
    env.insert(QStringLiteral("QUINTOVA_REALTIME_KEY"), kRealtimeKey);
    m_backend.setProcessEnvironment(env);
    m_backend.setProcessChannelMode(QProcess::MergedChannels);
    const QString logPath = m_root.filePath(QStringLiteral("devserver.log"));
    m_backend.setStandardOutputFile(logPath);
    m_backend.start(QDir(m_options.binDir).filePath(QStringLiteral("quintova-devserver")),
                    {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db"),
                     m_root.filePath(QStringLiteral("devserver.sqlite")), QStringLiteral("--seed"),
                     QStringLiteral("demo"), QStringLiteral("--dev-api")});
    // Multiline matching finds the line anywhere in the log. The captured address has no trailing
    // slash, so later paths bring their own.
    static const QRegularExpression ready(QStringLiteral("^listening on (http://127\\.0\\.0\\.1:\\d+)$"),
                                          QRegularExpression::MultilineOption);
    QString base;
    // Also ends when the process has died, which saves waiting out the full 20 seconds; base is
    // then still empty unless the line was printed.
    waitFor(
        [&] {
            QFile log(logPath);
            if (log.open(QIODevice::ReadOnly))
                base = ready.match(QString::fromUtf8(log.read(64 * 1024))).captured(1);
            return !base.isEmpty() || m_backend.state() == QProcess::NotRunning;
        },
        20000);
    if (base.isEmpty()) {
        note(QStringLiteral("the backend did not start (see %1)").arg(logPath));
        return false;
    }
    m_client = std::make_unique<BackendClient>(base);
    const QJsonObject demo = m_client->call("GET", QStringLiteral("/dev/demo")).json().toObject();
    // A missing or malformed answer reads as 0, which the return below turns into a failed start.
    m_ownerId = demo.value(QStringLiteral("owner_id")).toInteger();
    note(QStringLiteral("backend at %1, shop %2").arg(base).arg(m_ownerId));
    return m_ownerId > 0;
}

// The desk starts signed in, with automatic printing on and the one sink printer, from its file store.
bool SoakRun::writeDeskStorage()
{
    const QJsonObject demo = m_client->call("GET", QStringLiteral("/dev/demo")).json().toObject();
    const BackendClient::Reply login =
        m_client->call("POST", QStringLiteral("/api/login"),
                       QJsonObject{{QStringLiteral("email"), demo.value(QStringLiteral("email"))},
                                   {QStringLiteral("password"), demo.value(QStringLiteral("password"))}});
    // A reply that is not the expected JSON gives an empty object here, so it is refused along
    // with any status other than 200.
    const QJsonObject user = login.json().toObject().value(QStringLiteral("data")).toObject();
    if (login.status != 200 || user.isEmpty()) {
        note(QStringLiteral("signing in to the backend failed (%1)").arg(login.status));
        return false;
    }
    const QJsonObject setting{{QStringLiteral("auto_printer"), true},
                              {QStringLiteral("sound_enabled"), true},
                              {QStringLiteral("order_popup"), true}};
    const QJsonObject printer{
        {QStringLiteral("printer"), QJsonObject{{QStringLiteral("url"), kPrinterQueue},
                                                {QStringLiteral("name"), kPrinterInfo},
                                                {QStringLiteral("model"), QJsonValue()},
                                                {QStringLiteral("location"), QJsonValue()},
                                                {QStringLiteral("comment"), QJsonValue()},
                                                {QStringLiteral("default"), true},
                                                {QStringLiteral("available"), true}}},
        {QStringLiteral("pageFormat"), QStringLiteral("80mm")},
        {QStringLiteral("copies"), QStringLiteral("1")}};
    // Each value is JSON packed into a string, not a nested object, hence the compact text inside
    // the outer document.
    const QJsonObject store{
        {QStringLiteral("user"), compact(user)},
        {QStringLiteral("setting"), compact(setting)},
        {QStringLiteral("printers"),
         QString::fromUtf8(QJsonDocument(QJsonArray{printer}).toJson(QJsonDocument::Compact))}};
    // The path comes from the desk's own environment. The fallback id must equal the desk's
    // default, or the desk would look in another folder and not find its login.
    const QProcessEnvironment env = deskEnvironment();
    QString appId = env.value(QStringLiteral("QUINTOVA_APP_ID"));
    if (appId.isEmpty())
        appId = QStringLiteral("br.com.quintova.desk");
    const QString path = env.value(QStringLiteral("XDG_DATA_HOME")) + QLatin1Char('/') + appId +
                         QStringLiteral("/storage.json");
    if (!writePrivate(path, QJsonDocument(store).toJson())) {
        note(QStringLiteral("cannot write %1").arg(path));
        return false;
    }
    return true;
}

// Called for the storage path, the journal path and each desk start, and it must give the same
// folders every time. The service addresses are added only once the backend's client exists.
QProcessEnvironment SoakRun::deskEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Nothing of the user's session: no display, no keyring, no proxy, no deployment of the desk.
    for (const QString &key : env.keys()) {
        // QUINTOVA_APP_ID stays because the storage and journal folders are named after it. The
        // suffix test also removes an inherited no_proxy; a fresh one for the loopback is set
        // further down.
        if ((key.startsWith(QLatin1String("QUINTOVA_")) && key != QLatin1String("QUINTOVA_APP_ID")) ||
            key.endsWith(QLatin1String("_proxy"), Qt::CaseInsensitive))
            env.remove(key);
    }
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "SESSION_MANAGER"})
        env.remove(QString::fromLatin1(name));
    const QString home = m_root.filePath(QStringLiteral("home"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root.filePath(QStringLiteral("run")));
    // Names a socket that this code does not create, so the desk cannot reach the user's real
    // session bus.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + m_root.filePath(QStringLiteral("no-session-bus")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("CUPS_SERVER"), qEnvironmentVariable("CUPS_SERVER"));
    env.insert(QStringLiteral("no_proxy"), QStringLiteral("127.0.0.1,localhost"));
    if (m_client) {
        const QString base = m_client->base();
        QString socketBase = base;
        // Swaps the four letters "http" for "ws" and leaves host and port alone.
        socketBase.replace(0, 4, QStringLiteral("ws"));
        env.insert(QStringLiteral("QUINTOVA_API_URL"), base + QStringLiteral("/api/"));
        env.insert(QStringLiteral("QUINTOVA_REALTIME_URL"),
                   socketBase + QStringLiteral("/realtime/v1/websocket"));
        env.insert(QStringLiteral("QUINTOVA_REALTIME_KEY"), kRealtimeKey);
        env.insert(QStringLiteral("QUINTOVA_IFOOD_URL"), base + QStringLiteral("/ifood/"));
        env.insert(QStringLiteral("QUINTOVA_IFOOD_CLIENT_ID"), kIfoodClientId);
        env.insert(QStringLiteral("QUINTOVA_IFOOD_CLIENT_SECRET"), kIfoodClientSecret);
        env.insert(QStringLiteral("QUINTOVA_DELIVERYMUCH_URL"), base + QStringLiteral("/deliverymuch/"));
        env.insert(QStringLiteral("QUINTOVA_ENTREGAS_URL"), base + QStringLiteral("/entregas/"));
        env.insert(QStringLiteral("QUINTOVA_ENTREGAS_SITE_URL"), base + QStringLiteral("/entregas"));
    }
    return env;
}

bool SoakRun::startDesk()
{
    // The XDG rules want the runtime folder to be accessible to its owner only, so it is made and
    // restricted before the desk starts.
    QDir().mkpath(m_root.filePath(QStringLiteral("run")));
    QFile::setPermissions(m_root.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Raised before the attempt, so every start has its own desk-N.log and a restart does not
    // overwrite the log of the desk before it.
    ++m_deskStarts;
    // Replaces the previous process object. Callers make sure that process has ended, as
    // destroying a running QProcess kills it.
    m_desk = std::make_unique<QProcess>();
    m_desk->setProcessEnvironment(deskEnvironment());
    m_desk->setProcessChannelMode(QProcess::MergedChannels);
    m_desk->setStandardOutputFile(m_root.filePath(QStringLiteral("desk-%1.log").arg(m_deskStarts)));
    m_desk->start(QDir(m_options.binDir).filePath(QStringLiteral("quintova")), {});
    if (!m_desk->waitForStarted(10000)) {
        note(QStringLiteral("the desk did not start: %1").arg(m_desk->errorString()));
        return false;
    }
    m_deskDown = false;
    note(QStringLiteral("desk started (pid %1)").arg(m_desk->processId()));
    return true;
}

void SoakRun::killDesk()
{
    if (!m_desk || m_desk->state() == QProcess::NotRunning)
        return;
    // Set before the kill, so that watchDesk does not take the planned end for a crash.
    m_deskDown = true;
    m_desk->kill(); // SIGKILL: nothing of the desk runs after it
    m_desk->waitForFinished(5000);
}

// Asks politely and kills after 10 seconds. Calling it again is harmless: the destructor does so
// after exec and returns at once when the desk has already ended.
void SoakRun::stopDesk()
{
    if (!m_desk || m_desk->state() == QProcess::NotRunning)
        return;
    m_deskDown = true;
    m_desk->terminate();
    if (!m_desk->waitForFinished(10000)) {
        m_desk->kill();
        m_desk->waitForFinished(5000);
    }
}

// The channel carries the shop's id, so shop 7 is looked up as "orders-7". A missing channel or an
// unusable answer reads as 0 and so as not subscribed.
bool SoakRun::realtimeJoined()
{
    const BackendClient::Reply reply = m_client->call("GET", QStringLiteral("/dev/realtime"), {}, {}, 5000);
    return reply.json()[QStringLiteral("channels")][QStringLiteral("orders-%1").arg(m_ownerId)].toInt() > 0;
}

// Works through orders, faults and confirmations by due time on one clock that starts here. All
// orders are copied into m_orders first, because confirmations refer to them by index. Whatever
// fell due during a slow call is caught up in the next turn.
void SoakRun::send()
{
    for (const PlannedOrder &plan : std::as_const(m_plan.orders)) {
        Placed order;
        order.plan = plan;
        m_orders.append(order);
    }
    m_sendingStartMs = sinceStart();
    m_joinChangeMs = m_sendingStartMs;
    // Late confirmations come less than 60 s after placing. For 2000 orders at 2.5 per second the
    // last is due at 799600 ms, which gives 864600 here and a bound of at least 924600.
    const qint64 lastConfirmation = m_plan.sendingMs + 60000 + kLateConfirmSlackMs;
    // The sending ends with the last planned event; the bound only guards against a stalled clock.
    const qint64 bound =
        std::max(lastConfirmation, m_plan.faults.isEmpty() ? 0 : m_plan.faults.last().dueMs) + 60000;
    qsizetype nextOrder = 0;
    qsizetype nextFault = 0;
    int nextProgress = 1;
    while (!g_interrupted) {
        const qint64 now = sinceStart() - m_sendingStartMs;
        if (now > bound) {
            note(QStringLiteral("sending stopped at its time bound"));
            break;
        }
        // Faults go before orders, so an order due at the same moment already meets the fault.
        while (nextFault < m_plan.faults.size() && m_plan.faults.at(nextFault).dueMs <= now)
            apply(m_plan.faults.at(nextFault++));
        // The index moves on whatever the outcome, so a refused order is not tried again. Asking
        // backendAlive each time stops a backlog as soon as the backend is lost.
        while (nextOrder < m_orders.size() && m_orders.at(nextOrder).plan.dueMs <= now && backendAlive())
            place(static_cast<int>(nextOrder++));
        if (!backendAlive())
            return;
        // Entries are sorted by due time, so checking the first one is enough. It is removed
        // before the call, which means a failed confirmation is not repeated.
        while (!m_pendingConfirmations.empty() && m_pendingConfirmations.begin()->first <= now) {
            const int index = m_pendingConfirmations.begin()->second;
            m_pendingConfirmations.erase(m_pendingConfirmations.begin());
            confirmLater(m_orders[index]);
        }
        // One note per tenth: with 2000 orders at 200, 400 and so on up to 2000.
        if (nextOrder * 10 >= nextProgress * m_orders.size() && nextProgress <= 10) {
            note(QStringLiteral("%1/%2 orders placed").arg(nextOrder).arg(m_orders.size()));
            ++nextProgress;
        }
        watchDesk();
        watchRealtime();
        if (nextOrder == m_orders.size() && nextFault == m_plan.faults.size() &&
            m_pendingConfirmations.empty())
            break;
        pump(20);
    }
}

void SoakRun::place(int index)
{
    Placed &order = m_orders[index];
    const QJsonObject body{{QStringLiteral("provider"), order.plan.provider},
                           {QStringLiteral("status"), order.plan.arrivesConfirmed
                                                          ? QStringLiteral("confirmed")
                                                          : QStringLiteral("created")},
                           {QStringLiteral("display_id"), order.plan.displayId}};
    const BackendClient::Reply reply = m_client->call("POST", QStringLiteral("/dev/orders"), body);
    // Any answer, even a refusal, sets the count back to zero; only silence in a row leads
    // backendAlive to give up.
    m_unanswered = reply.status == 0 ? m_unanswered + 1 : 0;
    // The order keeps placed at false, so it is left out of the figures, and the failure count
    // alone fails the run.
    if (reply.status != 201) {
        ++m_placeFailures;
        note(QStringLiteral("the backend refused order %1 (%2): %3")
                 .arg(order.plan.displayId)
                 .arg(reply.status)
                 .arg(QString::fromUtf8(reply.body.left(200))));
        return;
    }
    const QJsonObject answer = reply.json().toObject();
    order.placed = true;
    order.placedAtMs = sinceStart() - m_sendingStartMs;
    // For iFood the answer holds the marketplace's id as text. The backend's own id exists only
    // after the desk has stored the order, so resolveIfoodOrders fills it in later.
    if (order.plan.provider == QLatin1String("ifood"))
        order.ifoodId = answer.value(QStringLiteral("id")).toString();
    else
        order.orderId = answer.value(QStringLiteral("id")).toInteger();
    // Counted from the real time of placing, not the planned one: placed at 4000 ms with a delay
    // of 10000, the order is confirmed at 14000.
    if (order.plan.confirmAfterMs >= 0)
        m_pendingConfirmations.emplace(order.placedAtMs + order.plan.confirmAfterMs, index);
}

// The marketplace confirms the order on its side: an iFood confirmation event, or a stage change that
// the backend broadcasts.
void SoakRun::confirmLater(Placed &order)
{
    const BackendClient::Reply reply =
        order.plan.provider == QLatin1String("ifood")
            ? m_client->call("POST", QStringLiteral("/dev/ifood/events"),
                             QJsonObject{{QStringLiteral("code"), QStringLiteral("CFM")},
                                         {QStringLiteral("order_id"), order.ifoodId}})
            : m_client->call("POST", QStringLiteral("/dev/orders/%1/status").arg(order.orderId),
                             QJsonObject{{QStringLiteral("status"), QStringLiteral("confirmed")}});
    // Set only when the backend accepted it. Otherwise the order still counts as unconfirmed, and
    // no print is expected of it.
    if (reply.status == 200 || reply.status == 201)
        order.confirmedLater = true;
    else
        note(QStringLiteral("confirming order %1 failed (%2)").arg(order.plan.displayId).arg(reply.status));
}

// Asks the backend to answer 503 on one method and path for a while; sending goes on during that
// time. A refusal is noted but does not stop the run.
void SoakRun::burst(const QString &method, const QString &path, int seconds)
{
    const BackendClient::Reply reply = m_client->call("POST", QStringLiteral("/dev/failures"),
                                                      QJsonObject{{QStringLiteral("path"), path},
                                                                  {QStringLiteral("method"), method},
                                                                  {QStringLiteral("seconds"), seconds},
                                                                  {QStringLiteral("status"), 503}});
    if (reply.status != 201)
        note(QStringLiteral("the burst on %1 %2 was refused (%3)").arg(method, path).arg(reply.status));
}

void SoakRun::apply(const PlannedFault &fault)
{
    // Counts the faults attempted, including a burst the backend turned down.
    ++m_faultsApplied;
    const QString seconds = fault.seconds > 0 ? QStringLiteral(" for %1 s").arg(fault.seconds) : QString();
    note(QStringLiteral("fault: %1%2").arg(faultName(fault.kind), seconds));
    switch (fault.kind) {
    case FaultKind::RealtimeDrop:
        m_client->call("POST", QStringLiteral("/dev/realtime/close"));
        break;
    case FaultKind::StoreBurst:
        burst(QStringLiteral("POST"), QStringLiteral("/api/orders"), fault.seconds);
        break;
    case FaultKind::IfoodPollBurst:
        burst(QStringLiteral("GET"), QStringLiteral("/ifood/events/v1.0/events:polling"), fault.seconds);
        break;
    case FaultKind::OrdersListBurst:
        burst(QStringLiteral("GET"), QStringLiteral("/api/orders"), fault.seconds);
        break;
    case FaultKind::DeskKill:
        killDesk();
        break;
    case FaultKind::DeskStart:
        // Skipped while a desk is running, since startDesk would replace its process object.
        if (!m_desk || m_desk->state() == QProcess::NotRunning)
            startDesk();
        break;
    }
}

// A backend that ended, or stopped answering, ends the run: nothing after it would mean anything.
bool SoakRun::backendAlive()
{
    // Once lost, the backend stays lost, so the note below is written a single time however often
    // this is asked.
    if (m_backendLost)
        return false;
    if (m_backend.state() == QProcess::NotRunning || m_unanswered >= kMaxUnanswered) {
        m_backendLost = true;
        note(QStringLiteral("the backend %1 (see devserver.log)")
                 .arg(m_backend.state() == QProcess::NotRunning ? QStringLiteral("ended")
                                                                : QStringLiteral("stopped answering")));
    }
    return !m_backendLost;
}

// A desk that ended without being killed crashed: counted, and started again a few times at most.
void SoakRun::watchDesk()
{
    // m_deskDown marks an end that this run caused or has given up on; only an end outside of that
    // counts as a crash.
    if (m_deskDown || !m_desk || m_desk->state() != QProcess::NotRunning)
        return;
    ++m_deskCrashes;
    note(QStringLiteral("the desk ended on its own (exit %1, %2); see desk-%3.log")
             .arg(m_desk->exitCode())
             .arg(m_desk->exitStatus() == QProcess::CrashExit ? QStringLiteral("crash")
                                                              : QStringLiteral("normal"))
             .arg(m_deskStarts));
    // After the last restart the desk is marked down, which keeps the same crash from being
    // counted at every turn. Orders go on being sent, and a planned desk start can still bring it
    // back.
    if (m_deskCrashes <= kMaxDeskCrashes)
        startDesk();
    else
        m_deskDown = true;
}

void SoakRun::watchRealtime()
{
    const qint64 now = sinceStart();
    // A negative time means no check has been made yet, so the first call always goes through.
    if (m_lastRealtimeCheckMs >= 0 && now - m_lastRealtimeCheckMs < kRealtimeCheckMs)
        return;
    m_lastRealtimeCheckMs = now;
    const bool joined = realtimeJoined();
    if (joined == m_joined)
        return;
    if (joined) {
        // Time is added when a gap closes. A loss noticed at 50000 ms and a return noticed at
        // 53500 add 3500 and are reported as 3.5 s; checks about a second apart limit the
        // precision.
        m_withoutRealtimeMs += now - m_joinChangeMs;
        note(QStringLiteral("desk subscribed again after %1 s")
                 .arg((now - m_joinChangeMs) / 1000.0, 0, 'f', 1));
    }
    m_joined = joined;
    m_joinChangeMs = now;
}

int SoakRun::sinkFileCount() const
{
    return static_cast<int>(m_cups->jobFiles(kPrinterQueue).size());
}

// Matches iFood orders to the backend's ids through the marketplace's id. Every call sets the ids
// afresh, and an order absent from the list gets 0, which caughtUp takes as not stored yet. The
// whole list is fetched, hence the longer time limit.
void SoakRun::resolveIfoodOrders()
{
    const BackendClient::Reply reply = m_client->call("GET", QStringLiteral("/dev/orders"), {}, {}, 30000);
    QHash<QString, qint64> stored;
    for (const QJsonValue &value : reply.json().toArray()) {
        if (value[QStringLiteral("provider")].toString() == QLatin1String("ifood"))
            stored.insert(value[QStringLiteral("provider_order_id")].toString(),
                          value[QStringLiteral("id")].toInteger());
    }
    for (Placed &order : m_orders) {
        if (!order.ifoodId.isEmpty())
            order.orderId = stored.value(order.ifoodId);
    }
}

// True once each placed order is stored and alerted, each confirmed one is printed according to
// the journal, and there are at least as many job files as confirmed orders. The file test
// compares totals only; tickets are matched to orders later, from countSinkJobs.
bool SoakRun::caughtUp(const JournalTally &journal, int sinkFiles) const
{
    int confirmed = 0;
    for (const Placed &order : m_orders) {
        if (!order.placed)
            continue;
        const OrderJournal entry = journal.orders.value(order.orderId);
        if (order.orderId == 0 || entry.alerted == 0)
            return false;
        if (order.plan.arrivesConfirmed || order.confirmedLater) {
            ++confirmed;
            if (entry.printed == 0)
                return false;
        }
    }
    return sinkFiles >= confirmed;
}

// After the last order: wait until the journal and the printer account for every order, then keep
// watching a little longer for late doubles; never longer than the settle time.
void SoakRun::settle()
{
    note(QStringLiteral("all orders placed; waiting up to %1 s for the desk to catch up")
             .arg(m_options.settleSeconds));
    const qint64 deadline = sinceStart() + m_options.settleSeconds * 1000LL;
    // Stays -1 until every order is accounted for, which also decides whether the closing note is
    // written.
    qint64 quietUntil = -1;
    while (!g_interrupted && sinceStart() < deadline) {
        pump(2000);
        watchDesk();
        watchRealtime();
        // Has to come before caughtUp, because an iFood order without a backend id cannot be found
        // in the journal.
        resolveIfoodOrders();
        if (!caughtUp(readJournal(m_journalDir), sinkFileCount()))
            continue;
        // The quiet time starts at the first complete round and is not restarted. The overall
        // deadline still applies, so it can cut the watch for doubles short.
        if (quietUntil < 0) {
            note(QStringLiteral("every order is accounted for; watching %1 s more for doubles")
                     .arg(m_options.quietSeconds));
            quietUntil = sinceStart() + m_options.quietSeconds * 1000LL;
        } else if (sinceStart() >= quietUntil) {
            return;
        }
    }
    if (quietUntil < 0)
        note(QStringLiteral("settle time over; the desk has not accounted for every order"));
}

QList<SentOrder> SoakRun::sentOrders() const
{
    QList<SentOrder> sent;
    for (const Placed &order : m_orders) {
        if (!order.placed)
            continue;
        // The values follow the field order of SentOrder. The last two are both bool, so swapping
        // them would compile without complaint and falsify the report.
        sent.append({order.plan.provider, order.plan.displayId, order.orderId,
                     order.plan.arrivesConfirmed || order.confirmedLater, order.confirmedLater});
    }
    return sent;
}

} // namespace soak
