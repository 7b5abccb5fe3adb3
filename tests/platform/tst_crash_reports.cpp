#include "core/errors.h"
#include "core/unexpected_errors.h"
#include "dev_server_process.h"
#include "platform/crash_reporter.h"
#include "run_task.h"
#include "scripted_http_server.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

int mode(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString joined(const QJsonValue &lines)
{
    QStringList out;
    for (const QJsonValue &line : lines.toArray()) {
        out << line.toString();
    }
    return out.join(QLatin1Char('\n'));
}

// A function of this program with internal linkage: no dynamic symbol
// names it, only the full symbol table and the debug information do.
[[gnu::noinline]] int unexportedStep(int value)
{
    return value * 3 + 1;
}

// A backtrace line as backtrace_symbols writes it for an address that no
// dynamic symbol names: the module and the offset into it.
QString frameLine(const void *address)
{
    Dl_info info{};
    if (::dladdr(address, &info) == 0) {
        return {};
    }
    const auto at = reinterpret_cast<quintptr>(address);
    const auto base = reinterpret_cast<quintptr>(info.dli_fbase);
    return QStringLiteral("%1(+0x%2) [0x%3]")
        .arg(QString::fromLocal8Bit(info.dli_fname))
        .arg(at - base, 0, 16)
        .arg(at, 0, 16);
}

QJsonArray backtraceOf(const QStringList &frames, qint64 crashedAt)
{
    const QString report =
        QStringLiteral("quintova-crash 1\nversion: 9.8.7\nbuild: 42\nos: Linux\nkind: signal\n"
                       "detail: SIGSEGV\ntime: %1\nscreen: Home/orders\n--- backtrace\n%2\n"
                       "--- log\n")
            .arg(crashedAt)
            .arg(frames.join(QLatin1Char('\n')));
    return CrashReporter::toJson(report.toUtf8()).value("backtrace").toArray();
}

} // namespace

class TestCrashReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fatalCrashLeavesAReport_data();
    void fatalCrashLeavesAReport();
    void nextStartSendsAndRemoves();
    void keptWhenTheBackendFails();
    void unexpectedErrorsReportedWithoutEnding();
    void framesNamedOnlyWhereSure();
};

void TestCrashReports::fatalCrashLeavesAReport_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("detail");
    QTest::newRow("segmentation fault") << "segv"
                                        << "signal"
                                        << "SIGSEGV";
    QTest::newRow("abort") << "abort"
                           << "signal"
                           << "SIGABRT";
    QTest::newRow("floating point") << "fpe"
                                    << "signal"
                                    << "SIGFPE";
    QTest::newRow("exception nobody caught") << "exception"
                                             << "exception"
                                             << "std::runtime_error: falha forçada para teste";
}

// A child process armed with the reports dies; the report it leaves says
// what and where, and carries nothing of the session or of a customer.
void TestCrashReports::fatalCrashLeavesAReport()
{
    QFETCH(QString, how);
    QFETCH(QString, kind);
    QFETCH(QString, detail);
    QTemporaryDir state;
    const QString folder = state.filePath(QStringLiteral("app/crash"));

    QProcess child;
    child.start(QStringLiteral(QUINTOVA_CRASH_CHILD_BIN), {folder, how});
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // What the child printed still reached its standard output.
    QVERIFY(child.readAllStandardOutput().contains("Último passo antes da falha"));

    CrashReporter reporter({}, folder);
    const QStringList reports = reporter.pendingReports();
    QCOMPARE(reports.size(), 1);
    QCOMPARE(mode(folder), 0700);
    QCOMPARE(mode(reports.first()), 0600);

    const QJsonObject report = CrashReporter::toJson(readAll(reports.first()));
    QCOMPARE(report.value("version").toString(), QStringLiteral("9.8.7"));
    QCOMPARE(report.value("build").toString(), QStringLiteral("42"));
    QVERIFY(!report.value("os").toString().isEmpty());
    QCOMPARE(report.value("kind").toString(), kind);
    QCOMPARE(report.value("detail").toString(), detail);
    QCOMPARE(report.value("screen").toString(), QStringLiteral("Home/orders"));
    QVERIFY(report.value("crashed_at").toString().endsWith(QLatin1Char('Z')));

    const QString backtrace = joined(report.value("backtrace"));
    QVERIFY2(backtrace.contains(QLatin1String("CrashReporter::forceCrash")), qPrintable(backtrace));

    const QString log = joined(report.value("log"));
    QVERIFY2(log.contains(QStringLiteral("Último passo antes da falha")), qPrintable(log));
    QVERIFY(log.contains(QLatin1String("Carregando pedidos")));
    for (const char *secret : {"maria.silva", "99876", "eyJhbGci", "segredo", "abc123def"}) {
        QVERIFY2(!log.contains(QLatin1String(secret)), secret);
        QVERIFY2(!readAll(reports.first()).contains(secret), secret);
    }
}

