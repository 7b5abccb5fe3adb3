import QtQuick
import QtQuick.Layouts
import Quintova.Kit

// A connection's state as a pill: the colour at 12 % behind a 6 × 6 dot and the text.
Rectangle {
    id: pill

    required property string text
    required property color tone

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 6
    radius: height / 2
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)

    RowLayout {
        id: row

        anchors.centerIn: parent
        spacing: 6

        Rectangle {
            implicitWidth: 6
            implicitHeight: 6
            radius: 3
            color: pill.tone
        }
        Text {
            objectName: "pillText"
            text: pill.text
            font: Theme.itemLabel
            color: pill.tone
            maximumLineCount: 1
        }
    }
}
