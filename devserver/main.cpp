/*
 * Runs the development backend as a console program: it parses the options, starts the server,
 * prints what a client needs to connect and then stays in the event loop until a signal ends it.
 * The exit code is 2 for refused options and 1 for a failed start; otherwise it is the event
 * loop's result.
 */
#include "demo_seed.h"
#include "dev_server.h"
#include "security.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quintova-devserver"));
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });

    if (!security::initialise()) {
        std::fprintf(stderr, "libsodium failed to start\n");
        return 1;
    }
    const auto options = ServerOptions::parse(QCoreApplication::arguments());
    if (!options)
        return 2;
    try {
        DevServer server(*options);
        const quint16 port = server.listen();
        if (port == 0) {
            std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", options->port);
            return 1;
        }
        if (options->seed == QLatin1String("demo"))
            std::printf("demo account: %s / %s (cashier %s / %s)\n", qPrintable(demo_seed::ownerEmail),
                        qPrintable(demo_seed::ownerPassword), qPrintable(demo_seed::cashierEmail),
                        qPrintable(demo_seed::cashierPassword));
        std::printf("update signing key: %s\n", qPrintable(server.updateKey()));
        std::printf("listening on http://127.0.0.1:%u\n", port);
        // Output to a pipe is block-buffered and exec() does not return while the server runs, so
        // without the flush a parent process would wait for these lines.
        std::fflush(stdout);
        return QCoreApplication::exec();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "quintova-devserver: %s\n", error.what());
        return 1;
    }
}
