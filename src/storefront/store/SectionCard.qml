pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit

// A titled card around a section's fields.
Rectangle {
    id: card

    property string title
    default property alias content: body.data

    implicitHeight: column.implicitHeight + 40
    radius: Theme.radiusMd
    color: Theme.surface
    border.width: 1
    border.color: Theme.border

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 20
        spacing: 16

        Text {
            objectName: "sectionCardTitle"
            Layout.fillWidth: true
            text: card.title
            font: Theme.header
            color: Theme.text
        }
        ColumnLayout {
            id: body

            Layout.fillWidth: true
            spacing: 14
        }
    }
}
