/*
 * Talks to the iFood API: renews tokens, fetches and acknowledges events, reads orders, and sends
 * stage changes, cancellations and dispute answers. poll() turns a batch into events, has the
 * caller's store keep them and only then acknowledges the batch. handleChangeStatus() marks the
 * order as sent in the queue before asking iFood, and takes the mark back when the stage is not
 * handled or no cancellation reason is chosen. Requests share one authorization header, so every
 * operation except the token renewal authorizes first for its own connection.
 */
#include "marketplaces/connectors/ifood_service.h"

#include "core/app_config.h"
#include "core/enum_names.h"
#include "core/json_reader.h"
#include "core/ui_port.h"
#include "marketplaces/provider_registry.h"
#include "orders/marketplace_port.h"
#include "orders/order_journal.h"
#include "orders/orders_state.h"

#include <QCoroTimer>

#include <QJsonArray>
#include <QTextStream>

namespace {

ProviderIfoodService::Clock &clockSource()
{
    // One clock for all instances, built on first use so that it does not depend on the order in
    // which static objects are initialised.
    static ProviderIfoodService::Clock value;
    return value;
}

} // namespace

ProviderIfoodService::ProviderIfoodService()
    : BaseService(Options{AppConfig::current().ifoodUrl.toString(), false})
{
}

void ProviderIfoodService::setClock(Clock value)
{
    clockSource() = std::move(value);
}

QDateTime ProviderIfoodService::now()
{
    // An empty clock means the system time, so setting an empty one brings the system time back.
    return clockSource() ? clockSource()() : QDateTime::currentDateTime();
}

// Works on its own copy of the connection and returns it with the new tokens; keeping them is up
// to the caller.
QCoro::Task<Provider> ProviderIfoodService::refreshToken(Provider provider)
{
    const AppConfig &config = AppConfig::current();
    FormFields fields;
    fields.append({QStringLiteral("grantType"), QStringLiteral("refresh_token")});
    fields.append({QStringLiteral("clientId"), config.ifoodClientId});
    fields.append({QStringLiteral("clientSecret"), config.ifoodClientSecret});
    // Falls back to the access token when the connection has no refresh token, and to an empty
    // text when it has neither.
    fields.append(
        {QStringLiteral("refreshToken"), provider.refreshToken.value_or(provider.token.value_or(QString()))});
    const HttpResponse response =
        co_await postForm(QStringLiteral("authentication/v1.0/oauth/token"), fields);
    ensureStatus(response, {200});

    const QJsonObject body = JsonRead::object(response.requireJson(), QStringLiteral("resposta"));
    provider.token = JsonRead::requireString(body, QStringLiteral("accessToken"));
    // A reply without a refresh token leaves the present one in place for the next renewal.
    if (const auto refresh = JsonRead::optString(body, QStringLiteral("refreshToken"))) {
        provider.refreshToken = refresh;
    }
    bool ok = false;
    const qint64 expiresIn = JsonRead::textForm(body.value(QStringLiteral("expiresIn"))).toLongLong(&ok);
    // Ends the token 30 seconds early so that it is not used right at its limit: 3600 received at
    // 12:00:00 gives 12:59:30. An unreadable lifetime counts as 0, which puts the expiry in the
    // past.
    provider.tokenExpiration = now().addSecs((ok ? expiresIn : 0) - 30);
    co_return provider;
}

QCoro::Task<> ProviderIfoodService::authorize(Provider provider)
{
    const QString token = co_await ProviderRegistry::getToken(std::move(provider));
    setHeader("authorization", "Bearer " + token.toUtf8());
}

