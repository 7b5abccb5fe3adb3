import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit
import Quintova.Printing

// The full card's printer button: shown when a printer is configured, it
// asks which one and prints one copy there.
AbstractButton {
    id: button

    property real orderId: 0

    objectName: "printOrderButton"
    visible: Printers.count > 0
    implicitWidth: 48
    implicitHeight: 48
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    onClicked: dialog.open()

    Accessible.role: Accessible.Button
    Accessible.name: "Imprimir pedido"

    ToolTip.visible: hovered
    ToolTip.text: "Imprimir pedido (Ctrl+P)"

    Keys.onReturnPressed: event => {
        button.clicked();
        event.accepted = true;
    }
    Keys.onEnterPressed: event => {
        button.clicked();
        event.accepted = true;
    }

    // The open order's card holds the only print button on screen.
    Shortcut {
        sequence: "Ctrl+P"
        enabled: button.visible && !dialog.visible
        onActivated: button.clicked()
    }

    background: Rectangle {
        radius: Theme.radiusSm
        color: button.hovered ? Qt.alpha(Theme.text, 0.08) : "transparent"
        border.color: button.visualFocus ? Theme.secondary : Theme.outline
        border.width: button.visualFocus ? 2 : 1
    }
    contentItem: Item {
        TintedIcon {
            anchors.centerIn: parent
            width: 22
            height: 22
            asset: "assets/images/icons/printer.png"
            color: Theme.text
        }
    }

    PrintOrderDialog {
        id: dialog

        orderId: button.orderId
        // Back to the order, on the button that asked.
        onClosed: button.forceActiveFocus()
    }
}