void TestCrashReports::nextStartSendsAndRemoves()
{
    DevServerProcess server;
    if (!server.start(QStringLiteral(QUINTOVA_DEVSERVER_BIN))) {
        QSKIP("reference backend not built");
    }
    QTemporaryDir state;
    const QString folder = state.filePath(QStringLiteral("crash"));
    QProcess child;
    child.start(QStringLiteral(QUINTOVA_CRASH_CHILD_BIN), {folder, QStringLiteral("segv")});
    QVERIFY(child.waitForFinished(20000));

    CrashReporter reporter(QUrl(server.baseUrl() + QStringLiteral("/crash-reports")), folder);
    QCOMPARE(reporter.pendingReports().size(), 1);
    QCOMPARE(runTask(reporter.sendPending()), 1);
    QVERIFY(reporter.pendingReports().isEmpty());

    QNetworkAccessManager network;
    QNetworkReply *reply =
        network.get(QNetworkRequest(QUrl(server.baseUrl() + QStringLiteral("/dev/crash-reports"))));
    QTRY_VERIFY(reply->isFinished());
    const QJsonArray received = QJsonDocument::fromJson(reply->readAll()).array();
    reply->deleteLater();
    QCOMPARE(received.size(), 1);
    const QJsonObject report = received.first().toObject();
    QCOMPARE(report.value("version").toString(), QStringLiteral("9.8.7"));
    QCOMPARE(report.value("detail").toString(), QStringLiteral("SIGSEGV"));
    QCOMPARE(report.value("screen").toString(), QStringLiteral("Home/orders"));
    QVERIFY(!report.value("backtrace").toArray().isEmpty());
}

// A backend that refuses or cannot be reached keeps every report for the
// next start; so does a desk with no endpoint configured.
void TestCrashReports::keptWhenTheBackendFails()
{
    QTemporaryDir state;
    const QString folder = state.filePath(QStringLiteral("crash"));
    QProcess child;
    child.start(QStringLiteral(QUINTOVA_CRASH_CHILD_BIN), {folder, QStringLiteral("abort")});
    QVERIFY(child.waitForFinished(20000));
    child.start(QStringLiteral(QUINTOVA_CRASH_CHILD_BIN), {folder, QStringLiteral("segv")});
    QVERIFY(child.waitForFinished(20000));

    ScriptedHttpServer backend;
    QVERIFY(backend.start());
    backend.route("POST", "/crash-reports", 503, R"({"message":"fora do ar"})");
    CrashReporter refused(backend.baseUrl().resolved(QUrl(QStringLiteral("crash-reports"))), folder);
    QCOMPARE(runTask(refused.sendPending()), 0);
    QCOMPARE(refused.pendingReports().size(), 2);
    QCOMPARE(backend.countTo("/crash-reports"), 1); // it stops at the first refusal

    CrashReporter unreachable(QUrl(QStringLiteral("http://127.0.0.1:1/crash-reports")), folder);
    QCOMPARE(runTask(unreachable.sendPending()), 0);
    CrashReporter off({}, folder);
    QCOMPARE(runTask(off.sendPending()), 0);
    QCOMPARE(off.pendingReports().size(), 2);

    backend.route("POST", "/crash-reports", 201, R"({"id":1})");
    QCOMPARE(runTask(refused.sendPending()), 2);
    QVERIFY(refused.pendingReports().isEmpty());
}