QCoro::Task<QList<Event>> ProviderIfoodService::poll(Provider provider, EventKeeping keeping)
{
    co_await authorize(provider);
    const HttpResponse response = co_await get(QStringLiteral("events/v1.0/events:polling"));
    ensureStatus(response, {200, 204});

    QList<Event> events;
    const QJsonValue body = response.json();
    // A 204 has no body and is a normal answer when there are no events. Anything but a filled
    // array ends the poll here, with nothing kept or acknowledged.
    if (!body.isArray() || body.toArray().isEmpty()) {
        co_return events;
    }
    const QJsonArray batch = body.toArray();
    QStringList ids;
    for (const QJsonValue &element : batch) {
        const QJsonObject json = element.toObject();
        const QString id = JsonRead::textForm(json.value(QStringLiteral("id")));
        // Collected before the element is parsed, so an event that is skipped or unreadable is
        // still acknowledged. An element without an id cannot be.
        if (!id.isEmpty()) {
            ids.append(id);
        }
        // One unreadable element must not hold back the batch: it is
        // written down, dropped and acknowledged with the rest.
        try {
            // An empty result is passed over silently; only an exception leaves an event_dropped
            // line in the journal.
            if (auto event = Event::fromIfoodEvent(json, provider)) {
                events.append(*event);
            }
        } catch (const std::exception &error) {
            QTextStream(stdout) << "Evento do iFood ilegível descartado: " << error.what() << Qt::endl;
            QJsonObject fields;
            fields.insert(QStringLiteral("event_id"), id);
            fields.insert(QStringLiteral("provider"), enumName(provider.provider));
            fields.insert(QStringLiteral("reason"), QString::fromUtf8(error.what()));
            keeping.journal.writeLine(QStringLiteral("event_dropped"), fields);
        }
    }
    // Kept on disk first: once acknowledged, iFood never sends them again.
    // A failure to keep them fails the poll unacknowledged.
    const QList<Event> fresh = keeping.store.keep(events);
    try {
        // Sends the ids of the whole batch, not just of the events in fresh, so that events
        // delivered again after a failed acknowledgment are acknowledged this time.
        co_await ack(provider, ids);
    } catch (const std::exception &error) {
        // They are kept; the next poll brings them back and acknowledges
        // them again.
        QTextStream(stdout) << "Erro ao confirmar eventos do iFood: " << error.what() << Qt::endl;
    }
    co_return fresh;
}

QCoro::Task<> ProviderIfoodService::ack(Provider provider, QStringList ids)
{
    // Needed even though poll() has authorized: while it waited for its reply, another coroutine
    // may have set the shared header for a different connection.
    co_await authorize(provider);
    QJsonArray body;
    // Each id is wrapped in an object of its own: a and b become [{"id":"a"},{"id":"b"}].
    for (const QString &id : ids) {
        QJsonObject item;
        item.insert(QStringLiteral("id"), id);
        body.append(item);
    }
    const HttpResponse response = co_await post(QStringLiteral("events/v1.0/events/acknowledgment"), body);
    ensureStatus(response, {202});
}

QCoro::Task<QJsonObject> ProviderIfoodService::getOrder(Provider provider, Event event)
{
    co_await authorize(provider);
    const HttpResponse response = co_await get(QStringLiteral("order/v1.0/orders/") + segment(event.orderId));
    if (response.status != 200) {
        throw defaultException(bodyMessage(response).value_or(QStringLiteral("Erro ao obter pedido")));
    }
    // Uses the keys data, status and provider_id, as the Delivery Much service does for
    // saveOrder(), and adds the event's own data. The status is the event's type, not a field of
    // the fetched order.
    QJsonObject payload;
    payload.insert(QStringLiteral("data"), response.requireJson());
    payload.insert(QStringLiteral("status"), enumName(event.type));
    payload.insert(QStringLiteral("event"), event.data);
    payload.insert(QStringLiteral("provider_id"), provider.id);
    co_return payload;
}

