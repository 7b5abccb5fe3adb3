/*
 * Plays two launches of one program against each other: SingleInstance runs inside the test
 * process as the first, and a helper program started by launch() is the later one. Before each
 * test, init() points XDG_RUNTIME_DIR and TMPDIR at fresh folders, and the helper inherits both,
 * so the two sides meet on the same socket path. The helper's exit code tells how it ended: 0
 * after a handover, 3 when nobody listens, 1 when the listener never answers. The folder tests
 * start no helper and call runtimeFolder() directly.
 */
#include "platform/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QString kAppId = QStringLiteral("br.com.quintova.test");
}

// Two launches of the desk for one user: this test is the running desk, the
// helper program the later launch.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
    // The temporary folder of the fallback runtime folder.
    std::unique_ptr<QTemporaryDir> m_tmp;

    // Built by hand instead of asked of SingleInstance, so the tests compare against an
    // independent value. It holds while the runtime folder is used as it is, not for the fallback
    // folder.
    QString socketPath() const { return m_runtime->path() + "/" + kAppId + ".socket"; }

    // Runs a later launch while this process's event loop keeps serving.
    static int launch(const QStringList &arguments, int timeoutMs = 5000)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The limit travels in the environment, which leaves the argument list to the app id and
        // what the test hands over.
        env.insert("QUINTOVA_HANDOVER_TIMEOUT_MS", QString::number(timeoutMs));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QStringLiteral(QUINTOVA_HELPER_BIN), QStringList{kAppId} + arguments);
        if (!process.waitForStarted()) {
            return -1;
        }
        // qWaitFor() processes events while it waits, so a desk living in this process can answer
        // the helper; a blocking wait would stall both. The limit is 5 s above the helper's own:
        // with 300 ms the kill comes after 5.3 s.
        if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, timeoutMs + 5000)) {
            process.kill();
            process.waitForFinished();
            return -2;
        }
        // Negative results are launch()'s own (-1 not started, -2 killed, -3 crashed) and cannot
        // collide with Unix exit codes, which run from 0 to 255.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3;
    }

private Q_SLOTS:
    void init()
    {
        m_runtime = std::make_unique<QTemporaryDir>();
        QVERIFY(m_runtime->isValid());
        // Closed to group and others, because runtimeFolder() passes over a folder with wider
        // permissions.
        QFile::setPermissions(m_runtime->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
        m_tmp = std::make_unique<QTemporaryDir>();
        // Set only once m_tmp exists, as QTemporaryDir itself is placed by TMPDIR. For the same
        // reason cleanup() unsets the variable before the folder goes, or the next init() would
        // try to create folders inside a deleted one.
        qputenv("TMPDIR", QFile::encodeName(m_tmp->path()));
    }

    void cleanup()
    {
        qunsetenv("TMPDIR");
        m_tmp.reset();
        m_runtime.reset();
    }

    void laterLaunchHandsItsArgumentsOver()
    {
        SingleInstance desk(kAppId);
        QCOMPARE(desk.claim({"quintova"}), SingleInstance::Role::Primary);
        QVERIFY(desk.listening());
        QCOMPARE(desk.socketPath(), socketPath());
        QSignalSpy received(&desk, &SingleInstance::argumentsReceived);

        QCOMPARE(launch({"quintova://login?token=abc%7C%7Cnotaddprovider"}), 0);
        QCOMPARE(received.count(), 1);
        // The app id that launch() puts first is not part of the handover, and "quintova" leads
        // the list. The escapes must arrive undecoded: %7C stays %7C.
        QCOMPARE(received.at(0).at(0).toStringList(),
                 (QStringList{"quintova", "quintova://login?token=abc%7C%7Cnotaddprovider"}));

        // The desk keeps listening for the next one.
        QCOMPARE(launch({}), 0);
        QCOMPARE(received.count(), 2);
        QCOMPARE(received.at(1).at(0).toStringList(), QStringList{"quintova"});
    }

    void socketLeftByACrashIsTakenOver()
    {
        // A socket file nobody listens on, as a desk that crashed leaves it.
        const QByteArray path = QFile::encodeName(socketPath());
        // bind() alone creates the socket file, and closing the descriptor does not remove it, so
        // connecting to it is refused afterwards.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // qstrncpy() cuts a path too long for sun_path but still terminates it; the exists() check
        // below would then fail, since the file has another name.
        qstrncpy(address.sun_path, path.constData(), sizeof(address.sun_path));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        ::close(fd);
        QVERIFY(QFile::exists(socketPath()));

        SingleInstance desk(kAppId);
        QCOMPARE(desk.claim({"quintova"}), SingleInstance::Role::Primary);
        QVERIFY(desk.listening());
        QSignalSpy received(&desk, &SingleInstance::argumentsReceived);
        QCOMPARE(launch({"x"}), 0);
        QCOMPARE(received.count(), 1);
    }

    void nobodyRunningMakesTheLaunchTheDesk() { QCOMPARE(launch({"quintova://login?token=abc"}), 3); }

    void deskThatDoesNotAnswerIsNotWaitedForForever()
    {
        // Something listens on the desk's socket and never answers.
        QLocalServer stuck;
        // The connection itself succeeds, so what the helper runs into is the missing answer, not
        // a missing listener.
        QVERIFY(stuck.listen(socketPath()));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(launch({"quintova://login?token=abc"}, 300), 1);
        // Well below the 5.3 s at which launch() would kill the helper, so it has to give up by
        // itself; the rest is room for starting the process.
        QVERIFY(clock.elapsed() < 4000);
    }

    void runtimeFolder_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("usedAsIs");
        QTest::newRow("private") << 0700 << true;
        QTest::newRow("open to the group") << 0750 << false;
        QTest::newRow("open to all") << 0777 << false;
    }

    void runtimeFolder()
    {
        QFETCH(int, mode);
        QFETCH(bool, usedAsIs);
        QCOMPARE(::chmod(QFile::encodeName(m_runtime->path()).constData(), mode_t(mode)), 0);
        const auto folder = SingleInstance::runtimeFolder(kAppId);
        QVERIFY(folder);
        if (usedAsIs) {
            QCOMPARE(*folder, m_runtime->path());
        } else {
            // A private folder of this user instead, never the open one.
            QCOMPARE(*folder, m_tmp->path() + "/" + kAppId + "-" + QString::number(::getuid()));
            QVERIFY(SingleInstance::isPrivateFolder(*folder));
        }
    }

    void fallbackFolderThatIsNotPrivateIsRefused()
    {
        qunsetenv("XDG_RUNTIME_DIR");
        const QString fallback = m_tmp->path() + "/" + kAppId + "-" + QString::number(::getuid());
        QVERIFY(QDir().mkdir(fallback));
        // A separate chmod(), because the umask takes bits away from the mode a new folder gets.
        // The open folder is then refused, not repaired.
        QCOMPARE(::chmod(QFile::encodeName(fallback).constData(), 0777), 0);
        QCOMPARE(SingleInstance::runtimeFolder(kAppId), std::nullopt);

        // Unset and free: made private.
        QVERIFY(QDir(fallback).removeRecursively());
        QCOMPARE(SingleInstance::runtimeFolder(kAppId), std::optional<QString>(fallback));
        QVERIFY(SingleInstance::isPrivateFolder(fallback));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
