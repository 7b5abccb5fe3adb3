/*
 * Follows the settings from their JSON form, through the HTTP service, to the repository that
 * merges them with stored values and publishes them. One scripted server and one device
 * description serve the whole run, while init() renews the storage and clears the published
 * settings, the server's routes and its recorded requests. Since settings() is shared by all
 * tests, a test that wants to prove a value came from storage has to reset it first.
 */
#include "core/app_config.h"
#include "run_task.h"
#include "scripted_http_server.h"
#include "storage/app_state.h"
#include "storage/local_storage.h"
#include "storage/setting_repository.h"
#include "storage/setting_service.h"
#include "unavailable_keyring.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

class TestSettings : public QObject
{
    Q_OBJECT

private:
    ScriptedHttpServer m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LocalStorage> m_storage;

    // Input that is not a JSON object gives an empty one, which the readers treat as having no
    // fields.
    static QJsonObject object(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.serveAsBackend();
        Device current;
        // The last two values return in serviceSendsPlatformAndVersion, joined as "1.4.2+37".
        current.packageInfo = {"Quintova", "1.4.2", "37"};
        device().set(current);
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_storage = std::make_unique<LocalStorage>(std::make_unique<UnavailableKeyring>(),
                                                   m_dir->path() + "/app/storage.json");
        // The published settings outlive a test, so they go back to defaults here before the next
        // one looks at them.
        settings().set(Setting{});
        m_server.clearRequests();
        m_server.clearRoutes();
    }

    void storedForm()
    {
        Setting setting;
        setting.soundEnabled = false;
        setting.updateUrl = QUrl("https://quintova.example/update");
        // Compared byte by byte, which fixes the key names, their order and the defaults. Only the
        // sound and the update address were changed above; addresses that are not set are written
        // as null, not left out.
        QCOMPARE(setting.toJson(),
                 QByteArray("{\"auto_printer\":false,\"sound_enabled\":false,\"order_popup\":true,"
                            "\"update_available\":false,\"update_url\":\"https://quintova.example/update\","
                            "\"support_url\":null,\"downloads_url\":null,\"installer_url\":null,"
                            "\"installer_size\":0,\"installer_sha256\":\"\",\"installer_signature\":\"\"}"));
        QCOMPARE(Setting::fromJson(object(setting.toJson())), setting);
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("api");
        QTest::addColumn<bool>("soundEnabled");
        QTest::addColumn<bool>("updateAvailable");
        QTest::addColumn<QString>("updateUrl");

        QTest::newRow("empty stored") << QByteArray("{}") << false << true << false << "";
        QTest::newRow("nulls take defaults")
            << QByteArray("{\"sound_enabled\":null,\"update_available\":null,\"update_url\":null}") << false
            << true << false << "";
        // Only the bad address is dropped; update_available from the same object is still taken.
        QTest::newRow("invalid update_url is none")
            << QByteArray("{\"update_available\":true,\"update_url\":\"não é endereço\"}") << false << true
            << true << "";
        QTest::newRow("relative update_url is none")
            << QByteArray("{\"update_url\":\"/downloads/x\"}") << false << true << false << "";
        // The JSON turns the sound off, yet true is expected: fromApiJson leaves the desk's own
        // preferences at their defaults and takes only what the server decides.
        QTest::newRow("api ignores desk preferences")
            << QByteArray("{\"sound_enabled\":false,\"update_available\":true,\"update_url\":\"https://"
                          "x.example/u\"}")
            << true << true << true << "https://x.example/u";
    }

