pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Printing

// The print dialog of an order: one copy on the chosen configured printer,
// whatever the automatic-printing setting says.
Popup {
    id: dialog

    property real orderId: 0

    objectName: "printOrderDialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(400, (parent ? parent.width : 500) - 80)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 24

    onAboutToShow: printerSelect.value = Printers.count > 0 ? 0 : undefined
    onOpened: printerSelect.forceActiveFocus()

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radiusLg
        border.width: Theme.dark ? 1 : 0
        border.color: Theme.border
    }

    // Deferred or not, the id stays: this template has no default content item to replace.
    // qmllint disable deferred-property-id
    contentItem: ColumnLayout {
    // qmllint enable deferred-property-id
        spacing: 16
        // Enter on the printer prints, as "Imprimir" does.

        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "Selecione uma impressora"
            font: Theme.header
            color: Theme.text
        }
        CustomSelectWidget {
            id: printerSelect

            objectName: "printOrderPrinter"
            Layout.fillWidth: true
            options: Array.from(Printers.names, (name, index) => index)
            hint: "Selecione uma impressora"
            labelOf: index => Printers.names[index] ?? ""
            onActivated: chosen => value = chosen
            onAccepted: printButton.clicked()
        }
        CustomButtonWidget {
            id: printButton

            objectName: "printOrderButton"
            Layout.alignment: Qt.AlignRight
            text: "Imprimir"
            callback: () => {
                if (!printerSelect.hasValue)
                    return;
                Printers.printOnce(dialog.orderId, printerSelect.value);
                dialog.close();
            }
        }
    }

    DialogName {
        popup: dialog
        name: "Selecione uma impressora"
    }
}
