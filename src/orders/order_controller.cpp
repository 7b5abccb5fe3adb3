#include "orders/order_controller.h"

#include "core/controllers_manager.h"
#include "orders/balcao.h"
#include "orders/intake_loop.h"
#include "orders/order_service.h"
#include "orders/orders_state.h"
#include "storage/theme_repository.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QPointer>

namespace {

std::chrono::milliseconds &retryDelay()
{
    static std::chrono::milliseconds delay{5000};
    return delay;
}

} // namespace

OrderController &OrderController::instance()
{
    return sharedController<OrderController>();
}

void OrderController::setRetryDelay(std::chrono::milliseconds delay)
{
    retryDelay() = delay;
}

QCoro::Task<> OrderController::doGetOrders()
{
    // The controller is dropped at sign-out, possibly while this waits.
    const QPointer<OrderController> self(this);
    for (;;) {
        try {
            const IntakeLoop::ReloadMark mark = IntakeLoop::instance().markReload();
            OrderService service;
            QList<Order> orders = co_await service.getOrders();
            if (self) {
                IntakeLoop::instance().applyReload(std::move(orders), mark);
            }
            co_return;
        } catch (const std::exception &) {
        }
        co_await QCoro::sleepFor(retryDelay());
        if (!self) {
            co_return;
        }
    }
}

QCoro::Task<> OrderController::doAbrirBalcao()
{
    const std::optional<QString> theme = Balcao::themeFor(int(themeMode().value()));
    uiPort().openOverlay(QStringLiteral("Abrindo o lançamento de pedido..."));
    QString address;
    try {
        OrderService service;
        address = co_await service.criarLinkBalcao(theme);
    } catch (const CustomException &error) {
        uiPort().closeOverlay();
        toasts.error(QStringLiteral("Não foi possível abrir o balcão"), error.message());
        co_return;
    } catch (const std::exception &) {
        uiPort().closeOverlay();
        toasts.error(QStringLiteral("Não foi possível abrir o balcão"),
                     QStringLiteral("Tente de novo em instantes."));
        co_return;
    }
    uiPort().closeOverlay();
    co_await Balcao::abrirBalcao(QUrl(address), QCoreApplication::applicationFilePath());
}
