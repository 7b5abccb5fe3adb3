#include "run_task.h"
#include "scripted_http_server.h"
#include "shell/patch_update_controller.h"
#include "shell/update_required_controller.h"
#include "storage/app_state.h"
#include "storage/local_storage.h"
#include "storage/setting_repository.h"
#include "unavailable_keyring.h"

#include "platform/patch_updater.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sodium.h>

#include <algorithm>

namespace {

struct KeyPair
{
    QByteArray publicKey;
    QByteArray secretKey;

    static KeyPair make()
    {
        KeyPair pair;
        pair.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
        pair.secretKey.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(pair.publicKey.data()),
                            reinterpret_cast<unsigned char *>(pair.secretKey.data()));
        return pair;
    }

    QByteArray sign(const QByteArray &text) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(text.constData()),
                             static_cast<unsigned long long>(text.size()),
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return signature;
    }
};

// An installer big enough to arrive in several pieces.
QByteArray installerBytes()
{
    QByteArray bytes = "#!/bin/sh\necho instalado\n";
    bytes.append(QByteArray(3 * 1024 * 1024, '#'));
    return bytes;
}

} // namespace

// The update-required screen's download and install, through the action
// its button calls, against a real HTTP server: what runs, what is refused
// (with the file gone) and what the screen says.
class TestUpdateGates : public QObject
{
    Q_OBJECT

private:
    ScriptedHttpServer m_server;
    QTemporaryDir m_dir;
    std::unique_ptr<LocalStorage> m_storage;
    KeyPair m_key = KeyPair::make();
    QByteArray m_installer = installerBytes();
    QStringList m_started;

    QUrl installerUrl() const
    {
        return m_server.baseUrl().resolved(QUrl("downloads/Quintova-Setup-2.0.run"));
    }

    // The settings as the backend announces the installer.
    Setting announced(const QByteArray &bytes, const KeyPair &signer, qint64 size = -1) const
    {
        Setting setting;
        setting.updateAvailable = true;
        setting.updateUrl = QUrl("https://quintova.example/nova");
        setting.installerUrl = installerUrl();
        setting.installerSize = size < 0 ? bytes.size() : size;
        const QByteArray sha = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        setting.installerSha256 = QString::fromLatin1(sha.toHex());
        setting.installerSignature = QString::fromLatin1(
            signer.sign(UpdateVerifier::installerStatement(setting.installerSize, sha)).toBase64());
        return setting;
    }

    std::unique_ptr<UpdateRequiredController> controller(const QString &appImage = {})
    {
        UpdateRequiredController::Ports ports;
        ports.appImagePath = appImage;
        ports.tempFolder = m_dir.path() + "/tmp";
        ports.publicKey = QString::fromLatin1(m_key.publicKey.toBase64());
        ports.storage = m_storage.get();
        ports.handOverTo = [this](const QString &program) {
            m_started.append(program);
            return true;
        };
        return std::make_unique<UpdateRequiredController>(ports);
    }

