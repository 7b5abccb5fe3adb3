/*
 * Tests counter order entry at three levels: the link request, the controller's reaction when the
 * link is refused, and the window run by a second process. The first two talk to a scripted server
 * inside the test. Each case sets the route before it asks, and the link cases then read back the
 * last request recorded. The window case uses a separately started reference backend and reads
 * Linux's /proc to see what the new process loaded and which children it has. It needs an X server
 * and is skipped without one.
 */
#include "backend_fixture.h"
#include "orders/balcao.h"
#include "orders/order_controller.h"
#include "orders/order_service.h"
#include "orders_parts.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "scripted_http_server.h"
#include "storage/theme_repository.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTest>

// Counter order entry: the link in the desk's theme, the refusals, and the
// window started as a second process of the desk's program.
class TestBalcao : public QObject
{
    Q_OBJECT

private:
    // Shared by the link and refusal cases and not cleared between them, so checks look at the
    // last request, not at how many there were.
    ScriptedHttpServer m_server;

    // Posts JSON and waits in the event loop, so a case can read as straight steps. Nothing is
    // raised on failure: a late or unreadable answer comes back as an empty object, and callers
    // must check the field they need.
    static QJsonObject call(const BackendFixture &backend, const QString &path, const QJsonObject &body,
                            const QString &token = {})
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(backend.baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!token.isEmpty()) {
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        }
        QNetworkReply *reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000)) {
            qWarning("no answer from %s", qPrintable(path));
        }
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        delete reply;
        return answer;
    }

    QJsonObject lastBody() const { return QJsonDocument::fromJson(m_server.requests().last().body).object(); }

    // The command lines of the web engine's processes the program started.
    static QStringList webEngineArguments(qint64 parent)
    {
        QStringList arguments;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString &entry : entries) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            // Many entries of /proc are not processes and have no such file, and a process may end
            // after the listing. Both are passed over.
            if (!stat.open(QIODevice::ReadOnly)) {
                continue;
            }
            // "pid (name) state ppid …": the name may hold spaces.
            const QByteArray line = stat.readAll();
            // Cutting two characters after the last ")" makes the state field 0 and the parent's
            // id field 1: "42 (a b) S 7 1" leaves "S", "7", "1". Counting from the start would go
            // wrong with the space in "a b".
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            // Only direct children count; a grandchild carries another parent id and is skipped.
            if (fields.size() < 2 || fields[1].toLongLong() != parent) {
                continue;
            }
            QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
            if (commandLine.open(QIODevice::ReadOnly)) {
                const QByteArray text = commandLine.readAll();
                // Chromium rewrites its processes' titles: the arguments may
                // come apart by spaces rather than by NULs.
                if (text.contains("QtWebEngineProcess")) {
                    // The arguments of all matching children go into one flat list, so a caller's
                    // contains() compares whole arguments: "--lang=pt-BR" would not pass for
                    // "--lang=pt". Empty parts are skipped because a closing NUL becomes a
                    // trailing space.
                    arguments << QString::fromLocal8Bit(QByteArray(text).replace('\0', ' '))
                                     .split(QLatin1Char(' '), Qt::SkipEmptyParts);
                }
            }
        }
        return arguments;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.serveAsBackend();
    }

    void themeGoesWithTheLink_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("tema"); // empty: no "tema" at all
        QTest::newRow("dark") << int(ThemeMode::dark) << QStringLiteral("escuro");
        QTest::newRow("light") << int(ThemeMode::light) << QStringLiteral("claro");
        QTest::newRow("following the system") << int(ThemeMode::system) << QString();
    }
    void themeGoesWithTheLink()
    {
        QFETCH(int, mode);
        QFETCH(QString, tema);
        // The address is only compared as text; this case opens no window.
        m_server.route("POST", "/api/balcao/link", 201, "{\"url\":\"http:\/\/127.0.0.1:1\/balcao\/abc\"}");
        OrderService service;
        const QString url = runTask(service.criarLinkBalcao(Balcao::themeFor(mode)));
        QCOMPARE(url, QStringLiteral("http://127.0.0.1:1/balcao/abc"));
        QCOMPARE(m_server.requests().last().path, QByteArray("/api/balcao/link"));
        // For the system's theme the key itself must be missing; an empty "tema" would fail here.
        QCOMPARE(lastBody().contains("tema"), !tema.isEmpty());
        if (!tema.isEmpty()) {
            QCOMPARE(lastBody().value("tema").toString(), tema);
        }
    }

    // A refused link (any status but 201) opens nothing: the overlay goes
    // and the toast says why.
    void refusedLinkOpensNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("description");
        QTest::newRow("refused") << 403 << QByteArray(R"({"message":"Sem permissão"})")
                                 << QStringLiteral("Sem permissão");
        // The body holds a url, so only the status can make this a refusal. The empty description
        // means the toast's description is not compared in this row.
        QTest::newRow("200 is not 201") << 200 << QByteArray("{\"url\":\"x\"}") << QString();
        QTest::newRow("not JSON") << 201 << QByteArray("oops")
                                  << QStringLiteral("Tente de novo em instantes.");
    }
    void refusedLinkOpensNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, description);
        // Never passed to the controller, yet it collects the dialogs and toasts, so it has to be
        // alive before doAbrirBalcao runs.
        RecordingUiPort ui;
        m_server.route("POST", "/api/balcao/link", status, body);
        OrdersParts orders;
        OrderController &controller = orders.orderController;
        runTask(controller.doAbrirBalcao());
        // The whole list is compared, so an extra dialog, a missing close or another order fails.
        QCOMPARE(ui.events, (QStringList{"open:Abrindo o lançamento de pedido...", "close"}));
        QCOMPARE(ui.toasts.size(), 1);
        QCOMPARE(ui.toasts[0].title.value_or(QString()), QStringLiteral("Não foi possível abrir o balcão"));
        if (!description.isEmpty()) {
            QCOMPARE(ui.toasts[0].description.value_or(QString()), description);
        }
    }

    // The desk's program started with the counter's argument shows the
    // page's window (and says so); the web engine lives in that process
    // only. A program that cannot start, or an address that is no web page,
    // gives no window.
    void windowProcessStarts()
    {
        if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("xcb")) {
            QSKIP("needs an X server");
        }
        // Each refusal has just one thing wrong: first a web address with a program that does not
        // exist, then the real program with a file address. Both come before the backend is
        // started, as neither needs it.
        QVERIFY(!runTask(
            Balcao::openWindow(QUrl("http://127.0.0.1:1/x"), QStringLiteral("/nonexistent/quintova"))));
        QVERIFY(
            !runTask(Balcao::openWindow(QUrl("file:///etc/hostname"), QStringLiteral(QUINTOVA_DESK_BIN))));

        BackendFixture backend;
        if (!backend.start(QStringLiteral(QUINTOVA_DEVSERVER_BIN))) {
            QSKIP("the reference backend is not built");
        }
        backend.pointAppConfig();
        const QString page = backend.baseUrl() + QStringLiteral("/balcao/nao-existe");
        QVERIFY(runTask(Balcao::openWindow(QUrl(page), QStringLiteral(QUINTOVA_DESK_BIN)), 60000));
        // The window's process hangs under the application object, which is how it is found here.
        // Exactly one also shows that the two refused calls left no process object behind.
        const QList<QProcess *> windows = QCoreApplication::instance()->findChildren<QProcess *>();
        QCOMPARE(windows.size(), 1);
        QProcess *window = windows.first();
        // A process's maps name the libraries loaded into it, so the text shows that the engine is
        // in the window's process.
        QFile maps(QStringLiteral("/proc/%1/maps").arg(window->processId()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(maps.readAll().contains("WebEngine"));
        // The web engine speaks the desk's language ("pt": Portuguese, in
        // Brazil unless said otherwise).
        QTRY_VERIFY2_WITH_TIMEOUT(webEngineArguments(window->processId()).contains("--lang=pt"),
                                  qPrintable(webEngineArguments(window->processId()).join(" ")), 20000);
        window->kill();
        window->waitForFinished(5000);

        // Pictures of the counter window in both themes, when asked for.
        const QString shots = qEnvironmentVariable("QUINTOVA_SCREENSHOTS");
        if (shots.isEmpty()) {
            return;
        }
        const QJsonObject login =
            call(backend, "/api/login",
                 {{"email", BackendFixture::kOwnerEmail}, {"password", BackendFixture::kOwnerPassword}});
        const QString token = login.value("data").toObject().value("api_token").toString();
        // A failed login gives an empty object and so an empty token; stopping here keeps the
        // cause apart from a refused link.
        QVERIFY(!token.isEmpty());
        for (const QString &theme : {QStringLiteral("claro"), QStringLiteral("escuro")}) {
            const QString url =
                call(backend, "/api/balcao/link", {{"tema", theme}}, token).value("url").toString();
            QVERIFY(!url.isEmpty());
            QVERIFY(runTask(Balcao::openWindow(QUrl(url), QStringLiteral(QUINTOVA_DESK_BIN)), 60000));
            QTest::qWait(4000); // the page loads
            QDir().mkpath(shots);
            // Takes the top left 1280 by 800 pixels of the whole screen, not of one window. The
            // result is not looked at, so a picture that could not be taken does not fail the
            // case.
            QProcess::execute(QStringLiteral("import"),
                              {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                               QStringLiteral("1280x800+0+0"),
                               shots + QStringLiteral("/balcao-%1.png")
                                           .arg(theme == QLatin1String("claro") ? "light" : "dark")});
            // The picture is of the screen, so this window must be gone before the next theme's
            // opens. The search may also return processes that have already ended, for which kill
            // and wait do nothing.
            for (QProcess *open : QCoreApplication::instance()->findChildren<QProcess *>()) {
                open->kill();
                open->waitForFinished(5000);
            }
        }
    }
};

QTEST_MAIN(TestBalcao)
#include "tst_balcao.moc"
