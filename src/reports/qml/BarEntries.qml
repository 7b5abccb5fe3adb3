pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit

// Entries as horizontal bars: label, the figure on the right, the bar and a
// line under it.
ColumnLayout {
    id: list

    property var entries: []

    spacing: 12

    Repeater {
        model: list.entries

        ColumnLayout {
            id: entry

            required property var modelData

            Layout.fillWidth: true
            spacing: 4

            RowLayout {
                Layout.fillWidth: true

                Text {
                    objectName: "barLabel"
                    Layout.fillWidth: true
                    text: entry.modelData.label
                    font: Theme.caption
                    color: Theme.text
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "barRight"
                    text: entry.modelData.right
                    font: Theme.itemLabel
                    color: Theme.text
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 8
                radius: 4
                color: Theme.surfaceVariant

                Rectangle {
                    objectName: "barFill"
                    width: parent.width * entry.modelData.fill
                    height: parent.height
                    radius: 4
                    color: entry.modelData.color
                }
            }
            Text {
                text: entry.modelData.sub
                font: Theme.itemLabel
                color: Theme.mutedText
            }
        }
    }
}
