pragma ComponentBehavior: Bound
import QtQuick
import Quintova.Kit

// A text that does something when clicked; Tab reaches it and Enter or Space presses it.
// Screen readers meet it as a link.
Text {
    id: link

    property string accessibleDescription

    signal clicked

    color: Theme.primary
    font: Theme.caption
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
    activeFocusOnTab: true

    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.description: accessibleDescription
    Accessible.focusable: true
    Accessible.onPressAction: link.clicked()

    Keys.onReturnPressed: link.clicked()
    Keys.onEnterPressed: link.clicked()
    Keys.onSpacePressed: link.clicked()

    HoverHandler {
        id: hover

        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: link.clicked()
    }

    Rectangle {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        width: link.contentWidth
        height: 1
        color: link.color
        visible: hover.hovered
    }
    // The keyboard focus ring.
    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -3
        radius: Theme.radiusXs
        color: "transparent"
        border.width: 2
        border.color: Theme.secondary
        visible: link.activeFocus
    }
}
