/*
 * Keeps each shop's marketplace connections as rows of the providers table and serves the routes
 * that list, create, change, sign in and remove them. Routes with an id in the path first pass
 * requireOwn, which limits them to the caller's shop and hides deleted rows. Sign-in goes through
 * authenticate, which asks the iFood simulator to exchange the code for that marketplace and calls
 * activate itself for the others. The sign-in details live in auth_data as JSON text that
 * setAuthData replaces as a whole, so code that wants to keep fields reads them with authDataOf
 * first.
 */
#include "providers_api.h"

#include "database.h"
#include "deliverymuch_simulator.h"
#include "ifood_simulator.h"
#include "router.h"
#include "server_context.h"

#include <QJsonDocument>
#include <QSqlQuery>

namespace providers {
namespace {
const QString managePermission = QStringLiteral("providers.manage");

// SQL NULL and empty text both become JSON null, so the client meets one form of "no value".
QJsonValue textOrNull(const QVariant &value)
{
    return value.isNull() || value.toString().isEmpty() ? QJsonValue() : QJsonValue(value.toString());
}

// Returns the connection id from the path, or throws 404, so callers can use the result unchecked.
// An id that is not a number, belongs to another shop or is deleted gets the same answer, which
// does not tell the caller which case it was.
qint64 requireOwn(Database &db, const ApiRequest &request)
{
    bool ok = false;
    const qint64 id = request.captures.value(0).toLongLong(&ok);
    // Without ok the lookup is skipped, because a failed conversion yields 0.
    const auto found = ok ? findInShop(db, request.user().shopId, id) : std::nullopt;
    if (!found)
        throw HttpError(404, QStringLiteral("Conexão não encontrada."));
    return *found;
}

// Counts characters after trimming, so "  ab " has length 2. A missing field or one that is not a
// JSON string reads as empty: the number 12345 fails a minimum of 5 while the string "12345"
// passes.
void requireLength(const QJsonObject &data, const QString &key, int minimum, const QString &label)
{
    if (data.value(key).toString().trimmed().size() < minimum)
        throw HttpError(422, QStringLiteral("%1 inválido.").arg(label),
                        QStringLiteral("invalid_credentials"));
}

// Checks what the marketplace's sign-in form sent and activates the connection.
void authenticate(ServerContext &context, qint64 providerId, const QJsonObject &data)
{
    // There is no shop check in here, so the caller must have obtained providerId from requireOwn.
    Database &db = *context.db;
    const QString provider = nameOf(db, providerId);
    QJsonObject authData = authDataOf(db, providerId);
    const QDateTime farAway = QDateTime::currentDateTimeUtc().addDays(30);
    if (provider == QLatin1String("ifood")) {
        // A refused code throws before this function has written anything. After a successful
        // exchange this branch only rewrites auth_data; it does not call activate.
        if (!context.ifood->exchange(providerId, data.value(QStringLiteral("code")).toString().trimmed()))
            throw HttpError(422, QStringLiteral("Código de autorização inválido ou expirado."),
                            QStringLiteral("invalid_authorization_code"));
        // The activation code and address are used up by now, so they leave auth_data while its
        // other fields stay.
        authData.remove(QStringLiteral("code"));
        authData.remove(QStringLiteral("url"));
        setAuthData(db, providerId, authData);
        return;
    }
    if (provider == QLatin1String("deliverymuch")) {
        requireLength(data, QStringLiteral("username"), 3, QStringLiteral("Usuário"));
        requireLength(data, QStringLiteral("password"), 6, QStringLiteral("Senha"));
        const QString known = authData.value(QStringLiteral("username")).toString();
        const QString username = data.value(QStringLiteral("username")).toString().trimmed();
        // The first sign-in stores the username and ties the connection to it; a later one must
        // send the same name, letter case included. The test comes before the writes, so a
        // mismatch changes nothing.
        if (!known.isEmpty() && known != username)
            throw HttpError(422, QStringLiteral("Usuário não confere com a conexão."),
                            QStringLiteral("invalid_credentials"));
        authData.insert(QStringLiteral("username"), username);
        // Companies are created only while the stored list is empty, so signing in again keeps
        // those of the first time.
        if (authData.value(QStringLiteral("companies")).toArray().isEmpty())
            authData.insert(QStringLiteral("companies"), deliverymuch::createCompanies(db, providerId, 2));
        setAuthData(db, providerId, authData);
        activate(db, providerId, deliverymuch::issueToken(), farAway);
        return;
    }
    // These marketplaces get only a length check of their key fields; no simulator is asked. The
    // checks throw, so the merge below runs only with fields that passed.
    if (provider == QLatin1String("anotaai")) {
        requireLength(data, QStringLiteral("merchant_id"), 5, QStringLiteral("ID da Loja"));
        requireLength(data, QStringLiteral("merchant_token"), 5, QStringLiteral("Chave de Integração"));
    } else if (provider == QLatin1String("aipede")) {
        requireLength(data, QStringLiteral("token"), 10, QStringLiteral("Chave de Impressão"));
    } else if (provider == QLatin1String("maisdelivery")) {
        requireLength(data, QStringLiteral("id_restaurante"), 1, QStringLiteral("ID do Restaurante"));
    } else if (provider == QLatin1String("uairango")) {
        requireLength(data, QStringLiteral("token_estabelecimento"), 5,
                      QStringLiteral("Token do Estabelecimento"));
    }
    // Merges the form over the stored data: equal keys are overwritten, others stay. The password
    // is left out because json returns auth_data to the client.
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (it.key() != QLatin1String("password"))
            authData.insert(it.key(), it.value());
    }
    setAuthData(db, providerId, authData);
    // activate turns the empty token and the invalid date into NULL, so these connections become
    // active with neither a token nor an expiry.
    activate(db, providerId, {}, {});
}

// The name and duplicate checks come before the insert, so a refused request leaves no row behind.
ApiReply createConnection(ServerContext &context, const ApiRequest &request)
{
    Database &db = *context.db;
    const QJsonObject body = request.jsonObject();
    const QString provider = body.value(QStringLiteral("provider")).toString();
    if (!marketplaces().contains(provider))
        return ApiReply::error(422, QStringLiteral("Marketplace desconhecido."),
                               QStringLiteral("invalid_provider"));
    // A shop may have one connection per marketplace. Deleted rows are not counted, so a removed
    // marketplace can be connected again and gets a new row with a new id.
    if (db.scalar(QStringLiteral(
                      "SELECT COUNT(*) FROM providers WHERE shop_id = ? AND provider = ? AND status != "
                      "'deleted'"),
                  {request.user().shopId, provider})
            .toInt() > 0)
        return ApiReply::error(422, QStringLiteral("Já existe uma conexão com este marketplace."),
                               QStringLiteral("provider_already_exists"));
    // The row must exist first, since startAuthorization and setAuthData both need its id. The
    // reply is read back last and so includes the activation data.
    const qint64 id = create(db, request.user().shopId, provider);
    // A new iFood connection comes with its activation address and code.
    if (provider == QLatin1String("ifood"))
        setAuthData(db, id, context.ifood->startAuthorization(id));
    return ApiReply::json(json(db, id), 201);
}

// A partial update: contains tells a field that was left out, which keeps its stored value, from
// one that was sent.
ApiReply updateConnection(Database &db, const ApiRequest &request)
{
    const qint64 id = requireOwn(db, request);
    const QJsonObject body = request.jsonObject();
    // Only the token fields travel in the desk's write form; the rest belongs to the server.
    if (body.contains(QStringLiteral("token")))
        db.exec(QStringLiteral("UPDATE providers SET token = ? WHERE id = ?"),
                {body::optionalText(body, QStringLiteral("token")), id});
    // The date is parsed and written back through iso, the same form activate uses, instead of
    // being stored as the client typed it.
    if (body.contains(QStringLiteral("token_expires_at"))) {
        const QDateTime expiry = QDateTime::fromString(
            body::optionalText(body, QStringLiteral("token_expires_at")), Qt::ISODateWithMs);
        if (!expiry.isValid())
            return ApiReply::error(422, QStringLiteral("Data de expiração inválida."));
        db.exec(QStringLiteral("UPDATE providers SET token_expires_at = ? WHERE id = ?"), {iso(expiry), id});
    }
    if (body.contains(QStringLiteral("refresh_token")))
        db.exec(QStringLiteral("UPDATE providers SET refresh_token = ? WHERE id = ?"),
                {body::optionalText(body, QStringLiteral("refresh_token")), id});
    return ApiReply::json(json(db, id));
}

// Only iFood has something to restart here: it gets new activation data. For the other
// marketplaces the connection is returned unchanged, and the new sign-in happens through the
// authenticate route.
ApiReply reauthenticate(ServerContext &context, const ApiRequest &request)
{
    Database &db = *context.db;
    const qint64 id = requireOwn(db, request);
    if (nameOf(db, id) == QLatin1String("ifood")) {
        QJsonObject authData = authDataOf(db, id);
        const QJsonObject activation = context.ifood->startAuthorization(id);
        // Merging replaces the old activation values and keeps whatever else auth_data holds,
        // which setAuthData would otherwise drop.
        for (auto it = activation.begin(); it != activation.end(); ++it)
            authData.insert(it.key(), it.value());
        setAuthData(db, id, authData);
    }
    return ApiReply::json(json(db, id));
}

// A deleted connection is kept for its past orders and reads as inactive: the
// contract's states are active, inactive, expired and pending.
QString wireStatus(const QString &stored)
{
    // json and publicJson look up by id alone and can therefore meet a deleted row; listJson
    // filters them out.
    return stored == QLatin1String("deleted") ? QStringLiteral("inactive") : stored;
}
} // namespace

