pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit

// A link text in a tinted box; a click copies it, shows a copied mark for 2 seconds and
// the toast "Link copiado!".
Rectangle {
    id: link

    required property string text
    property bool compact: false
    readonly property bool copied: copiedTimer.running

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + (compact ? 8 : 12)
    radius: Theme.radiusSm
    color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, hover.hovered ? 0.18 : 0.08)

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8

        Text {
            Layout.fillWidth: true
            text: link.text
            font: link.compact ? Theme.caption : Theme.subtitle
            color: Theme.primary
            elide: Text.ElideMiddle
        }
        Text {
            objectName: "copyMark"
            text: link.copied ? "\u2713" : "\u2398"
            font.pixelSize: link.compact ? 14 : 16
            color: link.copied ? Theme.success : Theme.primary
        }
    }

    Timer {
        id: copiedTimer

        interval: 2000
    }
    HoverHandler {
        id: hover

        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: {
            Kit.copyLink(link.text);
            copiedTimer.restart();
        }
    }
}
