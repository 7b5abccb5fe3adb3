import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit

// A bordered box with one line of explanation, where a list is empty.
Rectangle {
    id: box

    property string text

    implicitHeight: label.implicitHeight + 32
    radius: Theme.radiusMd
    color: Theme.surfaceVariant
    border.color: Theme.border

    Label {
        id: label

        anchors.fill: parent
        anchors.margins: 16
        text: box.text
        font: Theme.subHeader
        color: Theme.mutedText
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }
}
