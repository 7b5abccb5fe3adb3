#pragma once

#include "core/base_service.h"
#include "core/provider.h"
#include "marketplaces/ifood/ifood_cancel_reason.h"
#include "orders/event.h"
#include "orders/event_store.h"
#include "orders/order.h"
#include "orders/order_status_enum.h"

#include <QList>

#include <QDateTime>
#include <functional>

// The desk's client of the iFood merchant API.
class ProviderIfoodService : public BaseService
{
public:
    ProviderIfoodService();

    // Exchanges the connection's refresh token (or its token when it has
    // none) for a new access token; the expiry is kept 30 s short of the
    // token's lifetime.
    QCoro::Task<Provider> refreshToken(Provider provider);

    // The merchant's new events, in the order received, kept on disk before
    // every element of the batch is acknowledged with one call (mapped,
    // unmapped or unreadable). Events kept before are not answered again.
    QCoro::Task<QList<Event>> poll(Provider provider, EventKeeping keeping);
    QCoro::Task<> ack(Provider provider, QStringList ids);
    // The payload the backend stores for the event's order: {"data",
    // "status", "event", "provider_id"}.
    QCoro::Task<QJsonObject> getOrder(Provider provider, Event event);

    // Stage operations on the order's own connection; each answers 202.
    QCoro::Task<> confirmOrder(Order order);
    QCoro::Task<> startPreparation(Order order);
    QCoro::Task<> readyToPickup(Order order);
    QCoro::Task<> dispatch(Order order);
    QCoro::Task<> requestCancellation(Order order, IfoodCancelReason reason);
    QCoro::Task<QList<IfoodCancelReason>> getCancelationReasons(Order order);

    // Answers to a cancellation dispute; each polls the connection once
    // 2 s later, so that the settlement arrives.
    QCoro::Task<> acceptCancellation(QString disputeId, Provider provider, std::optional<QString> reason);
    QCoro::Task<> rejectCancellation(QString disputeId, Provider provider, QString reason);
    QCoro::Task<> cancellationAlternative(QString alternativeId, QString alternativeType, QString disputeId,
                                          QJsonObject metadata, Provider provider);

    // Sends a stage change. The order is marked as sent at once; the new
    // stage itself arrives with the next iFood event. False when nothing
    // was sent (a stage iFood does not take, or no cancellation reason).
    QCoro::Task<bool> handleChangeStatus(Order order, OrderStatusEnum status);

    // The clock the expiry is computed with (tests fix it).
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);
    static QDateTime now();

private:
    // Sets the connection's bearer token on this client.
    QCoro::Task<> authorize(Provider provider);
    QCoro::Task<> orderAction(Order order, QString action, QString defaultMessage,
                              QJsonValue body = QJsonValue::Undefined);
    QCoro::Task<> disputeAnswer(Provider provider, QString path, QJsonObject body);
};
