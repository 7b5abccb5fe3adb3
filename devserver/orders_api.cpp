/*
 * Answers the HTTP requests about orders, customers and counter links. Each route names the
 * permission it needs, and its handler looks things up within the signed-in user's shop. Orders of
 * a connection come in through storeOrder(), while orders without one change stage through
 * changeStorefrontStatus(). Both write through OrderStore, publish the change and reply with the
 * order as stored. Bad input ends in an error reply or in an HttpError thrown by a helper.
 */
#include "orders_api.h"

#include "balcao_page.h"
#include "database.h"
#include "order_normalizer.h"
#include "order_store.h"
#include "providers_api.h"
#include "router.h"
#include "security.h"
#include "server_context.h"

#include <QJsonDocument>
#include <QSqlQuery>

namespace orders_api {
namespace {
// Gives the place of a stage on the way forward, from 0 for "created" to 6 for "concluded".
// "cancelled" is not on that way and gives -1, so callers must handle it apart from the
// comparison.
int rank(const QString &wire)
{
    static const QStringList forward{QStringLiteral("created"),
                                     QStringLiteral("confirmed"),
                                     QStringLiteral("finishing_preparation"),
                                     QStringLiteral("finding_deliveryman"),
                                     QStringLiteral("ready_pickup"),
                                     QStringLiteral("dispatched"),
                                     QStringLiteral("concluded")};
    return static_cast<int>(forward.indexOf(wire));
}

// Stages a storefront order may move to from its current stage.
QStringList storefrontNext(const QString &current, bool delivered)
{
    if (current == QLatin1String("created"))
        return {QStringLiteral("cancelled"), QStringLiteral("confirmed")};
    if (current == QLatin1String("confirmed"))
        return {QStringLiteral("finishing_preparation"), QStringLiteral("cancelled")};
    // Here delivery and pick-up part ways: a delivery goes straight to "dispatched", a pick-up
    // goes to "ready_pickup" and from there to "concluded".
    if (current == QLatin1String("finishing_preparation"))
        return {QStringLiteral("cancelled"),
                delivered ? QStringLiteral("dispatched") : QStringLiteral("ready_pickup")};
    if (current == QLatin1String("ready_pickup"))
        return {QStringLiteral("cancelled"),
                delivered ? QStringLiteral("dispatched") : QStringLiteral("concluded")};
    // Once dispatched, an order can no longer be cancelled here.
    if (current == QLatin1String("dispatched"))
        return {QStringLiteral("concluded")};
    // Finished orders, and stages that storefront orders do not pass through, have no next stage.
    return {};
}

// Records an order of a connection, or updates it if the shop already has it. The status comes
// from the request body beside "data", not from the order itself, and may be an enum name, a wire
// name or an event name.
ApiReply storeOrder(ServerContext &context, const ApiRequest &request)
{
    Database &db = *context.db;
    OrderStore &orders = *context.orders;
    const qint64 shopId = request.user().shopId;
    const QJsonObject body = request.jsonObject();
    if (!body.value(QStringLiteral("data")).isObject())
        return ApiReply::error(422, QStringLiteral("O campo data deve ser o pedido."));
    const QJsonObject data = body.value(QStringLiteral("data")).toObject();
    const QJsonValue providerValue = body.value(QStringLiteral("provider_id"));
    // An id sent as text is refused like an unknown one, and so is a connection of another shop.
    const auto providerId = providerValue.isDouble()
                                ? providers::findInShop(db, shopId, providerValue.toInteger())
                                : std::nullopt;
    if (!providerId)
        return ApiReply::error(422, QStringLiteral("Conexão do pedido não encontrada."));
    // A missing status is an empty name, which is unknown and gives 422. An event that leaves the
    // stage alone passes this check with an empty text.
    const auto status = order_status::fromAnyName(body.value(QStringLiteral("status")).toString());
    if (!status)
        return ApiReply::error(422, QStringLiteral("Status do pedido desconhecido."));
    // Recording an order needs only to see orders; moving a recorded one to another stage needs the
    // permission to change stages.
    auto requireStageChange = [&request](const QString &current, const QString &target) {
        // Throws instead of returning a reply, so it has to run before the first write; otherwise
        // a refused request would leave the order half changed.
        if (!target.isEmpty() && target != current && !request.user().can(QStringLiteral("orders.status")))
            throw HttpError(403, QStringLiteral("Você não tem permissão para esta ação."));
    };

    if (providers::nameOf(db, *providerId) == QLatin1String("ifood")) {
        const QJsonObject normalised = order_normalizer::fromIfood(data);
        const QString externalId = normalised.value(QStringLiteral("provider_order_id")).toString();
        auto existing = orders.findByProviderOrderId(shopId, *providerId, externalId);
        if (!existing) {
            QJsonObject fresh = normalised;
            // An event without a stage, arriving for an order not seen before, still needs one to
            // be stored with, hence "created".
            fresh.insert(QStringLiteral("status"), status->isEmpty() ? QStringLiteral("created") : *status);
            return ApiReply::json(orders.json(orders.create(shopId, *providerId, fresh)));
        }
        // Events may be handled newest first: a stage never moves back, and a finished order stays finished.
        const QString current = orders.statusOf(*existing);
        // For example, "confirmed" (1) arriving after "dispatched" (5) does not move the order,
        // though its content is still renewed. "cancelled" has rank -1 and would lose every
        // comparison, so it is let through by name.
        const bool moves = !status->isEmpty() && !order_status::isFinished(current) &&
                           (*status == QLatin1String("cancelled") || rank(*status) > rank(current));
        if (moves)
            requireStageChange(current, *status);
        orders.replaceContent(*existing, normalised);
        if (moves)
            orders.setStatus(*existing, *status);
        // Published after both writes, so the desks get a single notice with the new content and
        // the new stage together.
        orders.publish(*existing);
        return ApiReply::json(orders.json(*existing));
    }

    std::optional<qint64> existing;
    // The order is looked for by its own id first. An id that belongs to another connection of the
    // shop is dropped, and the search goes on with the provider's order id.
    if (data.value(QStringLiteral("id")).isDouble()) {
        existing = orders.findInShop(shopId, data.value(QStringLiteral("id")).toInteger());
        if (existing && orders.providerOf(*existing) != *providerId)
            existing.reset();
    }
    if (!existing && data.value(QStringLiteral("provider_order_id")).isString())
        existing = orders.findByProviderOrderId(shopId, *providerId,
                                                data.value(QStringLiteral("provider_order_id")).toString());
    // The desk's form is read just for a new order. For a known one the content stays as stored,
    // and at most the stage and cancellation reason change.
    if (!existing) {
        QJsonObject fresh = order_normalizer::fromDesk(data);
        fresh.insert(QStringLiteral("status"), status->isEmpty() ? QStringLiteral("created") : *status);
        return ApiReply::json(orders.json(orders.create(shopId, *providerId, fresh)));
    }
    // Sending the same final stage again is accepted, so a repeated request does no harm. Any
    // other status is refused, including an event with an empty one.
    if (order_status::isFinished(orders.statusOf(*existing)) && *status != orders.statusOf(*existing))
        return ApiReply::error(422, QStringLiteral("O pedido já foi finalizado."));
    // Unlike the iFood branch, this one does not compare ranks: an open order may go to any known
    // stage, also an earlier one.
    requireStageChange(orders.statusOf(*existing), *status);
    if (!status->isEmpty())
        orders.setStatus(*existing, *status, data.value(QStringLiteral("cancellation_reason")).toString());
    orders.publish(*existing);
    return ApiReply::json(orders.json(*existing));
}

// Moves an order without a connection along the steps of storefrontNext(). Just wire names are
// accepted here, not the enum names that storeOrder() also takes.
ApiReply changeStorefrontStatus(ServerContext &context, const ApiRequest &request)
{
    OrderStore &orders = *context.orders;
    bool ok = false;
    const qint64 requested = request.captures.value(0).toLongLong(&ok);
    // An id that is not a number, an unknown order and an order of another shop all end in the
    // same 404.
    const auto orderId = ok ? orders.findInShop(request.user().shopId, requested) : std::nullopt;
    if (!orderId)
        return ApiReply::error(404, QStringLiteral("Pedido não encontrado."));
    if (orders.providerOf(*orderId) > 0)
        return ApiReply::error(422, QStringLiteral("Somente pedidos do cardápio mudam de status por aqui."));
    const QJsonObject body = request.jsonObject();
    const QString target = body.value(QStringLiteral("status")).toString();
    if (!order_status::isWireName(target))
        return ApiReply::error(422, QStringLiteral("Status do pedido desconhecido."));
    const QJsonObject order = orders.json(*orderId);
    const QString current = order.value(QStringLiteral("status")).toString();
    // An order counts as a delivery when it has an address object.
    if (target != current &&
        !storefrontNext(current, order.value(QStringLiteral("delivery_address")).isObject()).contains(target))
        return ApiReply::error(
            422, QStringLiteral("Não é possível mudar o pedido de %1 para %2.").arg(current, target));
    // Asking for the current stage succeeds without a write or a notice, and a reason sent with it
    // is dropped. A reason of blanks is trimmed to nothing, which setStatus() takes as no reason.
    if (target != current) {
        orders.setStatus(*orderId, target,
                         body::optionalText(body, QStringLiteral("cancellation_reason")).trimmed());
        orders.publish(*orderId);
    }
    return ApiReply::json(orders.json(*orderId));
}

// Makes a search match the typed text literally anywhere in a column: "50%_a" becomes "%50\%\_a%".
// The backslash must be escaped first, or the ones added for the wildcards would be doubled. The
// query has to name the same character with ESCAPE.
QString likePattern(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// A whole number of the query within [low, high]; the fallback when it is missing. Anything else is 422.
int queryNumber(const ApiRequest &request, const QString &name, int fallback, int low, int high)
{
    const QString text = request.query.queryItemValue(name).trimmed();
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    // Read as a 64-bit number and checked against the limits before the cast, so a huge value
    // gives 422 instead of wrapping into the range.
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < low || value > high)
        throw HttpError(
            422,
            QStringLiteral("O parâmetro %1 deve ser um número entre %2 e %3.").arg(name).arg(low).arg(high));
    return static_cast<int>(value);
}

// Lists the shop's customers by page, optionally filtered by a search text and a marketplace. The
// count and the page share one condition and one list of values, so the total fits the rows; each
// added condition must append its values in the order of its placeholders.
ApiReply customers(ServerContext &context, const ApiRequest &request)
{
    Database &db = *context.db;
    const int page = queryNumber(request, QStringLiteral("page"), 1, 1, 100000);
    const int perPage = queryNumber(request, QStringLiteral("per_page"), 20, 1, 100);
    const QString search =
        request.query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded).trimmed();
    const QString provider = request.query.queryItemValue(QStringLiteral("provider"));
    if (!provider.isEmpty() && provider != QLatin1String("storefront") &&
        !providers::marketplaces().contains(provider))
        return ApiReply::error(422, QStringLiteral("Marketplace desconhecido."));

