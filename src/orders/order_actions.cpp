/*
 * Decides which stages staff may pick for an order and carries out the change. The offered list
 * passes a permission check, then comes from the marketplace and is reordered here. A change runs
 * as a coroutine: it is journaled, sent, followed by one poll of the order's provider, and closed
 * with a second journal entry and a toast. The overlay stays open from before the request until
 * after the poll.
 */
#include "orders/order_actions.h"

#include "accounts/current_user.h"
#include "core/app_toasts.h"
#include "core/errors.h"
#include "core/ui_port.h"
#include "orders/marketplace_port.h"
#include "orders/order_journal.h"

#include <QCoroTimer>

namespace OrderActions {

namespace {

std::chrono::milliseconds &ifoodPollDelay()
{
    static std::chrono::milliseconds delay{2000};
    return delay;
}

bool mayChange(const Order &order)
{
    // The order's own flag decides in both directions: true allows a user without the permission,
    // and false stops one who has it.
    if (order.canChangeStatus) {
        return *order.canChangeStatus;
    }
    const auto &user = currentUser().value();
    return user && user->pode(Permissao::alterarStatus);
}

} // namespace

void setIfoodPollDelay(std::chrono::milliseconds delay)
{
    ifoodPollDelay() = delay;
}

QList<OrderStatusEnum> statusesAvailable(const Order &order)
{
    if (!mayChange(order)) {
        return {};
    }
    QList<OrderStatusEnum> offered = marketplaces().statusesAvailable(order);
    // Cancelled goes back only if it was offered, and just once even if it was listed twice.
    if (offered.removeAll(OrderStatusEnum::cancelled) > 0) {
        offered.append(OrderStatusEnum::cancelled);
    }
    return offered;
}

QList<OrderStatusEnum> statusesNoCard(const Order &order)
{
    QList<OrderStatusEnum> offered = statusesAvailable(order);
    offered.removeAll(OrderStatusEnum::cancelled);
    return offered;
}

QCoro::Task<bool> changeStatus(OrderJournal *journal, Order order, OrderStatusEnum status)
{
    const AppToasts toasts;
    const std::optional<Provider> provider = order.provider.toOptional();
    // The order is moved into the request below, so the journal needs its own copy for the later
    // entries. writeDown refers to it by reference, which holds across suspensions because both
    // live in the coroutine's frame; journal itself must outlive the task.
    const Order journaled = order;
    auto writeDown = [journal, &journaled, status](const QString &event, std::optional<QString> error) {
        QJsonObject extra;
        extra.insert(QStringLiteral("status"), OrderStatuses::apiValue(status));
        if (error) {
            extra.insert(QStringLiteral("error"), *error);
        }
        journal->write(event, journaled, extra);
    };
    writeDown(QStringLiteral("stage_sent"), std::nullopt);
    const bool ifood = provider && provider->provider == ProviderEnum::ifood;
    uiPort().openOverlay(QStringLiteral("Alterando o status do pedido..."));
    try {
        const bool sent = co_await marketplaces().changeStatus(std::move(order), status);
        if (!sent) {
            uiPort().closeOverlay();
            co_return false;
        }
        if (provider) {
            if (ifood) {
                co_await QCoro::sleepFor(ifoodPollDelay());
            }
            // The change has been accepted by now, so a failing poll is swallowed; otherwise the
            // outer handlers would journal it as stage_failed.
            try {
                co_await marketplaces().polling(*provider);
            } catch (const std::exception &) {
            }
        }
        uiPort().closeOverlay();
        writeDown(QStringLiteral("stage_confirmed"), std::nullopt);
        toasts.success(ifood ? QStringLiteral("Sua solicitação foi enviada e está sendo processada.")
                             : QStringLiteral("O status do pedido foi atualizado."));
        co_return true;
    } catch (const CustomException &error) {
        uiPort().closeOverlay();
        writeDown(QStringLiteral("stage_failed"), error.message());
        toasts.error(error.title(), error.message());
    } catch (const std::exception &error) {
        uiPort().closeOverlay();
        writeDown(QStringLiteral("stage_failed"), QString::fromUtf8(error.what()));
        toasts.error(QStringLiteral("Falha na alteração do status do pedido"),
                     QStringLiteral("Tente novamente"));
    }
    co_return false;
}

} // namespace OrderActions
