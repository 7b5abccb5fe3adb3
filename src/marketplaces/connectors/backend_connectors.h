#pragma once

#include "orders/order.h"
#include "orders/order_status_enum.h"

#include <QCoroTask>

#include <exception>

// The marketplaces the desk reaches through the backend alone: a stage
// change made at the desk is recorded with the backend (one attempt), which
// carries it on to the marketplace. They differ only in the error toast.
class BackendConnector
{
public:
    virtual ~BackendConnector() = default;

    // The entry of a stage change: runs it under the waiting overlay and
    // answers whether it went through. Failures are shown here as a toast
    // and answer false, as does a dismissed reason dialog.
    QCoro::Task<bool> handleChangeStatus(Order order, OrderStatusEnum status);

    // Records any stage but cancelled; on success the card moves to the
    // bottom of its new column and a confirmed order prints.
    QCoro::Task<> changeStatus(Order order, OrderStatusEnum status);
    // Records a cancellation, the typed reason as the order's own.
    QCoro::Task<> requestCancellation(Order order, QString reason);

protected:
    virtual void showError(const std::exception &error) const;
};

class ProviderAnotaAIService final : public BackendConnector
{
};

class ProviderUaiRangoService final : public BackendConnector
{
};

class ProviderMaisDeliveryService final : public BackendConnector
{
};

class ProviderAiPedeService final : public BackendConnector
{
protected:
    // One text whatever went wrong.
    void showError(const std::exception &error) const override;
};
