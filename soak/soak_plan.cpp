#include "soak_plan.h"

#include <QRandomGenerator>

#include <algorithm>

namespace soak {

const QStringList &sources()
{
    static const QStringList names{QStringLiteral("storefront"),   QStringLiteral("ifood"),
                                   QStringLiteral("deliverymuch"), QStringLiteral("anotaai"),
                                   QStringLiteral("aipede"),       QStringLiteral("maisdelivery"),
                                   QStringLiteral("uairango")};
    return names;
}

namespace {
// Display ids of the soak's orders: six digits, unique within a run, far from the demo shop's own.
constexpr int kFirstDisplayId = 700001;
} // namespace

Plan makePlan(const PlanOptions &options)
{
    Plan plan;
    QRandomGenerator random(options.seed);
    const double intervalMs = 1000.0 / options.rate;
    for (int i = 0; i < options.orders; ++i) {
        PlannedOrder order;
        order.dueMs = qRound64(i * intervalMs);
        order.provider = sources().at(static_cast<int>(random.bounded(sources().size())));
        order.displayId = QString::number(kFirstDisplayId + i);
        order.arrivesConfirmed = random.bounded(2) == 0;
        const bool later = random.bounded(5) < 2;
        if (!order.arrivesConfirmed && later && options.lateConfirm.contains(order.provider))
            order.confirmAfterMs = 10'000 + static_cast<int>(random.bounded(50'000));
        plan.orders.append(order);
    }
    plan.sendingMs = plan.orders.isEmpty() ? 0 : plan.orders.last().dueMs;
    if (!options.faults || options.orders == 0)
        return plan;

    // Spread over the sending time: a realtime drop about every 150 orders, a burst on each path
    // about every 500, the desk killed halfway; its start again meets a failing orders list.
    const double span = std::max<qint64>(plan.sendingMs, 1);
    const int drops = std::max(1, options.orders / 150);
    for (int j = 0; j < drops; ++j)
        plan.faults.append({qRound64((j + 0.3) * span / drops), FaultKind::RealtimeDrop, 0});
    const int bursts = std::max(1, options.orders / 500);
    for (int j = 0; j < bursts; ++j) {
        const double block = span / bursts;
        // Short store bursts end within the desk's own retries; long ones outlast them.
        plan.faults.append({qRound64((j + 0.2) * block), FaultKind::StoreBurst, j % 2 == 0 ? 8 : 25});
        plan.faults.append({qRound64((j + 0.4) * block), FaultKind::IfoodPollBurst, 45});
        plan.faults.append({qRound64((j + 0.75) * block), FaultKind::OrdersListBurst, 30});
    }
    const qint64 kill = qRound64(span / 2);
    plan.faults.append({kill, FaultKind::DeskKill, 0});
    plan.faults.append({kill + options.downSeconds * 1000LL, FaultKind::OrdersListBurst, 15});
    plan.faults.append({kill + options.downSeconds * 1000LL, FaultKind::DeskStart, 0});
    std::stable_sort(plan.faults.begin(), plan.faults.end(),
                     [](const PlannedFault &a, const PlannedFault &b) { return a.dueMs < b.dueMs; });
    return plan;
}

QString faultName(FaultKind kind)
{
    switch (kind) {
    case FaultKind::RealtimeDrop:
        return QStringLiteral("realtime drop");
    case FaultKind::StoreBurst:
        return QStringLiteral("5xx burst on POST /api/orders");
    case FaultKind::IfoodPollBurst:
        return QStringLiteral("5xx burst on iFood polling");
    case FaultKind::OrdersListBurst:
        return QStringLiteral("5xx burst on GET /api/orders");
    case FaultKind::DeskKill:
        return QStringLiteral("desk killed (SIGKILL)");
    case FaultKind::DeskStart:
        return QStringLiteral("desk started again");
    }
    return {};
}

} // namespace soak
