#include "orders_ui.h"

#include <QQmlEngine>

OrdersUi::OrdersUi(QObject *parent) : QObject(parent) {}

OrdersUi *OrdersUi::instance()
{
    static auto *ui = new OrdersUi;
    return ui;
}

OrdersUi *OrdersUi::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}
