/*
 * Sends the account requests and turns their answers into users, tokens or ids. Each method awaits
 * one request, checks the status it expects and only then reads the body; the calls that answer a
 * user share userFromData, which unwraps "data". Most leave storing and publishing to the caller.
 * The heartbeat is the exception: it sets storefrontStatus() and may replace currentUser() before
 * it returns.
 */
#include "accounts/user_service.h"

#include "accounts/current_user.h"
#include "accounts/session_state.h"
#include "core/json_reader.h"
#include "core/storefront_status.h"

#include <QJsonArray>

namespace {

User userFromData(const HttpResponse &response)
{
    const QJsonObject body = JsonRead::object(response.requireJson(), QStringLiteral("resposta"));
    return User::fromJson(JsonRead::object(body.value(QStringLiteral("data")), QStringLiteral("data")));
}

// Same keys in any order change nothing; anything else replaces the list.
bool samePermissions(const QStringList &current, const QStringList &incoming)
{
    if (current.size() != incoming.size()) {
        return false;
    }
    // With equal sizes, finding each incoming key among the current ones is enough, whatever the
    // order.
    return std::all_of(incoming.begin(), incoming.end(),
                       [&](const QString &key) { return current.contains(key); });
}

} // namespace

QCoro::Task<User> UserService::login(QString email, QString password)
{
    QJsonObject body;
    body.insert(QStringLiteral("email"), email);
    body.insert(QStringLiteral("password"), password);
    const HttpResponse response = co_await post(QStringLiteral("login"), body);
    ensureStatus(response, {200});
    co_return userFromData(response);
}

// Posts to the same "login" path as the password form; the backend tells them apart by the body's
// keys.
QCoro::Task<User> UserService::loginToken(QString token)
{
    QJsonObject body;
    body.insert(QStringLiteral("token"), token);
    const HttpResponse response = co_await post(QStringLiteral("login"), body);
    ensureStatus(response, {200});
    co_return userFromData(response);
}

QCoro::Task<User> UserService::registerUser(User user)
{
    const HttpResponse response = co_await post(QStringLiteral("register"), user.toJsonObject());
    ensureStatus(response, {201});
    co_return userFromData(response);
}

QCoro::Task<std::optional<User>> UserService::verify()
{
    // This reference is used only before the wait, since currentUser() may be set anew while the
    // request runs.
    const auto &user = currentUser().value();
    // Taken from currentUser() without looking at its authenticated flag, which getUserData leaves
    // false for a stored user. With no user or token, the value is "Bearer " with nothing after
    // it.
    setHeader("Authorization", "Bearer " + (user ? user->apiToken.value_or(QString()) : QString()).toUtf8());
    const HttpResponse response = co_await post(QStringLiteral("user/verify"));
    // Tested before ensureStatus, so that an ended session is an answer of its own and not a
    // failed request.
    if (response.status == 401) {
        co_return std::nullopt;
    }
    ensureStatus(response, {200});
    co_return userFromData(response);
}

QCoro::Task<User> UserService::update(User user)
{
    const HttpResponse response = co_await put(QStringLiteral("user"), user.toJsonObject());
    ensureStatus(response, {200});
    co_return userFromData(response);
}

QCoro::Task<> UserService::logout()
{
    const HttpResponse response = co_await post(QStringLiteral("logout"));
    // The body is not read, as a 204 has none.
    ensureStatus(response, {200, 204});
}

QCoro::Task<QList<qint64>> UserService::heartbeat()
{
    const HttpResponse response = co_await post(QStringLiteral("heartbeat"));
    ensureStatus(response, {200});
    // A body that is no object reads as an empty one: the storefront status is cleared, the
    // permissions stay and no ids are answered.
    const QJsonObject body = response.json().toObject();

    const QJsonValue storefront = body.value(QStringLiteral("storefront"));
    storefrontStatus().set(storefront.isObject()
                               ? std::optional(StorefrontStatus::fromJson(storefront.toObject()))
                               : std::nullopt);

    const QJsonValue permissions = body.value(QStringLiteral("permissions"));
    // The user is looked up again after the wait, as a sign-out may have come in between. Without
    // an array the permissions held now remain.
    if (permissions.isArray() && currentUser().value()) {
        const QStringList incoming = JsonRead::textList(permissions.toArray());
        if (!samePermissions(currentUser().value()->permissions, incoming)) {
            User user = *currentUser().value();
            user.permissions = incoming;
            currentUser().set(user);
        }
    }

    // A missing list and an empty one give the same result, after which userHeartbeat turns
    // polling off for the connections that had it on.
    QList<qint64> polling;
    const QJsonValue ids = body.value(QStringLiteral("polling"));
    if (ids.isArray()) {
        for (const QString &text : JsonRead::textList(ids.toArray())) {
            bool ok = false;
            const qint64 id = text.toLongLong(&ok);
            // An entry that is no whole number is skipped without failing the beat: the texts "7"
            // and "x" give just 7.
            if (ok) {
                polling.append(id);
            }
        }
    }
    co_return polling;
}

QCoro::Task<std::optional<RealtimeToken>> UserService::realtimeToken()
{
    const HttpResponse response = co_await post(QStringLiteral("realtime/token"));
    if (response.status == 404) {
        co_return std::nullopt;
    }
    ensureStatus(response, {200, 201});
    const QJsonObject body = JsonRead::object(response.requireJson(), QStringLiteral("resposta"));
    // The answer itself, or wrapped in "data" as the user is.
    const QJsonValue data = body.value(QStringLiteral("data"));
    // {"data": {"realtime_token": "t"}} and {"realtime_token": "t"} both give the token "t"; an
    // answer without one gives none.
    std::optional<RealtimeToken> token = RealtimeToken::fromJson(data.isObject() ? data.toObject() : body);
    co_return token;
}
