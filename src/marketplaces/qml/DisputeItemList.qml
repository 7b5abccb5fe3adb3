pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// The items (or garnishes) a dispute names: "{quantity}x - {name} - {amount}", the reason
// below it, and a divider.
ColumnLayout {
    id: list

    required property string heading
    // A list of disputeItem.
    required property var rows

    visible: rows.length > 0
    spacing: 6

    Text {
        textFormat: Text.PlainText
        Layout.topMargin: 8
        text: list.heading
        font: Theme.subtitle
        color: Theme.text
    }
    Repeater {
        model: list.rows

        delegate: ColumnLayout {
            id: row

            required property disputeItem modelData

            Layout.fillWidth: true
            spacing: 4

            RowLayout {
                Layout.fillWidth: true
                spacing: 0

                Text {
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignTop
                    text: row.modelData.quantity
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.subHeader.pixelSize
                    font.bold: true
                    color: Theme.primary
                }
                Text {
                    objectName: "disputeItemText"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: " - " + row.modelData.name + " - " + row.modelData.amount
                    font: Theme.subHeader
                    color: Theme.text
                    wrapMode: Text.Wrap
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.leftMargin: 24
                visible: row.modelData.reason.length > 0
                text: row.modelData.reason
                font: Theme.caption
                color: Theme.mutedText
                wrapMode: Text.Wrap
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 2
                implicitHeight: 1
                color: Theme.border
            }
        }
    }
}
