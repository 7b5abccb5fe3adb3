/*
 * Fills an empty database with a demo shop and a second shop, so that a fresh server has accounts,
 * marketplace connections, customers and orders to show. The steps follow the ids they need: the
 * owner first, then the role and the cashier, then the connections, and the orders that refer to
 * them last. Orders go straight into the order store through addOrder, except the iFood one, which
 * is placed in the simulator and reaches a client through its event feed.
 */
#include "demo_seed.h"

#include "accounts_store.h"
#include "customers_seed.h"
#include "database.h"
#include "deliverymuch_simulator.h"
#include "ifood_simulator.h"
#include "order_factory.h"
#include "order_store.h"
#include "providers_api.h"
#include "security.h"
#include "server_context.h"
#include "storefront_status.h"

#include <QJsonArray>

namespace demo_seed {
namespace {
// A providerId of 0 marks an order without a marketplace connection, and such an order gets no
// provider_order_id.
void addOrder(ServerContext &context, qint64 shop, qint64 providerId, const QString &status,
              int delivery = -1)
{
    order_factory::Options options;
    options.status = status;
    options.delivery = delivery;
    options.scheduled = 0;
    QJsonObject order = order_factory::make(options);
    if (providerId > 0)
        order.insert(QStringLiteral("provider_order_id"), security::digits(9));
    context.orders->create(shop, providerId, order);
}
} // namespace

qint64 shopId(Database &db)
{
    return db.scalar(QStringLiteral("SELECT id FROM users WHERE email = ?"), {ownerEmail}).toLongLong();
}

void run(ServerContext &context)
{
    Database &db = *context.db;
    // grantTokens and placeOrder write through this same Database, so their rows belong to the
    // transaction too and are kept only by the commit at the end.
    db.transaction();
    const qint64 owner = accounts::createUser(db, QStringLiteral("Carla Mendes"), ownerEmail, ownerPassword,
                                              QStringLiteral("user"), 0);
    storefront::createDefaultStore(db, owner, QStringLiteral("Sabor da Vila"));
    const qint64 role =
        accounts::createRole(db, owner, QStringLiteral("Caixa"), accounts::cashierDefaultPermissions());
    accounts::createUser(db, QStringLiteral("Rodrigo Alves"), cashierEmail, cashierPassword,
                         QStringLiteral("cashier"), owner, role);
    db.exec(QStringLiteral("INSERT OR IGNORE INTO courier_tokens (token) VALUES (?)"),
            {courier::demoToken()});
    db.exec(QStringLiteral("UPDATE users SET entregas_token = ? WHERE id = ?"),
            {courier::demoToken(), owner});

    const qint64 ifood = providers::create(db, owner, QStringLiteral("ifood"));
    // Takes the place of the whole authorization flow: it writes an access and a refresh token and
    // activates the connection without any code exchange.
    context.ifood->grantTokens(ifood);
    const qint64 dm = providers::create(db, owner, QStringLiteral("deliverymuch"));
    providers::setAuthData(db, dm,
                           {{QStringLiteral("username"), QStringLiteral("sabordavila")},
                            {QStringLiteral("companies"), deliverymuch::createCompanies(db, dm, 2)}});
    providers::activate(db, dm, deliverymuch::issueToken(), QDateTime::currentDateTimeUtc().addDays(30));
    const QList<QPair<QString, QJsonObject>> others{
        {QStringLiteral("aipede"), {{QStringLiteral("token"), QStringLiteral("aipede-0123456789")}}},
        {QStringLiteral("anotaai"),
         {{QStringLiteral("merchant_id"), QStringLiteral("66a1f0c2")},
          {QStringLiteral("merchant_token"), QStringLiteral("anota-7f3e9")}}},
        {QStringLiteral("uairango"),
         {{QStringLiteral("token_estabelecimento"), QStringLiteral("uai-55821")}}},
        {QStringLiteral("maisdelivery"), {{QStringLiteral("id_restaurante"), QStringLiteral("4410")}}},
    };
    // Keeps the new connection ids by name for the orders below. A name missing from the list
    // above would give 0 there, and its order would be stored as one without a connection.
    QHash<QString, qint64> ids;
    for (const auto &[name, authData] : others) {
        ids[name] = providers::create(db, owner, name);
        providers::setAuthData(db, ids[name], authData);
        providers::activate(db, ids[name], {}, {});
    }

    customers_seed::run(db, owner, 45);
    addOrder(context, owner, 0, QStringLiteral("created"));
    addOrder(context, owner, 0, QStringLiteral("confirmed"), 0);
    addOrder(context, owner, dm, QStringLiteral("created"), 1);
    addOrder(context, owner, ids.value(QStringLiteral("anotaai")), QStringLiteral("dispatched"), 1);
    addOrder(context, owner, ids.value(QStringLiteral("uairango")), QStringLiteral("confirmed"), 0);
    // Goes into the simulator's own tables with a PLC event, not into the order store; the status
    // created adds no further event.
    context.ifood->placeOrder(ifood, order_factory::make(), QStringLiteral("created"));

    const qint64 other = accounts::createUser(db, QStringLiteral("Marcos Pereira"), otherEmail, otherPassword,
                                              QStringLiteral("user"), 0);
    storefront::createDefaultStore(db, other, QStringLiteral("Lanchonete do Marcos"));
    const qint64 otherAnota = providers::create(db, other, QStringLiteral("anotaai"));
    providers::activate(db, otherAnota, {}, {});
    addOrder(context, other, 0, QStringLiteral("created"));
    addOrder(context, other, otherAnota, QStringLiteral("confirmed"));
    db.commit();
}
} // namespace demo_seed
