/*
 * Builds the question and the answer of the dialog that cancels a storefront order, and registers
 * that dialog under its name.
 */
#include "storefront_cancel.h"

#include "core/dialog_registry.h"
#include "orders/orders_state.h"

#include <QQmlEngine>

StorefrontCancel *StorefrontCancel::create(QQmlEngine *engine, QJSEngine *)
{
    return new StorefrontCancel(engine);
}

void StorefrontCancel::registerDialogs()
{
    DialogRegistry::registerDialog(
        QStringLiteral("storefrontCancel"),
        QUrl(QStringLiteral("qrc:/qt/qml/Quintova/Storefront/CancelStorefrontOrderDialog.qml")));
}

QString StorefrontCancel::title(const QVariant &orderId)
{
    bool ok = false;
    const qint64 id = orderId.toLongLong(&ok);
    // A queued order shows its displayId. A number not found in the queue shows itself, so 42
    // gives "#42", and a value that is not a number leaves nothing after the #.
    const auto order = ok ? ordersQueue().value().getOrderById(id) : std::nullopt;
    const QString displayId = order ? order->displayId : (ok ? QString::number(id) : QString());
    return QStringLiteral("Cancelar o pedido #%1?").arg(displayId);
}

QVariant StorefrontCancel::answer(const QString &reason)
{
    const QString trimmed = reason.trimmed();
    // A plain true still confirms the cancellation; it only carries no reason.
    if (trimmed.isEmpty())
        return true;
    QVariantMap answer;
    answer.insert(QStringLiteral("reason"), trimmed);
    return answer;
}
