/*
 * Keeps orders and customers in SQL tables and turns their rows back into JSON. An order is split
 * on writing: the members in ownColumns are left out of the stored document, which holds the rest
 * as compact JSON, and json() joins the two again. Each write of an order first finds or adds its
 * customer, except a plain change of status. create() announces the new order itself, while
 * replaceContent() and setStatus() just write, so their callers finish with publish() once all
 * changes are made.
 */
#include "order_store.h"

#include "database.h"
#include "providers_api.h"
#include "realtime_hub.h"
#include "server_context.h"

#include <QJsonDocument>
#include <QSet>
#include <QSqlQuery>

#include <stdexcept>

namespace order_status {
namespace {
// Pairs of enum name and wire name. Stages of one word read the same in both, so a lookup by
// either name needs no special case for them.
const QList<QPair<QString, QString>> &names()
{
    static const QList<QPair<QString, QString>> table{
        {QStringLiteral("created"), QStringLiteral("created")},
        {QStringLiteral("confirmed"), QStringLiteral("confirmed")},
        {QStringLiteral("finishingPreparation"), QStringLiteral("finishing_preparation")},
        {QStringLiteral("findingDeliveryman"), QStringLiteral("finding_deliveryman")},
        {QStringLiteral("readyPickup"), QStringLiteral("ready_pickup")},
        {QStringLiteral("dispatched"), QStringLiteral("dispatched")},
        {QStringLiteral("concluded"), QStringLiteral("concluded")},
        {QStringLiteral("cancelled"), QStringLiteral("cancelled")},
    };
    return table;
}
} // namespace

// Has three outcomes that callers must tell apart: a wire name, an empty text for an event that
// leaves the stage alone, and no value for an unknown name. "readyPickup" and "ready_pickup" both
// give "ready_pickup". An empty name matches nothing and so counts as unknown.
std::optional<QString> fromAnyName(const QString &name)
{
    for (const auto &[enumName, wire] : names()) {
        if (name == enumName || name == wire)
            return wire;
    }
    // The empty text is still a value of the optional, unlike the nullopt below.
    if (name == QLatin1String("handshakeDispute") || name == QLatin1String("handshakeSettlement"))
        return QString();
    return std::nullopt;
}

// Stricter than fromAnyName(): "readyPickup" is refused here, because the status column and the
// SQL in current() work with wire names.
bool isWireName(const QString &name)
{
    for (const auto &pair : names()) {
        if (pair.second == name)
            return true;
    }
    return false;
}

bool isFinished(const QString &wireName)
{
    return wireName == QLatin1String("concluded") || wireName == QLatin1String("cancelled");
}
} // namespace order_status

namespace {
// Plain values, null and missing members give a null text, which parsed() reads back as JSON null.
QString compact(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return {};
}

// Reverses compact(). Text that is not valid JSON ends up as an empty object, since an unreadable
// document has no members.
QJsonValue parsed(const QVariant &text)
{
    if (text.isNull() || text.toString().isEmpty())
        return QJsonValue();
    const QJsonDocument document = QJsonDocument::fromJson(text.toString().toUtf8());
    if (document.isArray())
        return document.array();
    return document.object();
}

// Keeps null apart from empty text. The writers below chain it with toVariant() so that a missing
// member is passed on as null, while a number becomes its text.
QJsonValue textOrNull(const QVariant &value)
{
    return value.isNull() ? QJsonValue() : QJsonValue(value.toString());
}

// What the table keeps in its own columns rather than inside the document.
const QStringList ownColumns{QStringLiteral("id"),          QStringLiteral("display_id"),
                             QStringLiteral("status"),      QStringLiteral("provider_order_id"),
                             QStringLiteral("customer"),    QStringLiteral("provider"),
                             QStringLiteral("provider_id"), QStringLiteral("cancellation_reason"),
                             QStringLiteral("orders_count")};

// Works on its own copy of the order. A cancellation reason or provider left in the document would
// show through in json(), which sets those two members just when the row has them.
QJsonObject documentOf(QJsonObject order)
{
    for (const QString &key : ownColumns)
        order.remove(key);
    return order;
}
} // namespace

