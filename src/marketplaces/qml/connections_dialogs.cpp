/*
 * Ties dialog names to QML files kept in the resources under one common prefix. The names must
 * match, letter for letter, the strings passed to openDialog, as DisputeDialogModel does for its
 * accept, reject and alternative dialogs.
 */
#include "connections_dialogs.h"

#include "core/dialog_registry.h"

#include <QUrl>

namespace ConnectionsDialogs {

void registerDialogs()
{
    const auto add = [](const char *name, const char *file) {
        DialogRegistry::registerDialog(
            QString::fromLatin1(name),
            QUrl(QStringLiteral("qrc:/qt/qml/Quintova/Connections/") + QString::fromLatin1(file)));
    };
    add("ifoodDispute", "DisputeDialog.qml");
    add("ifoodCancellationReason", "CancellationReasonIfood.qml");
    add("CancellationReasonDeliverymuch", "CancellationReasonDeliverymuch.qml");
    add("ifoodAcceptCancellationReason", "AcceptCancellationReasonIfood.qml");
    add("ifoodRejectCancellationReason", "RejectCancellationReasonIfood.qml");
    add("ifoodCancellationAlternative", "CancellationAlternativeIfood.qml");
}

} // namespace ConnectionsDialogs
