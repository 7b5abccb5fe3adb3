#include "accounts/current_user.h"
#include "accounts/user_repository.h"
#include "core/app_config.h"
#include "marketplaces/connectors/order_printing.h"
#include "orders/intake_loop.h"
#include "orders/order_alerting.h"
#include "orders_ui.h"
#include "platform/crash_reporter.h"
#include "platform/desktop_integration.h"
#include "platform/desktop_paths.h"
#include "platform/realtime_client.h"
#include "platform/token_channel.h"
#include "platform/tray_probe.h"
#include "printing/impressoras.h"
#include "qml_ui_port.h"
#include "shell/app_settings.h"
#include "shell/app_state.h"
#include "shell/setting_repository.h"
#include "shell/theme_repository.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTextStream>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Quintova_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_OrdersPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_PrintingPlugin)

namespace {

void loadFonts()
{
    QDirIterator fonts(QStringLiteral(":/assets/fonts"));
    while (fonts.hasNext()) {
        QFontDatabase::addApplicationFont(fonts.next());
    }
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(16);
    QGuiApplication::setFont(font);
}

// The start-up steps, in order; each waits for the one before.
QCoro::Task<> startUp(QQmlApplicationEngine *engine, QStringList arguments)
{
    // The theme, and the hosted backend client (its order channel opens with
    // the home screen).
    RealtimeClient::instance().init();
    co_await ThemeRepository().load();

    // An installer left by an update is removed on the next start.
    try {
        co_await SettingRepository().cleanupPendingInstaller();
    } catch (const std::exception &) {
    }

    AppSettings::trayAvailable().set(co_await probeTray());

    // The configured printers of this computer (the printers page reads them
    // again when it opens).
    try {
        co_await Impressoras::instance().load();
    } catch (const std::exception &error) {
        QTextStream(stdout) << "Erro ao carregar impressoras: " << error.what() << Qt::endl;
    }

    // In the background: the desktop entry, the icon and the URL scheme.
    auto integrating =
        DesktopIntegration(AppConfig::current().appId, QStringLiteral(":/assets/images/logo.png"))
            .run(DesktopPaths::applicationPath());

    // A sign-in token handed over by the URL scheme replaces any session.
    if (const auto token = TokenChannel::initialToken(arguments)) {
        try {
            co_await UserRepository().setUserData(std::nullopt);
            co_await SettingRepository().setSettingData(std::nullopt);
        } catch (const std::exception &error) {
            QTextStream(stdout) << "Erro ao buscar token inicial: " << error.what() << Qt::endl;
        }
        Device current = device().value();
        current.pendingToken = *token;
        device().set(current);
    }

    CrashReporter::init(AppConfig::current().crashUrl);
    engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Quintova/Shell/qml/Main.qml")));
}

} // namespace

int main(int argc, char *argv[])
{
    AppConfig config;
    try {
        config = AppConfig::load();
    } catch (const ConfigError &error) {
        QTextStream(stderr) << error.what() << Qt::endl;
        return 2;
    }
    AppConfig::setCurrent(config);
    installSessionBearer();

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quintova"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUINTOVA_VERSION));
    QGuiApplication::setDesktopFileName(config.appId);
    loadFonts();

    Device current = device().value();
    current.packageInfo = {QStringLiteral("Quintova"), QStringLiteral(QUINTOVA_VERSION),
                           QStringLiteral(QUINTOVA_BUILD_NUMBER)};
    device().set(current);

    setUiPort(QmlUiPort::instance());
    // New orders pop up through the alerting (the pop-up's screen, the
    // sound and printing bind their ports as they arrive).
    OrdersUi::bindPorts();
    // Automatic printing: it checks "auto_printer" and queues the jobs; the
    // callers never wait for a printer. Every automatic print goes through
    // the alerting's printOnce, so that no order prints twice.
    OrderAlerting::ports().printOrder = [](Order order) {
        auto printing = Impressoras::instance().printOrder(std::move(order));
    };
    ConnectorPrinting::setPrintOrder([](const Order &order) { OrderAlerting::printOnce(order); });

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);

    auto starting = startUp(&engine, QCoreApplication::arguments());
    return app.exec();
}
