pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Storefront

// "storefrontCancel": confirms cancelling a storefront order, with an optional reason the
// customer will read. Answers {reason} (trimmed) or true to cancel, false to go back;
// dismissing it also goes back.
AlertDialog {
    id: dialog

    property var orderId

    objectName: "cancelStorefrontOrderDialog"
    title: StorefrontCancel.title(dialog.orderId)
    dismissible: true
    showCloseButton: false
    maxWidth: 440
    content: body

    Component {
        id: body

        ColumnLayout {
            id: form

            signal done(var answer)

            spacing: 12

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: "O cliente vê o cancelamento na página de acompanhamento. Não dá para desfazer."
                font: Theme.subHeader
                color: Theme.text
                wrapMode: Text.Wrap
            }
            CustomTextFieldWidget {
                id: reason

                objectName: "storefrontCancelReason"
                Layout.fillWidth: true
                lines: 2
                hint: "Motivo (opcional). Ex.: acabou o ingrediente"
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 4
                spacing: 12

                CustomButtonWidget {
                    objectName: "storefrontCancelBack"
                    text: "Voltar"
                    outlined: true
                    callback: () => form.done(false)
                }
                CustomButtonWidget {
                    objectName: "storefrontCancelConfirm"
                    text: "Cancelar pedido"
                    color: Theme.danger
                    callback: () => form.done(StorefrontCancel.answer(reason.text))
                }
            }
        }
    }
}
