#include "balcao_process.h"
#include "boot/boot_window.h"
#include "core/app_config.h"
#include "desk_context.h"
#include "desk_qml_plugins.h"
#include "platform/crash_reporter.h"
#include "platform/diagnostic_tail.h"
#include "platform/single_instance.h"
#include "platform/token_channel.h"
#include "storage/app_state.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

#include <sys/resource.h>

#include <optional>
#include <utility>

namespace {

// The interface's faces. The tickets and reports load the Poppins faces they
// print with themselves, when they first need them.
void loadFonts()
{
    QDirIterator fonts(QStringLiteral(":/assets/fonts"), {QStringLiteral("Inter-*")});
    while (fonts.hasNext()) {
        QFontDatabase::addApplicationFont(fonts.next());
    }
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(16);
    QGuiApplication::setFont(font);
}

// The whole interface speaks Brazilian Portuguese: dates and numbers through
// the default locale (QML's Qt.locale() included), and Qt's own texts (the
// file dialogs, the standard buttons) through its translations when the
// system has them.
void usePortuguese(QCoreApplication &app)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brazil);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt" gathers the catalogs of every Qt module the system translated.
    auto *translator = new QTranslator(&app);
    if (translator->load(brazil, QStringLiteral("qt"), QStringLiteral("_"), folder)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer started;
    started.start();

    // Started as the counter order-entry window: that window alone.
    const QString balcao = BalcaoProcess::windowAddress(argc, argv);
    if (!balcao.isEmpty()) {
        return BalcaoProcess::run(argc, argv, balcao);
    }

    // The last lines printed go into the crash reports.
    DiagnosticTail::start();

    AppConfig config;
    try {
        config = AppConfig::load();
    } catch (const ConfigError &error) {
        QTextStream(stderr) << error.what() << Qt::endl;
        return 2;
    }
    AppConfig::setCurrent(config);

    // Widgets for the tray icon's menu.
    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quintova"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUINTOVA_VERSION));
    QGuiApplication::setDesktopFileName(config.appId);
    usePortuguese(app);

    // One desk per user session: a later launch hands its arguments (a
    // sign-in link among them) to the running desk, which comes forward, and
    // ends here.
    SingleInstance instance(config.appId);
    switch (instance.claim(QCoreApplication::arguments())) {
    case SingleInstance::Role::HandedOver:
        return 0;
    case SingleInstance::Role::Unanswered:
        QTextStream(stderr) << "A Quintova já está aberta, mas não respondeu." << Qt::endl;
        return 1;
    case SingleInstance::Role::Primary:
        break;
    }
    // The window first, with a spinner in it: the desk's services, fonts and
    // screens load once it is on the screen.
    auto engine = std::make_unique<QQmlApplicationEngine>();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow *window = BootWindow::open(engine.get(), config.appId);
    if (!window) {
        return 1;
    }

    std::optional<DeskContext> desk;
    std::optional<TokenChannel> channel;
    std::optional<QCoro::Task<>> starting;
    // A later launch's arguments (a sign-in link among them) wait for the
    // desk when they come before it.
    QList<QStringList> handedOver;
    QObject::connect(&instance, &SingleInstance::argumentsReceived, &app,
                     [&desk, &channel, &handedOver](const QStringList &arguments) {
                         if (!desk) {
                             handedOver.append(arguments);
                             return;
                         }
                         desk->bringForward();
                         channel->argumentsReceived(arguments);
                     });

    const auto startDesk = [&] {
        if (desk) {
            return;
        }
        Device current = device().value();
        current.packageInfo = {QStringLiteral("Quintova"), QStringLiteral(QUINTOVA_VERSION),
                               QStringLiteral(QUINTOVA_BUILD_NUMBER)};
        device().set(current);

        // The desk's state and services, and the ports between them.
        desk.emplace(config);
        // From here on a fatal signal or an exception nobody caught leaves a
        // report for the next start.
        desk->parts().crashReporter.arm(QStringLiteral(QUINTOVA_VERSION),
                                        QStringLiteral(QUINTOVA_BUILD_NUMBER));
        // A staged over-the-air patch takes the place of the built-in screens
        // from this start on, when it verifies.
        desk->loadPatch();
        // Updating hands the desk over to the new version: this process stops
        // being the desk first, so that the new one can become it.
        desk->parts().updateRequired.setHandOver([&instance](const QString &program) {
            instance.release();
            if (!QProcess::startDetached(program, {})) {
                return false;
            }
            QCoreApplication::exit(0);
            return true;
        });

        channel.emplace(QCoreApplication::arguments());
        channel->setMethodCallHandler([&desk](const QString &method, const QVariant &argument) {
            if (method == TokenChannel::kOnTokenReceived && argument.typeId() == QMetaType::QString) {
                desk->tokenReceived(argument.toString());
            }
        });
        loadFonts();
        desk->provideTo(engine.get());
        starting.emplace(desk->startUp(engine.get(), &*channel, window));
        for (const QStringList &arguments : std::exchange(handedOver, {})) {
            desk->bringForward();
            channel->argumentsReceived(arguments);
        }
    };
    // For the start-up benchmark (bench/start_time): the desk ends at its
    // window's first frame, saying how long it took to get there.
    const bool exitAtFirstFrame = qEnvironmentVariableIsSet("QUINTOVA_EXIT_AT_FIRST_FRAME");
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [&started, exitAtFirstFrame, startDesk] {
            if (exitAtFirstFrame) {
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                QTextStream(stdout) << "first frame " << started.elapsed() << " ms after start; peak memory "
                                    << usage.ru_maxrss << " kB" << Qt::endl;
                QCoreApplication::exit(0);
                return;
            }
            startDesk();
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // A window that is never drawn (started hidden, no compositor answering)
    // does not hold the desk back.
    if (!exitAtFirstFrame) {
        QTimer::singleShot(500, &app, startDesk);
    }

    // For trying the crash reports out: QUINTOVA_FORCE_CRASH=segv, abort,
    // fpe or exception crashes the desk that way three seconds after start.
    const QString forcedCrash = qEnvironmentVariable("QUINTOVA_FORCE_CRASH");
    if (!forcedCrash.isEmpty()) {
        QTimer::singleShot(3000, &app, [forcedCrash] { CrashReporter::forceCrash(forcedCrash); });
    }
    const int code = app.exec();
    // The screens go before the services they show.
    starting.reset();
    engine.reset();
    channel.reset();
    desk.reset();
    return code;
}
