/*
 * Checks where LocalStorage keeps its values when it sits on the real KeychainSecretStore: in the
 * keyring, or in a file with a notice on standard output. QUINTOVA_TEST_KEYRING picks the case;
 * the other one skips itself. StdoutCapture lends the fallback case a view of what the process
 * prints.
 */
#include "platform/keychain_secret_store.h"
#include "run_task.h"
#include "storage/local_storage.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {

// Captures what the process prints on standard output while alive.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        // The temporary file has no name or descriptor until it is opened.
        m_file.open();
        // Text buffered before the capture goes to the real output first, or it would land in the
        // file.
        std::fflush(stdout);
        m_saved = ::dup(1);
        ::dup2(m_file.handle(), 1);
    }
    QString finish()
    {
        // Buffered text must reach the file before descriptor 1 is put back.
        std::fflush(stdout);
        ::dup2(m_saved, 1);
        ::close(m_saved);
        // A second handle reads from the start; the writes through descriptor 1 moved the offset
        // it shares with m_file.
        QFile read(m_file.fileName());
        read.open(QIODevice::ReadOnly);
        return QString::fromUtf8(read.readAll());
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

// Run twice by CTest: once inside a private session bus with an unlocked
// GNOME Keyring (keyringRoundTrip), once with no session bus (fallback).
class TestKeyring : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dataHome;

    std::unique_ptr<LocalStorage> makeStorage()
    {
        return std::make_unique<LocalStorage>(std::make_unique<KeychainSecretStore>("br.com.quintova.test"),
                                              m_dataHome.path() + "/br.com.quintova.test/storage.json");
    }

private Q_SLOTS:
    void keyringRoundTrip()
    {
        if (qEnvironmentVariable("QUINTOVA_TEST_KEYRING") != "1") {
            QSKIP("needs the private keyring session that CTest starts");
        }
        auto storage = makeStorage();
        QCOMPARE(runTask(storage->read("user")), std::nullopt);
        QCOMPARE(storage->mode(), LocalStorage::Mode::Keyring);
        runTask(storage->write("user", R"({"api_token":"abc"})"));
        QCOMPARE(runTask(storage->read("user")), std::optional<QString>(R"({"api_token":"abc"})"));
        runTask(storage->remove("user"));
        QCOMPARE(runTask(storage->read("user")), std::nullopt);
        // No file on disk shows the values went through the keyring and not the fallback.
        QVERIFY(!QFileInfo::exists(storage->filePath()));
    }

    void fallbackWithoutBus()
    {
        if (qEnvironmentVariable("QUINTOVA_TEST_KEYRING") == "1") {
            QSKIP("a keyring is running");
        }
        auto storage = makeStorage();
        StdoutCapture capture;
        runTask(storage->write("theme_mode", "dark"));
        runTask(storage->write("printers", "[]"));
        // Output is restored before the first check, because a failing check returns from the
        // function at once.
        const QString printed = capture.finish();
        QCOMPARE(storage->mode(), LocalStorage::Mode::File);
        // Two writes, one notice: it belongs to the storage falling back, not to each write.
        QCOMPARE(printed.count("Chaveiro indisponível, usando arquivo local: "), 1);
        QVERIFY(printed.startsWith("Chaveiro indisponível, usando arquivo local: "));
        QVERIFY(!printed.contains("dark"));
        QCOMPARE(runTask(storage->read("theme_mode")), std::optional<QString>("dark"));
    }
};

QTEST_GUILESS_MAIN(TestKeyring)
#include "tst_keyring.moc"
