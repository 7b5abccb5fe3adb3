#include "marketplaces/provider_registry.h"

#include "accounts/current_user.h"
#include "accounts/session_state.h"
#include "core/enum_names.h"
#include "core/ui_port.h"
#include "marketplaces/connectors/backend_connectors.h"
#include "marketplaces/connectors/deliverymuch_service.h"
#include "marketplaces/connectors/ifood_service.h"
#include "marketplaces/provider_service.h"
#include "orders/order_service.h"
#include "orders/orders_state.h"

#include "core/signal_once.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QHash>
#include <QJsonDocument>

#include <memory>
#include <stdexcept>

namespace {

// One refresh in flight for a connection; later callers wait for it.
class PendingRefresh : public QObject
{
    Q_OBJECT

public:
    // Whoever runs the refresh fills these before emitting `finished`. Waiters test `error` first,
    // since `result` may already be set when a later step throws.
    std::optional<Provider> result;
    std::exception_ptr error;

Q_SIGNALS:
    void finished();
};

// Keyed by connection id. Shared ownership lets waiters go on reading an entry after it has left
// the map.
QHash<qint64, std::shared_ptr<PendingRefresh>> &pending()
{
    static QHash<qint64, std::shared_ptr<PendingRefresh>> map;
    return map;
}

// A token expiring at 12:00:00 still counts until 12:00:30. An absent or empty token, or an
// unknown expiry, does not.
bool usable(const Provider &provider)
{
    return provider.token && !provider.token->isEmpty() && provider.tokenExpiration &&
           *provider.tokenExpiration >= ProviderIfoodService::now().addSecs(-30);
}

// The user's copy may have been refreshed since the caller took its own.
Provider freshest(Provider provider)
{
    if (const auto &user = currentUser().value()) {
        for (const Provider &mine : user->providers) {
            // The order of the tests matters: both expiry dates are dereferenced only after
            // `usable` has shown that they are set.
            if (mine.id == provider.id && usable(mine) &&
                (!usable(provider) || *mine.tokenExpiration > *provider.tokenExpiration)) {
                return mine;
            }
        }
    }
    return provider;
}

// The refreshed entry moves to the end: refreshing 2 in [1, 2, 3] gives [1, 3, 2]. A connection
// the list did not hold is added.
void replaceInUser(const Provider &refreshed)
{
    if (!currentUser().value()) {
        return;
    }
    User user = *currentUser().value();
    user.providers.removeIf([&](const Provider &p) { return p.id == refreshed.id; });
    user.providers.append(refreshed);
    currentUser().set(user);
}

// Nobody awaits this task, so a failed save is swallowed here; the new token is still used for the
// current session.
QCoro::Task<> storeInBackground(Provider provider)
{
    try {
        ProviderService service;
        co_await service.update(std::move(provider));
    } catch (const std::exception &) {
    }
}

std::chrono::milliseconds &saveRetryDelay()
{
    static std::chrono::milliseconds delay{5000};
    return delay;
}

} // namespace

