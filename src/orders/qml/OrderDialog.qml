pragma ComponentBehavior: Bound
import QtQuick
import Quintova.Kit
import Quintova.Orders

// The full card in a dialog: opened from a compact card ("orderDetails")
// and as the new-order pop-up ("orderPopup"). A stage change that goes
// through closes it; so does the order leaving the queue.
AlertDialog {
    id: dialog

    required property real orderId
    // The order itself, when the caller has it (it may not be on the desk).
    property var order: undefined
    property int pendingRequest: 0
    // The card shown, once loaded.
    property Item card: null

    objectName: "orderDialog"
    responsive: true
    maxWidth: Math.min(windowWidth * 0.9, 1200)
    maxHeight: windowHeight * 0.8
    content: cardComponent
    // The dialog takes the keyboard focus on its card, not on a button: Enter typed for
    // something else never confirms; Tab reaches the first stage action, Esc closes.
    onOpened: if (card) card.forceActiveFocus()

    Component {
        id: cardComponent

        OrderWidget {
            id: widget

            // AlertDialog closes with what this answers.
            signal done(var answer)

            orderId: dialog.orderId
            fallback: dialog.order
            Component.onCompleted: {
                dialog.card = widget;
                if (dialog.opened)
                    widget.forceActiveFocus();
            }
            actions: true
            windowWidth: dialog.windowWidth
            // Room left by the title row and the margins (and a sheet's grab bar).
            maxHeight: dialog.sheet ? dialog.windowHeight * 0.95 - 112 : dialog.maxHeight - 100
            onStageChosen: status => dialog.pendingRequest = OrdersUi.changeStatus(dialog.orderId, status, dialog.order)
            onPresentChanged: {
                // The order left the queue: close right after the next frame. Through the
                // card's own signal, the call is dropped when the card is gone by then.
                // Qt 6.4's type info declares Qt.callLater as a QJSValue property.
                if (!widget.present)
                    Qt.callLater(widget.done, undefined); // qmllint disable type
            }
        }
    }

    Connections {
        target: OrdersUi

        function onChangeStatusFinished(request: int, changed: bool) {
            if (request === dialog.pendingRequest && changed)
                dialog.reply(true);
        }
    }
}