OrderStore::OrderStore(Database &db, RealtimeHub &realtime) : m_db(db), m_realtime(realtime) {}

// Counts the shop's orders, including those that brought their own display id: a shop with none
// gets "1001", one with four gets "1005". It has to run before the new row is inserted, or the
// number would be one higher.
QString OrderStore::nextDisplayId(qint64 shopId)
{
    const int count =
        m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders WHERE shop_id = ?"), {shopId}).toInt();
    return QString::number(1001 + count);
}

// Finds the customer by the provider's customer id or, when there is none, by phone, within the
// same shop and connection. An id that matches nothing does not fall back to the phone. With
// neither id nor phone, each call adds a new customer.
qint64 OrderStore::upsertCustomer(qint64 shopId, qint64 providerId, const QJsonObject &customer)
{
    const QString name = customer.value(QStringLiteral("name")).toString().trimmed();
    const QString phone = customer.value(QStringLiteral("phone")).toString().trimmed();
    const QString external = customer.value(QStringLiteral("provider_customer_id")).toString();
    // An order without a connection is stored with NULL here. The lookups therefore compare with
    // IS, because "= NULL" never matches in SQL.
    const QVariant provider = providerId > 0 ? QVariant(providerId) : QVariant();
    QVariant found;
    if (!external.isEmpty())
        found =
            m_db.scalar(QStringLiteral("SELECT id FROM customers WHERE shop_id = ? AND provider_id IS ? AND "
                                       "provider_customer_id = ?"),
                        {shopId, provider, external});
    else if (!phone.isEmpty())
        found = m_db.scalar(
            QStringLiteral("SELECT id FROM customers WHERE shop_id = ? AND provider_id IS ? AND phone = ?"),
            {shopId, provider, phone});
    // The order of these five values must match the first five placeholders of both statements
    // below; each statement appends its own remaining values.
    const QVariantList values{
        name.isEmpty() ? QStringLiteral("Consumidor") : name, phone.isEmpty() ? QVariant() : QVariant(phone),
        textOrNull(customer.value(QStringLiteral("phone_localizer")).toVariant()).toVariant(),
        textOrNull(customer.value(QStringLiteral("document")).toVariant()).toVariant(),
        compact(customer.value(QStringLiteral("data")))};
    // A known customer takes over everything in the newest order, so a missing phone clears the
    // stored one and a missing name becomes "Consumidor". The provider's customer id stays as it
    // was.
    if (found.isValid()) {
        m_db.exec(
            QStringLiteral("UPDATE customers SET name = ?, phone = ?, phone_localizer = ?, document = ?, "
                           "data = ? WHERE id = ?"),
            values + QVariantList{found});
        return found.toLongLong();
    }
    return m_db.insert(
        QStringLiteral("INSERT INTO customers (name, phone, phone_localizer, document, data, shop_id, "
                       "provider_id, provider_customer_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        values + QVariantList{shopId, provider, external.isEmpty() ? QVariant() : QVariant(external)});
}

qint64 OrderStore::create(qint64 shopId, qint64 providerId, const QJsonObject &order)
{
    // A missing status means a new order. An unknown one is refused before the customer is
    // written, so the failure leaves no customer row behind.
    const QString status = order.value(QStringLiteral("status")).toString(QStringLiteral("created"));
    if (!order_status::isWireName(status))
        throw std::invalid_argument("unknown order status");
    const qint64 customerId =
        upsertCustomer(shopId, providerId, order.value(QStringLiteral("customer")).toObject());
    QString displayId = order.value(QStringLiteral("display_id")).toString();
    if (displayId.isEmpty())
        displayId = nextDisplayId(shopId);
    const QString now = isoNow();
    const qint64 id = m_db.insert(
        QStringLiteral(
            "INSERT INTO orders (shop_id, provider_id, customer_id, display_id, provider_order_id, status, "
            "cancellation_reason, document, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {shopId, providerId > 0 ? QVariant(providerId) : QVariant(), customerId, displayId,
         textOrNull(order.value(QStringLiteral("provider_order_id")).toVariant()).toVariant(), status,
         textOrNull(order.value(QStringLiteral("cancellation_reason")).toVariant()).toVariant(),
         compact(documentOf(order)), now, now});
    publish(id);
    return id;
}

// Renews the document and the customer but leaves the status, display id and cancellation reason
// alone. An order that does not exist is ignored. A NULL connection is read as 0, which
// upsertCustomer() turns back into NULL.
void OrderStore::replaceContent(qint64 orderId, const QJsonObject &order)
{
    QSqlQuery row =
        m_db.exec(QStringLiteral("SELECT shop_id, provider_id FROM orders WHERE id = ?"), {orderId});
    if (!row.next())
        return;
    const qint64 customerId = upsertCustomer(row.value(0).toLongLong(), row.value(1).toLongLong(),
                                             order.value(QStringLiteral("customer")).toObject());
    m_db.exec(QStringLiteral("UPDATE orders SET document = ?, customer_id = ?, updated_at = ? WHERE id = ?"),
              {compact(documentOf(order)), customerId, isoNow(), orderId});
}

// An empty reason keeps the one already stored, so a later change without a reason does not wipe
// it. Neither the name nor the order of stages is checked here: the caller must pass a wire name
// that the order may move to.
void OrderStore::setStatus(qint64 orderId, const QString &wireStatus, const QString &cancellationReason)
{
    if (cancellationReason.isEmpty())
        m_db.exec(QStringLiteral("UPDATE orders SET status = ?, updated_at = ? WHERE id = ?"),
                  {wireStatus, isoNow(), orderId});
    else
        m_db.exec(QStringLiteral(
                      "UPDATE orders SET status = ?, cancellation_reason = ?, updated_at = ? WHERE id = ?"),
                  {wireStatus, cancellationReason, isoNow(), orderId});
}

// The connection is part of the search, so the same provider order id under two connections of a
// shop means two orders.
std::optional<qint64> OrderStore::findByProviderOrderId(qint64 shopId, qint64 providerId,
                                                        const QString &providerOrderId)
{
    const QVariant id =
        m_db.scalar(QStringLiteral("SELECT id FROM orders WHERE shop_id = ? AND provider_id IS ? AND "
                                   "provider_order_id = ?"),
                    {shopId, providerId > 0 ? QVariant(providerId) : QVariant(), providerOrderId});
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

// An order of another shop looks the same as one that does not exist, so callers can answer 404
// for both.
std::optional<qint64> OrderStore::findInShop(qint64 shopId, qint64 orderId)
{
    const QVariant id =
        m_db.scalar(QStringLiteral("SELECT id FROM orders WHERE shop_id = ? AND id = ?"), {shopId, orderId});
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

// Gives an empty text when there is no such order.
QString OrderStore::statusOf(qint64 orderId)
{
    return m_db.scalar(QStringLiteral("SELECT status FROM orders WHERE id = ?"), {orderId}).toString();
}

// Gives 0 for an order without a connection and also for a missing order, so check that the order
// exists first.
qint64 OrderStore::providerOf(qint64 orderId)
{
    return m_db.scalar(QStringLiteral("SELECT provider_id FROM orders WHERE id = ?"), {orderId}).toLongLong();
}

// A missing customer still gives an object with a name, so an order's "customer" is never without
// one. The provider goes in through publicJson(), unlike the fuller json() used for the order
// itself.
QJsonObject OrderStore::customerJson(qint64 customerId)
{
    QSqlQuery row =
        m_db.exec(QStringLiteral("SELECT id, provider_id, name, phone, phone_localizer, document, data "
                                 "FROM customers WHERE id = ?"),
                  {customerId});
    if (!row.next())
        return {{QStringLiteral("name"), QStringLiteral("Consumidor")}};
    const qint64 providerId = row.value(1).toLongLong();
    return {
        {QStringLiteral("id"), row.value(0).toLongLong()},
        {QStringLiteral("provider_id"), providerId > 0 ? QJsonValue(providerId) : QJsonValue()},
        {QStringLiteral("name"), row.value(2).toString()},
        {QStringLiteral("phone"), textOrNull(row.value(3))},
        {QStringLiteral("phone_localizer"), textOrNull(row.value(4))},
        {QStringLiteral("document"), textOrNull(row.value(5))},
        {QStringLiteral("provider"),
         providerId > 0 ? QJsonValue(providers::publicJson(m_db, providerId)) : QJsonValue()},
        {QStringLiteral("data"), parsed(row.value(6))},
    };
}

QJsonObject OrderStore::json(qint64 orderId)
{
    QSqlQuery row =
        m_db.exec(QStringLiteral("SELECT id, provider_id, customer_id, display_id, provider_order_id, "
                                 "status, cancellation_reason, document FROM orders WHERE id = ?"),
                  {orderId});
    if (!row.next())
        return {};
    // The document goes in first and the columns are laid over it, so a column wins wherever both
    // have a value.
    QJsonObject order = parsed(row.value(7)).toObject();
    const qint64 providerId = row.value(1).toLongLong();
    const qint64 customerId = row.value(2).toLongLong();
    order.insert(QStringLiteral("id"), row.value(0).toLongLong());
    order.insert(QStringLiteral("display_id"), row.value(3).toString());
    order.insert(QStringLiteral("provider_order_id"), textOrNull(row.value(4)));
    order.insert(QStringLiteral("status"), row.value(5).toString());
    if (!row.value(6).isNull())
        order.insert(QStringLiteral("cancellation_reason"), row.value(6).toString());
    if (providerId > 0)
        order.insert(QStringLiteral("provider"), providers::json(m_db, providerId));
    order.insert(QStringLiteral("customer"), customerJson(customerId));
    // Counts this order as well, so a customer's first order shows 1.
    order.insert(
        QStringLiteral("orders_count"),
        m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM orders WHERE customer_id = ?"), {customerId})
            .toInt());
    // An address is part of the document and has no row of its own, so it borrows the order's id.
    // Pick-up orders have no address object and are left as they are.
    if (order.value(QStringLiteral("delivery_address")).isObject()) {
        QJsonObject address = order.value(QStringLiteral("delivery_address")).toObject();
        address.insert(QStringLiteral("id"), row.value(0).toLongLong());
        address.insert(QStringLiteral("customer_id"), customerId);
        address.insert(QStringLiteral("provider_id"), providerId > 0 ? QJsonValue(providerId) : QJsonValue());
        order.insert(QStringLiteral("delivery_address"), address);
    }
    return order;
}

// The times are compared as text, which follows the order of time as long as iso() and isoNow()
// write the same format. Age is taken from the last update, so new content for a finished order
// brings it back into the list.
QJsonArray OrderStore::current(qint64 shopId)
{
    const QString since = iso(QDateTime::currentDateTimeUtc().addDays(-1));
    QSqlQuery rows = m_db.exec(QStringLiteral("SELECT id FROM orders WHERE shop_id = ? AND (status NOT IN "
                                              "('concluded', 'cancelled') OR updated_at >= ?) ORDER BY id"),
                               {shopId, since});
    QJsonArray list;
    while (rows.next())
        list.append(json(rows.value(0).toLongLong()));
    return list;
}

void OrderStore::publish(qint64 orderId)
{
    // A notice names its connection without the connection's tokens or sign-in data: the channel is no
    // place for them, and the desk keeps its connections from the user data.
    QJsonObject order = json(orderId);
    // Replaces the provider entry that json() has just put in.
    if (const qint64 providerId = providerOf(orderId); providerId > 0)
        order.insert(QStringLiteral("provider"), providers::publicJson(m_db, providerId));
    const qint64 shopId =
        m_db.scalar(QStringLiteral("SELECT shop_id FROM orders WHERE id = ?"), {orderId}).toLongLong();
    // The owner's channel, and each member's own channel (a member's desk listens on its own id).
    QSet<qint64> channels{shopId};
    // The set sends a single notice to a user whose own id equals the shop's id.
    QSqlQuery members = m_db.exec(QStringLiteral("SELECT id FROM users WHERE shop_id = ?"), {shopId});
    while (members.next())
        channels.insert(members.value(0).toLongLong());
    for (qint64 channel : channels)
        m_realtime.broadcast(QStringLiteral("orders-%1").arg(channel), QStringLiteral("order_update"), order);
}
