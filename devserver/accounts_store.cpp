/*
 * Reads and writes users, roles and API tokens, and turns a token into the session that requests
 * run under. A token is handed out once as text and stored only as a digest, so each lookup
 * digests the given text first. sessionForToken joins the parts: userForToken finds and extends
 * the token, then the user's role, shop and permissions are read from the database. Nothing is
 * cached here, so a change in the tables counts from the next call.
 */
#include "accounts_store.h"

#include "database.h"
#include "providers_api.h"
#include "security.h"
#include "server_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

namespace accounts {
// permissionsOf gives this whole list to everyone who is not a cashier. A key added here reaches
// them at once, but a cashier's stored role only when that role is rewritten.
QStringList allPermissions()
{
    return {
        QStringLiteral("orders.view"),  QStringLiteral("orders.status"),    QStringLiteral("orders.create"),
        QStringLiteral("catalog.view"), QStringLiteral("catalog.edit"),     QStringLiteral("store.edit"),
        QStringLiteral("reports.view"), QStringLiteral("providers.manage"), QStringLiteral("team.manage")};
}

QStringList cashierDefaultPermissions()
{
    return {QStringLiteral("orders.view"), QStringLiteral("orders.status"), QStringLiteral("orders.create")};
}

// A shopId of 0 or less makes the user the owner of a new shop whose id is the user's own: user 7
// gets shop 7. With a positive shopId the user joins that shop and no store is made.
qint64 createUser(Database &db, const QString &name, const QString &email, const QString &password,
                  const QString &role, qint64 shopId, qint64 roleId)
{
    // Shop and role ids that are not positive are stored as NULL, which permissionsOf and userJson
    // read as no role.
    const qint64 id = db.insert(
        QStringLiteral("INSERT INTO users (name, email, password_hash, role, shop_id, "
                       "role_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {name, email.trimmed(), security::hashPassword(password), role,
         shopId > 0 ? QVariant(shopId) : QVariant(), roleId > 0 ? QVariant(roleId) : QVariant(), isoNow()});
    if (shopId <= 0) {
        // Needs a second statement because the id exists only after the insert.
        db.exec(QStringLiteral("UPDATE users SET shop_id = ? WHERE id = ?"), {id, id});
        // IGNORE keeps a store row that already exists for this shop, along with its name and
        // hours.
        db.exec(QStringLiteral("INSERT OR IGNORE INTO stores (shop_id, name, hours) VALUES (?, ?, ?)"),
                {id, name, QStringLiteral("[]")});
    }
    return id;
}

// The permissions are stored as a JSON array of keys, the form permissionsOf parses. The keys are
// not compared with allPermissions here.
qint64 createRole(Database &db, qint64 shopId, const QString &name, const QStringList &permissions)
{
    return db.insert(
        QStringLiteral("INSERT INTO roles (shop_id, name, permissions) VALUES (?, ?, ?)"),
        {shopId, name,
         QString::fromUtf8(
             QJsonDocument(QJsonArray::fromStringList(permissions)).toJson(QJsonDocument::Compact))});
}

QString issueToken(Database &db, qint64 userId, const QString &kind, int validSeconds)
{
    // The text leaves only through the return value; the table gets the digest, so a lost token
    // cannot be read back and has to be replaced.
    const QString token = security::newToken();
    // Zero or a negative duration still gives one second, so the end always lies after the moment
    // of issue.
    const QString expires = iso(QDateTime::currentDateTimeUtc().addSecs(std::max(1, validSeconds)));
    db.exec(QStringLiteral("INSERT INTO api_tokens (token_hash, user_id, kind, expires_at, created_at) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {security::tokenDigest(token), userId, kind, expires, isoNow()});
    return token;
}

// Empty, unknown, revoked and expired tokens, and those of another kind, all give nullopt, so the
// caller cannot tell them apart.
std::optional<qint64> userForToken(Database &db, const QString &token, const QString &kind, int slideSeconds)
{
    if (token.isEmpty())
        return std::nullopt;
    const QString digest = security::tokenDigest(token);
    // The kind is part of the match: a login token cannot serve as an API session, nor the other
    // way round.
    QSqlQuery query = db.exec(
        QStringLiteral(
            "SELECT user_id, expires_at FROM api_tokens WHERE token_hash = ? AND kind = ? AND revoked = 0"),
        {digest, kind});
    if (!query.next())
        return std::nullopt;
    const qint64 userId = query.value(0).toLongLong();
    // A token without an end (made before tokens expired) counts as ended.
    const QDateTime expires = QDateTime::fromString(query.value(1).toString(), Qt::ISODateWithMs);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (!expires.isValid() || expires < now)
        return std::nullopt;
    // The end is rewritten only when it would move by 60 seconds or more, which spares a write on
    // nearly every request. With a slide of 3600 and 3590 seconds left, the move would be 10 and
    // nothing is written; with 3540 left it is 60 and the end is stored. A token that has longer
    // to run than the slide is never shortened.
    if (kind == QLatin1String("login"))
        db.exec(QStringLiteral("UPDATE api_tokens SET revoked = 1 WHERE token_hash = ?"), {digest});
    else if (slideSeconds > 0 && expires.secsTo(now.addSecs(slideSeconds)) >= 60)
        db.exec(QStringLiteral("UPDATE api_tokens SET expires_at = ? WHERE token_hash = ?"),
                {iso(now.addSecs(slideSeconds)), digest});
    return userId;
}

// Covers both kinds, so unused login tokens end together with the sessions. The rows stay and are
// only marked.
void revokeTokens(Database &db, qint64 userId)
{
    db.exec(QStringLiteral("UPDATE api_tokens SET revoked = 1 WHERE user_id = ?"), {userId});
}

void revokeToken(Database &db, const QString &token)
{
    db.exec(QStringLiteral("UPDATE api_tokens SET revoked = 1 WHERE token_hash = ?"),
            {security::tokenDigest(token)});
}

QStringList permissionsOf(Database &db, qint64 userId)
{
    // The left join keeps users without a role. Matching the shop as well means that a role of
    // another shop counts as none.
    QSqlQuery query = db.exec(QStringLiteral("SELECT u.role, r.permissions FROM users u LEFT JOIN roles r ON "
                                             "r.id = u.role_id AND r.shop_id = u.shop_id WHERE u.id = ?"),
                              {userId});
    if (!query.next())
        return {};
    if (query.value(0).toString() != QLatin1String("cashier"))
        return allPermissions();
    // NULL means that no role was found; a role with an empty list is not NULL and gives no
    // permissions at all.
    if (query.value(1).isNull())
        return cashierDefaultPermissions();
    QStringList keys;
    // Text that is not a JSON array parses to an empty one, so a damaged role grants nothing
    // rather than the defaults.
    for (const QJsonValue &key : QJsonDocument::fromJson(query.value(1).toString().toUtf8()).array())
        keys << key.toString();
    return keys;
}

// Role, shop and permissions are read on every call, so a changed role takes effect without a new
// sign-in.
std::optional<Session> sessionForToken(Database &db, const QString &token, int slideSeconds)
{
    const auto userId = userForToken(db, token, QStringLiteral("api"), slideSeconds);
    if (!userId)
        return std::nullopt;
    QSqlQuery query = db.exec(QStringLiteral("SELECT role, shop_id FROM users WHERE id = ?"), {*userId});
    // A token can outlive its user's row; it then opens no session.
    if (!query.next())
        return std::nullopt;
    Session session;
    session.userId = *userId;
    session.role = query.value(0).toString();
    session.shopId = query.value(1).toLongLong();
    session.permissions = permissionsOf(db, *userId);
    return session;
}

// Trims like createUser, so the address is looked up in the form it was stored in.
std::optional<qint64> userByEmail(Database &db, const QString &email)
{
    const QVariant id = db.scalar(QStringLiteral("SELECT id FROM users WHERE email = ?"), {email.trimmed()});
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

// Throws a 404 for an unknown user, so callers always get a complete object.
QJsonObject userJson(Database &db, qint64 userId, const QString &apiToken)
{
    QSqlQuery query = db.exec(QStringLiteral("SELECT id, name, email, role, shop_id, role_id, device_token, "
                                             "entregas_token FROM users WHERE id = ?"),
                              {userId});
    if (!query.next())
        throw HttpError(404, QStringLiteral("Usuário não encontrado."));
    const QString courierToken = query.value(7).toString();
    // Having a token is not enough: it must also be listed in courier_tokens. The empty test comes
    // first and saves the query for users without one.
    const bool courierActive =
        !courierToken.isEmpty() &&
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM courier_tokens WHERE token = ?"), {courierToken})
                .toInt() > 0;
    QJsonObject user{
        {QStringLiteral("id"), query.value(0).toLongLong()},
        {QStringLiteral("name"), query.value(1).toString()},
        {QStringLiteral("email"), query.value(2).toString()},
        {QStringLiteral("role"), query.value(3).toString()},
        {QStringLiteral("shop_id"), query.value(4).toLongLong()},
        {QStringLiteral("role_id"),
         query.value(5).isNull() ? QJsonValue() : QJsonValue(query.value(5).toLongLong())},
        {QStringLiteral("device_token"),
         query.value(6).isNull() ? QJsonValue() : QJsonValue(query.value(6).toString())},
        {QStringLiteral("entregas_expressas_token"),
         courierToken.isEmpty() ? QJsonValue() : QJsonValue(courierToken)},
        {QStringLiteral("entregas_expressas_active"), courierActive},
        {QStringLiteral("permissions"), QJsonArray::fromStringList(permissionsOf(db, userId))},
        {QStringLiteral("providers"), providers::listJson(db, query.value(4).toLongLong())},
    };
    // Without a token the key is left out, not sent as null.
    if (!apiToken.isEmpty())
        user.insert(QStringLiteral("api_token"), apiToken);
    return user;
}
} // namespace accounts
