import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit

// A round icon button with a tooltip, which is also its name for screen readers;
// the description says whom or what it acts on.
AbstractButton {
    id: button

    property string asset
    property color iconColor: Theme.text
    property string tip
    property string accessibleDescription

    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: tip
    Accessible.description: accessibleDescription

    ToolTip.visible: (hovered || visualFocus) && tip.length > 0
    ToolTip.text: tip
    ToolTip.delay: 400

    Keys.onReturnPressed: event => {
        button.clicked();
        event.accepted = true;
    }
    Keys.onEnterPressed: event => {
        button.clicked();
        event.accepted = true;
    }

    background: Rectangle {
        radius: Theme.radiusFull
        color: button.pressed ? Theme.border : button.hovered ? Theme.surfaceVariant : "transparent"
        // The keyboard focus ring.
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.secondary
    }
    contentItem: Item {
        TintedIcon {
            anchors.centerIn: parent
            width: 20
            height: 20
            asset: button.asset
            color: button.iconColor
        }
    }
}
