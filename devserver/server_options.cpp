/*
 * Turns the command line into a ServerOptions value, or into nothing when the program should not
 * go on. Values are checked before they are stored, so a returned object has a port in range and a
 * known seed name or none.
 */
#include "server_options.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

QString ServerOptions::defaultDatabasePath()
{
    // An unset variable and an empty one both lead to the fallback under the home directory.
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return dataHome + QStringLiteral("/quintova-devserver/devserver.sqlite");
}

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
    parser.addOptions({port, db, seed, simulate, devApi});
    // parse() reports mistakes by its return value, whereas process() would end the program
    // itself.
    if (!parser.parse(arguments)) {
        QTextStream(stderr) << parser.errorText() << '\n' << parser.helpText();
        return std::nullopt;
    }
    // Help also returns nothing, like a mistake, but prints to stdout rather than stderr.
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return std::nullopt;
    }
    ServerOptions options;
    bool ok = false;
    const uint value = parser.value(port).toUInt(&ok);
    // toUInt() fails on text and negative numbers. The range test must come before the cast to
    // quint16, which would turn 70000 into 4464.
    if (!ok || value > 65535) {
        QTextStream(stderr) << "invalid --port\n";
        return std::nullopt;
    }
    options.port = static_cast<quint16>(value);
    options.databasePath = parser.value(db);
    options.seed = parser.value(seed);
    // An empty seed is valid and is what remains when the option is absent.
    if (!options.seed.isEmpty() && options.seed != QLatin1String("demo")) {
        QTextStream(stderr) << "unknown --seed (only demo)\n";
        return std::nullopt;
    }
    options.simulate = parser.isSet(simulate);
    options.devApi = parser.isSet(devApi);
    return options;
}
