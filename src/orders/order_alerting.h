#pragma once

#include "orders/order.h"

#include <QColor>
#include <QCoroTask>
#include <QString>

#include <functional>

// New-order alerting: brings the window forward, rings and opens each new
// order in a pop-up, one at a time; orders that arrive meanwhile wait in
// ordersToShow.
namespace OrderAlerting {

struct Ports
{
    std::function<void()> playSound;       // the notification sound, once
    std::function<void()> raiseWindow;     // shows and focuses a hidden or minimised window
    std::function<void(Order)> printOrder; // the automatic print (it checks "auto_printer")
    std::function<bool()> homeScreenAlive;
};
// The bound ports; each is bound where its subsystem starts.
Ports &ports();
void setPorts(Ports ports);

// Opens the pop-up for the order (through the "orderPopup" dialog of the UI
// port) and, once it closes, the next waiting order.
QCoro::Task<> showOrder(qint64 id);

// Whether a new order opens a pop-up now ("order_popup" on and the user
// may see orders).
bool mayPopUp();

// The automatic print of an order for its confirmation, once per order
// whichever path asks first (the ledger remembers across restarts).
void printOnce(const Order &order);

// The notification sound, once, unless "sound_enabled" is off (the new-order
// pop-up and a cancellation dispute ring alike).
void playSound();

// The pop-up's title: "Pedido #{display_id} via {marketplace}".
QString popupTitle(const Order &order);

// The state the top bar's alert button shows.
enum class EstadoDoAviso
{
    completo,
    semSom,
    mudo
};
EstadoDoAviso estadoDoAviso();
QString tooltip(EstadoDoAviso estado);
QColor tone(EstadoDoAviso estado, bool dark);

// The button's menu: each switch is stored; the sound cannot be switched
// while pop-ups are off.
QCoro::Task<> toggleOrderPopup();
QCoro::Task<> toggleSound();

} // namespace OrderAlerting