// An unexpected error at the top of a coroutine leaves a report and the
// process goes on; the failures operations raise on purpose leave none, and
// the same error at the same place is written once.
void TestCrashReports::unexpectedErrorsReportedWithoutEnding()
{
    QTemporaryDir state;
    CrashReporter reporter({}, state.filePath(QStringLiteral("crash")));
    reporter.setScreen(QStringLiteral("Home/catalog"));
    UnexpectedErrors::setSink([&reporter](const QString &where, const std::exception &error) {
        reporter.reportError(where, error);
    });

    UnexpectedErrors::report(QStringLiteral("CatalogController"),
                             CustomException(QStringLiteral("t"), QStringLiteral("m")));
    UnexpectedErrors::report(QStringLiteral("CatalogController"),
                             NetworkError(99, QStringLiteral("sem rede")));
    QVERIFY(reporter.pendingReports().isEmpty());

    UnexpectedErrors::report(QStringLiteral("CatalogController"),
                             std::out_of_range("índice 7 fora da lista"));
    UnexpectedErrors::report(QStringLiteral("CatalogController"),
                             std::out_of_range("índice 7 fora da lista"));
    UnexpectedErrors::report(QStringLiteral("IntakeLoop::eventPass"),
                             JsonParseError(QStringLiteral("total: esperado número")));
    UnexpectedErrors::setSink({});

    const QStringList reports = reporter.pendingReports();
    QCOMPARE(reports.size(), 2);
    const QJsonObject first = CrashReporter::toJson(readAll(reports.first()));
    QCOMPARE(first.value("kind").toString(), QStringLiteral("error"));
    QCOMPARE(first.value("detail").toString(),
             QStringLiteral("CatalogController: std::out_of_range: índice 7 fora da lista"));
    QCOMPARE(first.value("screen").toString(), QStringLiteral("Home/catalog"));
    QVERIFY(!first.value("backtrace").toArray().isEmpty());
    QCOMPARE(mode(reports.first()), 0600);
}

// A frame is named only when what names it is sure: the dynamic symbol the
// frame came with (its offset counted from that symbol), or addr2line from
// the module's debug information or full symbol table, and only while the
// module is the one that crashed.
void TestCrashReports::framesNamedOnlyWhereSure()
{
    if (QStandardPaths::findExecutable(QStringLiteral("addr2line")).isEmpty()) {
        QSKIP("addr2line (binutils) is not installed");
    }
    QCOMPARE(unexportedStep(2), 7);
    const QString own = frameLine(reinterpret_cast<const void *>(&unexportedStep));
    const QString exported =
        QStringLiteral("/usr/bin/quintova(_ZN13CrashReporter10forceCrashERK7QString+0x49) "
                       "[0x5617006c7bf3]");
    // Inside a system library, a few bytes into one of its exported
    // functions, and given without a symbol.
    const QString library = frameLine(reinterpret_cast<const char *>(&qVersion) + 4);
    QVERIFY(!own.isEmpty() && !library.isEmpty());
    const QStringList frames{own, exported, library};

    const QJsonArray now = backtraceOf(frames, QDateTime::currentSecsSinceEpoch());
    QCOMPARE(now.size(), 3);
    QVERIFY2(now[0].toString().startsWith(QLatin1String("(anonymous namespace)::unexportedStep(int) (")),
             qPrintable(now[0].toString()));
    QCOMPARE(now[1].toString(), QStringLiteral("CrashReporter::forceCrash(QString const&)+0x49 (quintova)"));
    // The library has no full symbol table: addr2line's nearest exported
    // name would be a guess, so the frame stays as it was, unless debug
    // information for it is installed and gives the place.
    const QString named = now[2].toString();
    QVERIFY2(named == library || named.contains(QRegularExpression(QStringLiteral(":[0-9]+"))),
             qPrintable(named));

    // The program changed since the crash (an update came in between): its
    // addresses mean other functions now, so the frame is left as it was.
    const QJsonArray before = backtraceOf(frames, 1000);
    QCOMPARE(before[0].toString(), own);
    QCOMPARE(before[1].toString(), now[1].toString());
}

QTEST_GUILESS_MAIN(TestCrashReports)
#include "tst_crash_reports.moc"
