pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// "ifoodAcceptCancellationReason": the reason for accepting iFood's cancellation request,
// among the ones the dispute allows that the desk knows; answers the code.
AlertDialog {
    id: dialog

    property var reasons: []

    objectName: "acceptCancellationReasonIfood"
    width: Math.min(maxWidth, windowWidth - 80)
    content: body

    Component {
        id: body

        ColumnLayout {
            id: form

            property var chosen: undefined

            signal done(var answer)

            spacing: 12

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: "Selecione o motivo do cancelamento"
                font: Theme.subHeader
                color: Theme.text
                wrapMode: Text.Wrap
            }
            CancellationSearchSelect {
                Layout.fillWidth: true
                options: CancellationTexts.offered(dialog.reasons)
                value: form.chosen
                labelOf: code => CancellationTexts.label(code)
                onActivated: code => form.chosen = code
            }
            CustomButtonWidget {
                objectName: "reasonContinue"
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: "Continuar"
                callback: form.chosen === undefined ? null : () => form.done(form.chosen)
            }
        }
    }
}
