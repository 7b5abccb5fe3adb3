/*
 * Fetches the order queue from the backend and opens the counter order page, each as a coroutine
 * that suspends while it waits. The fetch repeats until an answer arrives or the session it began
 * in ends, and hands the orders to the intake loop for merging. The counter flow covers its
 * request with an overlay, then either shows an error toast or passes the address on to be opened.
 */
#include "orders/order_controller.h"

#include "accounts/session_state.h"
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

void OrderController::setRetryDelay(std::chrono::milliseconds delay)
{
    retryDelay() = delay;
}

QCoro::Task<> OrderController::doGetOrders()
{
    // A sign-out while this waits ends it: the orders belonged to the
    // previous session.
    const QPointer<OrderController> self(this);
    const quint64 epoch = SessionEvents::instance().epoch();
    // The pointer is tested first because the controller can be destroyed while the coroutine is
    // suspended, and no member may be used after that.
    auto sameSession = [&self, epoch] { return self && SessionEvents::instance().epoch() == epoch; };
    for (;;) {
        try {
            // Taken before the request goes out, and anew on each try, so that the mark belongs to
            // the moment this answer was asked for.
            const IntakeLoop::ReloadMark mark = m_intake.markReload();
            OrderService service;
            QList<Order> orders = co_await service.getOrders();
            if (sameSession()) {
                m_intake.applyReload(std::move(orders), mark);
            }
            co_return;
        } catch (const std::exception &) {
        }
        // Tested before the wait and again after it, since the session can end during the request
        // or during the sleep.
        if (!sameSession()) {
            co_return;
        }
        co_await QCoro::sleepFor(retryDelay());
        if (!sameSession()) {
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
