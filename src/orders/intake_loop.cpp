/*
 * Brings orders into the shared queue by three routes: marketplace events worked off in repeated
 * passes, realtime notices, and full lists loaded after the channel joins. Each route publishes
 * the order and then hands it to decide, which journals, prints and alerts. Polled events wait in
 * the events queue until a pass stores their order; failed ones stay there with a growing delay.
 * Code that writes to the shared lists after a wait first compares the session epoch it captured
 * earlier, so a sign-out in between makes it give up. Starting opens the event store before the
 * first pass runs, and stopping empties what the session shared.
 */
#include "orders/intake_loop.h"

#include "accounts/current_user.h"
#include "accounts/session_state.h"
#include "accounts/user_repository.h"
#include "accounts/user_service.h"
#include "core/enum_names.h"
#include "core/ui_port.h"
#include "core/unexpected_errors.h"
#include "orders/event_store.h"
#include "orders/events_queue.h"
#include "orders/marketplace_port.h"
#include "orders/order_alerting.h"
#include "orders/order_journal.h"
#include "orders/order_ledger.h"
#include "orders/order_service.h"
#include "orders/orders_state.h"
#include "platform/realtime_client.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTextStream>

namespace {

// These texts go into the journal's "source" field; stageChange is written there as
// "stage_change", unlike its enum name.
QString sourceName(IntakeLoop::Source source)
{
    switch (source) {
    case IntakeLoop::Source::realtime:
        return QStringLiteral("realtime");
    case IntakeLoop::Source::event:
        return QStringLiteral("event");
    case IntakeLoop::Source::reload:
        return QStringLiteral("reload");
    case IntakeLoop::Source::stageChange:
        return QStringLiteral("stage_change");
    }
    return {};
}

// Callers capture the epoch before they wait and ask here afterwards. Comparing the user instead
// could not tell one session from a later one of the same user.
bool sameSession(quint64 epoch)
{
    return SessionEvents::instance().epoch() == epoch;
}

// The queued record of the event, if it is still waiting.
std::optional<Event> stillWaiting(const Event &event)
{
    for (const Event &queued : eventsQueue().value()) {
        if (queued.isSameRecord(event)) {
            // Answers the queue's own copy, not the caller's: its tries and next try time may have
            // changed since the caller took its snapshot.
            return queued.handled ? std::nullopt : std::optional<Event>(queued);
        }
    }
    return std::nullopt;
}

// A new realtime token from the backend for the client; the one it holds is
// kept when the backend offers none or cannot answer now (asked again later).
QCoro::Task<> renewRealtimeToken(RealtimeClient *client, quint64 epoch)
{
    std::optional<RealtimeToken> token;
    // The failure is only noted in the handler, because C++ does not allow co_await inside a catch
    // block and the retry has to wait.
    bool failed = false;
    try {
        UserService service;
        token = co_await service.realtimeToken();
    } catch (const std::exception &error) {
        failed = true;
        if (sameSession(epoch)) {
            QTextStream(stdout) << "Tempo real: não foi possível renovar o token: " << error.what()
                                << "; nova tentativa em 30 s" << Qt::endl;
        }
    }
    if (!sameSession(epoch)) {
        co_return;
    }
    if (failed) {
        co_await QCoro::sleepFor(std::chrono::seconds(30));
        if (sameSession(epoch)) {
            // The retry carries the same epoch, so the chain of attempts ends at the first check
            // after the session does.
            auto again = renewRealtimeToken(client, epoch); // not waited for
        }
        co_return;
    }
    // An answer without a token is not a failure: nothing is set and no retry is scheduled.
    if (token) {
        client->setAccessToken(token->token, token->expiresAt);
    }
}

// Joins the user's order channel with the realtime token of the user data,
// or one asked for when the data came without it (restored from storage) or
// it runs out; with none the client joins the public channel.
QCoro::Task<> openOrderChannel(RealtimeClient *client, QString channel, std::optional<RealtimeToken> given,
                               quint64 epoch)
{
    std::optional<RealtimeToken> token = given;
    // A token about to run out counts as expired, since joining takes time: at 12:00:00 one that
    // ends at 12:00:08 is replaced, one that ends at 12:00:30 is used. A token without an end time
    // is used as it is.
    const QDateTime soon = QDateTime::currentDateTimeUtc().addSecs(10);
    if (!token || (token->expiresAt && *token->expiresAt <= soon)) {
        // Dropped before asking, so that a failed request ends in the public channel and not in a
        // join with the expiring token.
        token.reset();
        try {
            UserService service;
            token = co_await service.realtimeToken();
        } catch (const std::exception &error) {
            QTextStream(stdout) << "Tempo real: não foi possível obter o token: " << error.what() << Qt::endl;
        }
        if (!sameSession(epoch)) {
            co_return;
        }
    }
    if (token) {
        client->setAccessToken(token->token, token->expiresAt);
    } else {
        client->setAccessToken(QString());
    }
    // Comes after the token is set on both branches, so the join goes out with the right token or
    // with none.
    client->subscribe(channel);
}

} // namespace

