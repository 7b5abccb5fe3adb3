/*
 * Connects the QML screens with the process-wide state and the controllers. Property reads take
 * their values from the observables, whose change signals the constructor passes on as this
 * object's own. Calls from QML go to the controllers, the navigator or the desk window, and the
 * asynchronous ones run on after the call has returned. The home-screen flag, cleared by
 * splashDrawn and set by homeStarted, decides whether a change of permissions may move the user to
 * another page. Sign-in tokens wait in the device value until a single loop takes them.
 */
#include "shell/shell_bridge.h"

#include "accounts/current_user.h"
#include "accounts/session_state.h"
#include "accounts/user_controller.h"
#include "accounts/user_repository.h"
#include "core/app_config.h"
#include "core/controllers_manager.h"
#include "core/enum_names.h"
#include "core/ui_port.h"
#include "orders/intake_loop.h"
#include "orders/orders_state.h"
#include "platform/desktop_paths.h"
#include "platform/launch_at_login.h"
#include "qml_singletons.h"
#include "shell/app_settings.h"
#include "shell/desk_window.h"
#include "shell/shell_pages.h"
#include "shell/splash_controller.h"
#include "storage/app_state.h"
#include "storage/setting_repository.h"
#include "storage/theme_repository.h"
#include "team/page_registry.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QRegularExpression>

ShellBridge *ShellBridge::create(QQmlEngine *engine, QJSEngine *)
{
    return QmlSingletons::take<ShellBridge>(engine);
}

ShellBridge::ShellBridge(Navigator &navigator, UserController &users, IntakeLoop &intake, DeskWindow &window,
                         std::shared_ptr<PatchUpdater> patchUpdater, QObject *parent)
    : QObject(parent), m_navigator(navigator), m_users(users), m_intake(intake), m_window(window),
      m_patchUpdater(std::move(patchUpdater))
{
    connect(&currentUser(), &ObservableNotifier::changed, this, &ShellBridge::userChanged);
    // Direct slots run in the order they were connected, so QML hears of the new user before the
    // page check may change the page.
    connect(&currentUser(), &ObservableNotifier::changed, this, &ShellBridge::leavePageNoLongerAllowed);
    connect(&AppSettings::currentScreen(), &ObservableNotifier::changed, this,
            &ShellBridge::currentPageChanged);
    connect(&AppSettings::drawerVisible(), &ObservableNotifier::changed, this,
            &ShellBridge::drawerVisibleChanged);
    // The leading :: is needed: inside the class, the plain name means the member themeMode().
    connect(&::themeMode(), &ObservableNotifier::changed, this, &ShellBridge::themeModeChanged);
    connect(&device(), &ObservableNotifier::changed, this, &ShellBridge::pendingTokenChanged);

    connect(&m_navigator, &Navigator::replaced, this,
            [this](Navigator::Screen s) { Q_EMIT screenReplaced(int(s)); });
    connect(&m_navigator, &Navigator::replacedAll, this,
            [this](Navigator::Screen s) { Q_EMIT screenReplacedAll(int(s)); });
    connect(&m_navigator, &Navigator::pushed, this,
            [this](Navigator::Screen s) { Q_EMIT screenPushed(int(s)); });
    connect(&m_navigator, &Navigator::popped, this, &ShellBridge::screenPopped);
}

// Defined here because the unique_ptr needs the complete SplashController to delete it, and the
// header only declares that class.
ShellBridge::~ShellBridge() = default;

QString ShellBridge::initialsOf(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList parts = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        return QStringLiteral("?");
    }
    QString initials = parts.first().left(1);
    // Only the first and last parts count, and a single name keeps one letter: "ana" gives "A".
    if (parts.size() > 1) {
        initials += parts.last().left(1);
    }
    return initials.toUpper();
}

QString ShellBridge::pageTitle(int page)
{
    // Registration precedes the lookup, so a title can be asked for before anything else has used
    // the registry. A page that is not found gives an empty title.
    ShellPages::registerAll();
    const auto entry = PageRegistry::find(PagesEnum(page));
    return entry ? entry->title : QString();
}

QUrl ShellBridge::pageComponent(int page)
{
    ShellPages::registerAll();
    const auto entry = PageRegistry::find(PagesEnum(page));
    return entry ? entry->component : QUrl();
}