namespace {

// The order operations use the token of the order's own connection.
Provider connectionOf(const Order &order)
{
    if (!order.provider) {
        throw std::runtime_error("Pedido sem conexão do iFood");
    }
    return *order.provider;
}

void publishSentMark(Order order, std::optional<QDateTime> mark, bool moveToEnd)
{
    // No mark clears an earlier one. The whole order is published, so the copy passed in must be
    // current or it would overwrite newer fields in the queue.
    order.statusChangeSentAt = std::move(mark);
    if (moveToEnd) {
        publishRemoveAndAppend(std::move(order));
    } else {
        publishReplaceOrAppend(std::move(order));
    }
}

} // namespace

QCoro::Task<> ProviderIfoodService::orderAction(Order order, QString action, QString defaultMessage,
                                                QJsonValue body)
{
    co_await authorize(connectionOf(order));
    const QString path = QStringLiteral("order/v1.0/orders/%1/%2")
                             .arg(segment(order.providerOrderId.value_or(QString())), action);
    const HttpResponse response = co_await post(path, body);
    // A 202 says that iFood took the request, not that the change is done, so nothing here writes
    // a new stage to the order.
    if (response.status != 202) {
        throw defaultException(bodyMessage(response).value_or(defaultMessage));
    }
}

// Like the three operations after it, only asks iFood; neither the queue nor the backend is
// touched.
QCoro::Task<> ProviderIfoodService::confirmOrder(Order order)
{
    co_await orderAction(std::move(order), QStringLiteral("confirm"),
                         QStringLiteral("Erro ao confirmar o pedido"));
}

QCoro::Task<> ProviderIfoodService::startPreparation(Order order)
{
    co_await orderAction(std::move(order), QStringLiteral("startPreparation"),
                         QStringLiteral("Erro ao iniciar o preparo do pedido"));
}

QCoro::Task<> ProviderIfoodService::readyToPickup(Order order)
{
    co_await orderAction(std::move(order), QStringLiteral("readyToPickup"),
                         QStringLiteral("Erro ao alterar o pedido"));
}

QCoro::Task<> ProviderIfoodService::dispatch(Order order)
{
    co_await orderAction(std::move(order), QStringLiteral("dispatch"),
                         QStringLiteral("Erro ao alterar o pedido"));
}

QCoro::Task<> ProviderIfoodService::requestCancellation(Order order, IfoodCancelReason reason)
{
    const QJsonObject body = reason.toIfoodJson();
    co_await orderAction(std::move(order), QStringLiteral("requestCancellation"),
                         QStringLiteral("Erro ao solicitar cancelamento"), body);
}

QCoro::Task<QList<IfoodCancelReason>> ProviderIfoodService::getCancelationReasons(Order order)
{
    co_await authorize(connectionOf(order));
    const QString path = QStringLiteral("order/v1.0/orders/%1/cancellationReasons")
                             .arg(segment(order.providerOrderId.value_or(QString())));
    const HttpResponse response = co_await get(path);
    if (response.status != 200) {
        throw defaultException(
            bodyMessage(response).value_or(QStringLiteral("Erro ao obter os motivos de cancelamento")));
    }
    const QJsonValue body = response.requireJson();
    // A JSON reply that is not an array is read as an empty one.
    co_return IfoodCancelReason::listFromIfood(body.toArray());
}

// Common end of the three dispute answers. The task finishes only after the pause and the extra
// poll, so whoever awaits it waits at least two seconds; the event loop keeps running meanwhile.
QCoro::Task<> ProviderIfoodService::disputeAnswer(Provider provider, QString path, QJsonObject body)
{
    co_await authorize(provider);
    const HttpResponse response = co_await post(path, body);
    ensureStatus(response, {201});
    // The settlement comes back as an event: look for it shortly.
    co_await QCoro::sleepFor(std::chrono::seconds(2));
    // iFood has already accepted the answer at this point, so an exception from the poll must not
    // reach the caller as a failed answer.
    try {
        co_await marketplaces().polling(std::move(provider));
    } catch (const std::exception &) {
    }
}