// createConnection accepts exactly these names, and authenticate compares against the same
// strings. A new name with required sign-in fields also needs a branch there, or it is activated
// without a check.
QStringList marketplaces()
{
    return {QStringLiteral("ifood"),   QStringLiteral("aipede"),   QStringLiteral("deliverymuch"),
            QStringLiteral("anotaai"), QStringLiteral("uairango"), QStringLiteral("maisdelivery")};
}

// Gives an empty object for an unknown id. The column numbers below follow the order of the
// SELECT, so a column added in the middle shifts them.
QJsonObject json(Database &db, qint64 providerId)
{
    QSqlQuery row =
        db.exec(QStringLiteral("SELECT id, provider, status, token, token_expires_at, refresh_token, "
                               "auth_data FROM providers WHERE id = ?"),
                {providerId});
    if (!row.next())
        return {};
    // True only for an iFood connection whose stored status is active: a pending iFood one and an
    // active aipede one both give false.
    const bool polled = row.value(1).toString() == QLatin1String("ifood") &&
                        row.value(2).toString() == QLatin1String("active");
    // If auth_data is NULL or not a JSON object it parses to {}, so the client still receives an
    // object under that key.
    return {
        {QStringLiteral("id"), row.value(0).toLongLong()},
        {QStringLiteral("provider"), row.value(1).toString()},
        {QStringLiteral("status"), wireStatus(row.value(2).toString())},
        {QStringLiteral("token"), textOrNull(row.value(3))},
        {QStringLiteral("token_expires_at"), textOrNull(row.value(4))},
        {QStringLiteral("refresh_token"), textOrNull(row.value(5))},
        {QStringLiteral("auth_data"), QJsonDocument::fromJson(row.value(6).toString().toUtf8()).object()},
        {QStringLiteral("should_poll"), polled},
    };
}

