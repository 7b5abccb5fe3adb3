pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit

// A filled (or outlined) button; `callback` is its action, and without one it is disabled. The label colour
// follows the background (Theme.buttonLabelColor).
AbstractButton {
    id: button

    // What a click does; null leaves the button disabled.
    property var callback: null
    // The background; undefined keeps the primary colour.
    property var color: undefined
    property bool outlined: false
    property url iconSource
    property bool iconAtEnd: false
    // Draws a one-colour icon in the label's colour; off for coloured images.
    property bool tintIcon: true
    // Replaces the label and icon when set.
    property Component content: null
    // Shown on hover; an icon-only button is named by it for screen readers.
    property string toolTip
    // What a screen reader says; the label, or the tooltip without one.
    property string accessibleName: text !== "" ? text : toolTip
    property string accessibleDescription

    readonly property color background_: !enabled ? Theme.disabled
                                                  : outlined ? "transparent"
                                                             : (color === undefined ? Theme.primary : color)
    readonly property color labelColor: {
        // Read here so that the binding follows a theme switch.
        const themed = [Theme.onPrimary, Theme.text];
        return !enabled ? Theme.mutedText : Theme.buttonLabelColor(outlined ? "transparent" : color);
    }

    enabled: callback !== null && callback !== undefined
    implicitHeight: 40
    implicitWidth: Math.max(implicitContentWidth + leftPadding + rightPadding, 64)
    horizontalPadding: 16
    verticalPadding: 0
    font: Theme.button
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: accessibleDescription

    ToolTip.visible: hovered && toolTip !== ""
    ToolTip.text: toolTip
    ToolTip.delay: 500

    // Space presses the button (the template's own); Enter does too.
    Keys.onReturnPressed: event => {
        if (enabled)
            clicked();
        event.accepted = true;
    }
    Keys.onEnterPressed: event => {
        if (enabled)
            clicked();
        event.accepted = true;
    }

    // The callback is a function the caller hands in; Qt 6.4 QML has no function-typed property.
    onClicked: if (callback) callback() // qmllint disable type

    background: Rectangle {
        radius: Theme.radiusSm
        color: button.background_
        border.width: button.outlined ? 1 : 0
        border.color: Theme.outline

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: button.labelColor
            opacity: button.pressed ? 0.16 : button.hovered ? 0.08 : 0
        }
        // The keyboard focus ring.
        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.width: 2
            border.color: Theme.secondary
            visible: button.visualFocus
        }
    }

    // Deferred or not, the id stays: this template has no default content item to replace.
    // qmllint disable deferred-property-id
    contentItem: Item {
    // qmllint enable deferred-property-id
        implicitWidth: custom.item ? custom.implicitWidth : row.implicitWidth
        implicitHeight: custom.item ? custom.implicitHeight : row.implicitHeight

        ComponentSlot {
            id: custom

            anchors.centerIn: parent
            width: implicitWidth
            height: implicitHeight
            component: button.content
        }

        RowLayout {
            id: row

            visible: custom.item === null
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: 8
            layoutDirection: button.iconAtEnd ? Qt.RightToLeft : Qt.LeftToRight

            Item {
                visible: String(button.iconSource) !== ""
                Accessible.ignored: true
                Layout.preferredHeight: 20
                Layout.preferredWidth: 20

                // One-colour icons take the label's colour.
                Image {
                    anchors.fill: parent
                    source: button.tintIcon ? Kit.tintedUrl(button.iconSource, button.labelColor) : button.iconSource
                    sourceSize.height: 40
                    fillMode: Image.PreserveAspectFit
                }
            }
            Text {
                objectName: "buttonLabel"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: button.text
                font: button.font
                color: button.labelColor
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
