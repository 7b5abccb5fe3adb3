pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit

// A check box with a label and an optional muted description; it always reports a
// boolean.
RowLayout {
    id: root

    property bool value: false
    property string label
    property string description
    // What a screen reader calls it: the label, or what the caller names when the
    // label is drawn elsewhere.
    property string accessibleName: label
    property string accessibleDescription: description

    signal toggled(bool value)

    spacing: 8

    CheckBox {
        id: box

        Layout.alignment: Qt.AlignTop
        padding: 0
        checked: root.value
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.CheckBox
        Accessible.name: root.accessibleName
        Accessible.description: root.accessibleDescription
        onClicked: {
            checked = Qt.binding(() => root.value);
            root.toggled(!root.value);
        }

        indicator: Rectangle {
            implicitWidth: 18
            implicitHeight: 18
            radius: Theme.radiusXs
            color: root.value ? Theme.primary : "transparent"
            border.width: root.value ? 0 : 1.5
            border.color: Theme.outline

            // The keyboard focus ring.
            Rectangle {
                anchors.fill: parent
                anchors.margins: -3
                radius: parent.radius + 3
                color: "transparent"
                border.width: 2
                border.color: Theme.secondary
                visible: box.visualFocus
            }

            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                visible: root.value
                text: "\u2713"
                font.pixelSize: 13
                font.bold: true
                color: Theme.onPrimary
            }
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2

        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: text.length > 0
            text: root.label
            font: Theme.itemLabel
            color: Theme.text
            wrapMode: Text.Wrap

            TapHandler {
                onTapped: root.toggled(!root.value)
            }
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: text.length > 0
            text: root.description
            font: Theme.caption
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
    }
}