// The connections have this object as context, so Qt drops them when it is destroyed. Comparing
// with m_channel makes the handlers ignore channels of an earlier session, because stop clears
// that name.
IntakeLoop::IntakeLoop(Parts parts) : m_parts(parts)
{
    // Signing out anywhere ends the session's loops and lists.
    connect(&SessionEvents::instance(), &SessionEvents::sessionCleared, this, &IntakeLoop::stop);
    connect(&m_parts.realtime, &RealtimeClient::broadcast, this,
            [this](const QString &channel, const QString &event, const QJsonObject &message) {
                if (channel == m_channel && event == QLatin1String("order_update")) {
                    handleNotice(message);
                }
            });
    // Notices sent while the channel was down are gone: after every
    // (re)join the orders are loaded again and merged.
    connect(&m_parts.realtime, &RealtimeClient::joined, this, [this](const QString &channel) {
        if (channel == m_channel) {
            auto reloading = reload();
        }
    });
    // The token runs out or was refused: a new one from the backend.
    connect(&m_parts.realtime, &RealtimeClient::accessTokenDue, this, [this] {
        auto renewing = renewRealtimeToken(&m_parts.realtime, SessionEvents::instance().epoch());
    });
    // The server closed the channel (an expired token): joined again with a
    // new token while the session lasts.
    connect(&m_parts.realtime, &RealtimeClient::channelClosed, this, [this](const QString &channel) {
        if (!channel.isEmpty() && channel == m_channel) {
            auto reopening =
                openOrderChannel(&m_parts.realtime, channel, std::nullopt, SessionEvents::instance().epoch());
        }
    });
    // Recomputes the warning from the queue itself, so no code that changes an event has to
    // remember to update it.
    connect(&eventsQueue(), &ObservableNotifier::changed, this, &IntakeLoop::updateStuck);
}

void IntakeLoop::start()
{
    // Takes the member pointer by reference, so that a second start finds the timer and leaves it
    // alone. The period is read here: poll, refresh and heartbeat timings set later apply after
    // the next stop and start. The first tick comes one full period after starting.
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
    startTimer(m_refreshTimer, m_timings.refresh, [] { auto refresh = marketplaces().updateProviders(); });
    startTimer(m_heartbeatTimer, m_timings.heartbeat, [] { auto beat = userHeartbeat(); });

    if (const auto &user = currentUser().value()) {
        // Must come before the pass chain below: a QCoro task runs at once up to its first wait,
        // so events queued later would miss the first snapshot.
        resumeKeptEvents();
        // Set before the channel is opened, because the joined handler compares against it and
        // would otherwise skip the first reload.
        m_channel = QStringLiteral("orders-%1").arg(user->id);
        auto opening =
            openOrderChannel(&m_parts.realtime, m_channel, user->realtime, SessionEvents::instance().epoch());
    }

    // The flag stays set through stop, so signing in again does not begin a second chain beside
    // the one still running.
    if (!m_chainRunning) {
        m_chainRunning = true;
        auto chain = passChain();
    }
}

