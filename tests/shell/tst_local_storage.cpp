/*
 * Exercises the file side of LocalStorage by giving it a keyring that is unavailable. init()
 * builds a new directory and storage before each test function, so no test sees another's file.
 * The tests act through the storage's tasks, then mostly look at the file itself, its mode and its
 * JSON, so that an error shared by read and write would still show.
 */
#include "run_task.h"
#include "storage/local_storage.h"
#include "unavailable_keyring.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include <sys/stat.h>

namespace {

// Permission bits alone: a regular file's 0100600 masked with 0777 gives 0600. A failed stat gives
// -1, which equals no expected mode.
int unixMode(const QString &path)
{
    // The struct keyword is required, since the function stat() hides the type's name.
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// A missing file, broken JSON and a non-object all give an empty object, so callers compare with a
// non-empty one.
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
    std::unique_ptr<QTemporaryDir> m_dataHome;
    // Borrowed: init() moves the owning pointer into the storage, so use this only while m_storage
    // lives.
    UnavailableKeyring *m_keyring = nullptr;
    std::unique_ptr<LocalStorage> m_storage;

    QString folder() const { return m_dataHome->path() + "/br.com.quintova.test"; }

private Q_SLOTS:
    void init()
    {
        m_dataHome = std::make_unique<QTemporaryDir>();
        // Starts empty, so the data directory of the user running the tests plays no part.
        QProcessEnvironment env;
        env.insert("XDG_DATA_HOME", m_dataHome->path());
        auto keyring = std::make_unique<UnavailableKeyring>();
        // Taken before the move below, which leaves the unique_ptr null.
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
        // An empty value counts as unset, so the path still comes from HOME.
        env.insert("XDG_DATA_HOME", "");
        QCOMPARE(LocalStorage::defaultFilePath(env, "a.b"),
                 QString("/home/ana/.local/share/a.b/storage.json"));
        env.insert("XDG_DATA_HOME", "/data");
        QCOMPARE(LocalStorage::defaultFilePath(env, "a.b"), QString("/data/a.b/storage.json"));
    }

    void firstWriteIsPrivate()
    {
        QVERIFY(!QFileInfo::exists(folder()));
        runTask(m_storage->write("user", R"({"api_token":"segredo"})"));
        QCOMPARE(m_storage->mode(), LocalStorage::Mode::File);

        QCOMPARE(unixMode(folder()), 0700);
        const QFileInfo file(m_storage->filePath());
        QCOMPARE(unixMode(file.filePath()), 0600);
        // The value stays a JSON string inside the outer object; it is not nested as an object of
        // its own.
        QCOMPARE(fileObject(file.filePath()), (QJsonObject{{"user", R"({"api_token":"segredo"})"}}));
        QVERIFY(!QFileInfo::exists(file.filePath() + ".tmp"));
        QCOMPARE(runTask(m_storage->read("user")), std::optional<QString>(R"({"api_token":"segredo"})"));
    }

    void staleTemporaryFileDoesNotLeakItsMode()
    {
        QDir().mkpath(folder());
        QFile stale(m_storage->filePath() + ".tmp");
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // Mode 0604. Writing into an existing file keeps its mode, so reusing this leftover as it
        // is would leave the final file readable by others.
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
        // Waiting out of order must not change the result. Write, then remove, takes theme_mode
        // away; had the remove run before the first write, the key would still be there.
        runTask(std::move(fourth));
        runTask(std::move(first));
        runTask(std::move(second));
        runTask(std::move(third));
        QCOMPARE(m_keyring->probes, 1);
        QCOMPARE(fileObject(m_storage->filePath()), (QJsonObject{{"printers", "[]"}, {"setting", "{}"}}));
    }

    void foreignFileReadsEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("array") << QByteArray(R"(["user","x"])");
        // One value that is not a string voids the whole file, so "user" reads as absent too.
        QTest::newRow("numeric value") << QByteArray(R"({"user":"x","copies":2})");
        QTest::newRow("not json") << QByteArray("{user: x");
        QTest::newRow("empty") << QByteArray();
    }

    void foreignFileReadsEmpty()
    {
        QFETCH(QByteArray, content);
        QDir().mkpath(folder());
        QFile file(m_storage->filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        QCOMPARE(runTask(m_storage->read("user")), std::nullopt);
        runTask(m_storage->write("theme_mode", "light"));
        // Nothing of the foreign content is carried over: the next write starts from an empty
        // object.
        QCOMPARE(fileObject(m_storage->filePath()), (QJsonObject{{"theme_mode", "light"}}));
    }

    void readDuringWritesSeesWholeFiles()
    {
        // Puts a non-empty object in place before the reader starts, so an empty or unparsable
        // read can only mean a half-written file.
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
            // Long values make the file grow to over 100 kB, which gives the reader more chance to
            // catch a partial write.
            runTask(m_storage->write(QStringLiteral("k%1").arg(i), QString(2000, QChar('x'))));
        }
        stop = true;
        reader.join();
        // Without one successful read, a zero in broken would prove nothing.
        QVERIFY(reads > 0);
        QCOMPARE(broken.load(), 0);
        // k0 from before the thread started, plus k1 to k59 from the loop.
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
        // The folder is still blocked, so this write has to fail with its own error; that it does
        // so shows the queue moved on.
        QVERIFY_THROWS_EXCEPTION(StorageError, runTask(std::move(next)));
        QFile::remove(folder());
        runTask(m_storage->write("c", "3"));
        // The same storage recovers once the blocker is gone, and the failed "a" and "b" do not
        // turn up later.
        QCOMPARE(fileObject(m_storage->filePath()), (QJsonObject{{"c", "3"}}));
    }
};

QTEST_GUILESS_MAIN(TestLocalStorage)
#include "tst_local_storage.moc"
