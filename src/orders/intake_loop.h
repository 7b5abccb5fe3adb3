#pragma once

#include "orders/order.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <functional>

struct Event;
class EventStore;
class OrderAlerting;
class OrderJournal;
class OrderLedger;
class RealtimeClient;

// Keeps the orders queue current while a user is signed in: the polling,
// connection refresh and heartbeat timers, the event-processing passes, the
// realtime notices and the reloads that catch up after a gap.
//
// Whether an order pops up or prints is decided from the ledger of what the
// desk already did (OrderLedger), never from which path queued it first, so
// that a notice racing an event, a reload racing a notice or a restart
// neither loses nor repeats an alert or a print.
class IntakeLoop : public QObject
{
    Q_OBJECT

public:
    struct Ports
    {
        // Opens the new-order pop-up (or queues it behind the open one).
        std::function<void(qint64)> showOrder;
    };

    struct Timings
    {
        std::chrono::milliseconds poll{30000};
        std::chrono::milliseconds refresh{420000};
        std::chrono::milliseconds heartbeat{60000};
        std::chrono::milliseconds nextPass{5000};
        std::chrono::milliseconds nextPassAfterFailure{15000};
        std::chrono::milliseconds sentMarkLife{5000};
        // After this many failures an event waits longer each time, up to
        // the cap, and the desk warns about its marketplace.
        int triesBeforeBackoff = 5;
        std::chrono::milliseconds backoffStart{30000};
        std::chrono::milliseconds backoffCap{300000};
        std::chrono::milliseconds reloadRetry{5000};
    };

    // Where an order came from, for the journal and the alert rules.
    enum class Source
    {
        realtime,
        event,
        reload,
        stageChange
    };

    // What the loop writes to and listens to; all outlive it.
    struct Parts
    {
        OrderJournal &journal;
        OrderLedger &ledger;
        EventStore &events;
        OrderAlerting &alerting;
        RealtimeClient &realtime;
    };

    explicit IntakeLoop(Parts parts);
    IntakeLoop(const IntakeLoop &) = delete;
    IntakeLoop &operator=(const IntakeLoop &) = delete;

    OrderJournal &journal() { return m_parts.journal; }
    EventStore &events() { return m_parts.events; }

    Ports &ports() { return m_ports; }
    void setPorts(Ports ports) { m_ports = std::move(ports); }
    void setTimings(Timings timings) { m_timings = timings; }
    const Timings &timings() const { return m_timings; }

    // The home screen started: the kept events of the user come back, the
    // timers start (unless running), the pass chain runs (exactly one per
    // process) and the realtime channel of the user opens.
    void start();
    // Signing out: the timers stop and are forgotten, the channel closes,
    // open dialogs close and the shared lists empty. The pass chain goes on,
    // finding nothing; work still waiting writes nothing.
    void stop();
    // Queues the signed-in user's events kept on disk but not handled (a
    // crash, a restart or a sign-out came between).
    void resumeKeptEvents();

    // One realtime "order_update" message (its "payload" holds the order).
    void handleNotice(const QJsonObject &message);
    // One walk over the unhandled events; answers whether one failed.
    QCoro::Task<bool> runPass();
    // One polling tick over the connections to poll.
    QCoro::Task<> pollTick();
    // Loads the orders from the backend and merges them into the queue,
    // trying again while the session lasts.
    QCoro::Task<> reload();
    // Taken when a list request leaves: the queue's write serial and the
    // request's turn.
    struct ReloadMark
    {
        quint64 serial = 0;
        quint64 ticket = 0;
    };
    ReloadMark markReload();
    // Merges a list loaded from the backend: orders written since the
    // request left stay as they are now; others take the backend's version
    // or go; orders seen for the first time get their alert and print. An
    // answer older than one already merged is dropped.
    void applyReload(QList<Order> orders, ReloadMark mark);

    // Alert and print decisions for an order that just reached the queue.
    void decide(const Order &order, Source source, bool statusChanged);

    // Marketplaces whose events keep failing, for the warning on screen.
    QStringList stuckMarketplaces() const;

    bool chainRunning() const { return m_chainRunning; }
    int passesRun() const { return m_passes; }

Q_SIGNALS:
    void stuckChanged();

private:
    QCoro::Task<> passChain();
    void clearOldSentMarks(quint64 epoch);
    QCoro::Task<> answerDispute(Event event, Order order, quint64 epoch);
    void showOrQueue(qint64 id);
    void markHandled(const Event &event);
    void countFailure(Event event);
    void updateStuck();

    Parts m_parts;
    Ports m_ports;
    Timings m_timings;
    QTimer *m_pollTimer = nullptr;
    QTimer *m_refreshTimer = nullptr;
    QTimer *m_heartbeatTimer = nullptr;
    QString m_channel;
    bool m_chainRunning = false;
    int m_passes = 0;
    // Disputes whose dialog is on screen: the passes leave them alone.
    QSet<QString> m_openDisputes;
    QStringList m_stuck;
    quint64 m_reloadTickets = 0;
    quint64 m_reloadApplied = 0;
};
