// quintova-soak: many orders from every marketplace against the reference backend and a real desk,
// with faults injected, then a count of alerts and prints. Run by hand; see the README.

#include "soak_run.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

// Returns 2 for a value out of range or an unknown marketplace, before anything is started;
// otherwise the exit code is whatever the run returns.
int main(int argc, char *argv[])
{
    // Must exist before the options are built, because the default of --bin asks for
    // applicationDirPath().
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quintova-soak"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Soak run of the desk against the reference backend: orders, faults, then the count."));
    parser.addHelpOption();
    // Defaults are given as text and go through the same range checks as typed values, so a new
    // default must lie within its option's limits.
    const QCommandLineOption orders(QStringLiteral("orders"),
                                    QStringLiteral("Orders to place (default 2000)."), QStringLiteral("N"),
                                    QStringLiteral("2000"));
    // At the defaults, placing the orders takes 2000 / 2.5 = 800 seconds, a little over 13
    // minutes.
    const QCommandLineOption rate(QStringLiteral("rate"), QStringLiteral("Orders per second (default 2.5)."),
                                  QStringLiteral("R"), QStringLiteral("2.5"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the marketplaces, stages and timings (default 1)."),
                                  QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption lateConfirm(
        QStringLiteral("late-confirm"),
        QStringLiteral(
            "Marketplaces whose created orders may be confirmed later on their side, comma separated, "
            "or \"none\" (default: all)."),
        QStringLiteral("LIST"));
    const QCommandLineOption noFaults(
        QStringLiteral("no-faults"),
        QStringLiteral("Inject no fault and keep the desk running (a baseline)."));
    const QCommandLineOption down(QStringLiteral("down"),
                                  QStringLiteral("Seconds the killed desk stays down (default 10)."),
                                  QStringLiteral("S"), QStringLiteral("10"));
    const QCommandLineOption settle(
        QStringLiteral("settle"),
        QStringLiteral(
            "Longest wait in seconds for the desk to catch up after the last order (default 120)."),
        QStringLiteral("S"), QStringLiteral("120"));
    const QCommandLineOption quiet(
        QStringLiteral("quiet"), QStringLiteral("Seconds to watch for doubles once caught up (default 20)."),
        QStringLiteral("S"), QStringLiteral("20"));
    const QCommandLineOption bin(
        QStringLiteral("bin"),
        QStringLiteral("Folder of quintova and quintova-devserver (default: this program's)."),
        QStringLiteral("DIR"), QCoreApplication::applicationDirPath());
    const QCommandLineOption keep(QStringLiteral("keep"),
                                  QStringLiteral("Keep the run's folder when it passes."));
    parser.addOptions({orders, rate, seed, lateConfirm, noFaults, down, settle, quiet, bin, keep});
    // Handles --help and unknown options by itself: it prints the message and ends the process, so
    // the code below sees only options that parsed.
    parser.process(app);

    // Reads one option as a number and checks it against an inclusive range, printing the allowed
    // range when it fails. The out value is written even then, so use it only when the result is
    // true.
    const auto number = [&parser](const QCommandLineOption &option, double low, double high, double *out) {
        bool ok = false;
        *out = parser.value(option).toDouble(&ok);
        // Written as a test for being inside the range, so that "nan", which converts without
        // error, is still refused.
        if (ok && *out >= low && *out <= high)
            return true;
        QTextStream(stderr) << "--" << option.names().first() << " must be a number from " << low << " to "
                            << high << '\n';
        return false;
    };
    double orderCount = 0, perSecond = 0, seedValue = 0, downSeconds = 0, settleSeconds = 0, quietSeconds = 0;
    // The chain stops at the first bad option, so one message is printed per attempt. The seed's
    // upper limit is the largest quint32, which keeps the cast below in range.
    if (!number(orders, 1, 100000, &orderCount) || !number(rate, 0.1, 50, &perSecond) ||
        !number(seed, 0, 4294967295.0, &seedValue) || !number(down, 1, 600, &downSeconds) ||
        !number(settle, 10, 3600, &settleSeconds) || !number(quiet, 0, 600, &quietSeconds))
        return 2;

    soak::RunOptions options;
    // The casts drop any fraction after the check: --orders 10.9 places 10 orders.
    options.plan.orders = static_cast<int>(orderCount);
    options.plan.rate = perSecond;
    options.plan.seed = static_cast<quint32>(seedValue);
    options.plan.faults = !parser.isSet(noFaults);
    options.plan.downSeconds = static_cast<int>(downSeconds);
    // Without the option, the plan keeps its own default list. Only an explicit "none" is meant to
    // empty it; "a,,b" gives two names because empty parts are skipped.
    if (parser.isSet(lateConfirm)) {
        const QString list = parser.value(lateConfirm).trimmed();
        options.plan.lateConfirm =
            list == QLatin1String("none") ? QStringList() : list.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QString &name : options.plan.lateConfirm) {
            // Trims the stored name itself through the reference, so "a, b" works and the plan
            // holds the exact spelling that sources() uses.
            name = name.trimmed();
            if (!soak::sources().contains(name)) {
                QTextStream(stderr) << "--late-confirm: unknown marketplace " << name << " (one of "
                                    << soak::sources().join(QStringLiteral(", ")) << ")\n";
                return 2;
            }
        }
    }
    options.binDir = parser.value(bin);
    options.settleSeconds = static_cast<int>(settleSeconds);
    options.quietSeconds = static_cast<int>(quietSeconds);
    options.keep = parser.isSet(keep);

    // Set up before the run object exists, so the handling is already in place when the run
    // begins.
    soak::stopOnInterrupt();
    soak::SoakRun run(options);
    return run.exec();
}
