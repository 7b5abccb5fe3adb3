/*
 * Answers the account requests of the API, from sign-in and registration to profile changes, the
 * heartbeat and the password reset. registerRoutes ties each path to a handler. The handlers keep
 * nothing of their own: accounts, tokens and reset codes live in the database, failure and request
 * counts in the context's throttle. Answers that carry an account are built by ownUser, which
 * joins the stored user with a freshly issued realtime token. A reset runs in order: forgot stores
 * and sends a code, checkCode guards both verifyCode and resetPassword, and resetPassword deletes
 * the code and ends the old sessions before it opens a new one.
 */
#include "accounts_api.h"

#include "accounts_store.h"
#include "database.h"
#include "outbox.h"
#include "providers_api.h"
#include "realtime_token.h"
#include "router.h"
#include "security.h"
#include "server_context.h"
#include "storefront_status.h"
#include "throttle.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTextStream>
#include <QVersionNumber>

#include <cstdio>

namespace accounts {
namespace {
// The mail text in forgot names the 15 minutes in words, so a change here needs the same change
// there.
constexpr int codeValiditySeconds = 15 * 60;
// Read by checkCode to refuse a code and by forgot to decide whether a code may be replaced; both
// must use the same limit, or a spent code could be renewed early.
constexpr int codeAttempts = 5;
// Failed sign-ins: per account, and per address across accounts.
constexpr int loginFailuresPerAccount = 5;
// Six times the account limit: one address can use up the five failures of six accounts (6 x 5 =
// 30) before it is refused for all of them.
constexpr int loginFailuresPerAddress = 30;
// One window for both counters, and for sign-in by token as well.
constexpr int loginWindowSeconds = 15 * 60;
// Reset codes: one request a minute and five an hour per address of e-mail.
constexpr int codeRequestGapSeconds = 60;
// Read on the same counter as the one-minute gap, over the 3600 seconds written in forgot.
constexpr int codeRequestsPerHour = 5;

const QString tooManyLogins = QStringLiteral("Muitas tentativas de entrar. Tente novamente mais tarde.");
const QString tooManyCodes = QStringLiteral("Muitas solicitações de código. Tente novamente mais tarde.");

bool looksLikeEmail(const QString &email)
{
    // Static, so that the expression is built once and not on each call.
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    return pattern.match(email).hasMatch();
}

// Wraps the account in the "data" key that sign-in, registration and the user paths answer with;
// resetPassword uses the key "user" instead.
QJsonObject data(const QJsonObject &user)
{
    return {{QStringLiteral("data"), user}};
}

// The realtime token of a signed-in user: the one channel its desk listens on.
QJsonObject realtimeToken(const ServerContext &context, qint64 userId)
{
    // The channel list is derived from the user id given here, never from the request, so a client
    // cannot ask for another user's channel. The answer repeats the channels as issued.
    const RealtimeTokens::Issued issued =
        context.realtimeTokens->issue(userId, {RealtimeTokens::ordersChannel(userId)});
    return {{QStringLiteral("realtime_token"), issued.token},
            {QStringLiteral("realtime_token_expires_at"), iso(issued.expiresAt)},
            {QStringLiteral("realtime_channels"), QJsonArray::fromStringList(issued.channels)}};
}

// The account as its own user reads it: with a new API token when given, and a fresh realtime token.
QJsonObject ownUser(const ServerContext &context, qint64 userId, const QString &apiToken = {})
{
    // Runs first because userJson throws a 404 when the user is gone, and then no realtime token
    // is issued.
    QJsonObject user = userJson(*context.db, userId, apiToken);
    const QJsonObject realtime = realtimeToken(context, userId);
    // The realtime keys go beside the user's own fields, not in an object of their own; insert
    // would replace a user field of the same name.
    for (auto it = realtime.begin(); it != realtime.end(); ++it)
        user.insert(it.key(), it.value());
    return user;
}

// The kind "api" is the one sessionForToken asks for, so a token of another kind would not open a
// session.
QString newSession(const ServerContext &context, qint64 userId)
{
    return issueToken(*context.db, userId, QStringLiteral("api"), context.apiTokenSeconds);
}

// Compares the version the client sends with the latest release and lists where to get it. The
// links are sent whether or not the client is outdated.
ApiReply settings(ServerContext &context, const ApiRequest &request)
{
    const ReleaseInfo &release = context.release;
    // Drops a build suffix before the comparison: "1.4.2+17" becomes "1.4.2".
    const QString version =
        request.query.queryItemValue(QStringLiteral("version")).section(QLatin1Char('+'), 0, 0);
    const QVersionNumber given = QVersionNumber::fromString(version);
    // A missing or unreadable version gives a null number and counts as up to date, so no update
    // is offered on a guess. The parts compare as numbers, which puts 1.9.0 before 1.10.0; a text
    // comparison would not.
    const bool outdated = !given.isNull() && given < QVersionNumber::fromString(release.latestVersion);
    // An address that is not configured goes out as JSON null rather than as empty text.
    auto address = [](const QString &text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); };
    return ApiReply::json(QJsonObject{
        {QStringLiteral("update_available"), outdated},
        {QStringLiteral("update_url"), address(release.updateUrl)},
        {QStringLiteral("support_url"), address(release.supportUrl)},
        {QStringLiteral("downloads_url"), address(release.downloadsUrl)},
        {QStringLiteral("installer_url"), address(release.installerUrl)},
        {QStringLiteral("installer_size"), release.installerSize},
        {QStringLiteral("installer_sha256"), release.installerSha256},
        {QStringLiteral("installer_signature"), release.installerSignature},
        {QStringLiteral("latest_version"), release.latestVersion},
    });
}

// Two ways in: a body with "token" spends a one-time login token, any other body needs e-mail and
// password. Both end in a new API session, and both count their failures against the caller's
// address.
ApiReply login(const ServerContext &context, const ApiRequest &request)
{
    Database &db = *context.db;
    Throttle &throttle = *context.throttle;
    const QString addressKey = QStringLiteral("login-address:") + request.peer;
    const QJsonObject body = request.jsonObject();
    if (body.contains(QStringLiteral("token"))) {
        // No account is known before the token is looked up, so only the address limit can apply
        // here. It is asked first, so that a blocked address cannot go on trying tokens.
        if (const int wait = throttle.retryAfter(addressKey, loginFailuresPerAddress, loginWindowSeconds))
            return ApiReply::tooMany(wait, tooManyLogins);
        // userForToken revokes a "login" token as it accepts it, so sending the same one again
        // lands in the 401 below.
        const auto userId =
            userForToken(db, body::requiredText(body, QStringLiteral("token"), QStringLiteral("token")),
                         QStringLiteral("login"));
        // Unknown, expired and already spent tokens all come back empty and share this answer.
        if (!userId) {
            throttle.count(addressKey);
            return ApiReply::error(401, QStringLiteral("Token de acesso inválido ou expirado."));
        }
        return ApiReply::json(data(ownUser(context, *userId, newSession(context, *userId))));
    }
    const QString email = body::requiredText(body, QStringLiteral("email"), QStringLiteral("e-mail"));
    const QString password = body::requiredText(body, QStringLiteral("password"), QStringLiteral("senha"));
    // Checked before the password, so that a refused try tells nothing about it.
    const QString accountKey = QStringLiteral("login-account:") + email.trimmed().toLower();
    // The longer wait is answered, so that a client that waits it out is not stopped by the other
    // limit: 0 and 120 seconds give 120. The account key is in lower case, so that changing the
    // case of the address does not start a new count.
    const int wait = std::max(throttle.retryAfter(accountKey, loginFailuresPerAccount, loginWindowSeconds),
                              throttle.retryAfter(addressKey, loginFailuresPerAddress, loginWindowSeconds));
    if (wait > 0)
        return ApiReply::tooMany(wait, tooManyLogins);
    QSqlQuery query =
        db.exec(QStringLiteral("SELECT id, password_hash FROM users WHERE email = ?"), {email.trimmed()});
    // An unknown e-mail and a wrong password take the same branch, with the same counts and the
    // same text. next() has to come first, as the hash can only be read from a row.
    if (!query.next() || !security::verifyPassword(query.value(1).toString(), password)) {
        throttle.count(accountKey);
        throttle.count(addressKey);
        return ApiReply::error(401, QStringLiteral("E-mail ou senha incorretos."));
    }
    // Only the account's count is cleared. Failures of the address stay, or signing in to one
    // account would wipe the tries made against others.
    throttle.clear(accountKey);
    const qint64 userId = query.value(0).toLongLong();
    return ApiReply::json(data(ownUser(context, userId, newSession(context, userId))));
}

// Checks every field before the first write, so a refused registration leaves no row behind. A
// successful one answers 201 with an open session, and the new user need not sign in.
ApiReply registerAccount(const ServerContext &context, const ApiRequest &request)
{
    Database &db = *context.db;
    const QJsonObject body = request.jsonObject();
    const QString name = body::requiredText(body, QStringLiteral("name"), QStringLiteral("nome")).trimmed();
    const QString email =
        body::requiredText(body, QStringLiteral("email"), QStringLiteral("e-mail")).trimmed();
    const QString password = body::requiredText(body, QStringLiteral("password"), QStringLiteral("senha"));
    // Measured after trimming, so spaces around a short name do not help it pass.
    if (name.size() < 3)
        return ApiReply::error(422, QStringLiteral("O nome deve ter pelo menos 3 caracteres."));
    if (!looksLikeEmail(email))
        return ApiReply::error(422, QStringLiteral("Informe um e-mail válido."));
    if (password.size() < 6)
        return ApiReply::error(422, QStringLiteral("A senha deve ter pelo menos 6 caracteres."));
    // The extra code "email_taken" lets a client tell this refusal from the other 422 answers
    // without reading the text.
    if (userByEmail(db, email))
        return ApiReply::error(422, QStringLiteral("Este e-mail já está cadastrado."),
                               QStringLiteral("email_taken"));
    // Whatever role the body names, a new account is always a shop owner.
    const qint64 userId = createUser(db, name, email, password, QStringLiteral("user"), 0);
    // createUser was given shop 0 and therefore made the new user's id the shop id as well, which
    // is why userId is passed as the shop here. It has to run after createUser for that id to
    // exist.
    storefront::createDefaultStore(db, userId, name);
    return ApiReply::json(data(ownUser(context, userId, newSession(context, userId))), 201);
}

// Changes only the fields whose keys are in the body; a missing key leaves the stored value alone.
// The user comes from the session, so the body cannot name another account.
ApiReply updateUser(const ServerContext &context, const ApiRequest &request)
{
    Database &db = *context.db;
    const QJsonObject body = request.jsonObject();
    const qint64 userId = request.user().userId;
    if (body.contains(QStringLiteral("name"))) {
        const QString name =
            body::requiredText(body, QStringLiteral("name"), QStringLiteral("nome")).trimmed();
        if (name.size() < 3)
            return ApiReply::error(422, QStringLiteral("O nome deve ter pelo menos 3 caracteres."));
        db.exec(QStringLiteral("UPDATE users SET name = ? WHERE id = ?"), {name, userId});
    }
    if (body.contains(QStringLiteral("email"))) {
        const QString email =
            body::requiredText(body, QStringLiteral("email"), QStringLiteral("e-mail")).trimmed();
        if (!looksLikeEmail(email))
            return ApiReply::error(422, QStringLiteral("Informe um e-mail válido."));
        const auto owner = userByEmail(db, email);
        // The user's own row is not a conflict, so a form that sends the unchanged address back is
        // accepted.
        if (owner && *owner != userId)
            return ApiReply::error(422, QStringLiteral("Este e-mail já está cadastrado."));
        db.exec(QStringLiteral("UPDATE users SET email = ? WHERE id = ?"), {email, userId});
    }
    if (body.contains(QStringLiteral("device_token")))
        db.exec(QStringLiteral("UPDATE users SET device_token = ? WHERE id = ?"),
                {body::optionalText(body, QStringLiteral("device_token")), userId});
    // Sending this key with empty text removes the token: it is stored as NULL, and userJson then
    // reports null and an inactive courier link.
    if (body.contains(QStringLiteral("entregas_expressas_token"))) {
        const QString token = body::optionalText(body, QStringLiteral("entregas_expressas_token")).trimmed();
        db.exec(QStringLiteral("UPDATE users SET entregas_token = ? WHERE id = ?"),
                {token.isEmpty() ? QVariant() : QVariant(token), userId});
    }
    // "role", "permissions" and "password" are not changed through this path.
    return ApiReply::json(data(ownUser(context, userId)));
}

// Gives the desk what it needs between full loads: the state of the storefront, the permissions of
// its session and the ids of the iFood connections to poll.
ApiReply heartbeat(Database &db, const ApiRequest &request)
{
    const Session &session = request.user();
    QJsonArray polling;
    // Limited to the session's shop and to active connections, so one that is switched off drops
    // out of the list at the next heartbeat. The order by id keeps the list stable between
    // answers.
    QSqlQuery query =
        db.exec(QStringLiteral("SELECT id FROM providers WHERE shop_id = ? AND provider = 'ifood' "
                               "AND status = 'active' ORDER BY id"),
                {session.shopId});
    while (query.next())
        polling.append(query.value(0).toLongLong());
    return ApiReply::json(QJsonObject{
        {QStringLiteral("storefront"), storefront::status(db, session.shopId)},
        {QStringLiteral("permissions"), QJsonArray::fromStringList(session.permissions)},
        {QStringLiteral("polling"), polling},
    });
}

// Starts a reset. The format check and the limits come before the account is looked up, so they
// act alike on known and unknown addresses.
ApiReply forgot(const ServerContext &context, const ApiRequest &request)
{
    Database &db = *context.db;
    const QString email =
        body::requiredText(request.jsonObject(), QStringLiteral("email"), QStringLiteral("e-mail")).trimmed();
    if (!looksLikeEmail(email))
        return ApiReply::error(422, QStringLiteral("Informe um e-mail válido."));
    // Counted for every address, known or not, so that the answer tells nothing either way.
    const QString key = QStringLiteral("reset-code:") + email.toLower();
    // One counter read with two limits: a single request within 60 seconds, and five within 3600.
    // The longer wait is answered.
    const int wait = std::max(context.throttle->retryAfter(key, 1, codeRequestGapSeconds),
                              context.throttle->retryAfter(key, codeRequestsPerHour, 3600));
    if (wait > 0)
        return ApiReply::tooMany(wait, tooManyCodes);
    // Counted only once the request is let through, so a client that asks again too early does not
    // lengthen its own wait.
    context.throttle->count(key);
    // Unknown addresses get the same answer, so the path does not tell which accounts exist.
    if (userByEmail(db, email)) {
        const QString code = security::digits(6);
        // The statement below compares times as text, which gives the right order only while iso
        // and isoNow write the same format in the same zone. Its three CASE expressions read the
        // row as it was before the update. With 3 wrong tries and time left, the new code is
        // stored and the count stays 3, leaving two tries; with 5 tries and time left, code and
        // end both stay; once expired, the count goes back to 0.
        const QString now = isoNow();
        // A new code keeps the wrong tries of the one it replaces; a code whose tries ran out stays
        // spent until it expires, and only an expired one starts the count again.
        db.exec(QStringLiteral(
                    "INSERT INTO password_codes (email, code, expires_at, attempts) VALUES (?, ?, ?, 0) "
                    "ON CONFLICT(email) DO UPDATE SET "
                    "attempts = CASE WHEN password_codes.expires_at < ? THEN 0 "
                    "ELSE password_codes.attempts END, "
                    "code = CASE WHEN password_codes.expires_at >= ? AND password_codes.attempts >= ? "
                    "THEN password_codes.code ELSE excluded.code END, "
                    "expires_at = CASE WHEN password_codes.expires_at >= ? AND "
                    "password_codes.attempts >= ? THEN password_codes.expires_at "
                    "ELSE excluded.expires_at END"),
                {email, code, iso(QDateTime::currentDateTimeUtc().addSecs(codeValiditySeconds)), now, now,
                 codeAttempts, now, codeAttempts});
        std::printf("password reset code for %s: %s\n", qPrintable(email), qPrintable(code));
        // Output to a pipe or a file is buffered; the flush makes the code readable at once for
        // whoever follows it.
        std::fflush(stdout);
        outbox::send(
            db, email, QStringLiteral("Seu código do Quintova"),
            QStringLiteral("Use o código %1 para criar uma senha nova. Ele vale por 15 minutos.").arg(code),
            code);
    }
    return ApiReply::json(
        QJsonObject{{QStringLiteral("message"), QStringLiteral("Código enviado para o seu e-mail.")}});
}

// Checks the code of a reset; a wrong code counts an attempt, and a code whose tries ran out answers 429
// until it expires.
void checkCode(Database &db, const QString &email, const QString &code)
{
    // Returns only when the code matches, has not expired and has tries left; otherwise it throws,
    // so callers need no check of their own. A match changes nothing in the table, which lets
    // verifyCode and then resetPassword accept the same code.
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT code, expires_at, attempts FROM password_codes WHERE email = ?"), {email});
    // One refusal for a missing, an expired and a wrong code, so the answer does not tell which it
    // was.
    const HttpError refused(422, QStringLiteral("Código inválido ou expirado."),
                            QStringLiteral("invalid_code"));
    if (!query.next())
        throw refused;
    const QDateTime expires = QDateTime::fromString(query.value(1).toString(), Qt::ISODateWithMs);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (expires < now)
        throw refused;
    // Tested before the code is compared, so after five wrong tries even the right code is
    // refused. With a count of 4 one more try is allowed; if it is wrong the count becomes 5 and
    // the next call ends here. The wait is at least 1 because secsTo gives 0 during the last
    // second.
    if (query.value(2).toInt() >= codeAttempts)
        throw HttpError::tooMany(
            static_cast<int>(std::max<qint64>(1, now.secsTo(expires))),
            QStringLiteral("Muitas tentativas com este código. Peça um novo mais tarde."));
    // Compared as text, so zeros at the front count; spaces around the typed code do not.
    if (query.value(0).toString() != code.trimmed()) {
        db.exec(QStringLiteral("UPDATE password_codes SET attempts = attempts + 1 WHERE email = ?"), {email});
        throw refused;
    }
}

// Lets a client check the code before it asks for the new password. It opens no session and does
// not use up the code, but a wrong code here takes from the same five tries as a reset.
ApiReply verifyCode(Database &db, const ApiRequest &request)
{
    const QJsonObject body = request.jsonObject();
    checkCode(db, body::requiredText(body, QStringLiteral("email"), QStringLiteral("e-mail")).trimmed(),
              body::requiredText(body, QStringLiteral("code"), QStringLiteral("código")));
    return ApiReply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Código válido.")}});
}

// Sets a new password with a valid code and signs the user in. The code is checked again here, so
// a reset does not depend on verifyCode having been called.
ApiReply resetPassword(const ServerContext &context, const ApiRequest &request)
{
    Database &db = *context.db;
    const QJsonObject body = request.jsonObject();
    const QString email =
        body::requiredText(body, QStringLiteral("email"), QStringLiteral("e-mail")).trimmed();
    // Comes before the password rules, so a wrong code always costs a try. A right code outlives a
    // refused password, because it is deleted only after the new hash is stored.
    checkCode(db, email, body::requiredText(body, QStringLiteral("code"), QStringLiteral("código")));
    const QString password = body::requiredText(body, QStringLiteral("password"), QStringLiteral("senha"));
    if (password.size() < 8)
        return ApiReply::error(422, QStringLiteral("A senha deve ter pelo menos 8 caracteres."));
    // A missing confirmation reads as empty text and is refused like a different one.
    if (body.value(QStringLiteral("password_confirmation")).toString() != password)
        return ApiReply::error(422, QStringLiteral("As senhas não coincidem."));
    // A code row is tied to the address, not to the user, so the account may have gone or changed
    // its address since the code was sent.
    const auto userId = userByEmail(db, email);
    if (!userId)
        return ApiReply::error(422, QStringLiteral("Código inválido ou expirado."));
    db.exec(QStringLiteral("UPDATE users SET password_hash = ? WHERE id = ?"),
            {security::hashPassword(password), *userId});
    // Makes the code good for one reset only.
    db.exec(QStringLiteral("DELETE FROM password_codes WHERE email = ?"), {email});
    revokeTokens(db, *userId); // every other session ends with the old password
    // The new session has to be opened after revokeTokens, which would otherwise end it along with
    // the old ones.
    return ApiReply::json(
        QJsonObject{{QStringLiteral("user"), ownUser(context, *userId, newSession(context, *userId))}});
}
} // namespace