void IntakeLoop::resumeKeptEvents()
{
    const auto &user = currentUser().value();
    if (!user) {
        return;
    }
    const QList<Event> kept = m_parts.events.open(user->id, user->providers);
    if (!kept.isEmpty()) {
        publishPolledEvents(kept);
    }
}

void IntakeLoop::stop()
{
    // Walks over pointers to the members, so that each is null after its timer is deleted and
    // start can create a new one.
    for (QTimer **timer : {&m_pollTimer, &m_refreshTimer, &m_heartbeatTimer}) {
        delete *timer;
        *timer = nullptr;
    }
    if (!m_channel.isEmpty()) {
        m_parts.realtime.unsubscribe(m_channel);
        m_channel.clear();
    }
    // The token belongs to the user who signed out.
    m_parts.realtime.setAccessToken(QString());
    // The passes skip disputes listed here; a key left behind would keep the same dispute from
    // opening in the next session.
    m_openDisputes.clear();
    m_parts.events.close();
    // Pop-ups and dispute dialogs belong to the session that opened them.
    uiPort().dismissAllDialogs();
    ordersQueue().set({});
    eventsQueue().set({});
    ordersToShow().set({});
    newOrderPopupOpen().set(false);
    forgetWritesExcept({});
}

void IntakeLoop::showOrQueue(qint64 id)
{
    // While a pop-up is open, ids are added at the end, so the waiting orders keep the order they
    // came in.
    if (newOrderPopupOpen().value()) {
        QList<qint64> waiting = ordersToShow().value();
        waiting.append(id);
        ordersToShow().set(waiting);
    } else if (m_ports.showOrder) {
        m_ports.showOrder(id);
    }
}

// Call it after the order is published, with statusChanged worked out against the queue as it was
// before. That flag governs the journal line alone: printing and alerting are tried on each call
// and rely on the alerting and the ledger not to repeat themselves.
void IntakeLoop::decide(const Order &order, Source source, bool statusChanged)
{
    if (!order.id) {
        return;
    }
    if (statusChanged) {
        QJsonObject extra;
        extra.insert(QStringLiteral("source"), sourceName(source));
        extra.insert(QStringLiteral("status"), OrderStatuses::apiValue(order.status));
        m_parts.journal.write(QStringLiteral("received"), order, extra);
    }
    // Printed once for its confirmation, whichever path shows it first.
    if (order.status == OrderStatusEnum::confirmed) {
        m_parts.alerting.printOnce(order);
    }
    const bool ifood = order.provider && order.provider->provider == ProviderEnum::ifood;
    const bool fresh = order.status == OrderStatusEnum::created || order.status == OrderStatusEnum::confirmed;
    bool alert = false;
    switch (source) {
    case Source::event:
        alert = true;
        break;
    case Source::realtime:
    case Source::reload:
        // iFood orders pop up from their events alone.
        alert = !ifood && fresh;
        break;
    // A stage change made on the desk is journaled and may print, but raises no alert.
    case Source::stageChange:
        break;
    }
    // The claim is made only when this source may alert. A notice of an iFood order thus leaves
    // the claim for the event that follows it.
    if (alert && m_parts.ledger.claimAlert(order, OrderAlerting::mayPopUp())) {
        showOrQueue(*order.id);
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
        // Looked up before publishing; afterwards the queue would hold the new version, and the
        // status would seem unchanged.
        const std::optional<Order> previous =
            order.id ? ordersQueue().value().getOrderById(*order.id) : std::nullopt;
        publishReplaceOrAppend(order);
        decide(order, Source::realtime, !previous || previous->status != order.status);
    } catch (const std::exception &error) {
        QTextStream(stdout) << "Erro ao processar pedido: " << error.what() << Qt::endl;
        UnexpectedErrors::report(QStringLiteral("IntakeLoop::handleNotice"), error);
    }
}