    // Presses "Baixar e instalar" and waits until the desk hands over or
    // shows an error.
    void press(UpdateRequiredController &screen)
    {
        QCOMPARE(screen.offer(), UpdateRequiredController::Offer::DownloadAndInstall);
        screen.doDownloadAndInstall();
        // The press did something: it downloads, or says at once why not.
        QVERIFY(screen.downloading() || !screen.error().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!m_started.isEmpty() || !screen.downloading(), 15000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(sodium_init() >= 0);
        QVERIFY(m_server.start());
        QVERIFY(QDir().mkpath(m_dir.path() + "/tmp"));
        m_storage = std::make_unique<LocalStorage>(std::make_unique<UnavailableKeyring>(),
                                                   m_dir.path() + "/app/storage.json");
    }

    void init()
    {
        m_started.clear();
        m_server.clearRoutes();
        settings().set(Setting{});
    }

    // What the screen offers, by what the settings announce.
    void offers()
    {
        auto screen = controller();
        Setting setting = announced(m_installer, m_key);
        settings().set(setting);
        // Both an installer and the page: only "Baixar e instalar".
        QCOMPARE(screen->offer(), UpdateRequiredController::Offer::DownloadAndInstall);
        // An installer this desk cannot check is not offered; the page is.
        setting.installerSignature.clear();
        settings().set(setting);
        QCOMPARE(screen->offer(), UpdateRequiredController::Offer::OpenUpdatePage);
        setting.installerUrl.reset();
        settings().set(setting);
        QCOMPARE(screen->offer(), UpdateRequiredController::Offer::OpenUpdatePage);
        setting.updateUrl.reset();
        settings().set(setting);
        QCOMPARE(screen->offer(), UpdateRequiredController::Offer::None);
    }

    // "Atualizar agora" opens the update page; with no browser to open it,
    // the screen shows the address rather than nothing.
    void updatePageWithoutABrowser()
    {
        Setting setting = announced(m_installer, m_key);
        setting.installerUrl.reset();
        settings().set(setting);
        UpdateRequiredController::Ports ports;
        QList<QUrl> opened;
        bool browser = false;
        ports.openUrl = [&](const QUrl &url) {
            opened.append(url);
            return browser;
        };
        UpdateRequiredController screen(ports);
        QCOMPARE(screen.offer(), UpdateRequiredController::Offer::OpenUpdatePage);
        screen.doOpenUpdatePage();
        QCOMPARE(opened, QList<QUrl>{QUrl("https://quintova.example/nova")});
        QCOMPARE(screen.error(), QString("Não foi possível abrir o navegador. Acesse "
                                         "https://quintova.example/nova para baixar a nova versão."));
        browser = true;
        screen.doOpenUpdatePage();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(screen.error(), QString());
    }

    // A good installer from the temporary folder: saved under the address's
    // last segment, executable, remembered, started; the next start removes
    // it and forgets it.
    void installerRunsFromTemporaryFolder()
    {
        ScriptedHttpServer::Reply reply{200, m_installer, "application/octet-stream"};
        reply.parts = 4;
        m_server.route("GET", "/downloads/Quintova-Setup-2.0.run", reply);
        settings().set(announced(m_installer, m_key));
        auto screen = controller();
        QList<double> seen;
        connect(screen.get(), &UpdateRequiredController::changed, this,
                [&] { seen.append(screen->progress()); });
        press(*screen);
        const QString path = m_dir.path() + "/tmp/Quintova-Setup-2.0.run";
        QCOMPARE(m_started, QStringList{path});
        QCOMPARE(screen->error(), QString());
        QVERIFY(QFileInfo(path).isExecutable());
        QCOMPARE(runTask(m_storage->read("pending_installer_path")), std::optional<QString>(path));
        // The length was known: the bar moved on the way.
        QVERIFY(std::any_of(seen.begin(), seen.end(), [](double p) { return p > 0 && p < 1; }));
        QVERIFY(screen->progressText().startsWith("Baixando... "));

        runTask(SettingRepository(m_storage.get()).cleanupPendingInstaller());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(runTask(m_storage->read("pending_installer_path")), std::nullopt);
    }

    // Without a length the bar stays at 0 until the download completes.
    void unknownLengthKeepsProgressAtZero()
    {
        ScriptedHttpServer::Reply reply{200, m_installer, "application/octet-stream"};
        reply.unknownLength = true;
        m_server.route("GET", "/downloads/Quintova-Setup-2.0.run", reply);
        settings().set(announced(m_installer, m_key));
        auto screen = controller();
        QList<double> seen;
        connect(screen.get(), &UpdateRequiredController::changed, this,
                [&] { seen.append(screen->progress()); });
        press(*screen);
        QCOMPARE(m_started.size(), 1);
        QVERIFY(std::all_of(seen.begin(), seen.end(), [](double p) { return p == 0 || p == 1; }));
        QCOMPARE(QFile::remove(m_started.first()), true);
    }

    // Anything that does not match the announcement is refused: nothing is
    // started, the file is gone and the screen says why.
    void refusedDownloads_data()
    {
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<bool>("otherSigner");
        QTest::addColumn<qint64>("announcedSize"); // -1: the true size
        QTest::addColumn<bool>("appImage");
        QTest::addColumn<QString>("error");

        QByteArray tampered = m_installer;
        tampered[20] = 'X';
        const QByteArray truncated = m_installer.left(m_installer.size() / 2);
        const QString prefix = "Erro ao baixar atualização: ";
        for (bool appImage : {false, true}) {
            const char *where = appImage ? "AppImage" : "temporary folder";
            QTest::addRow("tampered, %s", where) << tampered << false << qint64(-1) << appImage
                                                 << prefix + "o conteúdo do arquivo baixado não confere";
            QTest::addRow("wrong signature, %s", where) << m_installer << true << qint64(-1) << appImage
                                                        << prefix + "a assinatura do arquivo não confere";
            QTest::addRow("truncated, %s", where)
                << truncated << false << qint64(m_installer.size()) << appImage
                << prefix + "o tamanho do arquivo baixado não confere";
            QTest::addRow("longer than announced, %s", where)
                << m_installer << false << qint64(m_installer.size() - 1) << appImage
                << prefix + "o arquivo baixado é maior que o anunciado";
            // Said in the desk's words: Qt's own text for it stays in English.
            QTest::addRow("server error, %s", where)
                << QByteArray() << false << qint64(-1) << appImage << prefix + "o servidor respondeu 500";
        }
    }

    void refusedDownloads()
    {
        QFETCH(QByteArray, served);
        QFETCH(bool, otherSigner);
        QFETCH(qint64, announcedSize);
        QFETCH(bool, appImage);
        QFETCH(QString, error);

        const QString appImagePath = m_dir.path() + "/Quintova.AppImage";
        QFile::remove(appImagePath);
        if (appImage) {
            QFile old(appImagePath);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old version");
        }
        if (served.isEmpty()) {
            m_server.route("GET", "/downloads/Quintova-Setup-2.0.run", 500, "");
        } else {
            m_server.route("GET", "/downloads/Quintova-Setup-2.0.run",
                           {200, served, "application/octet-stream"});
        }
        Setting setting = announced(m_installer, otherSigner ? KeyPair::make() : m_key, announcedSize);
        settings().set(setting);
        auto screen = controller(appImage ? appImagePath : QString());
        press(*screen);

        QVERIFY(m_started.isEmpty());
        QVERIFY(!screen->downloading());
        QCOMPARE(screen->error(), error);
        const QString downloaded =
            appImage ? appImagePath + ".download" : m_dir.path() + "/tmp/Quintova-Setup-2.0.run";
        QVERIFY(!QFile::exists(downloaded));
        if (appImage) {
            QFile old(appImagePath);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("old version"));
        }
        // The button is offered again.
        QCOMPARE(screen->offer(), UpdateRequiredController::Offer::DownloadAndInstall);
    }

