#include "accounts/user_controller.h"

#include "core/navigation_port.h"

#include "accounts/current_user.h"
#include "accounts/user_repository.h"
#include "accounts/user_service.h"
#include "core/controllers_manager.h"
#include "storage/app_state.h"
#include "storage/setting_repository.h"

#include <QPointer>

namespace {

using Call = std::function<QCoro::Task<>()>;

BaseController::CallOptions validating()
{
    return {UserController::kValidating, std::nullopt, false};
}

} // namespace

std::pair<QString, QString> UserController::splitPendingToken(const QString &pending)
{
    const qsizetype first = pending.indexOf(QStringLiteral("||"));
    if (first < 0) {
        return {pending, QString()};
    }
    const qsizetype next = pending.indexOf(QStringLiteral("||"), first + 2);
    return {pending.left(first), pending.mid(first + 2, next < 0 ? -1 : next - first - 2)};
}

QCoro::Task<> UserController::loginFlow(QString email, QString password)
{
    UserService service;
    co_await signIn(co_await service.login(std::move(email), std::move(password)));
}

QCoro::Task<> UserController::registerFlow(User user)
{
    UserService service;
    co_await signIn(co_await service.registerUser(std::move(user)));
}

QCoro::Task<User> UserController::checkTokenFlow(QString token)
{
    // The one-time token alone speaks for the caller: no bearer of the
    // session held now goes with it.
    BaseService::Options options;
    options.addBearer = false;
    UserService service(options);
    co_return co_await service.loginToken(std::move(token));
}

QCoro::Task<User> UserController::updateFlow(User user)
{
    UserService service;
    co_return co_await service.update(std::move(user));
}

QCoro::Task<> UserController::signIn(User user)
{
    co_await UserRepository().setUserData(user);
    co_await SettingRepository().getSettingData();
    if (auto current = currentUser().value()) {
        current->authenticated = true;
        currentUser().set(current);
    }
}

QCoro::Task<bool> UserController::doLogin(QString email, QString password)
{
    Call call = [email, password] { return loginFlow(email, password); };
    // Dropped at sign-out, possibly while this waits.
    const QPointer<UserController> self(this);
    const bool ok = co_await attempt(std::move(call), validating());
    if (ok && self) {
        self->nextScreen();
    }
    co_return ok;
}

QCoro::Task<bool> UserController::doRegister(User user)
{
    Call call = [user] { return registerFlow(user); };
    // Dropped at sign-out, possibly while this waits.
    const QPointer<UserController> self(this);
    const bool ok = co_await attempt(std::move(call), validating());
    if (ok && self) {
        self->nextScreen();
    }
    co_return ok;
}

QCoro::Task<bool> UserController::adoptPendingToken()
{
    const auto pending = device().value().pendingToken;
    if (!pending) {
        co_return false;
    }
    // The token is used once, whatever the outcome; one that arrives while
    // this one is checked stays pending.
    Device taken = device().value();
    taken.pendingToken.reset();
    device().set(taken);

    // Plain variables: GCC 12 miscopies structured bindings captured by a
    // coroutine lambda.
    const auto parts = splitPendingToken(*pending);
    const QString token = parts.first;
    const QString options = parts.second;
    // Checked with the backend before anything of the session held now is
    // touched: a link from any web page must not sign the shop out.
    std::function<QCoro::Task<User>()> call = [token] { return checkTokenFlow(token); };
    const std::optional<User> user = co_await attempt<User>(std::move(call), validating());
    if (!user) {
        co_return false;
    }
    if (currentUser().value()) {
        co_await UserRepository().setUserData(std::nullopt);
        co_await SettingRepository().setSettingData(std::nullopt);
    }
    co_await signIn(*user);

    Device current = device().value();
    current.openAddConnection = !options.contains(QStringLiteral("notaddprovider"));
    device().set(current);
    co_return true;
}

QCoro::Task<bool> UserController::doLoginToken()
{
    const bool replacing = currentUser().value().has_value();
    const QPointer<UserController> self(this);
    if (!co_await adoptPendingToken()) {
        co_return false;
    }
    if (replacing) {
        // Like "Sair" followed by a sign-in: the previous session's screens
        // go, and the splash loads the settings again for the new user.
        ControllersManager::resetAll();
        if (navigationPort().toSplash) {
            navigationPort().toSplash();
        }
        co_return true;
    }
    if (navigationPort().toPage) {
        navigationPort().toPage(PagesEnum::providers);
    }
    if (self) {
        self->nextScreen();
    }
    co_return true;
}

QCoro::Task<> UserController::doUpdateUser(User user)
{
    std::function<QCoro::Task<User>()> call = [user] { return updateFlow(user); };
    CallOptions options{QStringLiteral("Atualizando dados de conta, por favor aguarde..."),
                        QStringLiteral("Dados atualizados com sucesso!"), false};
    const QPointer<UserController> self(this);
    const User updated = co_await perform<User>(std::move(call), std::move(options));
    auto storing = UserRepository().setUserData(updated); // not waited for
    if (self) {
        Q_EMIT self->changed();
    }
}

void UserController::nextScreen()
{
    if (navigationPort().toHome) {
        navigationPort().toHome();
    }
}
