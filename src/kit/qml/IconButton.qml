pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit

// A button drawn as an icon alone; its tooltip is also its name for screen readers, so
// it always has one.
AbstractButton {
    id: button

    required property string toolTip
    // An icon asset path under assets/, drawn in `color`.
    property string asset
    property color color: Theme.text
    property real iconSize: 22
    property string accessibleDescription

    implicitWidth: iconSize + 8
    implicitHeight: iconSize + 8
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: toolTip
    Accessible.description: accessibleDescription

    ToolTip.visible: hovered && toolTip !== ""
    ToolTip.text: toolTip
    ToolTip.delay: 500

    Keys.onReturnPressed: event => {
        button.clicked();
        event.accepted = true;
    }
    Keys.onEnterPressed: event => {
        button.clicked();
        event.accepted = true;
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        radius: Theme.radiusSm
        color: button.hovered ? Qt.alpha(Theme.text, 0.08) : "transparent"
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.secondary
    }
    contentItem: Item {
        TintedIcon {
            anchors.centerIn: parent
            width: button.iconSize
            height: button.iconSize
            asset: button.asset
            color: button.color
        }
    }
}