namespace ProviderRegistry {

QCoro::Task<Provider> refreshToken(Provider provider)
{
    if (provider.provider != ProviderEnum::ifood) {
        co_return provider;
    }
    ProviderIfoodService connector;
    const Provider refreshed = co_await connector.refreshToken(std::move(provider));
    auto storing = storeInBackground(refreshed); // not waited for
    co_return refreshed;
}

QCoro::Task<QString> getToken(Provider provider)
{
    provider = freshest(std::move(provider));
    if (usable(provider)) {
        co_return *provider.token;
    }
    if (provider.provider != ProviderEnum::ifood) {
        throw std::runtime_error("Conexão sem token válido: " +
                                 Providers::label(provider.provider).toStdString());
    }

    const qint64 id = provider.id;
    // A plain local, not an if-declaration: it must live across the wait.
    const std::shared_ptr<PendingRefresh> shared = pending().value(id);
    if (shared) {
        co_await signalOnce(shared.get(), &PendingRefresh::finished);
        if (shared->error) {
            std::rethrow_exception(shared->error);
        }
        const QString token = shared->result->token.value_or(QString());
        co_return token;
    }

    auto mine = std::make_shared<PendingRefresh>();
    pending().insert(id, mine);
    try {
        mine->result = co_await refreshToken(provider);
        replaceInUser(*mine->result);
    } catch (...) {
        mine->error = std::current_exception();
    }
    pending().remove(id);
    Q_EMIT mine->finished();
    if (mine->error) {
        std::rethrow_exception(mine->error);
    }
    // Return a local copy: GCC 12 moves from the expression of a co_return,
    // which would empty the result that waiters still read.
    const QString token = mine->result->token.value_or(QString());
    co_return token;
}

QCoro::Task<> updateProviders()
{
    try {
        ProviderService service;
        const QList<Provider> providers = co_await service.getProviders();
        // Tested after the wait, as the user may have signed out meanwhile. The whole list is
        // replaced; a failure keeps the old one.
        if (currentUser().value()) {
            User user = *currentUser().value();
            user.providers = providers;
            currentUser().set(user);
        }
    } catch (const std::exception &) {
    }
}

void setSaveRetryDelay(std::chrono::milliseconds delay)
{
    saveRetryDelay() = delay;
}

QCoro::Task<QList<Event>> poll(Provider provider, EventKeeping keeping)
{
    if (provider.provider != ProviderEnum::ifood) {
        co_return QList<Event>();
    }
    ProviderIfoodService connector;
    QList<Event> events = co_await connector.poll(std::move(provider), keeping);
    std::stable_sort(events.begin(), events.end(),
                     [](const Event &a, const Event &b) { return a.createdAt > b.createdAt; });
    co_return events;
}

QCoro::Task<QList<Event>> polling(Provider provider, EventKeeping keeping)
{
    if (provider.provider != ProviderEnum::ifood) {
        co_return QList<Event>();
    }
    const quint64 epoch = SessionEvents::instance().epoch();
    const QList<Event> polled = co_await poll(std::move(provider), keeping);
    if (SessionEvents::instance().epoch() != epoch) {
        // Signed out meanwhile: the events wait on disk for their user.
        co_return QList<Event>();
    }
    // After the wait: the queue may have changed meanwhile.
    const QList<Event> &queued = eventsQueue().value();
    QList<Event> fresh;
    for (const Event &event : polled) {
        const bool known =
            std::any_of(queued.begin(), queued.end(), [&](const Event &e) { return e.id == event.id; }) ||
            std::any_of(fresh.begin(), fresh.end(), [&](const Event &e) { return e.id == event.id; });
        if (!known) {
            fresh.append(event);
        }
    }
    publishPolledEvents(fresh);
    co_return fresh;
}

// For iFood the connector fetches the order; for the others the payload is built from the event
// itself. An error while fetching reaches the caller, whereas a failed save gives no order, as
// `saveOrder` runs with its silent default.
QCoro::Task<std::optional<Order>> getOrder(Provider provider, Event event)
{
    QJsonObject payload;
    if (provider.provider == ProviderEnum::ifood) {
        ProviderIfoodService connector;
        payload = co_await connector.getOrder(provider, std::move(event));
    } else {
        payload.insert(QStringLiteral("data"), event.data);
        payload.insert(QStringLiteral("status"), enumName(event.type));
        payload.insert(QStringLiteral("provider_id"), provider.id);
    }
    co_return co_await saveOrder(std::move(payload));
}

QCoro::Task<std::optional<Order>> saveOrder(QJsonObject payload, int tries, bool silent)
{
    for (;;) {
        try {
            OrderService service;
            // `payload` is not moved, because the next attempt needs it again.
            co_return co_await service.store(payload);
        } catch (const std::exception &) {
            // `tries` counts the attempts left after this one. Starting at 3, failures see 3, 2, 1
            // and 0, and the fourth gives up after three waits, 15 s in all with the default
            // delay.
            if (tries < 1) {
                if (silent) {
                    co_return std::nullopt;
                }
                throw;
            }
        }
        --tries;
        co_await QCoro::sleepFor(saveRetryDelay());
    }
}

namespace {

// A fresh connector of the marketplace for each change.
template<class Connector> QCoro::Task<bool> throughConnector(Order order, OrderStatusEnum status)
{
    Connector connector;
    co_return co_await connector.handleChangeStatus(std::move(order), status);
}

QCoro::Task<bool> changeStorefrontStatus(Order order, OrderStatusEnum status)
{
    if (status == OrderStatusEnum::cancelled) {
        // The overlay is closed for the dialog and opened again only if the cancellation goes
        // ahead.
        uiPort().closeOverlay();
        QVariantMap args;
        args.insert(QStringLiteral("orderId"), order.id ? QVariant(*order.id) : QVariant());
        const QVariant answer = co_await uiPort().openDialog(QStringLiteral("storefrontCancel"), args);
        // The dialog answers true, or the reason the shop gave.
        const QString reason = answer.toMap().value(QStringLiteral("reason")).toString();
        if (!reason.isEmpty()) {
            // A reason goes along with the order. Without one, only a real boolean true continues;
            // the type is tested because `toBool` would also accept other values, such as a
            // non-empty text.
            order.cancellationReason = reason;
        } else if (answer.typeId() != QMetaType::Bool || !answer.toBool()) {
            co_return false;
        }
        uiPort().openOverlay(QStringLiteral("Cancelando o pedido..."));
    }
    OrderService service;
    co_return co_await service.changeStorefrontStatus(std::move(order), status);
}

} // namespace

QCoro::Task<bool> changeStatus(Order order, OrderStatusEnum status)
{
    // Read before the order is moved into one of the calls below.
    const ProviderEnum provider = order.provider ? order.provider->provider : ProviderEnum::storefront;
    switch (provider) {
    case ProviderEnum::ifood:
        co_return co_await throughConnector<ProviderIfoodService>(std::move(order), status);
    case ProviderEnum::deliverymuch:
        co_return co_await throughConnector<ProviderDeliveryMuchService>(std::move(order), status);
    case ProviderEnum::anotaai:
        co_return co_await throughConnector<ProviderAnotaAIService>(std::move(order), status);
    case ProviderEnum::aipede:
        co_return co_await throughConnector<ProviderAiPedeService>(std::move(order), status);
    case ProviderEnum::uairango:
        co_return co_await throughConnector<ProviderUaiRangoService>(std::move(order), status);
    case ProviderEnum::maisdelivery:
        co_return co_await throughConnector<ProviderMaisDeliveryService>(std::move(order), status);
    case ProviderEnum::storefront:
        co_return co_await changeStorefrontStatus(std::move(order), status);
    }
    // Reached only by a value that matches no case; nothing has been sent then.
    co_return false;
}

} // namespace ProviderRegistry

#include "provider_registry.moc"