    // A left join, because customers of the storefront have no connection and an inner join would
    // drop them.
    QString where =
        QStringLiteral(" FROM customers c LEFT JOIN providers p ON p.id = c.provider_id WHERE c.shop_id = ?");
    QVariantList values{request.user().shopId};
    if (!search.isEmpty()) {
        where += QStringLiteral(" AND (c.name LIKE ? ESCAPE '\\' OR c.phone LIKE ? ESCAPE '\\')");
        values << likePattern(search) << likePattern(search);
    }
    if (provider == QLatin1String("storefront")) {
        where += QStringLiteral(" AND c.provider_id IS NULL");
    } else if (!provider.isEmpty()) {
        where += QStringLiteral(" AND p.provider = ?");
        values << provider;
    }
    const int total = db.scalar(QStringLiteral("SELECT COUNT(*)") + where, values).toInt();
    // The id settles the order among equal names; without it a customer could appear on two pages
    // or on none. Page 3 with 20 per page skips 40 rows.
    QSqlQuery rows = db.exec(QStringLiteral("SELECT c.id") + where +
                                 QStringLiteral(" ORDER BY c.name, c.id LIMIT ? OFFSET ?"),
                             values + QVariantList{perPage, qint64(page - 1) * perPage});
    QJsonArray list;
    while (rows.next())
        list.append(context.orders->customerJson(rows.value(0).toLongLong()));
    QJsonValue next;
    // With 20 per page and 40 customers, page 2 is the last and the link stays null; a 41st
    // customer makes it point to page 3.
    if (qint64(page) * perPage < total) {
        QUrlQuery query = request.query;
        // The old page number is taken out before the new one goes in, while the search and the
        // other filters carry over to the next page.
        query.removeAllQueryItems(QStringLiteral("page"));
        query.addQueryItem(QStringLiteral("page"), QString::number(page + 1));
        next = context.baseUrl + QStringLiteral("/api/customers?") + query.toString(QUrl::FullyEncoded);
    }
    return ApiReply::json(QJsonObject{{QStringLiteral("data"), list},
                                      {QStringLiteral("current_page"), page},
                                      {QStringLiteral("per_page"), perPage},
                                      {QStringLiteral("total"), total},
                                      {QStringLiteral("next_page_url"), next}});
}

// Creates a new counter link on each call, valid for 12 hours. The table gets the token's digest
// and the plain token goes out in the reply, so the address cannot be rebuilt from the row later.
ApiReply balcaoLink(ServerContext &context, const ApiRequest &request)
{
    const QJsonObject body = request.jsonObject();
    const QString theme = body::optionalText(body, QStringLiteral("tema"));
    if (!theme.isEmpty() && theme != QLatin1String("escuro") && theme != QLatin1String("claro"))
        return ApiReply::error(422, QStringLiteral("Tema inválido."));
    const QString token = security::newToken();
    context.db->exec(
        QStringLiteral(
            "INSERT INTO balcao_links (token_hash, shop_id, theme, expires_at) VALUES (?, ?, ?, ?)"),
        {security::tokenDigest(token), request.user().shopId, theme.isEmpty() ? QVariant() : QVariant(theme),
         iso(QDateTime::currentDateTimeUtc().addSecs(12 * 3600))});
    return ApiReply::json(
        QJsonObject{{QStringLiteral("url"), context.baseUrl + QStringLiteral("/balcao/") + token}}, 201);
}
} // namespace

