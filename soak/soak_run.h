#pragma once

#include "backend_client.h"
#include "soak_figures.h"
#include "soak_plan.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

class PrivateCups;

namespace soak {

struct RunOptions
{
    PlanOptions plan;
    QString binDir;          // where quintova and quintova-devserver are
    int settleSeconds = 120; // the longest wait for the desk to catch up after the last order
    int quietSeconds = 20;   // once caught up, how long to keep watching for doubles
    bool keep = false;       // keep the run's folder even when it passes
};

// Ctrl+C or SIGTERM ends the run early (exit 2, the run's folder kept).
void stopOnInterrupt();

// One soak run: a private backend, printer and desk home; orders and faults as planned; the count.
class SoakRun
{
public:
    explicit SoakRun(RunOptions options);
    ~SoakRun();

    // 0: every order alerted and every confirmed order printed exactly once; 1: not so; 2: the run
    // could not be made.
    int exec();

private:
    struct Placed
    {
        PlannedOrder plan;
        bool placed = false;
        qint64 placedAtMs = 0;
        qint64 orderId = 0; // the backend's id
        QString ifoodId;    // iFood's order id, for iFood orders
        bool confirmedLater = false;
    };

    bool prepare();
    bool startBackend();
    bool writeDeskStorage();
    QProcessEnvironment deskEnvironment() const;
    bool startDesk();
    void killDesk();
    void stopDesk();
    bool realtimeJoined();
    bool waitFor(const std::function<bool()> &condition, int timeoutMs);
    void pump(int ms);

    void send();
    void place(int index);
    void confirmLater(Placed &order);
    void apply(const PlannedFault &fault);
    void burst(const QString &method, const QString &path, int seconds);
    void watchDesk();
    bool backendAlive();
    void watchRealtime();
    void settle();
    void resolveIfoodOrders();
    bool caughtUp(const JournalTally &journal, int sinkFiles) const;
    int sinkFileCount() const;
    QList<SentOrder> sentOrders() const;

    void note(const QString &line);
    qint64 sinceStart() const { return m_clock.elapsed(); }

    RunOptions m_options;
    Plan m_plan;
    QTemporaryDir m_root;
    QFile m_log;
    QElapsedTimer m_clock;
    std::unique_ptr<PrivateCups> m_cups;
    QProcess m_backend;
    std::unique_ptr<BackendClient> m_client;
    std::unique_ptr<QProcess> m_desk;
    bool m_deskDown = false; // killed on purpose, not started again yet
    int m_deskStarts = 0;
    int m_deskCrashes = 0;
    qint64 m_ownerId = 0;
    QString m_journalDir;
    QList<Placed> m_orders;
    std::multimap<qint64, int> m_pendingConfirmations; // due time since sending began -> order index
    qint64 m_sendingStartMs = 0;
    // Realtime watch: whether the desk's channel is joined, since when, and the time spent without it.
    bool m_joined = false;
    qint64 m_joinChangeMs = 0;
    qint64 m_lastRealtimeCheckMs = -1;
    qint64 m_withoutRealtimeMs = 0;
    int m_faultsApplied = 0;
    int m_placeFailures = 0;
    int m_unanswered = 0; // backend calls in a row without an answer
    bool m_backendLost = false;
};

} // namespace soak