    // The AppImage is replaced in place, executable, and the new one starts.
    void appImageReplacedInPlace()
    {
        const QString appImagePath = m_dir.path() + "/Quintova.AppImage";
        QFile old(appImagePath);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old version");
        old.close();
        m_server.route("GET", "/downloads/Quintova-Setup-2.0.run",
                       {200, m_installer, "application/octet-stream"});
        settings().set(announced(m_installer, m_key));
        auto screen = controller(appImagePath);
        press(*screen);
        QCOMPARE(m_started, QStringList{appImagePath});
        QVERIFY(QFileInfo(appImagePath).isExecutable());
        QCOMPARE(QFileInfo(appImagePath).size(), m_installer.size());
        QVERIFY(!QFile::exists(appImagePath + ".download"));
    }

    // A folder the AppImage cannot be written in: the permission message,
    // naming the folder and the system's reason.
    void appImageFolderNotWritable()
    {
        const QString folder = m_dir.path() + "/gone";
        m_server.route("GET", "/downloads/Quintova-Setup-2.0.run",
                       {200, m_installer, "application/octet-stream"});
        settings().set(announced(m_installer, m_key));
        auto screen = controller(folder + "/Quintova.AppImage");
        press(*screen);
        QVERIFY(m_started.isEmpty());
        QCOMPARE(screen->error(),
                 QString("Sem permissão para atualizar %1 (No such file or directory). Baixe a "
                         "nova versão pelo site.")
                     .arg(folder));
    }

    // The installer's name comes from outside: only a plain name is a file
    // name in the temporary folder.
    void installerFileNames_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "https://x.example/d/Quintova-2.0.run"
                               << "Quintova-2.0.run";
        QTest::newRow("encoded slashes stay inside") << "https://x.example/d/..%2F..%2Fetc%2Fpasswd"
                                                     << "passwd";
        QTest::newRow("dot dot") << "https://x.example/d/.."
                                 << "";
        QTest::newRow("no segment") << "https://x.example/d/"
                                    << "";
    }

    void installerFileNames()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(UpdateRequiredController::installerFileName(QUrl(url)).value_or(QString()), name);
    }

    // The patch screen: three tries 5 seconds apart (shortened here), then
    // the error with "Tentar novamente", which starts the count again.
    void patchScreenRetries()
    {
        class FailingPatches final : public PatchUpdater
        {
        public:
            int checks = 0;
            int failuresLeft = 3;
            int updates = 0;
            QCoro::Task<Status> checkForUpdate() override
            {
                ++checks;
                co_return Status::Outdated;
            }
            QCoro::Task<> update() override
            {
                ++updates;
                if (failuresLeft > 0) {
                    --failuresLeft;
                    throw std::runtime_error("download failed");
                }
                co_return;
            }
        };
        auto patches = std::make_shared<FailingPatches>();
        PatchUpdateController screen(patches, std::chrono::milliseconds(50));
        QStringList errors;
        connect(&screen, &PatchUpdateController::changed, this, [&] {
            if (!screen.error().isEmpty() && (errors.isEmpty() || errors.constLast() != screen.error())) {
                errors.append(screen.error());
            }
        });
        runTask(screen.run());
        QCOMPARE(patches->updates, 3);
        QCOMPARE(screen.attempts(), 3);
        QVERIFY(!screen.updating());
        QVERIFY(!screen.done());
        QCOMPARE(errors,
                 (QStringList{"Erro ao atualizar. Tentando novamente... (1/3)",
                              "Erro ao atualizar. Tentando novamente... (2/3)", "Erro ao atualizar. (3/3)"}));

        // "Tentar novamente": a new count; one more failure, then it works,
        // and the failure's text goes with it.
        patches->failuresLeft = 1;
        screen.doRetry();
        QTRY_VERIFY(screen.done());
        QCOMPARE(screen.attempts(), 1);
        QCOMPARE(screen.error(), QString());
        QVERIFY(!screen.updating());
        QCOMPARE(patches->updates, 5);
        // Done stays done.
        runTask(screen.run());
        QCOMPARE(patches->updates, 5);
    }
};

QTEST_GUILESS_MAIN(TestUpdateGates)
#include "tst_update_gates.moc"
