pragma ComponentBehavior: Bound
import QtQuick
import Quintova.Kit
import Quintova.Connections

// "CancellationReasonDeliverymuch": the typed reason for cancelling an order of Delivery
// Much and of the marketplaces served by the backend; answers the text.
AlertDialog {
    objectName: "cancellationReasonDeliverymuch"
    width: Math.min(maxWidth, windowWidth - 80)
    content: body

    Component {
        id: body

        CancellationTextReason {
            prompt: "Digite o motivo do cancelamento"
        }
    }
}
