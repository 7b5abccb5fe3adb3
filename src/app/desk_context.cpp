#include "desk_context.h"

#include "accounts/current_user.h"
#include "accounts/user_controller.h"
#include "accounts/user_repository.h"
#include "core/app_config.h"
#include "core/unexpected_errors.h"
#include "desktop_report_files.h"
#include "marketplaces/connectors/order_printing.h"
#include "marketplaces/registry_port.h"
#include "orders/event_store.h"
#include "orders/intake_loop.h"
#include "orders/order_alerting.h"
#include "orders/order_controller.h"
#include "orders/order_journal.h"
#include "orders/order_ledger.h"
#include "orders_ui.h"
#include "password_reset_controller.h"
#include "platform/crash_reporter.h"
#include "platform/desktop_integration.h"
#include "platform/desktop_paths.h"
#include "platform/http_patch_updater.h"
#include "platform/realtime_client.h"
#include "platform/token_channel.h"
#include "platform/tray_probe.h"
#include "printer_controller.h"
#include "printing/impressoras.h"
#include "qml_singletons.h"
#include "qml_ui_port.h"
#include "report_controller.h"
#include "shell/app_settings.h"
#include "shell/desk_window.h"
#include "shell/navigator.h"
#include "shell/shell_bridge.h"
#include "shell/shell_pages.h"
#include "storage/app_state.h"
#include "storage/setting_repository.h"
#include "storage/theme_repository.h"
#include "theme.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTextStream>

namespace {

// What the crash reports name as the current screen: the root screen, and
// the page on the home screen.
QString screenName(const Navigator &navigator)
{
    QString name =
        QString::fromLatin1(QMetaEnum::fromType<Navigator::Screen>().valueToKey(int(navigator.current())));
    if (navigator.current() == Navigator::Screen::Home) {
        name += QLatin1Char('/') + QString::fromLatin1(QMetaEnum::fromType<PagesEnum>().valueToKey(
                                       int(AppSettings::currentScreen().value())));
    }
    return name;
}

} // namespace

QString DeskParts::buildId()
{
    return device().value().packageInfo.versionWithBuild();
}

std::shared_ptr<PatchUpdater> DeskParts::makePatchUpdater(const AppConfig &config, const PatchBundle &bundle)
{
    if (config.patchUrl.isEmpty()) {
        return std::make_shared<NoPatchUpdater>();
    }
    return std::make_shared<HttpPatchUpdater>(HttpPatchUpdater::Options{
        config.patchUrl, config.patchKey, buildId(), PatchBundle::defaultFolder(config.appId),
        [&bundle] { return bundle.activeVersion(); }});
}

DeskContext::DeskContext(const AppConfig &config) : m_parts(std::make_unique<DeskParts>(config))
{
    DeskParts &parts = *m_parts;
    // Every backend request carries the signed-in user's token.
    installSessionBearer();

    setUiPort(QmlUiPort::instance());
    // The orders core reaches the marketplaces, and sign-in and banners the
    // shell's navigation, through ports bound here.
    setMarketplaces(&parts.registry);
    bindNavigationPort(parts.navigator);
    // Each module's pages in the page registry the side bar reads.
    ShellPages::registerAll();
    // Automatic printing: it checks "auto_printer" and queues the jobs; the
    // callers never wait for a printer. Every automatic print goes through
    // the alerting's printOnce, so that no order prints twice.
    parts.alerting.ports().printOrder = [&parts](Order order) {
        auto printing = parts.impressoras.printOrder(std::move(order));
    };
    ConnectorPrinting::setPrintOrder([&parts](const Order &order) { parts.alerting.printOnce(order); });

    // Feature modules: each builds its objects here, from the services above.
    parts.catalog.setHeartbeat([] { return userHeartbeat(); });

    // Unexpected errors caught at the top of a coroutine become crash
    // reports, which name the screen the user was on.
    UnexpectedErrors::setSink([&parts](const QString &where, const std::exception &error) {
        parts.crashReporter.reportError(where, error);
    });
    const auto noteScreen = [&parts] { parts.crashReporter.setScreen(screenName(parts.navigator)); };
    noteScreen();
    QObject::connect(&parts.navigator, &Navigator::replaced, &parts.navigator, noteScreen);
    QObject::connect(&parts.navigator, &Navigator::replacedAll, &parts.navigator, noteScreen);
    QObject::connect(&parts.navigator, &Navigator::pushed, &parts.navigator, noteScreen);
    QObject::connect(&parts.navigator, &Navigator::popped, &parts.navigator, noteScreen);
    QObject::connect(&AppSettings::currentScreen(), &ObservableNotifier::changed, &parts.navigator,
                     noteScreen);

    // "Automático" follows the desktop's preference, live.
    QObject::connect(&parts.colorScheme, &DesktopColorScheme::changed, &parts.colorScheme,
                     [&parts] { Theme::instance()->setDesktopDark(parts.colorScheme.dark()); });
}

