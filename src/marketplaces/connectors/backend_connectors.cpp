/*
 * Carries out stage changes for marketplaces reached through the backend. handleChangeStatus()
 * opens the overlay, asks for a reason when the order is being cancelled, and hands over to
 * changeStatus() or requestCancellation(). Both save through record() first and only then publish
 * the order, so a failed save leaves the queue as it was. The exception comes back to
 * handleChangeStatus(), which shows it and answers false.
 */
#include "marketplaces/connectors/backend_connectors.h"

#include "marketplaces/connectors/cancellation_reason.h"

#include "core/app_toasts.h"
#include "core/errors.h"
#include "core/ui_port.h"
#include "marketplaces/connectors/order_printing.h"
#include "marketplaces/provider_registry.h"
#include "orders/orders_state.h"

#include <QJsonObject>

namespace {

const QString kChangingStatus = QStringLiteral("Alterando o status do pedido...");

// One attempt whose failure reaches the caller. The order's JSON still
// carries its previous stage.
QCoro::Task<> record(Order order, QString status)
{
    QJsonObject payload;
    payload.insert(QStringLiteral("data"), order.toJson());
    payload.insert(QStringLiteral("status"), status);
    // The key is present either way, with JSON null for an order without a provider.
    payload.insert(QStringLiteral("provider_id"),
                   order.provider ? QJsonValue(order.provider->id) : QJsonValue(QJsonValue::Null));
    co_await ProviderRegistry::saveOrder(payload, 0, false);
}

} // namespace

void BackendConnector::showError(const std::exception &error) const
{
    // Only a CustomException has its own message shown; any other exception gets the fixed text.
    if (const auto *custom = dynamic_cast<const CustomException *>(&error)) {
        AppToasts().error(QStringLiteral("Ocorreu um erro ao processar sua solicitação"), custom->message());
    } else {
        AppToasts().error(QStringLiteral("Falha ao alterar o status do pedido"),
                          QStringLiteral("Tente novamente"));
    }
}

void ProviderAiPedeService::showError(const std::exception &) const
{
    AppToasts().error(QStringLiteral("Erro ao alterar o status do pedido, tente novamente"));
}

QCoro::Task<> BackendConnector::changeStatus(Order order, OrderStatusEnum status)
{
    // Stays outside the try block so that a failed save reaches the caller, with the order neither
    // moved nor printed.
    co_await record(order, OrderStatuses::name(status));
    try {
        order.status = status;
        publishRemoveAndAppend(order);
        if (status == OrderStatusEnum::confirmed) {
            ConnectorPrinting::printOrder(order);
        }
    } catch (const std::exception &) {
        // Recorded: what the screen makes of it does not undo that.
    }
}

QCoro::Task<> BackendConnector::requestCancellation(Order order, QString reason)
{
    // Set before record() takes its copy, so the order being serialised already has the reason.
    order.cancellationReason = reason;
    co_await record(order, OrderStatuses::name(OrderStatusEnum::cancelled));
    order.status = OrderStatusEnum::cancelled;
    publishRemoveAndAppend(order);
}

QCoro::Task<bool> BackendConnector::handleChangeStatus(Order order, OrderStatusEnum status)
{
    std::optional<Order> queued;
    // Used by the cancellation branch alone, which prefers the queue's copy; changeStatus() gets
    // the order as passed in.
    if (order.id) {
        queued = ordersQueue().value().getOrderById(*order.id);
    }
    uiPort().openOverlay(kChangingStatus);
    try {
        if (status == OrderStatusEnum::cancelled) {
            const std::optional<QString> reason = co_await askCancellationReason();
            if (!reason) {
                // askCancellationReason() has closed the overlay already; QmlUiPort ignores a
                // second close.
                uiPort().closeOverlay();
                co_return false;
            }
            // Put back for the save, after the dialog had taken it down.
            uiPort().openOverlay(kChangingStatus);
            Order target = queued ? *queued : order;
            co_await requestCancellation(std::move(target), *reason);
        } else {
            co_await changeStatus(std::move(order), status);
        }
    } catch (const std::exception &error) {
        showError(error);
        uiPort().closeOverlay();
        co_return false;
    }
    uiPort().closeOverlay();
    co_return true;
}
