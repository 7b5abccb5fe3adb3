import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit

// A round icon button with a tooltip.
AbstractButton {
    id: button

    property string asset
    property color iconColor: Theme.text
    property string tip

    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true

    ToolTip.visible: hovered && tip.length > 0
    ToolTip.text: tip
    ToolTip.delay: 400

    background: Rectangle {
        radius: Theme.radiusFull
        color: button.pressed ? Theme.border : button.hovered ? Theme.surfaceVariant : "transparent"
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
