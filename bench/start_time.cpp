// Start to the first window: the desk (`quintova`, which shows its splash
// first) against a bare Qt Quick window with a label and a spinner, each a
// process of its own, started alternately.
//
//   build/bin/bench/start_time [runs=15] [desk program=build/bin/quintova]
//   build/bin/bench/start_time --bare     the bare window, once
//
// Each run is timed twice: from starting the process to the line it prints at
// its first frame (loading its libraries included), and from its main() to
// that frame, as the process itself counts it; each also says its peak memory
// by then. Prints the medians and their ratios. The desk runs with
// QUINTOVA_EXIT_AT_FIRST_FRAME set, a fresh home and XDG folders, no session
// bus, and every address on a closed loopback port (nothing answers, nothing
// leaves the machine); both draw offscreen unless QT_QPA_PLATFORM says
// otherwise.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <optional>

namespace {

int bareWindow(int argc, char **argv)
{
    QElapsedTimer started;
    started.start();
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QQuickWindow window;
    // The desk's window size: 1280 x 720 at most, within the screen.
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    window.resize(std::min(1280, screen.width()), std::min(720, screen.height()));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtQuick.Controls.Basic\n"
                      "Item { anchors.fill: parent; Text { text: 'Pedidos' } "
                      "BusyIndicator { anchors.centerIn: parent; running: true } }",
                      QUrl(QStringLiteral("qrc:/bare.qml")));
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root) {
        QTextStream(stderr) << component.errorString() << Qt::endl;
        return 1;
    }
    root->setParentItem(window.contentItem());
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &app,
        [&started] {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            QTextStream(stdout) << "first frame " << started.elapsed() << " ms after start; peak memory "
                                << usage.ru_maxrss << " kB" << Qt::endl;
            QCoreApplication::exit(0);
        },
        Qt::SingleShotConnection);
    window.show();
    return app.exec();
}

struct Run
{
    double spawnMs = 0; // from starting the process
    double mainMs = 0;  // from its main(), as it says
    double peakKb = 0;  // its peak memory by then
};

// Starts the program and waits for its first-frame line.
std::optional<Run> timeOne(const QString &program, const QStringList &arguments,
                           const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    static const QRegularExpression line(
        QStringLiteral("first frame (\\d+) ms after start; peak memory (\\d+) kB"));
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray out;
    while (process.waitForReadyRead(20000)) {
        out += process.readAllStandardOutput();
        const auto match = line.match(QString::fromUtf8(out));
        if (match.hasMatch()) {
            Run run;
            run.spawnMs = double(clock.nsecsElapsed()) / 1e6;
            run.mainMs = match.captured(1).toDouble();
            run.peakKb = match.captured(2).toDouble();
            process.waitForFinished(10000);
            return run;
        }
    }
    process.kill();
    process.waitForFinished();
    QTextStream(stderr) << program << ": no first frame; it printed: " << out << Qt::endl;
    return std::nullopt;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

QProcessEnvironment deskEnvironment(const QTemporaryDir &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char *name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = home.filePath(QString::fromLatin1(name).toLower());
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QString::fromLatin1(name), folder);
    }
    // Port 9 on loopback: refused at once.
    const QString closed = QStringLiteral("http://127.0.0.1:9/");
    environment.insert(QStringLiteral("QUINTOVA_API_URL"), closed + QStringLiteral("api/"));
    for (const char *name : {"QUINTOVA_REALTIME_URL", "QUINTOVA_IFOOD_URL", "QUINTOVA_DELIVERYMUCH_URL",
                             "QUINTOVA_ENTREGAS_URL", "QUINTOVA_ENTREGAS_SITE_URL"})
        environment.insert(QString::fromLatin1(name), closed);
    for (const char *name : {"QUINTOVA_CRASH_URL", "QUINTOVA_PATCH_URL", "QUINTOVA_PATCH_KEY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("CUPS_SERVER"), QStringLiteral("127.0.0.1:9"));
    environment.insert(QStringLiteral("QUINTOVA_EXIT_AT_FIRST_FRAME"), QStringLiteral("1"));
    return environment;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--bare")
        return bareWindow(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 15;
    const QString desk =
        argc > 2 ? QString::fromLocal8Bit(argv[2])
                 : QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../quintova"))
                       .absoluteFilePath();
    QTemporaryDir home;
    const QProcessEnvironment deskEnv = deskEnvironment(home);
    QProcessEnvironment bareEnv = QProcessEnvironment::systemEnvironment();
    if (!bareEnv.contains(QStringLiteral("QT_QPA_PLATFORM")))
        bareEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QList<double> deskSpawn, deskMain, bareSpawn, bareMain, deskPeak, barePeak;
    QTextStream out(stdout);
    // One of each first, not counted: the files they load are then cached alike.
    for (int i = -1; i < runs; ++i) {
        const auto d = timeOne(desk, {}, deskEnv);
        const auto b = timeOne(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare")}, bareEnv);
        if (!d || !b)
            return 1;
        if (i < 0)
            continue;
        deskSpawn.append(d->spawnMs);
        deskMain.append(d->mainMs);
        bareSpawn.append(b->spawnMs);
        bareMain.append(b->mainMs);
        deskPeak.append(d->peakKb);
        barePeak.append(b->peakKb);
        out << "run " << i + 1 << ": desk " << QString::number(d->spawnMs, 'f', 1) << " ms (" << d->mainMs
            << " from main), bare " << QString::number(b->spawnMs, 'f', 1) << " ms (" << b->mainMs
            << " from main)"
            << "; peak memory desk " << d->peakKb << " kB, bare " << b->peakKb << " kB" << Qt::endl;
    }
    const double ds = median(deskSpawn), bs = median(bareSpawn), dm = median(deskMain), bm = median(bareMain);
    out << "median from process start: desk " << QString::number(ds, 'f', 1) << " ms, bare "
        << QString::number(bs, 'f', 1) << " ms, " << QString::number(ds / bs, 'f', 2) << "x" << Qt::endl;
    out << "median from main(): desk " << dm << " ms, bare " << bm << " ms, "
        << QString::number(dm / bm, 'f', 2) << "x" << Qt::endl;
    const double dp = median(deskPeak), bp = median(barePeak);
    out << "median peak memory at the first frame: desk " << dp << " kB, bare " << bp << " kB, "
        << QString::number(dp / bp, 'f', 2) << "x" << Qt::endl;
    return 0;
}
