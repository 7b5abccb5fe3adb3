#include "orders/intake_loop.h"

#include "accounts/current_user.h"
#include "accounts/session_state.h"
#include "accounts/user_repository.h"
#include "core/ui_port.h"
#include "marketplaces/provider_registry.h"
#include "orders/order_alerting.h"
#include "orders/orders_state.h"
#include "platform/realtime_client.h"

#include <QCoroTimer>
#include <QTextStream>

IntakeLoop &IntakeLoop::instance()
{
    static IntakeLoop *loop = [] {
        auto *created = new IntakeLoop();
        // Signing out anywhere ends the session's loops and lists.
        QObject::connect(&SessionEvents::instance(), &SessionEvents::sessionCleared, created,
                         [created] { created->stop(); });
        QObject::connect(&RealtimeClient::instance(), &RealtimeClient::broadcast, created,
                         [created](const QString &channel, const QString &event, const QJsonObject &message) {
                             if (channel == created->m_channel && event == QLatin1String("order_update")) {
                                 created->handleNotice(message);
                             }
                         });
        return created;
    }();
    return *loop;
}

void IntakeLoop::start()
{
    auto startTimer = [this](QTimer *&timer, std::chrono::milliseconds period, std::function<void()> tick) {
        if (timer) {
            return;
        }
        timer = new QTimer(this);
        timer->setInterval(period);
        connect(timer, &QTimer::timeout, this, [tick] {
            if (currentUser().value()) {
                tick();
            }
        });
        timer->start();
    };
    startTimer(m_pollTimer, m_timings.poll, [this] { auto tick = pollTick(); });
    startTimer(m_refreshTimer, m_timings.refresh, [] { auto refresh = ProviderRegistry::updateProviders(); });
    startTimer(m_heartbeatTimer, m_timings.heartbeat, [] { auto beat = userHeartbeat(); });

    if (!m_chainRunning) {
        m_chainRunning = true;
        auto chain = passChain();
    }

    if (const auto &user = currentUser().value()) {
        m_channel = QStringLiteral("orders-%1").arg(user->id);
        RealtimeClient::instance().subscribe(m_channel);
    }
}

void IntakeLoop::stop()
{
    for (QTimer **timer : {&m_pollTimer, &m_refreshTimer, &m_heartbeatTimer}) {
        delete *timer;
        *timer = nullptr;
    }
    if (!m_channel.isEmpty()) {
        RealtimeClient::instance().unsubscribe(m_channel);
        m_channel.clear();
    }
    ordersQueue().set({});
    eventsQueue().set({});
    ordersToShow().set({});
    newOrderPopupOpen().set(false);
}

void IntakeLoop::showOrQueue(qint64 id)
{
    if (newOrderPopupOpen().value()) {
        QList<qint64> waiting = ordersToShow().value();
        waiting.append(id);
        ordersToShow().set(waiting);
    } else if (m_ports.showOrder) {
        m_ports.showOrder(id);
    }
}

void IntakeLoop::handleNotice(const QJsonObject &message)
{
    const QJsonValue payload = message.value(QStringLiteral("payload"));
    if (!payload.isObject()) {
        return;
    }
    try {
        const Order order = Order::fromJson(payload.toObject());
        const std::optional<Order> previous =
            order.id ? ordersQueue().value().getOrderById(*order.id) : std::nullopt;
        publishReplaceOrAppend(order);

        const bool ifood = order.provider && order.provider->provider == ProviderEnum::ifood;
        if (!order.id || ifood) {
            return;
        }
        const bool newlyCreated = order.status == OrderStatusEnum::created &&
                                  (!previous || previous->status != OrderStatusEnum::created);
        const bool arrivedConfirmed = order.status == OrderStatusEnum::confirmed && !previous;
        if (newlyCreated || arrivedConfirmed) {
            showOrQueue(*order.id);
        }
    } catch (const std::exception &error) {
        QTextStream(stdout) << "Erro ao processar pedido: " << error.what() << Qt::endl;
    }
}

QCoro::Task<bool> IntakeLoop::runPass()
{
    ++m_passes;
    bool failed = false;
    // Newest first, as queued; each event is looked up again after every
    // wait, since the queue is replaced while the pass runs.
    const QList<Event> snapshot = eventsQueue().value();
    for (const Event &listed : snapshot) {
        if (listed.handled) {
            continue;
        }
        Event event = listed;
        try {
            if (event.type == EventTypeEnum::handshakeDispute) {
                const std::optional<Order> order = co_await ProviderRegistry::getOrder(event.provider, event);
                if (!order) {
                    continue;
                }
                OrderAlerting::playSound();
                QVariantMap args;
                args.insert(QStringLiteral("title"), QStringLiteral("Negociação de cancelamento de pedido"));
                args.insert(QStringLiteral("event"), event.data.toVariantMap());
                args.insert(QStringLiteral("orderId"), order->id ? QVariant(*order->id) : QVariant());
                args.insert(QStringLiteral("order"), QVariant::fromValue(*order));
                args.insert(QStringLiteral("connection"), QVariant::fromValue(event.provider));
                co_await uiPort().openDialog(QStringLiteral("ifoodDispute"), args);
            } else {
                const std::optional<Order> order = co_await ProviderRegistry::getOrder(event.provider, event);
                if (!order) {
                    continue;
                }
                const std::optional<Order> previous =
                    order->id ? ordersQueue().value().getOrderById(*order->id) : std::nullopt;
                if (order->status == OrderStatusEnum::confirmed && previous &&
                    previous->status != OrderStatusEnum::confirmed && m_ports.printOrder) {
                    m_ports.printOrder(*order);
                }
                publishRemoveAndAppend(*order);
                if (!previous && order->id) {
                    showOrQueue(*order->id);
                }
            }
            event.handled = true;
        } catch (const std::exception &) {
            if (event.tries < 4) {
                ++event.tries;
                failed = true;
            } else {
                event.handled = true;
            }
        }
        publishEventUpdate(event);
    }
    co_return failed;
}

QCoro::Task<> IntakeLoop::passChain()
{
    for (;;) {
        const bool failed = co_await runPass();
        co_await QCoro::sleepFor(failed ? m_timings.nextPassAfterFailure : m_timings.nextPass);
    }
}

QCoro::Task<> IntakeLoop::pollTick()
{
    if (!currentUser().value()) {
        co_return;
    }
    const QList<Provider> connections = currentUser().value()->providers;
    for (const Provider &connection : connections) {
        if (!connection.shouldPoll) {
            continue;
        }
        try {
            co_await ProviderRegistry::polling(connection);
        } catch (const std::exception &) {
        }
        auto cleanup = clearOldSentMarks(); // not waited for
    }
}

QCoro::Task<> IntakeLoop::clearOldSentMarks()
{
    co_await QCoro::sleepFor(m_timings.sentMarkLife);
    const QDateTime limit = QDateTime::currentDateTime().addMSecs(-m_timings.sentMarkLife.count());
    bool changed = false;
    QList<Order> orders = ordersQueue().value().orders();
    for (Order &order : orders) {
        if (order.statusChangeSentAt && *order.statusChangeSentAt < limit) {
            order.statusChangeSentAt.reset();
            changed = true;
        }
    }
    if (changed) {
        publishReplaceAll(orders);
    }
}