// The handlers hold the context by reference, so it must outlive the router.
void registerRoutes(Router &router, ServerContext &context)
{
    router.add(
        QStringLiteral("GET"), QStringLiteral("/api/orders"), Access::Bearer,
        [&context](ApiRequest &r) { return ApiReply::json(context.orders->current(r.user().shopId)); },
        QStringLiteral("orders.view"));
    // Viewing orders is enough to get in here, because whether the stage permission is needed
    // depends on the stored order, which storeOrder() has to look up first.
    router.add(
        QStringLiteral("POST"), QStringLiteral("/api/orders"), Access::Bearer,
        [&context](ApiRequest &r) { return storeOrder(context, r); }, QStringLiteral("orders.view"));
    // The {} in the path arrives as the first capture, which the handler reads as the order id.
    router.add(
        QStringLiteral("PUT"), QStringLiteral("/api/orders/{}/status"), Access::Bearer,
        [&context](ApiRequest &r) { return changeStorefrontStatus(context, r); },
        QStringLiteral("orders.status"));
    router.add(
        QStringLiteral("GET"), QStringLiteral("/api/customers"), Access::Bearer,
        [&context](ApiRequest &r) { return customers(context, r); }, QStringLiteral("orders.view"));
    router.add(
        QStringLiteral("POST"), QStringLiteral("/api/balcao/link"), Access::Bearer,
        [&context](ApiRequest &r) { return balcaoLink(context, r); }, QStringLiteral("orders.create"));
    balcao::registerRoutes(router, context);
}
} // namespace orders_api