DeskContext::~DeskContext()
{
    UnexpectedErrors::setSink({});
    ConnectorPrinting::setPrintOrder({});
    setMarketplaces(nullptr);
}

bool DeskContext::loadPatch()
{
    return m_parts->patchBundle.load();
}

void DeskContext::provideTo(QQmlApplicationEngine *engine)
{
    m_parts->patchBundle.installOn(engine);
    QmlSingletons::provide(engine, &m_parts->shell);
    QmlSingletons::provide(engine, &m_parts->ordersUi);
    QmlSingletons::provide(engine, &m_parts->printerController);
    // Feature modules: each hands its QML singletons to the engine here.
    QmlSingletons::provide(engine, &m_parts->catalogUi);
    QmlSingletons::provide(engine, &m_parts->store);
    QmlSingletons::provide(engine, &m_parts->connections);
    QmlSingletons::provide(engine, &m_parts->reports);
    QmlSingletons::provide(engine, &m_parts->teamPage);
    QmlSingletons::provide(engine, &m_parts->passwordReset);
    QmlSingletons::provide(engine, &m_parts->updateRequired);
    QmlSingletons::provide(engine, &m_parts->patchUpdate);
}

QCoro::Task<> DeskContext::startUp(QQmlApplicationEngine *engine, TokenChannel *channel, QQuickWindow *window)
{
    // The theme, and the hosted backend client (its order channel opens with
    // the home screen).
    m_parts->realtime.init();
    m_parts->colorScheme.start();
    co_await ThemeRepository().load();

    // An installer left by an update is removed on the next start.
    try {
        co_await SettingRepository().cleanupPendingInstaller();
    } catch (const std::exception &) {
    }

    // The configured printers of this computer (the printers page reads them
    // again when it opens).
    try {
        co_await m_parts->impressoras.load();
    } catch (const std::exception &error) {
        QTextStream(stdout) << "Erro ao carregar impressoras: " << error.what() << Qt::endl;
    }

    // In the background: the desktop entry, the icon and the URL scheme.
    auto integrating = DesktopIntegration(m_parts->config.appId, QStringLiteral(":/assets/images/logo.png"))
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

    // The screens go into the window that showed first.
    bool loaded = DeskWindow::loadScreens(engine, window);
    if (!loaded && m_parts->patchBundle.active()) {
        // The patch broke the screens: the built-in ones serve this run,
        // and the patch is gone.
        m_parts->patchBundle.discard(engine, QStringLiteral("a janela não carregou"));
        loaded = DeskWindow::loadScreens(engine, window);
    }
    if (!loaded) {
        QCoreApplication::exit(1);
        co_return;
    }
    m_parts->window.setWindow(window, m_parts->config.appId);
    m_parts->window.dropFocusOnOutsideClicks();
    m_parts->window.followFocus();

    // The tray icon, once the window is drawn; closing the home screen hides
    // into it only while a tray host shows it.
    m_parts->window.setUpTrayAfterFirstFrame();
    AppSettings::trayAvailable().set(co_await probeTray());

    // The crash reports left by an earlier run go to the crash endpoint
    // (in the background; those it does not accept wait for the next start).
    auto reporting = m_parts->crashReporter.sendPending();
}

void DeskContext::tokenReceived(const QString &token)
{
    m_parts->shell.tokenReceived(token);
}

void DeskContext::bringForward()
{
    m_parts->window.bringForward();
}
