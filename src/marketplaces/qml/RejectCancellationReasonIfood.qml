pragma ComponentBehavior: Bound
import QtQuick
import Quintova.Kit
import Quintova.Connections

// "ifoodRejectCancellationReason": why the shop refuses iFood's cancellation request;
// answers the text.
AlertDialog {
    objectName: "rejectCancellationReasonIfood"
    width: Math.min(maxWidth, windowWidth - 80)
    content: body

    Component {
        id: body

        CancellationTextReason {
            prompt: "Digite o motivo da rejeição"
        }
    }
}