// Writes to the store before the event leaves the queue. If the process ends before that write,
// the event is still unhandled on disk and comes back at the next start.
void IntakeLoop::markHandled(const Event &event)
{
    m_parts.events.markHandled(event);
    // Matches the threshold in countFailure, so "retry_cleared" is written just for events that
    // had reached the warning.
    if (event.tries >= m_timings.triesBeforeBackoff) {
        QJsonObject fields;
        fields.insert(QStringLiteral("event_id"), event.id);
        fields.insert(QStringLiteral("provider"), enumName(event.provider.provider));
        m_parts.journal.writeLine(QStringLiteral("retry_cleared"), fields);
    }
    // Handled events leave the queue; the store still recognises them
    // when they are polled again.
    eventsQueue().set(EventsQueue::without(eventsQueue().value(), event));
}

// Works on its own copy and publishes it at the end. Below the threshold no next try time is set,
// so the event is due again at the next pass.
void IntakeLoop::countFailure(Event event)
{
    ++event.tries;
    if (event.tries >= m_timings.triesBeforeBackoff) {
        // Never given up while the session lasts: the waits grow to the cap.
        const int doublings = std::min(event.tries - m_timings.triesBeforeBackoff, 16);
        // With the default timings the 5th failure waits 30 s, the 6th 60 s, the 7th 120 s and the
        // 8th 240 s; the 9th would give 480 s and is held at 300 s. Limiting the doublings to 16
        // keeps the shift and the product within 64 bits however often it fails.
        const std::chrono::milliseconds grown = m_timings.backoffStart * (1LL << doublings);
        const std::chrono::milliseconds wait = std::min(grown, m_timings.backoffCap);
        event.nextTryAt = QDateTime::currentDateTime().addMSecs(wait.count());
        // Equality, not "at least": the warning is written once, when the threshold is reached,
        // and not again at each later failure.
        if (event.tries == m_timings.triesBeforeBackoff) {
            QJsonObject fields;
            fields.insert(QStringLiteral("event_id"), event.id);
            fields.insert(QStringLiteral("provider"), enumName(event.provider.provider));
            fields.insert(QStringLiteral("tries"), event.tries);
            m_parts.journal.writeLine(QStringLiteral("retry_warning"), fields);
            QTextStream(stdout) << "Evento " << event.id << " do "
                                << Providers::label(event.provider.provider) << " falhou " << event.tries
                                << " vezes; tentando novamente" << Qt::endl;
        }
    }
    publishEventUpdate(event);
}

// Events are taken one at a time, each waiting for its order. A failure is counted on its event
// and the walk goes on, so one bad event does not hold up the others; the result only lengthens
// the pause before the next pass.
QCoro::Task<bool> IntakeLoop::runPass()
{
    ++m_passes;
    bool failed = false;
    const QPointer<IntakeLoop> self(this);
    const quint64 epoch = SessionEvents::instance().epoch();
    // Newest first, as queued; each event is looked up again before its
    // turn, since the queue is replaced while the pass waits.
    const QList<Event> snapshot = eventsQueue().value();
    for (const Event &listed : snapshot) {
        const std::optional<Event> waiting = stillWaiting(listed);
        // Skipped events do not count as failures, so an event waiting out its delay does not slow
        // the passes.
        if (!waiting || m_openDisputes.contains(waiting->key()) ||
            (waiting->nextTryAt && *waiting->nextTryAt > QDateTime::currentDateTime())) {
            continue;
        }
        // Declared outside the try block, so the handler can count the failure on the same copy.
        Event event = *waiting;
        try {
            const std::optional<Order> order = co_await marketplaces().getOrder(event.provider, event);
            if (!self || !sameSession(epoch)) {
                co_return failed;
            }
            if (!order) {
                // Thrown to reach the handler below, so an order that could not be stored is
                // counted and retried like any other error.
                throw std::runtime_error("pedido não armazenado");
            }
            if (event.type == EventTypeEnum::handshakeDispute) {
                // The dialog waits for a person; the other events go on.
                m_openDisputes.insert(event.key());
                auto answering = answerDispute(event, *order, epoch);
                continue;
            }
            // Read after the wait, because a notice or a reload may have queued the order
            // meanwhile.
            const std::optional<Order> previous =
                order->id ? ordersQueue().value().getOrderById(*order->id) : std::nullopt;
            publishRemoveAndAppend(*order);
            decide(*order, Source::event, !previous || previous->status != order->status);
            // Comes last: if publishing or deciding throws, the event stays in the queue and is
            // tried again.
            markHandled(event);
        } catch (const std::exception &error) {
            if (!self || !sameSession(epoch)) {
                co_return failed;
            }
            QTextStream(stdout) << "Erro ao processar pedido: " << error.what() << Qt::endl;
            UnexpectedErrors::report(QStringLiteral("IntakeLoop::eventPass"), error);
            failed = true;
            countFailure(event);
        }
    }
    co_return failed;
}

