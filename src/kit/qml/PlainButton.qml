import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit

// A button drawn by its own content item (a glyph and a word, an icon): the keyboard
// reaches it and Enter presses it, a ring shows its focus, and a screen reader calls it
// by `text` (or the tooltip).
AbstractButton {
    id: button

    property string toolTip
    property string accessibleDescription

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: text !== "" ? text : toolTip
    Accessible.description: accessibleDescription

    ToolTip.visible: (hovered || visualFocus) && toolTip !== ""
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

    // The keyboard focus ring.
    background: Rectangle {
        objectName: "focusRing"
        radius: Theme.radiusXs
        color: "transparent"
        border.width: 2
        border.color: Theme.secondary
        visible: button.visualFocus
    }
}
