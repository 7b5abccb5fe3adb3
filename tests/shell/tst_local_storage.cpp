/*
 * Exercises LocalStorage against real files in a temporary folder, with a keyring that is
 * unavailable, so values end up in one JSON file. Each test starts from a new folder and a new
 * storage made by init(), and most compare the file's raw contents and modes with what the storage
 * calls report. The same executable also plays the competing processes: main() looks at an
 * environment variable and either runs the tests or just writes keys to the file it is given.
 */
#include "run_task.h"
#include "stdout_capture.h"
#include "storage/local_storage.h"
#include "unavailable_keyring.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps only the permission bits, so a regular file with st_mode 0100600 gives 0600. A path that
// cannot be examined gives -1, which equals no expected mode, so a missing file fails the
// comparison.
int unixMode(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Reads the file directly, without LocalStorage, so a test sees what is on disk. A missing file,
// broken JSON or a top-level array all give an empty object.
QJsonObject fileObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestLocalStorage : public QObject
{
    Q_OBJECT

private:
    // Declared before m_storage, so on destruction the storage goes first and the folder is
    // deleted after it.
    std::unique_ptr<QTemporaryDir> m_dataHome;
    // Not owned here: the keyring is handed to m_storage, and init() replaces both together.
    UnavailableKeyring *m_keyring = nullptr;
    std::unique_ptr<LocalStorage> m_storage;

    QString folder() const { return m_dataHome->path() + "/br.com.quintova.test"; }

private Q_SLOTS:
    void init()
    {
        m_dataHome = std::make_unique<QTemporaryDir>();
        // Starts empty rather than from the system environment, so the path depends on the
        // temporary folder alone and not on the user's real data folder.
        QProcessEnvironment env;
        env.insert("XDG_DATA_HOME", m_dataHome->path());
        auto keyring = std::make_unique<UnavailableKeyring>();
        // The plain pointer has to be taken before the move below empties the unique_ptr.
        m_keyring = keyring.get();
        m_storage = std::make_unique<LocalStorage>(
            std::move(keyring), LocalStorage::defaultFilePath(env, "br.com.quintova.test"));
    }

    void dataHomeRules()
    {
        QProcessEnvironment env;
        env.insert("HOME", "/home/ana");
        QCOMPARE(LocalStorage::defaultFilePath(env, "a.b"),
                 QString("/home/ana/.local/share/a.b/storage.json"));
        // A variable that is set but empty counts as unset: the path still falls back to
        // .local/share under HOME.
        env.insert("XDG_DATA_HOME", "");
        QCOMPARE(LocalStorage::defaultFilePath(env, "a.b"),
                 QString("/home/ana/.local/share/a.b/storage.json"));
        env.insert("XDG_DATA_HOME", "/data");
        QCOMPARE(LocalStorage::defaultFilePath(env, "a.b"), QString("/data/a.b/storage.json"));
    }

    void firstWriteIsPrivate()
    {
        // Constructing the storage creates nothing on disk, so the modes checked below are those
        // the first write gives.
        QVERIFY(!QFileInfo::exists(folder()));
        runTask(m_storage->write("user", R"({"api_token":"segredo"})"));
        QCOMPARE(m_storage->mode(), LocalStorage::Mode::File);

        QCOMPARE(unixMode(folder()), 0700);
        const QFileInfo file(m_storage->filePath());
        QCOMPARE(unixMode(file.filePath()), 0600);
        QCOMPARE(fileObject(file.filePath()), (QJsonObject{{"user", R"({"api_token":"segredo"})"}}));
        QVERIFY(!QFileInfo::exists(file.filePath() + ".tmp"));
        QCOMPARE(runTask(m_storage->read("user")), std::optional<QString>(R"({"api_token":"segredo"})"));
    }

    void staleTemporaryFileDoesNotLeakItsMode()
    {
        QDir().mkpath(folder());
        QFile stale(m_storage->filePath() + ".tmp");
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // Leaves a 0604 file where the temporary file goes. The stored file must still come out as
        // 0600, not with the mode of the leftover.
        stale.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        stale.close();
        runTask(m_storage->write("a", "1"));
        QCOMPARE(unixMode(m_storage->filePath()), 0600);
    }

    void backToBackWritesBothLand()
    {
        // Started together, before the keyring probe has answered: they share
        // one probe and run in call order.
        auto first = m_storage->write("theme_mode", "dark");
        auto second = m_storage->write("printers", "[]");
        auto third = m_storage->remove("theme_mode");
        auto fourth = m_storage->write("setting", "{}");
        // The last call is awaited first, so the result cannot come from the order of the waits.
        runTask(std::move(fourth));
        runTask(std::move(first));
        runTask(std::move(second));
        runTask(std::move(third));
        QCOMPARE(m_keyring->probes, 1);
        // theme_mode is written by the first call and removed by the third. It is absent only if
        // they ran in that order; a removal that ran before the write would leave it behind.
        QCOMPARE(fileObject(m_storage->filePath()), (QJsonObject{{"printers", "[]"}, {"setting", "{}"}}));
    }

    void unreadableFileIsMovedAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("locked"); // mode 000: cannot even be opened
        QTest::newRow("array") << QByteArray(R"(["user","x"])") << false;
        // Valid JSON, but one value is not a string. That makes the whole file count as
        // unreadable, so even "user" is not returned.
        QTest::newRow("numeric value") << QByteArray(R"({"user":"x","copies":2})") << false;
        QTest::newRow("not json") << QByteArray("{user: x") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("no read permission") << QByteArray(R"({"user":"x"})") << true;
    }

    void unreadableFileIsMovedAside()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, locked);
        if (locked && ::geteuid() == 0) {
            QSKIP("root reads any file");
        }
        QDir().mkpath(folder());
        QFile file(m_storage->filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        if (locked) {
            QVERIFY(file.setPermissions(QFileDevice::Permissions()));
        }

        // Capturing starts before the first access, because the message is expected once over the
        // read, the write and the second read together.
        StdoutCapture capture;
        QCOMPARE(runTask(m_storage->read("user")), std::nullopt);
        runTask(m_storage->write("theme_mode", "light"));
        QCOMPARE(runTask(m_storage->read("user")), std::nullopt);
        const QString printed = capture.finish();

        QCOMPARE(fileObject(m_storage->filePath()), (QJsonObject{{"theme_mode", "light"}}));
        const QStringList aside = QDir(folder()).entryList({"storage.json.corrupt-*"}, QDir::Files);
        // One file set aside for three operations: once replaced, the new file is accepted by the
        // later calls.
        QCOMPARE(aside.size(), 1);
        const QString asidePath = folder() + "/" + aside.first();
        // Holds for the row with mode 000 too, which is also what lets the test open the kept file
        // and compare its bytes.
        QCOMPARE(unixMode(asidePath), 0600);
        QFile kept(asidePath);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
        QCOMPARE(printed.count("Arquivo local ilegível"), 1);
        QVERIFY2(printed.contains("Arquivo local ilegível, guardado em " + asidePath +
                                  " e substituído por um vazio\n"),
                 qPrintable(printed));
    }

    void processesNeverInterleaveChanges()
    {
        // Three other processes and this one change distinct keys of the same
        // file at once; a change made between another's read and write
        // would be lost.
        const int perProcess = 25;
        QList<QProcess *> writers;
        for (int p = 0; p < 3; ++p) {
            auto *writer = new QProcess(this);
            // The child inherits the full environment and gets three extra variables, which
            // runWriter() reads back.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QUINTOVA_STORAGE_WRITER", m_storage->filePath());
            env.insert("QUINTOVA_STORAGE_PREFIX", QStringLiteral("p%1-").arg(p));
            env.insert("QUINTOVA_STORAGE_COUNT", QString::number(perProcess));
            writer->setProcessEnvironment(env);
            writer->setProcessChannelMode(QProcess::ForwardedChannels);
            // Starts this same executable without arguments; the variable set above makes main()
            // take the writer branch.
            writer->start(QCoreApplication::applicationFilePath(), {});
            writers.append(writer);
        }
        for (int i = 0; i < perProcess; ++i) {
            runTask(m_storage->write(QStringLiteral("self-%1").arg(i), "v"));
        }
        for (QProcess *writer : std::as_const(writers)) {
            QVERIFY(writer->waitForFinished(60000));
            QCOMPARE(writer->exitCode(), 0);
        }
        const QJsonObject stored = fileObject(m_storage->filePath());
        // 4 * 25 = 100 keys. The prefixes p0-, p1-, p2- and self- never collide, so a smaller
        // count means a lost change.
        QCOMPARE(stored.size(), 4 * perProcess);
        // No process took another's write in progress for a corrupt file.
        QVERIFY(QDir(folder()).entryList({"storage.json.corrupt-*"}, QDir::Files).isEmpty());
    }

    void lockHeldByAnotherProcessFailsTheChange()
    {
        runTask(m_storage->write("a", "1"));
        // The lock held by someone else who never lets go: the change gives
        // up with an error instead of writing past it.
        auto held = std::make_unique<QLockFile>(m_storage->filePath() + ".lock");
        // A timeout of 0 tries once without waiting. This separate QLockFile object stands in for
        // the other process.
        QVERIFY(held->tryLock(0));
        QVERIFY_THROWS_EXCEPTION(StorageError, runTask(m_storage->write("b", "2")));
        // Destroying the QLockFile releases the lock, so the same write can now succeed.
        held.reset();
        runTask(m_storage->write("b", "2"));
        QCOMPARE(fileObject(m_storage->filePath()), (QJsonObject{{"a", "1"}, {"b", "2"}}));
    }

    void readDuringWritesSeesWholeFiles()
    {
        // Puts one key in place before the reader starts, so an empty object seen later counts as
        // broken.
        runTask(m_storage->write("k0", "v"));
        std::atomic<bool> stop{false};
        std::atomic<int> reads{0};
        std::atomic<int> broken{0};
        const QString path = m_storage->filePath();
        std::thread reader([&] {
            while (!stop) {
                QFile file(path);
                if (file.open(QIODevice::ReadOnly)) {
                    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
                    if (!doc.isObject() || doc.object().isEmpty()) {
                        ++broken;
                    }
                    ++reads;
                }
            }
        });
        for (int i = 1; i < 60; ++i) {
            // Long values make the file grow to about 118,000 characters, giving a partly written
            // file a real chance to be seen.
            runTask(m_storage->write(QStringLiteral("k%1").arg(i), QString(2000, QChar('x'))));
        }
        stop = true;
        // Joined before the checks, because a failing QVERIFY returns at once and destroying a
        // thread that is still joinable ends the program.
        reader.join();
        QVERIFY(reads > 0);
        QCOMPARE(broken.load(), 0);
        // k0 from before the loop plus k1 to k59 from it.
        QCOMPARE(fileObject(path).size(), 60);
    }

    void failedModificationDoesNotBlockTheQueue()
    {
        // The folder's place is taken by a file: the write fails with an error
        // and the next modification still runs.
        QFile blocker(folder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto failing = m_storage->write("a", "1");
        auto next = m_storage->write("b", "2");
        QVERIFY_THROWS_EXCEPTION(StorageError, runTask(std::move(failing)));
        // The blocker is still there, so this one fails as well; what matters is that it finishes
        // with its own error instead of waiting forever behind the first.
        QVERIFY_THROWS_EXCEPTION(StorageError, runTask(std::move(next)));
        QFile::remove(folder());
        runTask(m_storage->write("c", "3"));
        // Only "c" is stored: the failed writes are not retried once the folder can be created.
        QCOMPARE(fileObject(m_storage->filePath()), (QJsonObject{{"c", "3"}}));
    }
};

// Started by processesNeverInterleaveChanges as one of the other processes.
static int runWriter()
{
    // Shares nothing with the parent but the file path, so only the locking on disk keeps their
    // changes apart.
    LocalStorage storage(std::make_unique<UnavailableKeyring>(),
                         qEnvironmentVariable("QUINTOVA_STORAGE_WRITER"));
    const QString prefix = qEnvironmentVariable("QUINTOVA_STORAGE_PREFIX");
    const int count = qEnvironmentVariableIntValue("QUINTOVA_STORAGE_COUNT");
    for (int i = 0; i < count; ++i) {
        runTask(storage.write(prefix + QString::number(i), "v"));
    }
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Decided before the test object exists. Otherwise each child would run the whole suite and
    // start writers of its own.
    if (qEnvironmentVariableIsSet("QUINTOVA_STORAGE_WRITER")) {
        return runWriter();
    }
    TestLocalStorage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_local_storage.moc"
