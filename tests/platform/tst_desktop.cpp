/*
 * Runs the desktop entry, autostart and login-link code against a home directory below a temporary
 * folder. initTestCase, which Qt Test calls first, puts logging shell scripts ahead of the real
 * tools on PATH, so a call leaves a line in a log instead of changing the machine's settings. The
 * tests then compare the files written below that home and count lines in the log, which keeps
 * growing for the whole run.
 */
#include "platform/desktop_integration.h"
#include "platform/desktop_paths.h"
#include "platform/launch_at_login.h"
#include "platform/token_channel.h"
#include "run_task.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The desktop integration against a temporary home, with stand-ins for
// "xdg-mime" and "update-desktop-database" that log their calls.
class TestDesktop : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_log;

    // HOME is the only variable in it, so an XDG_CONFIG_HOME of the machine running the test
    // cannot slip in through this environment.
    QProcessEnvironment env() const
    {
        QProcessEnvironment e;
        e.insert("HOME", m_dir.path() + "/home");
        return e;
    }

    // A file that cannot be opened reads as empty, so a missing one fails the comparison that
    // follows.
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString bin = m_dir.path() + "/bin";
        QDir().mkpath(bin);
        m_log = m_dir.path() + "/calls.log";
        for (const char *tool : {"xdg-mime", "update-desktop-database"}) {
            QFile stub(bin + "/" + tool);
            QVERIFY(stub.open(QIODevice::WriteOnly));
            // $* joins the arguments with spaces, so each call becomes one log line that can be
            // matched as a whole, such as "xdg-mime default x.desktop y".
            stub.write(QByteArray("#!/bin/sh\necho \"") + tool + " $*\" >> '" + m_log.toUtf8() + "'\n");
            stub.close();
            stub.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
        }
        qputenv("PATH", bin.toUtf8() + ":" + qgetenv("PATH"));
    }

    void quoting_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "/opt/Quintova.AppImage"
                               << R"("/opt/Quintova.AppImage")";
        // Two layers of escaping add up: quoting the argument turns $ into \$, and the string
        // value of the entry doubles that backslash, giving \\$.
        QTest::newRow("dollar") << "/home/a/$HOME/Q.AppImage"
                                << R"("/home/a/\\$HOME/Q.AppImage")";
        // By the same two steps a single backslash first becomes two and then four.
        QTest::newRow("quote, back quote, backslash") << R"(/x/"a"`b`\c)"
                                                      << R"("/x/\\"a\\"\\`b\\`\\\\c")";
    }

    void quoting()
    {
        QFETCH(QString, path);
        QFETCH(QString, quoted);
        QCOMPARE(DesktopPaths::quoteExec(path), quoted);
    }

    void entryWrittenOnce()
    {
        QFile logo(m_dir.path() + "/logo.png");
        QVERIFY(logo.open(QIODevice::WriteOnly));
        logo.write("PNG");
        logo.close();

        DesktopIntegration integration("br.com.quintova.test", logo.fileName(), env());
        const QString app = "/home/ana/Apps/Quintova $1.AppImage";
        runTask(integration.run(app));
        // The second run finds the same path in place and must not call the tools again, hence the
        // counts of 1 below.
        runTask(integration.run(app));

        QCOMPARE(
            read(integration.entryPath()),
            QByteArray("[Desktop Entry]\nType=Application\nName=Quintova\n"
                       "Comment=Pedidos dos marketplaces de delivery num só lugar\n"
                       "Exec=\"/home/ana/Apps/Quintova \\\\$1.AppImage\" %u\n"
                       "Icon=br.com.quintova.test\nStartupWMClass=br.com.quintova.test\n"
                       "Categories=Office;Finance;\nMimeType=x-scheme-handler/quintova;\nTerminal=false\n"));
        QCOMPARE(read(integration.iconPath()), QByteArray("PNG"));
        const QByteArray calls = read(m_log);
        QCOMPARE(calls.count("xdg-mime default br.com.quintova.test.desktop x-scheme-handler/quintova"), 1);
        QCOMPARE(calls.count("update-desktop-database"), 1);

        // A moved AppImage rewrites the entry and registers again.
        runTask(integration.run("/opt/Quintova.AppImage"));
        // The log still holds the first registration, so one more call makes 2.
        QCOMPARE(read(m_log).count("xdg-mime"), 2);
    }

    void launchAtLogin()
    {
        LaunchAtLogin autostart("br.com.quintova.test", "Quintova", env());
        QVERIFY(autostart.registerAndEnable("/opt/Quintova.AppImage"));
        const QByteArray text = read(autostart.entryPath());
        QVERIFY(autostart.entryPath().endsWith("/.config/autostart/br.com.quintova.test.desktop"));
        QVERIFY(text.contains("Exec=\"/opt/Quintova.AppImage\"\n"));
        QVERIFY(text.contains("X-GNOME-Autostart-enabled=true\n"));
    }

    void tokenUrls_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("token");
        QTest::newRow("token") << QStringList{"quintova", "quintova://login?token=abc"} << "abc";
        // %7C is an encoded "|", so the token has to come back percent-decoded.
        QTest::newRow("options") << QStringList{"quintova", "quintova://login?token=abc%7C%7Cnotaddprovider"}
                                 << "abc||notaddprovider";
        QTest::newRow("no argument") << QStringList{"quintova"} << "";
        QTest::newRow("other scheme") << QStringList{"quintova", "https://x.example/?token=abc"} << "";
        QTest::newRow("empty token") << QStringList{"quintova", "quintova://login?token="} << "";
    }

    void tokenUrls()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, token);
        // value_or turns "no token" into an empty string, which is what the rows without a usable
        // token expect.
        QCOMPARE(TokenChannel::initialToken(arguments).value_or(QString()), token);
    }
};

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
