/*
 * Checks where LocalStorage puts its values when the keyring works, refuses writes or cannot be
 * reached. The variable QUINTOVA_TEST_KEYRING picks the case: "1", "refusing", or empty for no
 * keyring, and the tests that do not match skip themselves. The storage tests look at three things
 * together: the value read back, the mode the storage ends in, and what it printed on the way.
 * Tasks are run to their end one by one with runTask, so each check sees the finished result of
 * the step before.
 */
#include "platform/keychain_secret_store.h"
#include "run_task.h"
#include "storage/local_storage.h"

#include "stdout_capture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Run three times by CTest: inside a private session bus with an unlocked
// GNOME Keyring (keyringRoundTrip), with one that refuses every write
// (refusingKeyring), and with no session bus (fallback).
class TestKeyring : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dataHome;

    // Each call gives a fresh storage that owns its own keyring store, but all use the same
    // service name and the same file.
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
        // Without this check, a storage that also wrote its file would pass.
        QVERIFY(!QFileInfo::exists(storage->filePath()));
    }

    void refusingKeyring()
    {
        if (qEnvironmentVariable("QUINTOVA_TEST_KEYRING") != "refusing") {
            QSKIP("needs the refusing keyring session that CTest starts");
        }
        // The store itself says what failed, every time, and never crashes.
        KeychainSecretStore keyring("br.com.quintova.test");
        for (int i = 0; i < 3; ++i) {
            const SecretResult refused = runTask(keyring.write("user", "x"));
            QCOMPARE(refused.status, SecretResult::Status::Failed);
            QVERIFY(!refused.error.isEmpty());
        }
        // Only writes are refused: a read still tells a missing key apart from a failure.
        QCOMPARE(runTask(keyring.read("user")).status, SecretResult::Status::NotFound);

        // The desk's storage asks again, says so, then keeps the data in its
        // private file.
        auto storage = makeStorage();
        // Short delays keep the repeated attempts from slowing the test.
        storage->setKeyringRetryDelays({std::chrono::milliseconds(20), std::chrono::milliseconds(20)});
        StdoutCapture capture;
        QCOMPARE(runTask(storage->read("user")), std::nullopt);
        // Reading a missing key is no reason to leave the keyring; the refused write below is.
        QCOMPARE(storage->mode(), LocalStorage::Mode::Keyring);
        runTask(storage->write("user", R"({"api_token":"abc"})"));
        runTask(storage->write("printers", "[]"));
        const QString printed = capture.finish();
        // Two refusals are reported for "user", as many as the delays set above. The switch to the
        // file is announced once, though two keys are written.
        QCOMPARE(printed.count("Chaveiro recusou gravar \"user\": "), 2);
        QCOMPARE(printed.count("Chaveiro indisponível, usando arquivo local: "), 1);
        // The messages may name the key but must not show the stored value.
        QVERIFY(!printed.contains("abc"));
        QCOMPARE(storage->mode(), LocalStorage::Mode::File);
        QCOMPARE(runTask(storage->read("user")), std::optional<QString>(R"({"api_token":"abc"})"));
        QCOMPARE(runTask(storage->read("printers")), std::optional<QString>("[]"));
    }

    void fallbackWithoutBus()
    {
        // Unset and set to an empty string both count as no keyring.
        if (!qEnvironmentVariable("QUINTOVA_TEST_KEYRING").isEmpty()) {
            QSKIP("a keyring is running");
        }
        auto storage = makeStorage();
        StdoutCapture capture;
        runTask(storage->write("theme_mode", "dark"));
        runTask(storage->write("printers", "[]"));
        const QString printed = capture.finish();
        QCOMPARE(storage->mode(), LocalStorage::Mode::File);
        QCOMPARE(printed.count("Chaveiro indisponível, usando arquivo local: "), 1);
        // The notice must be the first thing printed, with nothing ahead of it.
        QVERIFY(printed.startsWith("Chaveiro indisponível, usando arquivo local: "));
        QVERIFY(!printed.contains("dark"));
        QCOMPARE(runTask(storage->read("theme_mode")), std::optional<QString>("dark"));
    }
};

// The tasks need an event loop but no window, so no display is required.
QTEST_GUILESS_MAIN(TestKeyring)
#include "tst_keyring.moc"
