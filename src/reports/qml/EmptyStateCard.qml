import QtQuick
import QtQuick.Layouts
import Quintova.Kit

// A card with an icon, a title and a message, for a page with nothing to show yet.
Rectangle {
    id: card

    property string icon
    property string title
    property string message

    implicitHeight: content.implicitHeight + 64
    radius: Theme.radiusMd
    color: Theme.surface
    border.color: Theme.border

    ColumnLayout {
        id: content

        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 520)
        spacing: 8

        TintedIcon {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 48
            implicitHeight: 48
            asset: card.icon
            color: Theme.mutedText
        }
        Text {
            objectName: "emptyTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: card.title
            font: Theme.header
            color: Theme.text
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: card.message
            font: Theme.caption
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
    }
}
