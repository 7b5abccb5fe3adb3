/*
 * Generates order traffic for the demo shop and plays the outside parties that move those orders
 * along. Once started, a timer runs a pass every ten seconds: it looks the shop up, may place an
 * order through the order store or the iFood simulator, then advances waiting orders by their age.
 * Order state lives in the database between passes; the tick counter kept here only spaces out the
 * guaranteed orders.
 */
#include "simulation.h"

#include "database.h"
#include "demo_seed.h"
#include "ifood_simulator.h"
#include "order_factory.h"
#include "order_store.h"
#include "providers_api.h"
#include "security.h"
#include "server_context.h"

#include <QSqlQuery>

namespace {
constexpr int tickMs = 10'000;
} // namespace

Simulation::Simulation(ServerContext &context, QObject *parent) : QObject(parent), m_context(context)
{
    m_timer.setInterval(tickMs);
    connect(&m_timer, &QTimer::timeout, this, &Simulation::tick);
}

void Simulation::start()
{
    m_timer.start();
    // The first pass comes after two seconds instead of ten. If the shop exists by then, m_ticks
    // becomes 1 and 1 % 12 == 1 forces an order.
    QTimer::singleShot(2000, this, &Simulation::tick);
}

void Simulation::tick()
{
    // Without a demo shop the pass ends before the counter moves, so the first pass that finds one
    // still counts as tick 1.
    const qint64 shop = demo_seed::shopId(*m_context.db);
    if (shop <= 0)
        return;
    ++m_ticks;
    // Roughly one new order every 30 seconds, never two quiet minutes in a row.
    if (security::uniform(3) == 0 || m_ticks % 12 == 1)
        placeOrder(shop);
    advance(shop);
}

void Simulation::placeOrder(qint64 shop)
{
    Database &db = *m_context.db;
    // Listing the storefront twice doubles its weight: with two active marketplaces it gets two of
    // four entries, each marketplace one.
    QStringList sources{QStringLiteral("storefront"), QStringLiteral("storefront")};
    for (const QString &name : providers::marketplaces()) {
        if (providers::activeOf(db, shop, name))
            sources << name;
    }
    const QString source = sources.at(security::uniform(static_cast<int>(sources.size())));
    order_factory::Options options;
    options.scheduled = security::uniform(8) == 0 ? 1 : 0;
    QJsonObject order = order_factory::make(options);
    if (source == QLatin1String("ifood")) {
        // The simulator takes over from here; without the return the same order would also go into
        // the order store.
        m_context.ifood->placeOrder(*providers::activeOf(db, shop, source), order, QStringLiteral("created"));
        return;
    }
    qint64 providerId = 0;
    if (source != QLatin1String("storefront")) {
        // Dereferencing is possible because a marketplace enters sources only when activeOf found
        // it for this shop.
        providerId = *providers::activeOf(db, shop, source);
        order.insert(QStringLiteral("provider_order_id"), security::digits(9));
    }
    m_context.orders->create(shop, providerId, order);
}

// Works purely by age, so orders left over from an earlier run are picked up too. The first query
// leaves iFood orders to the last loop, while the LEFT JOIN keeps orders that have no provider
// row.
void Simulation::advance(qint64 shop)
{
    Database &db = *m_context.db;
    const QString old = iso(QDateTime::currentDateTimeUtc().addSecs(-180));
    const QString stale = iso(QDateTime::currentDateTimeUtc().addSecs(-900));
    // Delivered orders are concluded by the customer's confirmation a few minutes later.
    QSqlQuery dispatched =
        db.exec(QStringLiteral("SELECT o.id FROM orders o LEFT JOIN providers p ON p.id = "
                               "o.provider_id WHERE o.shop_id = ? AND o.status = 'dispatched' AND "
                               "o.updated_at < ? AND (p.provider IS NULL OR p.provider != 'ifood')"),
                {shop, old});
    while (dispatched.next()) {
        m_context.orders->setStatus(dispatched.value(0).toLongLong(), QStringLiteral("concluded"));
        m_context.orders->publish(dispatched.value(0).toLongLong());
    }
    // Orders nobody answered are cancelled by the marketplace.
    QSqlQuery unanswered =
        db.exec(QStringLiteral("SELECT id FROM orders WHERE shop_id = ? AND status = 'created' AND "
                               "updated_at < ?"),
                {shop, stale});
    while (unanswered.next()) {
        m_context.orders->setStatus(unanswered.value(0).toLongLong(), QStringLiteral("cancelled"),
                                    QStringLiteral("Pedido não confirmado a tempo."));
        m_context.orders->publish(unanswered.value(0).toLongLong());
    }
    // iFood concludes its delivered orders by itself.
    QSqlQuery ifood =
        db.exec(QStringLiteral("SELECT id, provider_id FROM ifood_orders WHERE state = 'DISPATCHED' AND "
                               "created_at < ?"),
                {old});
    while (ifood.next()) {
        // Leaving DISPATCHED keeps the next pass from selecting this order again and sending a
        // second CON event.
        db.exec(QStringLiteral("UPDATE ifood_orders SET state = 'CONCLUDED' WHERE id = ?"), {ifood.value(0)});
        m_context.ifood->pushEvent(ifood.value(1).toLongLong(), ifood.value(0).toString(),
                                   QStringLiteral("CON"));
    }
}
