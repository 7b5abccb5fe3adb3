pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// "ifoodCancellationReason": the reasons iFood accepts for cancelling this order, loaded
// when the dialog opens; answers {code, description}.
AlertDialog {
    id: dialog

    property var orderId

    objectName: "cancellationReasonIfood"
    width: Math.min(maxWidth, windowWidth - 80)
    content: body

    Component {
        id: body

        ColumnLayout {
            id: form

            property var chosen: undefined

            signal done(var answer)

            spacing: 12

            IfoodCancelReasonsLoader {
                id: loader

                objectName: "reasonsLoader"
                orderId: dialog.orderId
                Component.onCompleted: load()
            }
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
                options: loader.reasons
                loading: loader.loading
                value: form.chosen
                labelOf: reason => reason.description
                onActivated: reason => form.chosen = reason
            }
            CustomButtonWidget {
                objectName: "reasonContinue"
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: "Continuar"
                callback: form.chosen === undefined ? null : () => form.done({
                                                                                 code: form.chosen.code,
                                                                                 description: form.chosen.description
                                                                             })
            }
        }
    }
}