// Takes event and order by value, since it outlives the pass that started it and references into
// the pass would dangle.
QCoro::Task<> IntakeLoop::answerDispute(Event event, Order order, quint64 epoch)
{
    m_parts.alerting.playSound();
    QVariantMap args;
    args.insert(QStringLiteral("title"), QStringLiteral("Negociação de cancelamento de pedido"));
    args.insert(QStringLiteral("event"), event.data.toVariantMap());
    args.insert(QStringLiteral("orderId"), order.id ? QVariant(*order.id) : QVariant());
    args.insert(QStringLiteral("order"), QVariant::fromValue(order));
    args.insert(QStringLiteral("connection"), QVariant::fromValue(event.provider));
    const QPointer<IntakeLoop> self(this);
    co_await uiPort().openDialog(QStringLiteral("ifoodDispute"), args);
    if (!self || !sameSession(epoch)) {
        // Still kept on disk: the dispute comes back with the next session.
        co_return;
    }
    // Nothing is awaited between these two steps, so no pass can find the dispute unlisted and
    // still unhandled.
    m_openDisputes.remove(event.key());
    markHandled(event);
}

// The next pass is scheduled when this one has ended, so passes do not overlap however long one
// takes. By default the pause is 5 s, or 15 s after a failure.
QCoro::Task<> IntakeLoop::passChain()
{
    const QPointer<IntakeLoop> self(this);
    const bool failed = co_await runPass();
    if (!self) {
        co_return;
    }
    // The wait between passes is a timer of the loop's own: a loop that is
    // gone is never resumed, and no pass waits on past its end.
    QTimer::singleShot(failed ? m_timings.nextPassAfterFailure : m_timings.nextPass, this,
                       [this] { auto next = passChain(); });
}

QCoro::Task<> IntakeLoop::pollTick()
{
    if (!currentUser().value()) {
        co_return;
    }
    const QPointer<IntakeLoop> self(this);
    // A copy, because the user and the connections may be replaced while a poll is awaited.
    const QList<Provider> connections = currentUser().value()->providers;
    for (const Provider &connection : connections) {
        if (!connection.shouldPoll) {
            continue;
        }
        try {
            // A connection that fails is passed over until the next tick, so it does not keep the
            // others from being polled.
            co_await marketplaces().polling(connection);
        } catch (const std::exception &) {
        }
        if (!self) {
            co_return;
        }
        // On a timer of the loop's own, which ends with it.
        const quint64 epoch = SessionEvents::instance().epoch();
        QTimer::singleShot(m_timings.sentMarkLife, this, [this, epoch] { clearOldSentMarks(epoch); });
    }
}

