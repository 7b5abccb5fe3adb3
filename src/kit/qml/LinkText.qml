pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit

// A text that does something when clicked; Tab reaches it and Enter or Space presses it.
AbstractButton {
    id: link

    property color color: Theme.primary
    property string accessibleDescription

    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    font: Theme.caption

    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.description: accessibleDescription

    Keys.onReturnPressed: event => {
        link.clicked();
        event.accepted = true;
    }
    Keys.onEnterPressed: event => {
        link.clicked();
        event.accepted = true;
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -3
        radius: Theme.radiusXs
        color: "transparent"
        border.width: 2
        border.color: Theme.secondary
        visible: link.visualFocus
    }
    contentItem: Text {
        text: link.text
        font: link.font
        color: link.color
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
}
