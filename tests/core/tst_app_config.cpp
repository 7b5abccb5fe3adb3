/*
 * Builds AppConfig from a made-up environment and a configuration file below a temporary HOME, and
 * checks which value wins and which input is refused with ConfigError. Each test passes its own
 * environment to load(), after writing the file where it needs one. That file is the only state
 * the tests share, so init() removes it before each of them. One test also holds the README to the
 * list of settings.
 */
#include "core/app_config.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestAppConfig : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

    // Starts from an empty environment rather than the system's, so a variable set on the
    // developer's machine can't change a result. HOME goes in first, and an entry of the same name
    // in the list would replace it.
    QProcessEnvironment env(std::initializer_list<std::pair<QString, QString>> values = {})
    {
        QProcessEnvironment e;
        e.insert("HOME", m_home.path());
        for (const auto &[name, value] : values) {
            e.insert(name, value);
        }
        return e;
    }

    // Truncate drops the earlier text, which lets one test write two files in turn. The QFile
    // destructor flushes and closes on return, so a load() after this call sees the whole text.
    void writeConfigFile(const QByteArray &text)
    {
        QDir().mkpath(m_home.path() + "/.config/quintova");
        QFile file(m_home.path() + "/.config/quintova/quintova.conf");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

private Q_SLOTS:
    void init() { QFile::remove(m_home.path() + "/.config/quintova/quintova.conf"); }

    void defaultsAreValid()
    {
        const AppConfig config = AppConfig::load(env());
        // The last slash counts: by the URL rules, "things" resolved against ".../api" gives
        // ".../things", and against ".../api/" it gives ".../api/things".
        QVERIFY(config.apiUrl.toString().endsWith("/api/"));
        QVERIFY(config.crashUrl.isEmpty());
        QVERIFY(config.ifoodClientSecret.isEmpty()); // nothing secret is built in
        QCOMPARE(AppConfig::configFilePath(env()), m_home.path() + "/.config/quintova/quintova.conf");
        // HOME is set here as well, so this shows that XDG_CONFIG_HOME takes precedence and stands
        // in for the whole ".config" directory.
        QCOMPARE(AppConfig::configFilePath(env({{"XDG_CONFIG_HOME", "/x"}})),
                 QString("/x/quintova/quintova.conf"));
    }

    void fileThenEnvironment()
    {
        // The text also covers what the file syntax allows: a comment, a blank line, spaces around
        // the equals sign, and quotes that don't become part of the value.
        writeConfigFile("# desk at the shop\n"
                        "QUINTOVA_API_URL=http://file.example/api/\n"
                        "QUINTOVA_IFOOD_CLIENT_ID = \"from-file\"\n"
                        "\n"
                        "QUINTOVA_DELIVERYMUCH_URL=http://dm.example/v1\n");
        // QUINTOVA_API_URL stands in both places and the environment wins. The client id stands
        // only in the file and survives, so the two are merged setting by setting.
        const AppConfig config = AppConfig::load(env({{"QUINTOVA_API_URL", "http://127.0.0.1:8080/api/"}}));
        QCOMPARE(config.apiUrl, QUrl("http://127.0.0.1:8080/api/"));
        QCOMPARE(config.ifoodClientId, QString("from-file"));
        // Base addresses get the slash that relative paths need.
        QCOMPARE(config.deliveryMuchUrl, QUrl("http://dm.example/v1/"));
    }

    void invalidValueNamesTheSetting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("not an address") << "QUINTOVA_API_URL"
                                        << "nonsense";
        QTest::newRow("no host") << "QUINTOVA_IFOOD_URL"
                                 << "http://";
        QTest::newRow("other scheme") << "QUINTOVA_REALTIME_URL"
                                      << "ftp://x.example/";
        // An empty value is refused for this address, while optionalAddressesMayBeEmpty() expects
        // it to be taken for the crash and patch addresses.
        QTest::newRow("empty required address") << "QUINTOVA_DELIVERYMUCH_URL"
                                                << "";
        QTest::newRow("app id with a path") << "QUINTOVA_APP_ID"
                                            << "../../etc";
        QTest::newRow("app id without a dot") << "QUINTOVA_APP_ID"
                                              << "quintova";
        QTest::newRow("patch key not base64") << "QUINTOVA_PATCH_KEY"
                                              << "not a key!";
        QTest::newRow("patch key of the wrong length") << "QUINTOVA_PATCH_KEY"
                                                       << "c2hvcnQ=";
    }

    void invalidValueNamesTheSetting()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        try {
            AppConfig::load(env({{name, value}}));
            // Reached only when load() returns normally; a ConfigError jumps past it to the checks
            // on its text.
            QFAIL("accepted");
        } catch (const ConfigError &error) {
            const QString line = QString::fromUtf8(error.what());
            QVERIFY2(line.contains(name), qPrintable(line));
            QVERIFY(!line.contains('\n'));
        }
    }

    void invalidFileLines()
    {
        // The first line is valid, so the refusal comes from the unknown name in the second: one
        // bad line fails the whole load instead of being skipped.
        writeConfigFile("QUINTOVA_API_URL=http://ok.example/api/\nQUINTOVA_NOPE=1\n");
        QVERIFY_THROWS_EXCEPTION(ConfigError, AppConfig::load(env()));
        writeConfigFile("just words\n");
        QVERIFY_THROWS_EXCEPTION(ConfigError, AppConfig::load(env()));
    }

    void readmeListsEverySetting()
    {
        QFile readme(QStringLiteral(QUINTOVA_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        for (const auto &entry : AppConfig::entries()) {
            // The name must fill a table cell of its own, in backquotes; a mention in running text
            // doesn't count. A new setting therefore needs its README row before this passes.
            QVERIFY2(text.contains(QStringLiteral("| `%1` |").arg(entry.name)), entry.name);
        }
    }

    void optionalAddressesMayBeEmpty()
    {
        const AppConfig config =
            AppConfig::load(env({{"QUINTOVA_CRASH_URL", ""}, {"QUINTOVA_PATCH_URL", ""}}));
        QVERIFY(config.crashUrl.isEmpty());
        QVERIFY(config.patchUrl.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_app_config.moc"
