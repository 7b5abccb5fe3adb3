/*
 * Answers HTTP calls as a delivery marketplace and a courier service would, using the server's own
 * database. Marketplace handlers first turn the bearer token into a provider id, then look up the
 * order or company under that provider, so one provider cannot reach another's rows. Order calls
 * only check whether the action fits the stored stage, while company calls read and change the
 * stored row. The courier part is a single login route that checks a token against its own table.
 */
#include "deliverymuch_simulator.h"

#include "database.h"
#include "order_store.h"
#include "router.h"
#include "security.h"
#include "server_context.h"

#include <QSqlQuery>
#include <QUuid>

namespace deliverymuch {
namespace {
// Gives the id of the active provider that owns the bearer token, or throws a 401. Because it
// throws, callers need no check of their own and nothing after the call runs for a bad token.
qint64 providerFor(Database &db, const ApiRequest &request)
{
    const QString token = request.bearer();
    QSqlQuery row = db.exec(QStringLiteral("SELECT id, token_expires_at FROM providers WHERE provider = "
                                           "'deliverymuch' AND status = 'active' AND token = ?"),
                            {token});
    if (token.isEmpty() || !row.next())
        throw HttpError(401, QStringLiteral("Token inválido."));
    // A NULL expiry parses to an invalid date and counts as no time limit. A token is still
    // accepted at the exact moment of its expiry.
    const QDateTime expiry = QDateTime::fromString(row.value(1).toString(), Qt::ISODateWithMs);
    if (expiry.isValid() && expiry < QDateTime::currentDateTimeUtc())
        throw HttpError(401, QStringLiteral("Token expirado."));
    return row.value(0).toLongLong();
}

// Decides only whether the marketplace would accept the action; it never writes the new stage.
// Repeating "accept" therefore keeps returning 204 until something else moves the order out of
// "created".
ApiReply orderAction(ServerContext &context, const ApiRequest &request, const QString &action)
{
    Database &db = *context.db;
    const qint64 providerId = providerFor(db, request);
    // Matches the marketplace's order id, not the local one, together with the provider. An order
    // of another provider gives the same 404 as one that does not exist.
    const QVariant status =
        db.scalar(QStringLiteral("SELECT status FROM orders WHERE provider_id = ? AND provider_order_id = ?"),
                  {providerId, request.captures.value(0)});
    if (!status.isValid())
        return ApiReply::error(404, QStringLiteral("Pedido não encontrado."));
    const QString stage = status.toString();
    if (action == QLatin1String("accept") && stage != QLatin1String("created"))
        return ApiReply::error(409, QStringLiteral("O pedido já foi aceito."));
    // An order must be accepted before it can be ready, so both "created" and the finished stages
    // are refused.
    if (action == QLatin1String("ready") &&
        (stage == QLatin1String("created") || order_status::isFinished(stage)))
        return ApiReply::error(409, QStringLiteral("O pedido não pode ser marcado como pronto agora."));
    if (action == QLatin1String("cancel")) {
        // The stage is checked before the reason, so a finished order answers 409 even when the
        // reason is missing. A reason made only of spaces counts as missing and gives 422.
        if (order_status::isFinished(stage))
            return ApiReply::error(409, QStringLiteral("O pedido já foi finalizado."));
        if (request.jsonObject()
                .value(QStringLiteral("cancellation_description"))
                .toString()
                .trimmed()
                .isEmpty())
            return ApiReply::error(422, QStringLiteral("Informe o motivo do cancelamento."));
    }
    return ApiReply::empty(204);
}

// Returns the uuid from the path once the token's provider is known to own that company. The token
// is checked first, so a bad one gives 401 whether or not the company exists.
QString ownCompany(Database &db, const ApiRequest &request)
{
    const qint64 providerId = providerFor(db, request);
    const QString uuid = request.captures.value(0);
    if (!db.scalar(QStringLiteral("SELECT uuid FROM dm_companies WHERE uuid = ? AND provider_id = ?"),
                   {uuid, providerId})
             .isValid())
        throw HttpError(404, QStringLiteral("Loja não encontrada."));
    return uuid;
}

ApiReply company(Database &db, const ApiRequest &request)
{
    const QString uuid = ownCompany(db, request);
    QSqlQuery row =
        db.exec(QStringLiteral("SELECT uuid, name, is_online, delivery_time, pickup_time, cnpj, image "
                               "FROM dm_companies WHERE uuid = ?"),
                {uuid});
    // ownCompany() has just found this uuid, so the row is there to read.
    row.next();
    QJsonObject object{{QStringLiteral("uuid"), row.value(0).toString()},
                       {QStringLiteral("name"), row.value(1).toString()},
                       {QStringLiteral("is_online"), row.value(2).toInt() == 1},
                       {QStringLiteral("delivery_time"), row.value(3).toInt()},
                       {QStringLiteral("pickup_time"), row.value(4).toInt()}};
    // Optional columns are left out of the reply when NULL, rather than sent as empty text.
    if (!row.value(5).isNull())
        object.insert(QStringLiteral("cnpj"), row.value(5).toString());
    if (!row.value(6).isNull())
        object.insert(QStringLiteral("image"), row.value(6).toString());
    return ApiReply::json(object);
}
} // namespace

// Only builds the token. It works in providerFor() once it is stored in the token column of an
// active provider.
QString issueToken()
{
    return QStringLiteral("dm_") + security::newToken();
}

// Adds companies for a provider and returns their uuids in creation order. Only the first starts
// online and has a cnpj, so both forms of the company reply occur when count is above one. Names
// repeat after three: a fourth company gets the first name again but its own uuid.
QJsonArray createCompanies(Database &db, qint64 providerId, int count)
{
    static const QStringList names{QStringLiteral("Sabor da Vila - Centro"),
                                   QStringLiteral("Sabor da Vila - Savassi"),
                                   QStringLiteral("Sabor da Vila - Pampulha")};
    QJsonArray uuids;
    for (int i = 0; i < count; ++i) {
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        db.exec(QStringLiteral("INSERT INTO dm_companies (uuid, provider_id, name, is_online, delivery_time, "
                               "pickup_time, cnpj, image) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {uuid, providerId, names.value(i % names.size()), i == 0 ? 1 : 0, 45, 20,
                 i == 0 ? QVariant(QStringLiteral("12.345.678/0001-9%1").arg(i)) : QVariant(), QVariant()});
        uuids.append(uuid);
    }
    return uuids;
}

void registerRoutes(Router &router, ServerContext &context)
{
    // The handlers keep references to this database and to the context, so both must outlive the
    // router's use of them.
    Database &db = *context.db;
    for (const QString &action :
         {QStringLiteral("accept"), QStringLiteral("ready"), QStringLiteral("cancel")})
        router.add(QStringLiteral("PATCH"), QStringLiteral("/deliverymuch/orders/{}/") + action,
                   Access::Public,
                   [&context, action](ApiRequest &r) { return orderAction(context, r, action); });
    router.add(QStringLiteral("GET"), QStringLiteral("/deliverymuch/companies/{}"), Access::Public,
               [&db](ApiRequest &r) { return company(db, r); });
    for (const QString &state : {QStringLiteral("online"), QStringLiteral("offline")})
        router.add(QStringLiteral("PATCH"), QStringLiteral("/deliverymuch/companies/{}/") + state,
                   Access::Public, [&db, state](ApiRequest &r) {
                       // The bound values, including the ownCompany() call, are worked out before
                       // exec() starts, so a bad token or a foreign company throws before any row
                       // changes.
                       db.exec(QStringLiteral("UPDATE dm_companies SET is_online = ? WHERE uuid = ?"),
                               {state == QLatin1String("online") ? 1 : 0, ownCompany(db, r)});
                       return ApiReply::empty(204);
                   });
    router.add(QStringLiteral("PATCH"), QStringLiteral("/deliverymuch/companies/{}"), Access::Public,
               [&db](ApiRequest &r) {
                   // Ownership comes before validation, so a caller without rights gets 401 or 404
                   // rather than 422. Both times are required, since a missing one is not a number
                   // and fails the check below; nothing is updated in part.
                   const QString uuid = ownCompany(db, r);
                   const QJsonObject body = r.jsonObject();
                   const QJsonValue delivery = body.value(QStringLiteral("delivery_time"));
                   const QJsonValue pickup = body.value(QStringLiteral("pickup_time"));
                   // Whole minutes up to a day; toInt() gives 0 for anything that is not a whole int.
                   if (!delivery.isDouble() || !pickup.isDouble() || delivery.toInt() < 1 ||
                       pickup.toInt() < 1 || delivery.toInt() > 1440 || pickup.toInt() > 1440)
                       return ApiReply::error(422, QStringLiteral("Informe tempos válidos em minutos."));
                   db.exec(QStringLiteral(
                               "UPDATE dm_companies SET delivery_time = ?, pickup_time = ? WHERE uuid = ?"),
                           {delivery.toInt(), pickup.toInt(), uuid});
                   return ApiReply::empty(204);
               });
}
} // namespace deliverymuch

namespace courier {
// A fixed token that the login route accepts only while courier_tokens has a row for it.
// Database::wipe() empties that table, so the row must be inserted again afterwards.
QString demoToken()
{
    return QStringLiteral("entregas-demo-4f7d2c9a");
}

void registerRoutes(Router &router, ServerContext &context)
{
    Database &db = *context.db;
    router.add(
        QStringLiteral("POST"), QStringLiteral("/entregas/extension/login"), Access::Public,
        [&db](ApiRequest &r) {
            // The login only confirms that the token is known. It opens no session and writes
            // nothing, so it can be repeated freely.
            const QString token = r.bearer();
            if (token.isEmpty() ||
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM courier_tokens WHERE token = ?"), {token})
                        .toInt() == 0)
                return ApiReply::error(401, QStringLiteral("Token inválido."));
            return ApiReply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Token válido.")}});
        });
}
} // namespace courier
