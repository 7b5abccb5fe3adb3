import QtQuick
import QtQuick.Layouts
import Quintova.Kit

// A titled card; its children go under the title.
Rectangle {
    id: card

    property string title
    default property alias content: body.data

    implicitHeight: body.implicitHeight + heading.implicitHeight + 48
    radius: Theme.radiusMd
    color: Theme.surface
    border.color: Theme.border

    Text {
        id: heading

        x: 16
        y: 16
        width: parent.width - 32
        text: card.title
        font: Theme.subtitle
        color: Theme.text
        elide: Text.ElideRight
    }
    ColumnLayout {
        id: body

        anchors.top: heading.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12
    }
}