// The handlers hold references to the context and its database, so both must outlive the router.
// Handlers behind Access::Public never ask for request.user(); those behind Access::Bearer rely on
// it.
void registerRoutes(Router &router, ServerContext &context)
{
    Database &db = *context.db;
    router.add(QStringLiteral("GET"), QStringLiteral("/api/settings"), Access::Public,
               [&context](ApiRequest &r) { return settings(context, r); });
    router.add(QStringLiteral("POST"), QStringLiteral("/api/login"), Access::Public,
               [&context](ApiRequest &r) { return login(context, r); });
    router.add(QStringLiteral("POST"), QStringLiteral("/api/register"), Access::Public,
               [&context](ApiRequest &r) { return registerAccount(context, r); });
    // verify checks the token itself so that an unknown one answers 401 with the usual body.
    router.add(QStringLiteral("POST"), QStringLiteral("/api/user/verify"), Access::Bearer,
               [&context](ApiRequest &r) { return ApiReply::json(data(ownUser(context, r.user().userId))); });
    // No API token is passed to ownUser, so the answer has no "api_token", but each call still
    // issues a new realtime token.
    router.add(QStringLiteral("GET"), QStringLiteral("/api/user"), Access::Bearer,
               [&context](ApiRequest &r) { return ApiReply::json(data(ownUser(context, r.user().userId))); });
    router.add(QStringLiteral("PUT"), QStringLiteral("/api/user"), Access::Bearer,
               [&context](ApiRequest &r) { return updateUser(context, r); });
    // A new realtime token before the current one ends.
    router.add(QStringLiteral("POST"), QStringLiteral("/api/realtime/token"), Access::Bearer,
               [&context](ApiRequest &r) { return ApiReply::json(realtimeToken(context, r.user().userId)); });
    // Signing out ends the session of the token it carries.
    router.add(QStringLiteral("POST"), QStringLiteral("/api/logout"), Access::Bearer, [&db](ApiRequest &r) {
        // Ends this one session; the user's other devices stay signed in, unlike after a password
        // reset.
        revokeToken(db, r.bearer());
        return ApiReply::empty(204);
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/api/heartbeat"), Access::Bearer,
               [&db](ApiRequest &r) { return heartbeat(db, r); });
    router.add(QStringLiteral("POST"), QStringLiteral("/api/password/forgot"), Access::Public,
               [&context](ApiRequest &r) { return forgot(context, r); });
    router.add(QStringLiteral("POST"), QStringLiteral("/api/password/verify"), Access::Public,
               [&db](ApiRequest &r) { return verifyCode(db, r); });
    router.add(QStringLiteral("POST"), QStringLiteral("/api/password/reset"), Access::Public,
               [&context](ApiRequest &r) { return resetPassword(context, r); });
}
} // namespace accounts
