#include "fuzz_input.h"
#include "orders/order.h"
#include "orders/order_view.h"

#include <exception>

// An order as the backend's list, a realtime notice or a marketplace sends it,
// then shown the way the board and the card show it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = fuzzJson(data, size);
    QJsonArray orders = doc.array();
    if (doc.isObject()) {
        orders.append(doc.object());
    }
    for (const QJsonValue &value : std::as_const(orders)) {
        try {
            const Order order = Order::fromJson(value.toObject());
            (void)order.toJson();
            (void)OrderView::detail(order, QDateTime::currentDateTime(), false);
        } catch (const std::exception &) {
        }
    }
    return 0;
}
