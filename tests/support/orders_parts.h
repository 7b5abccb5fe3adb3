#pragma once

#include "orders/event_store.h"
#include "orders/intake_loop.h"
#include "orders/order_alerting.h"
#include "orders/order_controller.h"
#include "orders/order_journal.h"
#include "orders/order_ledger.h"
#include "platform/realtime_client.h"

#include <QTemporaryDir>

// The orders core's objects, built as the desk builds them, writing to a
// folder of their own. A test builds one per case instead of resetting
// process-wide state.
struct OrdersParts
{
    QTemporaryDir folder;
    RealtimeClient realtime;
    OrderJournal journal{folder.path() + QStringLiteral("/journal")};
    OrderLedger ledger{journal};
    EventStore events{folder.path() + QStringLiteral("/events")};
    OrderAlerting alerting{ledger};
    IntakeLoop intake{{journal, ledger, events, alerting, realtime}};
    OrderController orderController{intake};

    EventKeeping keeping() { return {events, journal}; }
};
