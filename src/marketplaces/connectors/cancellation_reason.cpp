/*
 * Asks for the cancellation reason through the UI port and turns the answer into an optional text.
 */
#include "marketplaces/connectors/cancellation_reason.h"

#include "core/ui_port.h"

#include <QVariantMap>

QCoro::Task<std::optional<QString>> askCancellationReason()
{
    uiPort().closeOverlay();
    QVariantMap args;
    args.insert(QStringLiteral("title"), QStringLiteral("Motivo do cancelamento"));
    const QVariant answer =
        co_await uiPort().openDialog(QStringLiteral("CancellationReasonDeliverymuch"), args);
    // An invalid answer and an empty text both end as no reason.
    const QString reason = answer.isValid() ? answer.toString() : QString();
    if (reason.isEmpty()) {
        co_return std::nullopt;
    }
    co_return reason;
}
