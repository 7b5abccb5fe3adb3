#pragma once

#include "orders/order.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// Keeps the orders queue current while a user is signed in: the polling,
// connection refresh and heartbeat timers, the event-processing passes and
// the realtime notices.
class IntakeLoop : public QObject
{
    Q_OBJECT

public:
    struct Ports
    {
        // Opens the new-order pop-up (or queues it behind the open one).
        std::function<void(qint64)> showOrder;
        // Prints the order's ticket on every configured printer.
        std::function<void(Order)> printOrder;
    };

    struct Timings
    {
        std::chrono::milliseconds poll{30000};
        std::chrono::milliseconds refresh{420000};
        std::chrono::milliseconds heartbeat{60000};
        std::chrono::milliseconds nextPass{5000};
        std::chrono::milliseconds nextPassAfterFailure{15000};
        std::chrono::milliseconds sentMarkLife{5000};
    };

    static IntakeLoop &instance();

    // The bound ports; each is bound where its subsystem starts.
    Ports &ports() { return m_ports; }
    void setPorts(Ports ports) { m_ports = std::move(ports); }
    void setTimings(Timings timings) { m_timings = timings; }

    // The home screen started: timers (unless running), the pass chain
    // (exactly one per process) and the realtime channel of the user.
    void start();
    // Signing out: the timers stop and are forgotten, the channel closes and
    // the shared lists empty. The pass chain goes on, finding nothing.
    void stop();

    // One realtime "order_update" message (its "payload" holds the order).
    void handleNotice(const QJsonObject &message);
    // One walk over the unhandled events; answers whether one failed.
    QCoro::Task<bool> runPass();
    // One polling tick over the connections to poll.
    QCoro::Task<> pollTick();

    bool chainRunning() const { return m_chainRunning; }
    int passesRun() const { return m_passes; }

private:
    QCoro::Task<> passChain();
    QCoro::Task<> clearOldSentMarks();
    void showOrQueue(qint64 id);

    Ports m_ports;
    Timings m_timings;
    QTimer *m_pollTimer = nullptr;
    QTimer *m_refreshTimer = nullptr;
    QTimer *m_heartbeatTimer = nullptr;
    QString m_channel;
    bool m_chainRunning = false;
    int m_passes = 0;
};
