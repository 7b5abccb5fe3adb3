#include "accounts/current_user.h"
#include "core/app_config.h"
#include "marketplaces/connectors/order_printing.h"
#include "marketplaces/registry_port.h"
#include "orders/intake_loop.h"
#include "orders/order_alerting.h"
#include "orders_ui.h"
#include "platform/crash_reporter.h"
#include "platform/desktop_integration.h"
#include "platform/desktop_paths.h"
#include "platform/realtime_client.h"
#include "platform/single_instance.h"
#include "platform/token_channel.h"
#include "platform/tray_probe.h"
#include "printing/impressoras.h"
#include "qml_ui_port.h"
#include "shell/app_settings.h"
#include "shell/desk_window.h"
#include "shell/navigator.h"
#include "shell/shell_bridge.h"
#include "shell/shell_pages.h"
#include "storage/app_state.h"
#include "storage/setting_repository.h"
#include "storage/theme_repository.h"

#include <QApplication>
#include <QCoroTask>
#include <QDirIterator>
#include <QFontDatabase>
#include <QQmlApplicationEngine>
#include <QTextStream>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Quintova_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_OrdersPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_PrintingPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_StorefrontPlugin)
Q_IMPORT_QML_PLUGIN(Quintova_ConnectionsPlugin)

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

// Both parts of the X11 window class are the application id, so that the
// desktop entry's StartupWMClass matches the window. Qt's xcb plugin works
// them out once, at the first window: the instance from RESOURCE_NAME (unless
// the user set one) and the class from the application name, which is put
// back right after so that nothing else reading it changes.
QWindow *loadWindow(QQmlApplicationEngine *engine, const QString &appId)
{
    const QString name = QCoreApplication::applicationName();
    const bool ownResourceName = !qEnvironmentVariableIsSet("RESOURCE_NAME");
    if (ownResourceName) {
        qputenv("RESOURCE_NAME", appId.toLocal8Bit());
    }
    QCoreApplication::setApplicationName(appId);
    engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Quintova/Shell/qml/Main.qml")));
    QCoreApplication::setApplicationName(name);
    if (ownResourceName) {
        qunsetenv("RESOURCE_NAME"); // the processes the desk starts pick their own
    }
    return engine->rootObjects().isEmpty() ? nullptr : qobject_cast<QWindow *>(engine->rootObjects().first());
}

// The start-up steps, in order; each waits for the one before.
QCoro::Task<> startUp(QQmlApplicationEngine *engine, TokenChannel *channel)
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

    // The sign-in link the desk was started with; like those opened while it
    // runs, it is checked with the backend before it replaces the session
    // held now. A link handed over meanwhile is newer and wins.
    const QString token = channel->invokeMethod(TokenChannel::kGetInitialToken).toString();
    if (!token.isEmpty() && !device().value().pendingToken) {
        Device current = device().value();
        current.pendingToken = token; // the splash takes it
        device().set(current);
    }

    CrashReporter::init(AppConfig::current().crashUrl);
    DeskWindow::instance().setWindow(loadWindow(engine, AppConfig::current().appId));

    // The tray icon; closing the home screen hides into it only while a
    // tray host shows it.
    DeskWindow::instance().setUpTray();
    AppSettings::trayAvailable().set(co_await probeTray());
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

    // Widgets for the tray icon's menu.
    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quintova"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUINTOVA_VERSION));
    QGuiApplication::setDesktopFileName(config.appId);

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
    TokenChannel channel(QCoreApplication::arguments());
    channel.setMethodCallHandler([](const QString &method, const QVariant &argument) {
        if (method == TokenChannel::kOnTokenReceived && argument.typeId() == QMetaType::QString) {
            ShellBridge::instance().tokenReceived(argument.toString());
        }
    });
    QObject::connect(&instance, &SingleInstance::argumentsReceived, &app,
                     [&channel](const QStringList &arguments) {
                         DeskWindow::instance().bringForward();
                         channel.argumentsReceived(arguments);
                     });
    loadFonts();

    Device current = device().value();
    current.packageInfo = {QStringLiteral("Quintova"), QStringLiteral(QUINTOVA_VERSION),
                           QStringLiteral(QUINTOVA_BUILD_NUMBER)};
    device().set(current);

    setUiPort(QmlUiPort::instance());
    // The orders core reaches the marketplaces, and sign-in and banners the
    // shell's navigation, through ports bound here.
    RegistryPort::bind();
    bindNavigationPort();
    // Each module's pages in the page registry the side bar reads.
    ShellPages::registerAll();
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

    auto starting = startUp(&engine, &channel);
    return app.exec();
}
