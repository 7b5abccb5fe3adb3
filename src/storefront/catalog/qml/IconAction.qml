import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit

// A small icon button with its tooltip; `danger` turns it red under the pointer.
AbstractButton {
    id: action

    property string iconName
    property string tip
    property bool danger: false

    implicitWidth: 32
    implicitHeight: 32
    hoverEnabled: true
    ToolTip.visible: hovered && tip !== ""
    ToolTip.text: tip
    ToolTip.delay: 400

    background: Rectangle {
        radius: Theme.radiusSm
        color: action.hovered ? Theme.surfaceVariant : "transparent"
    }
    contentItem: Item {
        CatalogIcon {
            anchors.centerIn: parent
            name: action.iconName
            color: action.danger && action.hovered ? Theme.danger : Theme.mutedText
        }
    }
}
