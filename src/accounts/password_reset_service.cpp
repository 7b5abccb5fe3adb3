/*
 * Carries a forgotten password through the backend in three posts: ask for a code, check it, set
 * the new password. The object keeps nothing between calls, so the caller passes the email and
 * code again each time. Status 200 is the one answer each call accepts.
 */
#include "accounts/password_reset_service.h"

#include "core/json_reader.h"

namespace {

// A function builds these options because the base class takes them in the initializer list,
// before the constructor body could change a field.
BaseService::Options withoutBearer()
{
    BaseService::Options options;
    options.addBearer = false;
    return options;
}

} // namespace

PasswordResetService::PasswordResetService() : BaseService(withoutBearer()) {}

QCoro::Task<> PasswordResetService::forgot(QString email)
{
    QJsonObject body;
    body.insert(QStringLiteral("email"), email);
    const HttpResponse response = co_await post(QStringLiteral("password/forgot"), body);
    ensureStatus(response, {200});
}

QCoro::Task<> PasswordResetService::verify(QString code, QString email)
{
    QJsonObject body;
    body.insert(QStringLiteral("email"), email);
    body.insert(QStringLiteral("code"), code);
    const HttpResponse response = co_await post(QStringLiteral("password/verify"), body);
    ensureStatus(response, {200});
}

QCoro::Task<User> PasswordResetService::reset(QString code, QString email, QString password)
{
    QJsonObject body;
    body.insert(QStringLiteral("email"), email);
    body.insert(QStringLiteral("code"), code);
    body.insert(QStringLiteral("password"), password);
    body.insert(QStringLiteral("password_confirmation"), password);
    const HttpResponse response = co_await post(QStringLiteral("password/reset"), body);
    ensureStatus(response, {200});
    // The user sits one level down in the reply, under "user".
    const QJsonObject reply = JsonRead::object(response.requireJson(), QStringLiteral("resposta"));
    co_return User::fromJson(JsonRead::object(reply.value(QStringLiteral("user")), QStringLiteral("user")));
}
