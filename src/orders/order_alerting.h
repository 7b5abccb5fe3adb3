#pragma once

#include "orders/order.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

class OrderLedger;

namespace AlertStateNs {
Q_NAMESPACE
// The state the top bar's alert button shows.
enum class EstadoDoAviso
{
    completo,
    semSom,
    mudo
};
Q_ENUM_NS(EstadoDoAviso)
} // namespace AlertStateNs

// New-order alerting: brings the window forward, rings and opens each new
// order in a pop-up, one at a time; orders that arrive meanwhile wait in
// ordersToShow. Whether an order was alerted or printed already is the
// ledger's to say.
class OrderAlerting
{
public:
    struct Ports
    {
        std::function<void()> playSound;       // the notification sound, once
        std::function<void()> raiseWindow;     // shows and focuses a hidden or minimised window
        std::function<void(Order)> printOrder; // the automatic print (it checks "auto_printer")
        std::function<bool()> homeScreenAlive;
    };

    explicit OrderAlerting(OrderLedger &ledger) : m_ledger(ledger) {}
    OrderAlerting(const OrderAlerting &) = delete;
    OrderAlerting &operator=(const OrderAlerting &) = delete;

    OrderLedger &ledger() { return m_ledger; }

    // The bound ports; each is bound where its subsystem starts.
    Ports &ports() { return m_ports; }
    void setPorts(Ports ports) { m_ports = std::move(ports); }

    // Opens the pop-up for the order (through the "orderPopup" dialog of the
    // UI port) and, once it closes, the next waiting order.
    QCoro::Task<> showOrder(qint64 id);

    // The automatic print of an order for its confirmation, once per order
    // whichever path asks first (the ledger remembers across restarts).
    void printOnce(const Order &order);

    // The notification sound, once, unless "sound_enabled" is off (the
    // new-order pop-up and a cancellation dispute ring alike).
    void playSound() const;

    // Whether a new order opens a pop-up now ("order_popup" on and the user
    // may see orders).
    static bool mayPopUp();

    // The pop-up's title: "Pedido #{display_id} via {marketplace}".
    static QString popupTitle(const Order &order);

    using EstadoDoAviso = AlertStateNs::EstadoDoAviso;
    static EstadoDoAviso estadoDoAviso();
    static QString tooltip(EstadoDoAviso estado);
    static QColor tone(EstadoDoAviso estado, bool dark);

    // The button's menu: each switch is stored; the sound cannot be switched
    // while pop-ups are off.
    static QCoro::Task<> toggleOrderPopup();
    static QCoro::Task<> toggleSound();

private:
    QCoro::Task<> showNext();

    OrderLedger &m_ledger;
    Ports m_ports;
};
