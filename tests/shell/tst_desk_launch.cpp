#include "backend_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {
const QString kAppId = QStringLiteral("br.com.quintova.launchtest");
}

// The real desk, launched twice in a private X server against the reference
// backend, as the desktop does when a web page opens a sign-in link: the
// second launch hands the link to the running desk and exits; the running
// desk checks the token before it gives up its session.
class TestDeskLaunch : public QObject
{
    Q_OBJECT

private:
    BackendFixture m_server;
    QTemporaryDir m_home;
    QProcess m_desk;

    QProcessEnvironment deskEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", m_home.path());
        env.insert("XDG_DATA_HOME", m_home.path() + "/data");
        env.insert("XDG_CONFIG_HOME", m_home.path() + "/config");
        env.insert("XDG_RUNTIME_DIR", m_home.path() + "/run");
        env.insert("QUINTOVA_APP_ID", kAppId);
        // The child reads its configuration from the environment.
        const AppConfig config = m_server.config();
        env.insert("QUINTOVA_API_URL", config.apiUrl.toString());
        env.insert("QUINTOVA_REALTIME_URL", config.realtimeUrl.toString());
        env.insert("QUINTOVA_REALTIME_KEY", config.realtimeKey);
        env.insert("QUINTOVA_IFOOD_URL", config.ifoodUrl.toString());
        env.insert("QUINTOVA_DELIVERYMUCH_URL", config.deliveryMuchUrl.toString());
        env.insert("QUINTOVA_ENTREGAS_URL", config.entregasUrl.toString());
        return env;
    }

    QString loginLink(const char *email)
    {
        const QString token = m_server.loginToken(QString::fromLatin1(email));
        return "quintova://login?token=" + QString::fromLatin1(QUrl::toPercentEncoding(token));
    }

    // A later launch, as the desktop entry runs it; its exit code.
    int launchAgain(const QString &link)
    {
        QProcess second;
        second.setProcessEnvironment(deskEnvironment());
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(QStringLiteral(QUINTOVA_DESK_BIN), {link});
        if (!second.waitForFinished(15000)) {
            second.kill();
            second.waitForFinished();
            return -1;
        }
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -2;
    }

    // The signed-in user the desk keeps in its private file store.
    QJsonObject storedUser() const
    {
        QFile file(m_home.path() + "/data/" + kAppId + "/storage.json");
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QString user = QJsonDocument::fromJson(file.readAll()).object().value("user").toString();
        return QJsonDocument::fromJson(user.toUtf8()).object();
    }

    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(5000);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_server.start(QStringLiteral(QUINTOVA_DEVSERVER_BIN))) {
            QSKIP("the reference backend is not built");
        }
        QVERIFY(QDir().mkpath(m_home.path() + "/run"));
        QFile::setPermissions(m_home.path() + "/run",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        m_desk.setProcessEnvironment(deskEnvironment());
        m_desk.setProcessChannelMode(QProcess::ForwardedChannels);
        m_desk.start(QStringLiteral(QUINTOVA_DESK_BIN), {});
        QVERIFY(m_desk.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_home.path() + "/run/" + kAppId + ".socket"), 15000);
    }

    void cleanupTestCase()
    {
        if (m_desk.state() != QProcess::NotRunning) {
            m_desk.terminate();
            if (!m_desk.waitForFinished(5000)) {
                m_desk.kill();
                m_desk.waitForFinished();
            }
        }
    }

    void windowClassIsTheApplicationId()
    {
        // ("instance" "class") of each window in the tree.
        const QRegularExpression ours("(0x[0-9a-f]+) \"Quintova\": \\(\"([^\"]*)\" \"([^\"]*)\"\\)");
        QRegularExpressionMatch match;
        QTRY_VERIFY_WITH_TIMEOUT((match = ours.match(run("xwininfo", {"-root", "-tree"}))).hasMatch(), 15000);
        QCOMPARE(match.captured(2), kAppId);
        QCOMPARE(match.captured(3), kAppId);
        QCOMPARE(run("xprop", {"-id", match.captured(1), "WM_CLASS"}).trimmed(),
                 QString("WM_CLASS(STRING) = \"%1\", \"%1\"").arg(kAppId));
    }

    // The window opens in the middle of the screen (1400 × 900 here; the
    // window is 1280 × 720).
    void windowIsCentred()
    {
        const QRegularExpression ours(
            "(0x[0-9a-f]+) \"Quintova\": \\(\"[^\"]*\" \"[^\"]*\"\\)\\s+(\\d+)x(\\d+)");
        QRegularExpressionMatch match;
        QTRY_VERIFY_WITH_TIMEOUT((match = ours.match(run("xwininfo", {"-root", "-tree"}))).hasMatch(), 15000);
        const int width = match.captured(2).toInt();
        const int height = match.captured(3).toInt();
        const QString info = run("xwininfo", {"-id", match.captured(1)});
        const auto field = [&info](const char *name) {
            const QRegularExpression line(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name)));
            return line.match(info).captured(1).toInt();
        };
        QTRY_COMPARE_WITH_TIMEOUT(field("Absolute upper-left X"), (1400 - width) / 2, 5000);
        QCOMPARE(field("Absolute upper-left Y"), (900 - height) / 2);
    }

    // The counter window's web engine runs in a process of its own: the
    // desk never maps it.
    void deskLoadsNoWebEngine()
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(m_desk.processId()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libQt6Quick"));
        QVERIFY(!mapped.contains("WebEngine"));
    }

    void secondLaunchHandsTheLinkOver()
    {
        const QString link = loginLink("demo@quintova.dev");
        QVERIFY(!link.isEmpty());
        QCOMPARE(launchAgain(link), 0);
        QCOMPARE(m_desk.state(), QProcess::Running);
        QTRY_COMPARE_WITH_TIMEOUT(storedUser().value("email").toString(), QString("demo@quintova.dev"),
                                  20000);
    }

    void junkLinkLeavesTheSessionSignedIn()
    {
        const QJsonObject before = storedUser();
        QVERIFY(!before.value("api_token").toString().isEmpty());
        QCOMPARE(launchAgain("quintova://login?token=junk"), 0);
        // The old way dropped the session as soon as the link came; watch it
        // while the desk asks the backend and shows its error.
        for (int i = 0; i < 30; ++i) {
            QCOMPARE(storedUser(), before);
            QTest::qWait(100);
        }
        QCOMPARE(m_desk.state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TestDeskLaunch)
#include "tst_desk_launch.moc"