    void reading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, api);
        QFETCH(bool, soundEnabled);
        QFETCH(bool, updateAvailable);
        QFETCH(QString, updateUrl);
        const Setting setting = api ? Setting::fromApiJson(object(json)) : Setting::fromJson(object(json));
        QCOMPARE(setting.soundEnabled, soundEnabled);
        QCOMPARE(setting.updateAvailable, updateAvailable);
        // A missing address becomes an empty QUrl, which prints as "", so the rows use "" to mean
        // none.
        QCOMPARE(setting.updateUrl.value_or(QUrl()).toString(), updateUrl);
    }

    void serviceSendsPlatformAndVersion()
    {
        m_server.route("GET", "/api/settings", 200,
                       "{\"update_available\":true,\"support_url\":\"https://ajuda.example/\"}");
        const Setting fetched = runTask(SettingService().getSettings());
        QVERIFY(fetched.updateAvailable);
        QCOMPARE(fetched.supportUrl, std::optional<QUrl>(QUrl("https://ajuda.example/")));
        const auto &request = m_server.requests().constLast();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, QByteArray("/api/settings"));
        const QUrlQuery query(QString::fromUtf8(request.query));
        QCOMPARE(query.queryItemValue("platform"), QString("linux"));
        // The plus sign is part of the value. Full decoding turns a %2B in the query back into
        // "+", which the default decoding would leave encoded.
        QCOMPARE(query.queryItemValue("version", QUrl::FullyDecoded), QString("1.4.2+37"));
        // The request carries no authorization header, so the settings can be fetched without a
        // signed-in user.
        QVERIFY(!request.headers.contains("authorization"));

        // A server error must reach the caller as an exception, not as a Setting filled with
        // defaults.
        m_server.route("GET", "/api/settings", 503, "");
        QVERIFY_THROWS_EXCEPTION(CustomException, runTask(SettingService().getSettings()));
    }

    void fetchKeepsDeskPreferences()
    {
        SettingRepository repository(m_storage.get());
        Setting stored;
        stored.soundEnabled = false;
        stored.autoPrinter = true;
        runTask(repository.setSettingData(stored));
        // setSettingData also publishes what it stores. Without this reset, the preferences
        // checked below could come from memory instead of the storage.
        settings().set(Setting{}); // as at a new start

        QSignalSpy notified(&settings(), &ObservableNotifier::changed);
        // The reply names no desk preference and carries an address that is not accepted, so the
        // merge has to keep the stored values and still take update_available.
        m_server.route("GET", "/api/settings", 200,
                       "{\"update_available\":true,\"update_url\":\"ftp:nope\"}");
        const Setting result = runTask(repository.fetchSettingsFromServer());
        // Sound off and automatic printing on are the opposite of the defaults, so they can only
        // have come from the stored setting.
        QVERIFY(!result.soundEnabled);
        QVERIFY(result.autoPrinter);
        QVERIFY(result.orderPopup);
        QVERIFY(result.updateAvailable);
        QVERIFY(!result.updateUrl);
        QCOMPARE(settings().value(), result);
        QVERIFY(notified.count() >= 1);
        // The merged result is written back too, so the next start reads the same values that were
        // published.
        QCOMPARE(Setting::fromJson(object(runTask(m_storage->read("setting"))->toUtf8())), result);
    }

    void clearingPublishesDefaults()
    {
        SettingRepository repository(m_storage.get());
        Setting stored;
        // Differs from the default, so clearing it below is a real change that has to be
        // announced.
        stored.orderPopup = false;
        runTask(repository.setSettingData(stored));
        QCOMPARE(settings().value(), stored);
        QSignalSpy notified(&settings(), &ObservableNotifier::changed);
        runTask(repository.setSettingData(std::nullopt));
        // Clearing notifies once, although it both removes the stored key and publishes the
        // defaults.
        QCOMPARE(notified.count(), 1);
        QCOMPARE(settings().value(), Setting{});
        // The key itself is gone, rather than holding a stored copy of the defaults; reading
        // through the repository then gives the defaults.
        QCOMPARE(runTask(m_storage->read("setting")), std::nullopt);
        QCOMPARE(runTask(repository.getSettingData()), Setting{});
    }

    void pendingInstallerCleanup()
    {
        SettingRepository repository(m_storage.get());
        const QString installer = m_dir->path() + "/Quintova-2.0.AppImage";

        // The file is already gone: the key still goes.
        runTask(repository.savePendingInstallerPath(installer));
        runTask(repository.cleanupPendingInstaller());
        QCOMPARE(runTask(m_storage->read("pending_installer_path")), std::nullopt);

        // The file is there: both go.
        QFile file(installer);
        // An empty file is enough, since the cleanup goes by the stored path.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        runTask(repository.savePendingInstallerPath(installer));
        runTask(repository.cleanupPendingInstaller());
        QVERIFY(!QFile::exists(installer));
        QCOMPARE(runTask(m_storage->read("pending_installer_path")), std::nullopt);

        // Nothing stored: nothing happens.
        runTask(repository.cleanupPendingInstaller());
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
