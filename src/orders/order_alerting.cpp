/*
 * Alerts staff to new orders one at a time and derives the alert button's look from the stored
 * settings. showOrder prints a confirmed order, opens its pop-up and waits for it to close;
 * showNext then takes the following id from the shared waiting list, and the two call each other
 * until that list is empty. Settings, current user, queue and waiting list are shared state read
 * afresh at each step, while sound, window and printer are reached through ports that may be
 * unbound.
 */
#include "orders/order_alerting.h"

#include "accounts/current_user.h"
#include "accounts/session_state.h"
#include "core/ui_port.h"
#include "orders/order_ledger.h"
#include "orders/orders_state.h"
#include "storage/app_state.h"
#include "storage/setting_repository.h"

bool OrderAlerting::mayPopUp()
{
    const auto &user = currentUser().value();
    return settings().value().orderPopup && user && user->pode(Permissao::verPedidos);
}

void OrderAlerting::printOnce(const Order &order)
{
    const bool enabled = settings().value().autoPrinter;
    // The ledger is asked before the port is looked at, and is asked even when automatic printing
    // is off, which it learns from enabled.
    if (m_ledger.claimPrint(order, enabled) && m_ports.printOrder) {
        m_ports.printOrder(order);
    }
}

// Takes the first waiting id, if any, and shows it.
QCoro::Task<> OrderAlerting::showNext()
{
    QList<qint64> waiting = ordersToShow().value();
    if (waiting.isEmpty()) {
        co_return;
    }
    const qint64 next = waiting.takeFirst();
    // The shortened list is stored before the wait, so an id already taken is not taken again
    // while its pop-up is open.
    ordersToShow().set(waiting);
    co_await showOrder(next);
}

void OrderAlerting::playSound() const
{
    if (settings().value().soundEnabled && m_ports.playSound) {
        m_ports.playSound();
    }
}

QString OrderAlerting::popupTitle(const Order &order)
{
    const ProviderEnum provider = order.provider ? order.provider->provider : ProviderEnum::storefront;
    // One arg call fills both places in a single pass, so a "%2" inside the display id stays as it
    // is.
    return QStringLiteral("Pedido #%1 via %2").arg(order.displayId, Providers::label(provider));
}

QCoro::Task<> OrderAlerting::showOrder(qint64 id)
{
    const std::optional<Order> order = ordersQueue().value().getOrderById(id);
    if (!order) {
        // An order that has left the queue meanwhile is passed over, and the next waiting one gets
        // its turn.
        co_await showNext();
        co_return;
    }
    // An unbound port counts as a living home screen. Returning here leaves the waiting ids in
    // place.
    if (m_ports.homeScreenAlive && !m_ports.homeScreenAlive()) {
        co_return;
    }
    // Printing comes before the pop-up check, so a confirmed order is printed even when pop-ups
    // are off.
    if (order->status == OrderStatusEnum::confirmed) {
        printOnce(*order);
    }
    if (!mayPopUp()) {
        co_return;
    }
    newOrderPopupOpen().set(true);
    playSound();
    if (m_ports.raiseWindow) {
        m_ports.raiseWindow();
    }
    QVariantMap args;
    args.insert(QStringLiteral("orderId"), id);
    args.insert(QStringLiteral("title"), popupTitle(*order));
    // Remembered before the wait, to tell afterwards whether the session that opened the dialog is
    // still the current one.
    const quint64 epoch = SessionEvents::instance().epoch();
    co_await uiPort().openDialog(QStringLiteral("orderPopup"), args);
    if (SessionEvents::instance().epoch() != epoch) {
        // Closed by the sign-out, which emptied the waiting list already.
        co_return;
    }
    newOrderPopupOpen().set(false);
    co_await showNext();
}

OrderAlerting::EstadoDoAviso OrderAlerting::estadoDoAviso()
{
    const Setting &setting = settings().value();
    // With pop-ups off the state is mudo even if the sound setting is still on.
    if (!setting.orderPopup) {
        return EstadoDoAviso::mudo;
    }
    return setting.soundEnabled ? EstadoDoAviso::completo : EstadoDoAviso::semSom;
}

QString OrderAlerting::tooltip(EstadoDoAviso estado)
{
    switch (estado) {
    case EstadoDoAviso::completo:
        return QStringLiteral("Pedido novo abre na tela e toca o som");
    case EstadoDoAviso::semSom:
        return QStringLiteral("Som desativado — o pedido abre na tela, mas em silêncio");
    case EstadoDoAviso::mudo:
        return QStringLiteral("Pedido novo não abre nem toca — você só o verá na fila");
    }
    return {};
}

QColor OrderAlerting::tone(EstadoDoAviso estado, bool dark)
{
    switch (estado) {
    case EstadoDoAviso::completo:
        return QColor(dark ? 0xFF9A9899 : 0xFF6B6869);
    case EstadoDoAviso::semSom:
        return QColor(dark ? 0xFFFFB74D : 0xFFA05F00);
    case EstadoDoAviso::mudo:
        return QColor(dark ? 0xFFFF6B6B : 0xFFC62828);
    }
    return {};
}

QCoro::Task<> OrderAlerting::toggleOrderPopup()
{
    Setting setting = settings().value();
    setting.orderPopup = !setting.orderPopup;
    co_await SettingRepository().setSettingData(setting);
}

QCoro::Task<> OrderAlerting::toggleSound()
{
    Setting setting = settings().value();
    // The stored sound choice stays untouched while pop-ups are off, so it applies again once they
    // are switched back on.
    if (!setting.orderPopup) {
        co_return;
    }
    setting.soundEnabled = !setting.soundEnabled;
    co_await SettingRepository().setSettingData(setting);
}
