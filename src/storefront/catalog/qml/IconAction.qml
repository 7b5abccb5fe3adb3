import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit

// A small icon button with its tooltip, which is also its name for screen readers (the
// description says what it acts on); `danger` turns it red under the pointer.
AbstractButton {
    id: action

    property string iconName
    property string tip
    property string accessibleDescription
    property bool danger: false

    implicitWidth: 32
    implicitHeight: 32
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: tip
    Accessible.description: accessibleDescription
    ToolTip.visible: (hovered || visualFocus) && tip !== ""
    ToolTip.text: tip
    ToolTip.delay: 400

    Keys.onReturnPressed: event => {
        if (enabled)
            action.clicked();
        event.accepted = true;
    }
    Keys.onEnterPressed: event => {
        if (enabled)
            action.clicked();
        event.accepted = true;
    }

    background: Rectangle {
        radius: Theme.radiusSm
        color: action.hovered ? Theme.surfaceVariant : "transparent"
        // The keyboard focus ring.
        border.width: action.visualFocus ? 2 : 0
        border.color: Theme.secondary
    }
    contentItem: Item {
        CatalogIcon {
            anchors.centerIn: parent
            name: action.iconName
            color: action.danger && action.hovered ? Theme.danger : Theme.mutedText
        }
    }
}
