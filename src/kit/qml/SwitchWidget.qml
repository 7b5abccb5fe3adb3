pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit

// An on/off switch; a tap anywhere on it reports the opposite value.
Item {
    id: root

    property bool value: false
    property real trackHeight: 24
    property real padding: 0
    property string label

    // What a screen reader calls the switch; the label by default.
    property string accessibleName: label
    property string accessibleDescription

    signal toggled(bool value)

    implicitWidth: row.implicitWidth + 2 * padding
    implicitHeight: row.implicitHeight + 2 * padding
    activeFocusOnTab: true

    Accessible.role: Accessible.CheckBox
    Accessible.name: accessibleName
    Accessible.description: accessibleDescription
    Accessible.checkable: true
    Accessible.checked: value
    Accessible.onToggleAction: root.toggled(!root.value)
    Accessible.onPressAction: root.toggled(!root.value)

    Keys.onSpacePressed: root.toggled(!root.value)

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.margins: root.padding
        spacing: 8

        Rectangle {
            objectName: "switchTrack"
            implicitWidth: root.trackHeight * 1.75
            implicitHeight: root.trackHeight
            radius: height / 2
            color: root.value ? Theme.primary : Theme.outline
            border.width: root.activeFocus ? 2 : 0
            border.color: Theme.secondary

            Behavior on color {
                ColorAnimation {
                    duration: 300
                }
            }

            Rectangle {
                objectName: "switchKnob"
                width: parent.height - 6
                height: width
                radius: width / 2
                y: 3
                x: root.value ? parent.width - width - 3 : 3
                color: "white"

                Behavior on x {
                    NumberAnimation {
                        duration: 300
                        easing.type: Easing.OutCubic
                    }
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            visible: root.label.length > 0
            Layout.fillWidth: true
            text: root.label
            font: Theme.caption
            color: Theme.text
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }

    TapHandler {
        // The tap is the switch's alone: a passive grab lets the press on
        // to what lies under the switch, even beneath a modal dialog.
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.toggled(!root.value)
    }
}
