#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// What the storefront order's cancel dialog shows and answers.
class StorefrontCancel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static StorefrontCancel *create(QQmlEngine *, QJSEngine *);
    // The cancel dialog in the dialog registry.
    static void registerDialogs();

    // "Cancelar o pedido #{displayId}?" for the queued order of that id.
    Q_INVOKABLE static QString title(const QVariant &orderId);
    // The confirmation: {"reason": the trimmed text}, or true when only blanks were typed.
    Q_INVOKABLE static QVariant answer(const QString &reason);

private:
    using QObject::QObject;
};
