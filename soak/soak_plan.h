#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace soak {

// Where orders come from: the shop's storefront and every marketplace of the demo shop.
const QStringList &sources();

struct PlannedOrder
{
    qint64 dueMs = 0; // after the start of sending
    QString provider;
    QString displayId;
    bool arrivesConfirmed = false;
    int confirmAfterMs = -1; // >= 0: the marketplace confirms it this long after placing it
};

enum class FaultKind
{
    RealtimeDrop,    // the backend closes every realtime socket
    StoreBurst,      // POST /api/orders answers 5xx (the desk storing iFood orders)
    IfoodPollBurst,  // iFood's event polling answers 5xx
    OrdersListBurst, // GET /api/orders answers 5xx
    DeskKill,        // kill -9 of the desk
    DeskStart,       // the desk started again
};

struct PlannedFault
{
    qint64 dueMs = 0;
    FaultKind kind = FaultKind::RealtimeDrop;
    int seconds = 0; // how long a burst lasts
};

struct PlanOptions
{
    int orders = 2000;
    double rate = 2.5; // orders per second
    quint32 seed = 1;
    QStringList lateConfirm = sources(); // whose created orders the marketplace may confirm later
    bool faults = true;
    int downSeconds = 10; // how long the desk stays dead
};

struct Plan
{
    QList<PlannedOrder> orders;
    QList<PlannedFault> faults; // by due time
    qint64 sendingMs = 0;       // when the last order is due
};

// Half the orders arrive confirmed; of the others, two in five (of the marketplaces in
// `lateConfirm`) are confirmed by the marketplace 10 to 60 seconds after they arrive.
Plan makePlan(const PlanOptions &options);

QString faultName(FaultKind kind);

} // namespace soak