void IntakeLoop::clearOldSentMarks(quint64 epoch)
{
    if (!sameSession(epoch)) {
        return;
    }
    // Marks exactly at the limit or younger stay for a later check. With the default 5 s, a check
    // at 12:00:10 clears a mark of 12:00:04 and leaves one of 12:00:06.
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

QCoro::Task<> IntakeLoop::reload()
{
    const QPointer<IntakeLoop> self(this);
    const quint64 epoch = SessionEvents::instance().epoch();
    for (;;) {
        if (!currentUser().value()) {
            co_return;
        }
        // Taken anew for each attempt and before the request leaves; a mark from a failed attempt
        // would make writes made before the new request look newer than its answer.
        const ReloadMark mark = markReload();
        try {
            OrderService service;
            QList<Order> orders = co_await service.getOrders();
            if (!self) {
                co_return;
            }
            if (sameSession(epoch)) {
                applyReload(std::move(orders), mark);
            }
            co_return;
        } catch (const std::exception &) {
        }
        if (!self) {
            co_return;
        }
        // Waits outside the handler, where co_await is allowed. The session is checked again
        // afterwards, so a sign-out during the pause ends the retries.
        co_await QCoro::sleepFor(m_timings.reloadRetry);
        if (!self || !sameSession(epoch)) {
            co_return;
        }
    }
}

IntakeLoop::ReloadMark IntakeLoop::markReload()
{
    // Tickets start at 1 while m_reloadApplied starts at 0, so the first answer is accepted.
    return {ordersWriteSerial(), ++m_reloadTickets};
}

void IntakeLoop::applyReload(QList<Order> orders, ReloadMark mark)
{
    // If requests 1 and 2 are both out and 2 is merged first, m_reloadApplied is 2 and the late
    // answer to 1 is dropped. Tickets of failed requests simply go unused.
    if (mark.ticket < m_reloadApplied) {
        return;
    }
    m_reloadApplied = mark.ticket;
    const quint64 sinceSerial = mark.serial;
    const OrdersQueue current = ordersQueue().value();
    QList<Order> merged;
    QSet<qint64> ids;
    struct Seen
    {
        Order order;
        bool changed;
    };
    QList<Seen> seen;
    for (Order &order : orders) {
        // A repeated id keeps its first entry. Orders without an id cannot be compared and are all
        // taken.
        if (order.id && ids.contains(*order.id)) {
            continue;
        }
        const std::optional<Order> queued = order.id ? current.getOrderById(*order.id) : std::nullopt;
        // Written after the request left: what the desk holds is newer.
        if (queued && lastWriteOf(*order.id) > sinceSerial) {
            // With a mark at serial 10, an order last written at 12 keeps the queue's version, and
            // one last written at 9 takes the backend's. The kept version then equals the queued
            // one, so it is not journaled as changed.
            order = *queued;
        }
        if (order.id) {
            ids.insert(*order.id);
        }
        seen.append({order, !queued || queued->status != order.status});
        merged.append(order);
    }
    // Arrived after the request left, so the list could not hold it.
    for (const Order &order : current.orders()) {
        // Queued orders that are neither in the answer nor written since the mark are left out
        // here, which is how they leave the queue.
        if (order.id && !ids.contains(*order.id) && lastWriteOf(*order.id) > sinceSerial) {
            ids.insert(*order.id);
            merged.append(order);
        }
    }
    publishReplaceAll(std::move(merged));
    forgetWritesExcept(ids);
    // Decisions wait until the merged list is published, so a pop-up opened from here finds its
    // order in the queue. Orders carried over from the queue alone are not decided again.
    for (const Seen &entry : std::as_const(seen)) {
        decide(entry.order, Source::reload, entry.changed);
    }
}

void IntakeLoop::updateStuck()
{
    QStringList stuck;
    for (const Event &event : eventsQueue().value()) {
        const QString label = Providers::label(event.provider.provider);
        // Each marketplace is listed once, however many of its events fail. It disappears when no
        // waiting event of it is at the threshold any more.
        if (!event.handled && event.tries >= m_timings.triesBeforeBackoff && !stuck.contains(label)) {
            stuck.append(label);
        }
    }
    if (stuck != m_stuck) {
        m_stuck = stuck;
        Q_EMIT stuckChanged();
    }
}

QStringList IntakeLoop::stuckMarketplaces() const
{
    return m_stuck;
}
