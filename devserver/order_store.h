#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

class Database;
class RealtimeHub;

// Orders in the backend's normalised form. Every create or change is broadcast as "order_update"
// to the shop's channels.
class OrderStore
{
public:
    OrderStore(Database &db, RealtimeHub &realtime);

    // `order` is a normalised order: money of product lines as decimal text, dates ISO-8601,
    // "customer" {name, phone, phone_localizer, document, provider_customer_id, data}, "status" a wire name.
    qint64 create(qint64 shopId, qint64 providerId, const QJsonObject &order);
    // Replaces the content of an order kept by its provider id (a marketplace sent a newer detail).
    void replaceContent(qint64 orderId, const QJsonObject &order);
    void setStatus(qint64 orderId, const QString &wireStatus, const QString &cancellationReason = {});

    std::optional<qint64> findByProviderOrderId(qint64 shopId, qint64 providerId,
                                                const QString &providerOrderId);
    // The order only when it belongs to the shop.
    std::optional<qint64> findInShop(qint64 shopId, qint64 orderId);
    QString statusOf(qint64 orderId);
    qint64 providerOf(qint64 orderId);

    QJsonObject json(qint64 orderId);
    // Open orders of any age and the finished ones of the last 24 hours, oldest first.
    QJsonArray current(qint64 shopId);

    QJsonObject customerJson(qint64 customerId);
    QString nextDisplayId(qint64 shopId);

    void publish(qint64 orderId);

private:
    qint64 upsertCustomer(qint64 shopId, qint64 providerId, const QJsonObject &customer);

    Database &m_db;
    RealtimeHub &m_realtime;
};

namespace order_status {
// Wire name ("ready_pickup") from a wire name, an order stage's enum name ("readyPickup") or an
// event name ("handshakeDispute" gives an empty text: the stage does not change).
std::optional<QString> fromAnyName(const QString &name);
bool isWireName(const QString &name);
bool isFinished(const QString &wireName);
} // namespace order_status
