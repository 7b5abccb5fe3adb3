import QtQuick
import QtQuick.Layouts
import Quintova.Kit

// A previous period's figure with its growth: an upward green arrow from 0
// on, a downward red one below.
ColumnLayout {
    id: item

    property var entry: ({})

    spacing: 4

    Text {
        text: item.entry.caption
        font: Theme.caption
        color: Theme.mutedText
    }
    Text {
        objectName: "growthValue"
        text: item.entry.value
        font: Theme.header
        color: Theme.text
    }
    Row {
        spacing: 4

        Text {
            objectName: "growthArrow"
            text: item.entry.up ? "\u2191" : "\u2193"
            font.pixelSize: 16
            font.bold: true
            color: item.entry.up ? Theme.success : Theme.danger
        }
        Text {
            objectName: "growthText"
            text: item.entry.growth
            font: Theme.itemLabel
            color: item.entry.up ? Theme.success : Theme.danger
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