bool ShellBridge::authenticated() const
{
    // The user is empty when nobody is signed in, so it is tested before it is read.
    return currentUser().value() && currentUser().value()->authenticated;
}

QString ShellBridge::userName() const
{
    return currentUser().value() ? currentUser().value()->name : QString();
}

QString ShellBridge::firstName() const
{
    return currentUser().value() ? currentUser().value()->getFirstName() : QString();
}

QString ShellBridge::initials() const
{
    return initialsOf(userName());
}

bool ShellBridge::canSeeOrders() const
{
    return AppSettings::pode(Permissao::verPedidos);
}

bool ShellBridge::canCreateOrder() const
{
    return AppSettings::pode(Permissao::lancarPedido);
}

int ShellBridge::currentPage() const
{
    return int(AppSettings::currentScreen().value());
}

bool ShellBridge::drawerVisible() const
{
    return AppSettings::drawerVisible().value();
}

void ShellBridge::setDrawerVisible(bool visible)
{
    if (visible != drawerVisible()) {
        AppSettings::drawerVisible().set(visible);
    }
}

QString ShellBridge::themeMode() const
{
    return enumName(::themeMode().value());
}

void ShellBridge::setThemeMode(const QString &mode)
{
    const auto value = enumFromName<ThemeMode>(mode);
    // An unknown name is ignored, and choosing the present mode again writes nothing to storage.
    if (value && *value != ::themeMode().value()) {
        auto storing = ThemeRepository().set(*value); // switches at once, stores after
    }
}

QString ShellBridge::splashStatus() const
{
    // There is no splash controller until startSplash() has run, and the status is empty until
    // then.
    return m_splash ? m_splash->status() : QString();
}

bool ShellBridge::hasPendingToken() const
{
    return device().value().pendingToken.has_value();
}

void ShellBridge::startSplash()
{
    SplashController::Ports ports;
    ports.patchUpdater = m_patchUpdater;
    ports.registerLaunchAtLogin = [] {
        LaunchAtLogin(AppConfig::current().appId, QCoreApplication::applicationName())
            .registerAndEnable(DesktopPaths::applicationPath());
    };
    m_splash = std::make_unique<SplashController>(m_users, m_navigator, std::move(ports));
    // Connected before run(), which starts working at once and may change the status before it
    // first waits.
    connect(m_splash.get(), &SplashController::statusChanged, this, &ShellBridge::splashStatusChanged);
    auto running = m_splash->run();
}

void ShellBridge::splashDrawn()
{
    // From here a close request ends the desk, and a change of permissions no longer moves the
    // page.
    AppSettings::onHomeScreen().set(false);
}

void ShellBridge::leavePageNoLongerAllowed()
{
    // A role that lost a permission (seen at a heartbeat) takes its page
    // away at once; the user is told why rather than left on an empty page.
    // Only a change of the same user's permissions: another user signing in
    // goes through the splash and lands on a page of its own.
    const qint64 userId = currentUser().value() ? currentUser().value()->id : 0;
    const bool sameUser = userId == m_pageUserId;
    // Stored before any early return, so the next change compares with this one. Starting from 0,
    // a sign-in as user 7 only records 7; the next change for user 7 is checked. Signing out puts
    // 0 back, so the same user signing in again counts as new.
    m_pageUserId = userId;
    if (!currentUser().value() || !sameUser || !AppSettings::onHomeScreen().value()) {
        return;
    }
    std::optional<QString> lost;
    const PagesEnum page = AppSettings::currentScreen().value();
    if (!AppSettings::podeAcessar(page)) {
        lost = QStringLiteral(
                   "Você não tem mais acesso a \"%1\". Se precisar desta página, fale com o dono da loja.")
                   .arg(pageTitle(int(page)));
        AppSettings::currentScreen().set(AppSettings::landingPage());
    }
    // A new order's pop-up needs the orders too: it closes, and the next
    // waiting order no longer pops up.
    if (newOrderPopupOpen().value() && !AppSettings::pode(Permissao::verPedidos)) {
        // This closes every open dialog, not just the new-order one.
        uiPort().dismissAllDialogs();
        // When the page was lost as well, its message stays, so the user gets one toast and not
        // two.
        if (!lost) {
            lost =
                QStringLiteral("Você não tem mais acesso aos pedidos. Se precisar, fale com o dono da loja.");
        }
    }
    if (!lost) {
        return;
    }
    Toast toast;
    toast.kind = Toast::Kind::Error;
    toast.title = QStringLiteral("Sua função mudou");
    toast.description = lost;
    toast.id = QStringLiteral("page-access");
    uiPort().showToast(toast);
}

