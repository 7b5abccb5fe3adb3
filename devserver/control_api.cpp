/*
 * Adds the /dev routes, through which a tester steers the development server: creating orders and
 * moving them along, pushing iFood events, planning failed answers, reading codes and mail,
 * closing realtime connections and resetting the data. The longer handlers are functions of their
 * own and the short ones are lambdas inside registerRoutes, which ties each to its method and
 * path. Orders take two ways: those of iFood go through its simulator and change by events, the
 * others are written straight to the order store and then published when their stage changes. Most
 * handlers work on the demo shop, and its absence ends the request with a 409. Input is checked
 * before anything is stored, so a refused request leaves no trace in the data.
 */
#include "control_api.h"

#include "accounts_store.h"
#include "database.h"
#include "demo_seed.h"
#include "dev_server.h"
#include "ifood_simulator.h"
#include "order_factory.h"
#include "order_store.h"
#include "outbox.h"
#include "providers_api.h"
#include "realtime_hub.h"
#include "security.h"
#include "storefront_status.h"
#include "throttle.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QSqlQuery>

#include <limits>

namespace control_api {
namespace {
// Throws instead of returning an error value, so callers can use the id straight away. The
// exception leaves the handler before any of its later steps run.
qint64 demoShop(Database &db)
{
    const qint64 shop = demo_seed::shopId(db);
    if (shop <= 0)
        throw HttpError(409, QStringLiteral("A loja de demonstração não existe (use --seed demo)."));
    return shop;
}

// Checks the fields, builds an order from the factory, then stores it where its marketplace
// requires. The checks come first so that an error answer means no order was made.
ApiReply createOrder(ServerContext &context, const ApiRequest &request)
{
    Database &db = *context.db;
    const QJsonObject body = request.jsonObject();
    // A missing value, or one that is not a string, falls back to the default: without any fields
    // the result is a storefront order in stage "created".
    const QString provider = body.value(QStringLiteral("provider")).toString(QStringLiteral("storefront"));
    const QString status = body.value(QStringLiteral("status")).toString(QStringLiteral("created"));
    if (!order_status::isWireName(status))
        return ApiReply::error(422, QStringLiteral("Status desconhecido: %1.").arg(status));
    // "storefront" is accepted separately because it is the shop's own channel, which needs no
    // provider connection.
    if (provider != QLatin1String("storefront") && !providers::marketplaces().contains(provider))
        return ApiReply::error(422, QStringLiteral("Marketplace desconhecido: %1.").arg(provider));
    const qint64 shop = demoShop(db);
    // The two switches below are set only when the body holds a real JSON boolean. Otherwise the
    // factory's own default stays, which is why they are numbers with room for a third state and
    // not plain booleans.
    order_factory::Options options;
    options.status = status;
    if (body.value(QStringLiteral("delivery")).isBool())
        options.delivery = body.value(QStringLiteral("delivery")).toBool() ? 1 : 0;
    if (body.value(QStringLiteral("scheduled")).isBool())
        options.scheduled = body.value(QStringLiteral("scheduled")).toBool() ? 1 : 0;
    QJsonObject order = order_factory::make(options);
    // Replaces the display id the factory made, so a test can look for a known one. A blank value
    // keeps the generated id.
    const QString displayId = body.value(QStringLiteral("display_id")).toString().trimmed();
    if (!displayId.isEmpty())
        order.insert(QStringLiteral("display_id"), displayId);

    // Zero stands for the storefront, both in the checks below and when the order is created.
    qint64 providerId = 0;
    if (provider != QLatin1String("storefront")) {
        // An order needs a connection to belong to; a marketplace that is known but not connected
        // is answered with 409, not 422.
        const auto active = providers::activeOf(db, shop, provider);
        if (!active)
            return ApiReply::error(409, QStringLiteral("A loja não tem conexão ativa com %1.").arg(provider));
        providerId = *active;
    }
    // iFood orders are handed to the simulator and this handler stores nothing in the shop's own
    // orders. The answer is therefore a short object with the simulator's text id, not the full
    // order returned for other channels.
    if (provider == QLatin1String("ifood")) {
        const QString orderId = context.ifood->placeOrder(providerId, order, status);
        // The simulator returns only the id, so the display id is read back from the order detail
        // it stored.
        const QString detail =
            db.scalar(QStringLiteral("SELECT detail FROM ifood_orders WHERE id = ?"), {orderId}).toString();
        return ApiReply::json(
            QJsonObject{
                {QStringLiteral("id"), orderId},
                {QStringLiteral("display_id"),
                 QJsonDocument::fromJson(detail.toUtf8()).object().value(QStringLiteral("displayId"))},
                {QStringLiteral("provider"), provider},
                {QStringLiteral("provider_id"), providerId}},
            201);
    }
    // Orders from the other marketplaces also carry an id from that marketplace's side; a
    // storefront order has none.
    if (providerId > 0)
        order.insert(QStringLiteral("provider_order_id"), security::digits(9));
    return ApiReply::json(context.orders->json(context.orders->create(shop, providerId, order)), 201);
}

// The shop's orders in creation order, in short: id, display id, marketplace, its order id and stage.
ApiReply listOrders(ServerContext &context, const ApiRequest &request)
{
    Database &db = *context.db;
    const qint64 shop = demoShop(db);
    // A missing or unreadable value becomes 0, which lists everything. The comparison is strict,
    // so a caller that passes the last id it saw gets only newer orders.
    const qint64 after = request.query.queryItemValue(QStringLiteral("after_id")).toLongLong();
    // The LEFT JOIN keeps orders without a provider row. Their provider column comes back NULL and
    // is reported as "storefront".
    QSqlQuery rows = db.exec(
        QStringLiteral("SELECT o.id, o.display_id, p.provider, o.provider_order_id, o.status FROM orders o "
                       "LEFT JOIN providers p ON p.id = o.provider_id WHERE o.shop_id = ? AND o.id > ? "
                       "ORDER BY o.id"),
        {shop, after});
    QJsonArray list;
    while (rows.next())
        list.append(
            QJsonObject{{QStringLiteral("id"), rows.value(0).toLongLong()},
                        {QStringLiteral("display_id"), rows.value(1).toString()},
                        {QStringLiteral("provider"),
                         rows.value(2).isNull() ? QStringLiteral("storefront") : rows.value(2).toString()},
                        {QStringLiteral("provider_order_id"),
                         rows.value(3).isNull() ? QJsonValue() : QJsonValue(rows.value(3).toString())},
                        {QStringLiteral("status"), rows.value(4).toString()}});
    return ApiReply::json(list);
}

// A stage change made on the marketplace's side (or by the shop's storefront back office): stored and
// broadcast like any change. iFood orders change through their events instead.
ApiReply changeOrderStatus(ServerContext &context, const ApiRequest &request)
{
    Database &db = *context.db;
    OrderStore &orders = *context.orders;
    bool ok = false;
    // An id that is not a number ends in the same 404 as an unknown one. The demo shop is not even
    // looked up in that case.
    const qint64 requested = request.captures.value(0).toLongLong(&ok);
    // The search is limited to the demo shop, so an order of another shop counts as not found.
    const auto orderId = ok ? orders.findInShop(demoShop(db), requested) : std::nullopt;
    if (!orderId)
        return ApiReply::error(404, QStringLiteral("Pedido não encontrado."));
    // Has to come before the change: an iFood order's stage also lives in the simulator, and
    // setting it only here would leave the two sides apart.
    const qint64 providerId = orders.providerOf(*orderId);
    if (providerId > 0 && providers::nameOf(db, providerId) == QLatin1String("ifood"))
        return ApiReply::error(
            422, QStringLiteral("Pedidos do iFood mudam de etapa por eventos (POST /dev/ifood/events)."));
    const QJsonObject body = request.jsonObject();
    const QString status = body.value(QStringLiteral("status")).toString();
    if (!order_status::isWireName(status))
        return ApiReply::error(422, QStringLiteral("Status desconhecido: %1.").arg(status));
    // The reason is passed along for any stage and is empty when the body has none.
    orders.setStatus(*orderId, status, body.value(QStringLiteral("cancellation_reason")).toString());
    // Published after the change is stored, so that what goes out already shows the new stage.
    orders.publish(*orderId);
    return ApiReply::json(orders.json(*orderId));
}

// Queues an event as if iFood had sent it. Only the code is required: the connection and the order
// fall back to the demo shop's active one and its latest order, so a test can push events without
// tracking ids.
ApiReply pushIfoodEvent(ServerContext &context, const ApiRequest &request)
{
    Database &db = *context.db;
    const QJsonObject body = request.jsonObject();
    const QString code = body.value(QStringLiteral("code")).toString();
    if (code.isEmpty())
        return ApiReply::error(422, QStringLiteral("Informe o código do evento."));
    // Missing, zero or negative values all lead to the lookup of the active connection. The demo
    // shop is needed only then.
    qint64 providerId = body.value(QStringLiteral("provider_id")).toInteger();
    if (providerId <= 0) {
        const auto active = providers::activeOf(db, demoShop(db), QStringLiteral("ifood"));
        if (!active)
            return ApiReply::error(409, QStringLiteral("A loja não tem conexão ativa com o iFood."));
        providerId = *active;
    }
    // Without an order id the event goes to the latest order of the connection chosen above, which
    // is why the connection is settled first. If there is no order at all, the request ends in
    // 409.
    QString orderId = body.value(QStringLiteral("order_id")).toString();
    if (orderId.isEmpty())
        orderId = context.ifood->latestOrder(providerId);
    if (orderId.isEmpty())
        return ApiReply::error(409, QStringLiteral("Nenhum pedido iFood para este evento."));
    // "HSD" opens a dispute and takes a number of evidences, 1 unless given. Every other code is
    // pushed as it came, together with its metadata object.
    const QJsonObject event =
        code == QLatin1String("HSD")
            ? context.ifood->pushDispute(providerId, orderId,
                                         body.value(QStringLiteral("evidences")).toInt(1))
            : context.ifood->pushEvent(providerId, orderId, code,
                                       body.value(QStringLiteral("metadata")).toObject());
    // A stage event moves the order there at iFood too, so that the desk's later actions meet that stage.
    static const QHash<QString, QString> stages{
        {QStringLiteral("CFM"), QStringLiteral("CONFIRMED")},
        {QStringLiteral("PRS"), QStringLiteral("PREPARATION_STARTED")},
        {QStringLiteral("RTP"), QStringLiteral("READY_TO_PICKUP")},
        {QStringLiteral("DSP"), QStringLiteral("DISPATCHED")},
        {QStringLiteral("CON"), QStringLiteral("CONCLUDED")},
        {QStringLiteral("CAN"), QStringLiteral("CANCELLED")}};
    // Codes outside the table, "HSD" among them, leave the order's state alone. "RTP" sets
    // READY_TO_PICKUP. The condition on provider_id means that an order id from another connection
    // changes no row.
    if (stages.contains(code))
        db.exec(QStringLiteral("UPDATE ifood_orders SET state = ? WHERE id = ? AND provider_id = ?"),
                {stages.value(code), orderId, providerId});
    return ApiReply::json(event, 201);
}

// Plans failures for requests to a path. A rule ends by count, by time or by whichever comes
// first, and the answer repeats it with the defaults filled in.
ApiReply addFailure(DevServer &server, const ApiRequest &request)
{
    const QJsonObject body = request.jsonObject();
    FailureRule rule;
    rule.path = body.value(QStringLiteral("path")).toString();
    // Also refuses a missing path, which reads as an empty text.
    if (!rule.path.startsWith(QLatin1Char('/')))
        return ApiReply::error(422, QStringLiteral("Informe o caminho, começando por /."));
    // Upper-cased so that "post" and "POST" make the same rule; it stays empty when the body names
    // no method.
    rule.method = body.value(QStringLiteral("method")).toString().toUpper();
    // "seconds" alone fails every request for that long; with "count" too, whichever ends first.
    const double seconds = body.value(QStringLiteral("seconds")).toDouble(0);
    // Looks at the presence of the field and not its value, so "seconds": 0 is refused below
    // instead of being taken for a rule without a time limit.
    const bool timed = body.contains(QStringLiteral("seconds"));
    // Without a time limit a rule covers one request by default. With one, the count defaults to
    // the largest int, so in practice the clock ends it.
    rule.remaining = body.value(QStringLiteral("count")).toInt(timed ? std::numeric_limits<int>::max() : 1);
    rule.status = body.value(QStringLiteral("status")).toInt(500);
    rule.closeConnection = body.value(QStringLiteral("close")).toBool(false);
    // Keeps the status within the three-digit range of HTTP and refuses a rule that would be used
    // up from the start.
    if (rule.remaining < 1 || rule.status < 100 || rule.status > 599)
        return ApiReply::error(422, QStringLiteral("count deve ser positivo e status entre 100 e 599."));
    // Up to one hour, the limit included. Fractions are allowed, so 0.5 is half a second.
    if (timed && !(seconds > 0 && seconds <= 3600))
        return ApiReply::error(422, QStringLiteral("seconds deve estar entre 0 e 3600."));
    // Turned into a fixed moment, so the time runs from this request and not from the first
    // failure: 1.5 gives a deadline 1500 ms from now.
    if (timed)
        rule.untilMs = QDateTime::currentMSecsSinceEpoch() + qRound64(seconds * 1000);
    server.addFailure(rule);
    QJsonObject answer{{QStringLiteral("path"), rule.path},
                       {QStringLiteral("method"), rule.method},
                       {QStringLiteral("count"), rule.remaining},
                       {QStringLiteral("status"), rule.status},
                       {QStringLiteral("close"), rule.closeConnection}};
    // Sent in UTC with milliseconds, and only for timed rules, since the others have no deadline
    // to show.
    if (timed)
        answer.insert(QStringLiteral("until"),
                      QDateTime::fromMSecsSinceEpoch(rule.untilMs, Qt::UTC).toString(Qt::ISODateWithMs));
    return ApiReply::json(answer, 201);
}
} // namespace

// Called with a server that must outlive the router: the handlers hold references to it, to its
// context and to its database, and use them on each request.
void registerRoutes(Router &router, DevServer &server)
{
    ServerContext &context = server.context();
    // Resolved once, here. Handlers that capture db stay bound to this very object, while those
    // that capture context read the pointer anew; replacing the database object later would split
    // the two groups.
    Database &db = *context.db;
    router.add(QStringLiteral("POST"), QStringLiteral("/dev/orders"), Access::Public,
               [&context](ApiRequest &r) { return createOrder(context, r); });
    router.add(QStringLiteral("GET"), QStringLiteral("/dev/orders"), Access::Public,
               [&context](ApiRequest &r) { return listOrders(context, r); });
    // The braces capture one path segment, which changeOrderStatus reads as the order's id.
    router.add(QStringLiteral("POST"), QStringLiteral("/dev/orders/{}/status"), Access::Public,
               [&context](ApiRequest &r) { return changeOrderStatus(context, r); });
    router.add(QStringLiteral("GET"), QStringLiteral("/dev/requests"), Access::Public,
               [&server](ApiRequest &) { return ApiReply::json(server.requestLog()); });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/dev/requests"), Access::Public,
               [&server](ApiRequest &) {
                   server.clearRequestLog();
                   return ApiReply::empty(204);
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/dev/failures"), Access::Public,
               [&server](ApiRequest &r) { return addFailure(server, r); });
    router.add(QStringLiteral("GET"), QStringLiteral("/dev/failures"), Access::Public,
               [&server](ApiRequest &) { return ApiReply::json(server.failures()); });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/dev/failures"), Access::Public,
               [&server](ApiRequest &) {
                   server.clearFailures();
                   return ApiReply::empty(204);
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/dev/reset"), Access::Public, [&server](ApiRequest &) {
        server.resetData();
        return ApiReply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Dados reiniciados.")}});
    });
    // Lets a test finish a password reset without a mailbox.
    router.add(
        QStringLiteral("GET"), QStringLiteral("/dev/password-codes"), Access::Public, [&db](ApiRequest &r) {
            // FullyDecoded turns all percent escapes back into characters, so a plus sign sent as
            // %2B matches the stored address.
            QSqlQuery row =
                db.exec(QStringLiteral("SELECT email, code, expires_at FROM password_codes WHERE email = ?"),
                        {r.query.queryItemValue(QStringLiteral("email"), QUrl::FullyDecoded).trimmed()});
            if (!row.next())
                return ApiReply::error(404, QStringLiteral("Nenhum código para este e-mail."));
            return ApiReply::json(QJsonObject{{QStringLiteral("email"), row.value(0).toString()},
                                              {QStringLiteral("code"), row.value(1).toString()},
                                              {QStringLiteral("expires_at"), row.value(2).toString()}});
        });
    // The e-mail the backend "sent" (password codes, team invitations), newest first.
    router.add(QStringLiteral("GET"), QStringLiteral("/dev/outbox"), Access::Public, [&db](ApiRequest &r) {
        return ApiReply::json(
            outbox::list(db, r.query.queryItemValue(QStringLiteral("email"), QUrl::FullyDecoded).trimmed()));
    });
    // Signs an account in by e-mail alone: it issues a token of the "login" kind, for which no
    // password is asked.
    router.add(QStringLiteral("POST"), QStringLiteral("/dev/login-token"), Access::Public,
               [&db](ApiRequest &r) {
                   const auto userId =
                       accounts::userByEmail(db, r.jsonObject().value(QStringLiteral("email")).toString());
                   if (!userId)
                       return ApiReply::error(404, QStringLiteral("Usuário não encontrado."));
                   return ApiReply::json(
                       QJsonObject{{QStringLiteral("token"),
                                    accounts::issueToken(db, *userId, QStringLiteral("login"), 600)}},
                       201);
               });
    // Forgets every count of failed sign-ins and code requests.
    router.add(QStringLiteral("DELETE"), QStringLiteral("/dev/throttle"), Access::Public,
               [&context](ApiRequest &) {
                   context.throttle->clearAll();
                   return ApiReply::empty(204);
               });
    // Gives an account a role of its own with exactly these permission keys.
    router.add(
        QStringLiteral("POST"), QStringLiteral("/dev/permissions"), Access::Public, [&db](ApiRequest &r) {
            const QJsonObject body = r.jsonObject();
            const auto userId = accounts::userByEmail(db, body.value(QStringLiteral("email")).toString());
            if (!userId)
                return ApiReply::error(404, QStringLiteral("Usuário não encontrado."));
            QStringList keys;
            // A missing or empty list is accepted and gives the account a role without any
            // permission.
            for (const QJsonValue &key : body.value(QStringLiteral("permissions")).toArray()) {
                // All keys are checked before the role is created, so one unknown key leaves the
                // account as it was.
                if (!accounts::allPermissions().contains(key.toString()))
                    return ApiReply::error(422,
                                           QStringLiteral("Permissão desconhecida: %1.").arg(key.toString()));
                keys << key.toString();
            }
            // The role is created in the account's own shop, which need not be the demo shop.
            const qint64 shop =
                db.scalar(QStringLiteral("SELECT shop_id FROM users WHERE id = ?"), {*userId}).toLongLong();
            // Each call makes a new role named "Teste" and moves only this account to it. Its
            // former role is left unchanged for whoever else has it.
            const qint64 role = accounts::createRole(db, shop, QStringLiteral("Teste"), keys);
            db.exec(QStringLiteral("UPDATE users SET role_id = ? WHERE id = ?"), {role, *userId});
            return ApiReply::json(
                QJsonObject{{QStringLiteral("permissions"), QJsonArray::fromStringList(keys)}});
        });
    router.add(QStringLiteral("POST"), QStringLiteral("/dev/ifood/events"), Access::Public,
               [&context](ApiRequest &r) { return pushIfoodEvent(context, r); });
    router.add(QStringLiteral("GET"), QStringLiteral("/dev/ifood/authorization-code"), Access::Public,
               [&context](ApiRequest &r) {
                   // A missing or unreadable provider_id becomes 0 and is looked up like any
                   // other; an empty code means that nothing is pending.
                   const QString code = context.ifood->authorizationCodeOf(
                       r.query.queryItemValue(QStringLiteral("provider_id")).toLongLong());
                   if (code.isEmpty())
                       return ApiReply::error(404,
                                              QStringLiteral("Nenhuma ativação pendente para esta conexão."));
                   return ApiReply::json(QJsonObject{{QStringLiteral("code"), code}});
               });
    router.add(
        QStringLiteral("POST"), QStringLiteral("/dev/realtime/close"), Access::Public,
        [&context](ApiRequest &) {
            // Drops the realtime connections on the server's side, so a client's reconnecting can
            // be tried out; the answer carries what closeAll returned.
            return ApiReply::json(QJsonObject{{QStringLiteral("closed"), context.realtime->closeAll()}});
        });
    router.add(QStringLiteral("GET"), QStringLiteral("/dev/realtime"), Access::Public,
               [&context](ApiRequest &) {
                   return ApiReply::json(
                       QJsonObject{{QStringLiteral("connections"), context.realtime->connectionCount()},
                                   {QStringLiteral("channels"), context.realtime->joinedChannels()}});
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/dev/realtime/error"), Access::Public,
               [&context](ApiRequest &) {
                   // Unlike the close route, this one acts on the channels and does not ask for
                   // the connections to be closed.
                   return ApiReply::json(
                       QJsonObject{{QStringLiteral("channels"), context.realtime->failChannels()}});
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/dev/store"), Access::Public, [&db](ApiRequest &r) {
        const QJsonObject body = r.jsonObject();
        // The demo shop is the default, and it is looked up even when shop_id is given, because
        // the argument is evaluated first. Without a demo shop the route therefore answers 409 in
        // both cases.
        const qint64 shop = body.value(QStringLiteral("shop_id")).toInteger(demoShop(db));
        // Hours and pause are independent: each is applied only when present with the right type,
        // so a request can change one and leave the other.
        if (body.value(QStringLiteral("hours")).isObject())
            storefront::setHours(db, shop, body.value(QStringLiteral("hours")).toObject());
        // Clears both time limits along with the switch, so that no earlier limit stays behind and
        // changes the state later.
        if (body.value(QStringLiteral("paused")).isBool())
            db.exec(
                QStringLiteral(
                    "UPDATE stores SET paused = ?, paused_until = NULL, open_until = NULL WHERE shop_id = ?"),
                {body.value(QStringLiteral("paused")).toBool() ? 1 : 0, shop});
        // Read after both changes, so the answer shows the state they lead to.
        return ApiReply::json(storefront::status(db, shop));
    });
    router.add(
        QStringLiteral("POST"), QStringLiteral("/dev/settings"), Access::Public, [&context](ApiRequest &r) {
            const QJsonObject body = r.jsonObject();
            // A reference, so the assignments below change the server's own settings and later
            // requests see them.
            ReleaseInfo &release = context.release;
            // Each field falls back to its current value, which makes this a partial update: what
            // is missing or of the wrong type stays. An empty string is still a string and does
            // replace the old value.
            release.latestVersion =
                body.value(QStringLiteral("latest_version")).toString(release.latestVersion);
            release.updateUrl = body.value(QStringLiteral("update_url")).toString(release.updateUrl);
            release.supportUrl = body.value(QStringLiteral("support_url")).toString(release.supportUrl);
            release.downloadsUrl = body.value(QStringLiteral("downloads_url")).toString(release.downloadsUrl);
            release.installerUrl = body.value(QStringLiteral("installer_url")).toString(release.installerUrl);
            release.installerSize =
                body.value(QStringLiteral("installer_size")).toInteger(release.installerSize);
            release.installerSha256 =
                body.value(QStringLiteral("installer_sha256")).toString(release.installerSha256);
            release.installerSignature =
                body.value(QStringLiteral("installer_signature")).toString(release.installerSignature);
            return ApiReply::empty(204);
        });
    router.add(QStringLiteral("GET"), QStringLiteral("/dev/demo"), Access::Public, [&db](ApiRequest &) {
        const qint64 shop = demoShop(db);
        // Maps a marketplace's name to its connection id. Should a name occur twice, the later
        // entry replaces the earlier one.
        QJsonObject connections;
        for (const QJsonValue &provider : providers::listJson(db, shop))
            connections.insert(provider[QStringLiteral("provider")].toString(),
                               provider[QStringLiteral("id")]);
        // Gives test clients the seeded accounts and ids, so they need not repeat them. Note that
        // owner_id holds the shop's id.
        return ApiReply::json(QJsonObject{{QStringLiteral("email"), demo_seed::ownerEmail},
                                          {QStringLiteral("password"), demo_seed::ownerPassword},
                                          {QStringLiteral("cashier_email"), demo_seed::cashierEmail},
                                          {QStringLiteral("cashier_password"), demo_seed::cashierPassword},
                                          {QStringLiteral("other_email"), demo_seed::otherEmail},
                                          {QStringLiteral("other_password"), demo_seed::otherPassword},
                                          {QStringLiteral("owner_id"), shop},
                                          {QStringLiteral("providers"), connections}});
    });
}
} // namespace control_api