// Repeats the lookup of json with fewer columns, so tokens and auth_data are not even read.
QJsonObject publicJson(Database &db, qint64 providerId)
{
    QSqlQuery row =
        db.exec(QStringLiteral("SELECT id, provider, status FROM providers WHERE id = ?"), {providerId});
    if (!row.next())
        return {};
    return {{QStringLiteral("id"), row.value(0).toLongLong()},
            {QStringLiteral("provider"), row.value(1).toString()},
            {QStringLiteral("status"), wireStatus(row.value(2).toString())}};
}

// Reads the ids first and then builds each entry through json, at the cost of one more query per
// connection, so list entries and single replies have the same shape.
QJsonArray listJson(Database &db, qint64 shopId)
{
    QJsonArray list;
    QSqlQuery rows = db.exec(
        QStringLiteral("SELECT id FROM providers WHERE shop_id = ? AND status != 'deleted' ORDER BY id"),
        {shopId});
    while (rows.next())
        list.append(json(db, rows.value(0).toLongLong()));
    return list;
}

// Returns the new row's id. It checks neither the marketplace name nor duplicates;
// createConnection does that before calling it.
qint64 create(Database &db, qint64 shopId, const QString &provider, const QString &status)
{
    return db.insert(
        QStringLiteral("INSERT INTO providers (shop_id, provider, status, created_at) VALUES (?, ?, ?, ?)"),
        {shopId, provider, status, isoNow()});
}