void ShellBridge::homeStarted()
{
    // Set first, so whatever reacts to the page change or runs in the landing check already finds
    // the home screen showing.
    AppSettings::onHomeScreen().set(true);
    AppSettings::currentScreen().set(AppSettings::landingPage());
    // The check goes on by itself; the order intake below does not wait for its heartbeat.
    auto landing = AppSettings::landingCheck();
    // Then the order intake: timers, event passes and the realtime channel.
    m_intake.start();
    // A sign-in link that came while the splash ran.
    loginWithPendingToken();
}

void ShellBridge::navigateTo(int page)
{
    AppSettings::navigateTo(PagesEnum(page));
}

void ShellBridge::initDrawer(qreal windowWidth)
{
    AppSettings::initDrawer(windowWidth);
}

void ShellBridge::layoutCompactChanged(bool compact)
{
    setDrawerVisible(!compact);
}

void ShellBridge::login(const QString &email, const QString &password)
{
    auto running = m_users.doLogin(email, password);
}

void ShellBridge::registerAccount(const QString &name, const QString &email, const QString &password)
{
    // A new owner: id 0, role user, no permissions, no courier token.
    User user;
    // Blanks around the name and email are dropped. The password stays as typed, since blanks may
    // be part of it.
    user.name = name.trimmed();
    user.email = email.trimmed();
    user.password = password;
    auto running = m_users.doRegister(user);
}

void ShellBridge::loginWithPendingToken()
{
    // Several callers can ask for this while a sign-in is still waiting; the flag keeps them from
    // starting a second loop.
    if (!m_takingTokens && hasPendingToken()) {
        auto running = takePendingTokens();
    }
}

void ShellBridge::tokenReceived(const QString &token)
{
    // A newer link replaces one still waiting.
    Device current = device().value();
    // Changes a copy and sets it back whole: the other device fields keep their values, and the
    // observable gets to announce the change.
    current.pendingToken = token;
    device().set(current);
    if (m_navigator.current() != Navigator::Screen::Splash) {
        loginWithPendingToken();
    }
}

QCoro::Task<> ShellBridge::takePendingTokens()
{
    // One token at a time; links that come meanwhile are taken in turn,
    // unless a sign-in led back to the splash, which takes them itself.
    m_takingTokens = true;
    // Token and screen are read afresh each round, because both can change while a sign-in is
    // awaited.
    while (device().value().pendingToken && m_navigator.current() != Navigator::Screen::Splash) {
        // An exception leaving this loop would skip the reset of m_takingTokens, and later links
        // would then never be taken.
        try {
            co_await m_users.doLoginToken();
        } catch (const std::exception &) {
        }
    }
    m_takingTokens = false;
}

void ShellBridge::signOut()
{
    // The navigator is a parameter and not a capture on purpose. Captures live in the lambda
    // object, which is gone at the end of this statement, while parameters are kept in the
    // coroutine until it finishes.
    auto running = [](Navigator *navigator) -> QCoro::Task<> {
        // A storage error ends this block but not the sign-out: the reset and the splash still
        // follow.
        try {
            co_await UserRepository().setUserData(std::nullopt);
            co_await SettingRepository().setSettingData(std::nullopt);
        } catch (const std::exception &) {
        }
        // Comes before the splash is shown, so that it starts with controllers already reset.
        ControllersManager::resetAll();
        navigator->replaceAll(Navigator::Screen::Splash);
    }(&m_navigator);
}

void ShellBridge::openPasswordReset()
{
    m_navigator.push(Navigator::Screen::PasswordReset);
}

void ShellBridge::back()
{
    m_navigator.pop();
}

bool ShellBridge::windowCloseRequested()
{
    // By the time this answers false, the window has already been hidden or minimised.
    return m_window.closeRequested();
}
