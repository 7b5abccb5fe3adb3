#pragma once

#include "accounts/user_controller.h"
#include "accounts/user_repository.h"
#include "catalog_ui.h"
#include "connections_ui.h"
#include "core/app_config.h"
#include "desktop_report_files.h"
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
#include "platform/desktop_color_scheme.h"
#include "platform/desktop_paths.h"
#include "platform/patch_bundle.h"
#include "platform/patch_updater.h"
#include "platform/realtime_client.h"
#include "printer_controller.h"
#include "printing/impressoras.h"
#include "report_controller.h"
#include "shell/desk_window.h"
#include "shell/navigator.h"
#include "shell/patch_update_controller.h"
#include "shell/shell_bridge.h"
#include "shell/update_required_controller.h"
#include "store_controller.h"
#include "storefront/catalog/catalog_controller.h"
#include "team/team_controller.h"
#include "team_page.h"
#include "theme.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

class QQmlApplicationEngine;
class QQuickWindow;
class TokenChannel;

// The desk's state and services, each handed what it needs from those built
// before it. Tests build one to get a whole desk, or only the parts they need.
struct DeskParts
{
    explicit DeskParts(const AppConfig &deployment) : config(deployment) {}

    // "{version}+{build number}" of this desk, as device() tells it.
    static QString buildId();
    static std::shared_ptr<PatchUpdater> makePatchUpdater(const AppConfig &config, const PatchBundle &bundle);

    AppConfig config;

    // Crash reports wait in the state folder; unexpected errors go to the
    // crash endpoint, when one is configured.
    CrashReporter crashReporter{config.crashUrl, DesktopPaths::stateHome() + QLatin1Char('/') + config.appId +
                                                     QStringLiteral("/crash")};

    // The desktop's dark or light preference, which the "Automático" theme
    // follows.
    DesktopColorScheme colorScheme;

    // Over-the-air patches: the one staged for this build (loaded by
    // loadPatch before the QML engine starts), and the updater that fetches
    // newer ones from the deployment's patch source.
    PatchBundle patchBundle{{PatchBundle::defaultFolder(config.appId), buildId(), config.patchKey}};
    std::shared_ptr<PatchUpdater> patchUpdater = makePatchUpdater(config, patchBundle);

    // The hosted backend's order channel.
    RealtimeClient realtime;

    // Accounts: sign-in, sign-up and the session's user.
    UserController users;

    // Orders: the journal of what reached the desk and what it did, the
    // ledger built from it, the polled events kept before acknowledgment,
    // the alerting and the intake loop.
    OrderJournal journal;
    OrderLedger ledger{journal};
    EventStore events;
    OrderAlerting alerting{ledger};
    IntakeLoop intake{{journal, ledger, events, alerting, realtime}};
    OrderController orderController{intake};

    // Marketplaces: the connectors serve the orders core through the registry.
    RegistryPort registry{{events, journal}};

    // Printing: the configured printers and the one print queue.
    Impressoras impressoras{journal};

    // The shell: the window, its screens and the frame's bridge.
    DeskWindow window;
    Navigator navigator;
    ShellBridge shell{navigator, users, intake, window, patchUpdater};
    // The update gates' screens.
    UpdateRequiredController updateRequired{UpdateRequiredController::Ports{
        qEnvironmentVariable("APPIMAGE"), {}, config.patchKey, {}, {}, nullptr}};
    PatchUpdateController patchUpdate{patchUpdater};

    // The screens' objects.
    OrdersUi ordersUi{intake, orderController, alerting, *Theme::instance()};
    PrinterController printerController{impressoras};
    ConnectionsUi connections;
    ReportController reports{std::make_shared<DesktopReportFiles>()};
    TeamController teamController;
    TeamPage teamPage{&teamController};
    PasswordResetController passwordReset{std::make_unique<QtSecondTicker>()};
    CatalogController catalog;
    // A removed schedule may leave products and categories without theirs.
    StoreController store{StoreController::Options{config.storefrontDomain,
                                                   [this] { auto loading = catalog.doGetCatalog(); },
                                                   [] { return userHeartbeat(); }}};
    // The catalog page reads the store's link and setup notice from its settings.
    CatalogUi catalogUi{&catalog, &store};
};

// The desk's one object graph: it builds the state and services in the
// order they depend on each other, hands each what it needs through its
// constructor, binds the ports between layers and gives the QML engine the
// objects that the screens reach as singletons. Tests build their own.
class DeskContext
{
public:
    explicit DeskContext(const AppConfig &config);
    ~DeskContext();
    DeskContext(const DeskContext &) = delete;
    DeskContext &operator=(const DeskContext &) = delete;

    // Registers the staged patch's resources, when one verifies; before the
    // engine loads any of the desk's screens.
    bool loadPatch();

    // Hands the engine every QML singleton's object.
    void provideTo(QQmlApplicationEngine *engine);

    // The start-up steps, in order; each waits for the one before. Loads the
    // screens into `window`, the boot window.
    QCoro::Task<> startUp(QQmlApplicationEngine *engine, TokenChannel *channel, QQuickWindow *window);

    // A sign-in link handed over by a later launch.
    void tokenReceived(const QString &token);
    void bringForward();

    DeskParts &parts() { return *m_parts; }

private:
    std::unique_ptr<DeskParts> m_parts;
};
