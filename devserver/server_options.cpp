/*
 * Turns the command line and a few environment variables into one checked ServerOptions value.
 * Options are declared first, then parsed, then checked one after another, and the first failed
 * check usually ends the run of checks with a message on stderr and an empty result. Keys and
 * secrets left unset get a fixed or random default, so security::initialise must have run before
 * parse. The signing key path is derived last from the database path, which has to be settled by
 * then.
 */
#include "server_options.h"

#include "security.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

// An unset and an empty XDG_DATA_HOME are treated alike, and both fall back to .local/share in the
// home directory. Only the path is built here; no directory is created.
QString ServerOptions::defaultDatabasePath()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return dataHome + QStringLiteral("/quintova-devserver/devserver.sqlite");
}

// The first argument is taken as the program name and skipped. An empty result means "do not
// start" and covers --help as well as bad input, so a caller cannot tell the two apart from the
// return value.
std::optional<ServerOptions> ServerOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quintova reference backend and marketplace simulators"));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port on 127.0.0.1 (0 picks a free one)."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("SQLite file, or :memory:."),
                                QStringLiteral("PATH"), defaultDatabasePath());
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed data set (demo)."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption simulate(QStringLiteral("simulate"), QStringLiteral("Stream realistic orders."));
    const QCommandLineOption devApi(QStringLiteral("dev-api"),
                                    QStringLiteral("Enable the /dev/ control API."));
    const QCommandLineOption realtimeKey(
        QStringLiteral("realtime-key"),
        QStringLiteral("Key clients send as apikey to the realtime socket (default: $QUINTOVA_REALTIME_KEY, "
                       "else quintova-dev-anon-key)."),
        QStringLiteral("KEY"));
    const QCommandLineOption serviceKey(
        QStringLiteral("service-key"),
        QStringLiteral(
            "Key that may broadcast (default: $QUINTOVA_REALTIME_SERVICE_KEY, else a random one)."),
        QStringLiteral("KEY"));
    const QCommandLineOption realtimeSecret(
        QStringLiteral("realtime-secret"),
        QStringLiteral("Secret that signs realtime tokens, at least 32 characters (default: "
                       "$QUINTOVA_REALTIME_SECRET, else a random one)."),
        QStringLiteral("TEXT"));
    const QCommandLineOption realtimeTokenSeconds(
        QStringLiteral("realtime-token-seconds"),
        QStringLiteral("Lifetime of a realtime token in seconds (2-86400)."), QStringLiteral("N"),
        QStringLiteral("900"));
    const QCommandLineOption publicChannels(
        QStringLiteral("public-channels"),
        QStringLiteral("Also admit order channel joins without a realtime token."));
    const QCommandLineOption apiTokenSeconds(
        QStringLiteral("api-token-seconds"),
        QStringLiteral("A sign-in ends after this many seconds unused (1-31536000)."), QStringLiteral("N"),
        QStringLiteral("2592000"));
    const QCommandLineOption signingKey(
        QStringLiteral("signing-key"),
        QStringLiteral("File with the development key that signs installers and patches (made when missing; "
                       "default: beside the database, or one for this run with :memory:)."),
        QStringLiteral("PATH"));
    const QCommandLineOption announceUpdate(
        QStringLiteral("announce-update"),
        QStringLiteral("Tell every desk that an update is required, with the signed demo installer."));
    const QCommandLineOption announcePatch(QStringLiteral("announce-patch"),
                                           QStringLiteral("Offer the signed demo patch with this version."),
                                           QStringLiteral("N"), QStringLiteral("0"));
    // An option left out of this list would be rejected as unknown on the command line, and
    // looking up its value would not work either.
    parser.addOptions({port, db, seed, simulate, devApi, realtimeKey, serviceKey, realtimeSecret,
                       realtimeTokenSeconds, publicChannels, apiTokenSeconds, signingKey, announceUpdate,
                       announcePatch});
    // QCommandLineParser::parse only reports errors, whereas process() would print and exit by
    // itself. That is why the error text and --help are handled by hand here.
    if (!parser.parse(arguments)) {
        QTextStream(stderr) << parser.errorText() << '\n' << parser.helpText();
        return std::nullopt;
    }
    // Comes before the value checks, so --help together with a bad --port still prints the help.
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return std::nullopt;
    }
    ServerOptions options;
    bool ok = false;
    const uint value = parser.value(port).toUInt(&ok);
    // toUInt refuses signs and stray text, so "-1" and "80x" fail through ok, and 65536 fails the
    // range test. After this the cast to quint16 loses nothing.
    if (!ok || value > 65535) {
        QTextStream(stderr) << "invalid --port\n";
        return std::nullopt;
    }
    options.port = static_cast<quint16>(value);
    options.databasePath = parser.value(db);
    options.seed = parser.value(seed);
    // An empty name passes, and it is also what an absent --seed gives.
    if (!options.seed.isEmpty() && options.seed != QLatin1String("demo")) {
        QTextStream(stderr) << "unknown --seed (only demo)\n";
        return std::nullopt;
    }
    options.simulate = parser.isSet(simulate);
    options.devApi = parser.isSet(devApi);

    // An option given on the command line wins even when its value is empty: with --realtime-key
    // "" the variable is not read, and the default below applies.
    auto setting = [&parser](const QCommandLineOption &option, const char *variable) {
        return parser.isSet(option) ? parser.value(option) : qEnvironmentVariable(variable);
    };
    options.realtimeKey = setting(realtimeKey, "QUINTOVA_REALTIME_KEY");
    if (options.realtimeKey.isEmpty())
        options.realtimeKey = QStringLiteral("quintova-dev-anon-key");
    options.serviceKey = setting(serviceKey, "QUINTOVA_REALTIME_SERVICE_KEY");
    if (options.serviceKey.isEmpty())
        options.serviceKey = security::newToken();
    // Compared only after both defaults are filled in, so --service-key quintova-dev-anon-key is
    // also refused when no realtime key was given. With equal keys, the key that clients send
    // would also be the one that may broadcast.
    if (options.serviceKey == options.realtimeKey) {
        QTextStream(stderr) << "the service key must differ from the realtime key\n";
        return std::nullopt;
    }
    // Kept as UTF-8 bytes, and the length check below counts those bytes. A generated secret is 64
    // hex digits and passes it.
    options.realtimeSecret = setting(realtimeSecret, "QUINTOVA_REALTIME_SECRET").toUtf8();
    if (options.realtimeSecret.isEmpty())
        options.realtimeSecret = security::newToken().toLatin1();
    if (options.realtimeSecret.size() < 32) {
        QTextStream(stderr) << "the realtime secret needs at least 32 characters\n";
        return std::nullopt;
    }
    // Reads an option as a whole number within low and high, both included. An option that was not
    // given yields its declared default, which goes through the same check. The message uses the
    // option's first name, for example "invalid --api-token-seconds".
    const auto bounded = [&parser](const QCommandLineOption &option, int low,
                                   int high) -> std::optional<int> {
        bool valid = false;
        const int number = parser.value(option).toInt(&valid);
        if (!valid || number < low || number > high) {
            QTextStream(stderr) << "invalid --" << option.names().constFirst() << '\n';
            return std::nullopt;
        }
        return number;
    };
    // Both values are read before either is tested, so two bad lifetimes are both reported in one
    // run.
    const auto tokenSeconds = bounded(realtimeTokenSeconds, 2, 86400);
    // The upper limit is 365 days, 31536000 seconds, which fits an int. The default of 2592000 is
    // 30 days, equal to the initial apiTokenSeconds in ServerContext.
    const auto sessionSeconds = bounded(apiTokenSeconds, 1, 365 * 86400);
    if (!tokenSeconds || !sessionSeconds)
        return std::nullopt;
    options.realtimeTokenSeconds = *tokenSeconds;
    options.apiTokenSeconds = *sessionSeconds;
    options.publicChannels = parser.isSet(publicChannels);
    options.signingKeyPath = parser.value(signingKey);
    // A relative database path is resolved against the current directory: --db shop.sqlite started
    // in /tmp gives /tmp/signing.key. With :memory: there is no directory to sit beside, so the
    // path stays empty unless --signing-key names one.
    if (options.signingKeyPath.isEmpty() && options.databasePath != QLatin1String(":memory:"))
        options.signingKeyPath =
            QFileInfo(options.databasePath).absolutePath() + QStringLiteral("/signing.key");
    options.announceUpdate = parser.isSet(announceUpdate);
    // The default "0" lies inside the range, so leaving the option out passes the check and stores
    // 0.
    const auto patchVersion = bounded(announcePatch, 0, 1000000);
    if (!patchVersion)
        return std::nullopt;
    options.announcePatch = *patchVersion;
    return options;
}