QCoro::Task<> ProviderIfoodService::acceptCancellation(QString disputeId, Provider provider,
                                                       std::optional<QString> reason)
{
    // Without a reason the body is still sent, as an empty object.
    QJsonObject body;
    if (reason) {
        body.insert(QStringLiteral("reason"), *reason);
    }
    co_await disputeAnswer(std::move(provider),
                           QStringLiteral("order/v1.0/disputes/%1/accept").arg(segment(disputeId)), body);
}

QCoro::Task<> ProviderIfoodService::rejectCancellation(QString disputeId, Provider provider, QString reason)
{
    QJsonObject body;
    body.insert(QStringLiteral("reason"), reason);
    co_await disputeAnswer(std::move(provider),
                           QStringLiteral("order/v1.0/disputes/%1/reject").arg(segment(disputeId)), body);
}

QCoro::Task<> ProviderIfoodService::cancellationAlternative(QString alternativeId, QString alternativeType,
                                                            QString disputeId, QJsonObject metadata,
                                                            Provider provider)
{
    QJsonObject body;
    body.insert(QStringLiteral("type"), alternativeType);
    // Goes out exactly as given, so the caller must supply metadata that fits the alternative's
    // type.
    body.insert(QStringLiteral("metadata"), metadata);
    co_await disputeAnswer(std::move(provider),
                           QStringLiteral("order/v1.0/disputes/%1/alternatives/%2")
                               .arg(segment(disputeId), segment(alternativeId)),
                           body);
}

QCoro::Task<bool> ProviderIfoodService::handleChangeStatus(Order order, OrderStatusEnum status)
{
    // Prefers the queue's copy, since publishing an older one from the caller would undo changes
    // made to the card in the meantime.
    if (order.id) {
        if (auto queued = ordersQueue().value().getOrderById(*order.id)) {
            order = *queued;
        }
    }
    // Published before the request so that the queue shows the mark while iFood's answer is
    // awaited. The call gets a copy: the local order does not carry the new mark.
    publishSentMark(order, now(), true);

    switch (status) {
    case OrderStatusEnum::confirmed:
        co_await confirmOrder(order);
        co_return true;
    case OrderStatusEnum::finishingPreparation:
        co_await startPreparation(order);
        co_return true;
    case OrderStatusEnum::readyPickup:
        co_await readyToPickup(order);
        co_return true;
    case OrderStatusEnum::dispatched:
        co_await dispatch(order);
        co_return true;
    case OrderStatusEnum::cancelled: {
        // The waiting overlay gives way to the dialog and is opened again once a reason is chosen.
        uiPort().closeOverlay();
        QVariantMap args;
        args.insert(QStringLiteral("title"), QStringLiteral("Motivo do cancelamento"));
        args.insert(QStringLiteral("orderId"), order.id ? QVariant(*order.id) : QVariant());
        const QVariant answer = co_await uiPort().openDialog(QStringLiteral("ifoodCancellationReason"), args);
        const QVariantMap chosen = answer.toMap();
        // A reason needs its code. A closed dialog, or an answer holding only a description,
        // counts as no choice.
        if (!answer.isValid() || chosen.value(QStringLiteral("code")).toString().isEmpty()) {
            // Nothing was sent, so the mark set above is taken back, this time without asking for
            // the card to be moved to the end.
            publishSentMark(order, std::nullopt, false);
            co_return false;
        }
        uiPort().openOverlay(QStringLiteral("Alterando o status do pedido..."));
        IfoodCancelReason reason{chosen.value(QStringLiteral("code")).toString(),
                                 chosen.value(QStringLiteral("description")).toString()};
        co_await requestCancellation(order, reason);
        // True means that the cancellation was requested, not that the order is already cancelled.
        co_return true;
    }
    default:
        // The mark was set before the stage was looked at, so an unhandled stage has to clear it
        // too.
        publishSentMark(order, std::nullopt, false);
        co_return false;
    }
}
