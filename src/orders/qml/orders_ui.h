#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// What the orders screens read and call.
class OrdersUi : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static OrdersUi *instance();
    static OrdersUi *create(QQmlEngine *, QJSEngine *);

private:
    explicit OrdersUi(QObject *parent = nullptr);
};