// Shop and id are matched in one query, so another shop's connection looks the same as one that
// does not exist.
std::optional<qint64> findInShop(Database &db, qint64 shopId, qint64 providerId)
{
    const QVariant id = db.scalar(
        QStringLiteral("SELECT id FROM providers WHERE shop_id = ? AND id = ? AND status != 'deleted'"),
        {shopId, providerId});
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

// Should a shop have several active rows for one marketplace, the lowest id, the oldest, is taken.
std::optional<qint64> activeOf(Database &db, qint64 shopId, const QString &provider)
{
    const QVariant id =
        db.scalar(QStringLiteral("SELECT id FROM providers WHERE shop_id = ? AND provider = ? AND "
                                 "status = 'active' ORDER BY id LIMIT 1"),
                  {shopId, provider});
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

// An unknown id gives an empty string, which equals none of the marketplace names.
QString nameOf(Database &db, qint64 providerId)
{
    return db.scalar(QStringLiteral("SELECT provider FROM providers WHERE id = ?"), {providerId}).toString();
}

// An unknown id gives 0.
qint64 shopOf(Database &db, qint64 providerId)
{
    return db.scalar(QStringLiteral("SELECT shop_id FROM providers WHERE id = ?"), {providerId}).toLongLong();
}

void setAuthData(Database &db, qint64 providerId, const QJsonObject &authData)
{
    db.exec(QStringLiteral("UPDATE providers SET auth_data = ? WHERE id = ?"),
            {QString::fromUtf8(QJsonDocument(authData).toJson(QJsonDocument::Compact)), providerId});
}

// The result is a copy; changes to it are stored only by passing it to setAuthData. NULL or
// unreadable text gives an empty object.
QJsonObject authDataOf(Database &db, qint64 providerId)
{
    return QJsonDocument::fromJson(
               db.scalar(QStringLiteral("SELECT auth_data FROM providers WHERE id = ?"), {providerId})
                   .toString()
                   .toUtf8())
        .object();
}

// Writes all three token columns every time, and an empty or invalid argument becomes NULL.
// Calling it without refreshToken therefore clears a refresh token stored earlier.
void activate(Database &db, qint64 providerId, const QString &token, const QDateTime &expiresAt,
              const QString &refreshToken)
{
    db.exec(QStringLiteral(
                "UPDATE providers SET status = 'active', token = ?, token_expires_at = ?, refresh_token = ? "
                "WHERE id = ?"),
            {token.isEmpty() ? QVariant() : QVariant(token),
             expiresAt.isValid() ? QVariant(iso(expiresAt)) : QVariant(),
             refreshToken.isEmpty() ? QVariant() : QVariant(refreshToken), providerId});
}

// The handlers keep references to the context and its database, so both must outlive the router.
// Listing needs only a signed-in user, while the routes that write also require managePermission.
void registerRoutes(Router &router, ServerContext &context)
{
    Database &db = *context.db;
    router.add(QStringLiteral("GET"), QStringLiteral("/api/providers"), Access::Bearer,
               [&db](ApiRequest &r) { return ApiReply::json(listJson(db, r.user().shopId)); });
    router.add(
        QStringLiteral("POST"), QStringLiteral("/api/providers"), Access::Bearer,
        [&context](ApiRequest &r) { return createConnection(context, r); }, managePermission);
    router.add(
        QStringLiteral("PATCH"), QStringLiteral("/api/providers/{}"), Access::Bearer,
        [&db](ApiRequest &r) { return updateConnection(db, r); }, managePermission);
    router.add(
        QStringLiteral("DELETE"), QStringLiteral("/api/providers/{}"), Access::Bearer,
        [&db](ApiRequest &r) {
            // requireOwn does not find deleted rows, so a second DELETE of the same connection
            // answers 404.
            const qint64 id = requireOwn(db, r);
            // Kept as deleted so that its past orders still name their marketplace.
            db.exec(
                QStringLiteral("UPDATE providers SET status = 'deleted', token = NULL, refresh_token = NULL "
                               "WHERE id = ?"),
                {id});
            // Its marketplace tokens end with it.
            db.exec(QStringLiteral("DELETE FROM ifood_tokens WHERE provider_id = ?"), {id});
            db.exec(QStringLiteral("DELETE FROM ifood_codes WHERE provider_id = ?"), {id});
            return ApiReply::json(
                QJsonObject{{QStringLiteral("message"), QStringLiteral("Conexão removida.")}});
        },
        managePermission);
    router.add(
        QStringLiteral("POST"), QStringLiteral("/api/providers/{}/reauthenticate"), Access::Bearer,
        [&context](ApiRequest &r) { return reauthenticate(context, r); }, managePermission);
    router.add(
        QStringLiteral("POST"), QStringLiteral("/api/providers/{}/authenticate"), Access::Bearer,
        [&context](ApiRequest &r) {
            // The ownership check has to come first, because authenticate works on whatever id it
            // is given.
            const qint64 id = requireOwn(*context.db, r);
            authenticate(context, id, r.jsonObject());
            return ApiReply::json(json(*context.db, id));
        },
        managePermission);
}
} // namespace providers
