/*
 * Fetches the reasons for cancelling one order from iFood and publishes them to QML. load() raises
 * the loading flag and starts the fetch coroutine, which looks the order up in the queue, awaits
 * the connector and passes the rows to finish(). A failure takes the same path with an empty list,
 * so loaded() tells that the attempt ended, not that it succeeded.
 */
#include "cancellation_reasons_loader.h"

#include "marketplaces/connectors/ifood_service.h"
#include "orders/orders_state.h"

#include <QTextStream>

void IfoodCancelReasonsLoader::setOrderId(const QVariant &orderId)
{
    m_orderId = orderId;
    Q_EMIT orderIdChanged();
}

void IfoodCancelReasonsLoader::load()
{
    // One fetch at a time: a second call is ignored, and an order id set meanwhile is used only by
    // a later load().
    if (m_loading)
        return;
    m_loading = true;
    Q_EMIT loadingChanged();
    auto running = fetch(this, m_orderId);
}

void IfoodCancelReasonsLoader::finish(QList<CancelReasonRow> reasons)
{
    m_reasons = std::move(reasons);
    // Cleared before the signals, so a handler can already call load() again.
    m_loading = false;
    Q_EMIT reasonsChanged();
    Q_EMIT loadingChanged();
    Q_EMIT loaded();
}

QCoro::Task<> IfoodCancelReasonsLoader::fetch(QPointer<IfoodCancelReasonsLoader> self, QVariant orderId)
{
    QList<CancelReasonRow> rows;
    bool ok = false;
    const qint64 id = orderId.toLongLong(&ok);
    const std::optional<Order> order = ok ? ordersQueue().value().getOrderById(id) : std::nullopt;
    if (order) {
        try {
            ProviderIfoodService connector;
            const QList<IfoodCancelReason> reasons = co_await connector.getCancelationReasons(*order);
            for (const IfoodCancelReason &reason : reasons) {
                rows.append(CancelReasonRow{reason.code, reason.description});
            }
        } catch (const std::exception &error) {
            QTextStream(stdout) << "Erro ao obter os motivos de cancelamento: " << error.what() << Qt::endl;
        }
    }
    // The loader may be destroyed during the await, which is why this static coroutine holds a
    // guarded pointer and its own copy of the id.
    if (self)
        self->finish(rows);
}
