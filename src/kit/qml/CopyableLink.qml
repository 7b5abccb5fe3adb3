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

    function copy() {
        Kit.copyLink(link.text);
        copiedTimer.restart();
    }

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + (compact ? 8 : 12)
    radius: Theme.radiusSm
    activeFocusOnTab: true
    border.width: activeFocus ? 2 : 0
    border.color: Theme.secondary
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.description: copied ? "Link copiado!" : "Copiar link"
    Accessible.onPressAction: copy()
    Keys.onSpacePressed: copy()
    Keys.onReturnPressed: copy()
    Keys.onEnterPressed: copy()
    color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, hover.hovered ? 0.18 : 0.08)

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8

        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: link.text
            font: link.compact ? Theme.caption : Theme.subtitle
            color: Theme.primary
            elide: Text.ElideMiddle
        }
        Item {
            objectName: "copyMark"
            Accessible.ignored: true
            implicitWidth: link.compact ? 14 : 16
            implicitHeight: implicitWidth

            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                visible: link.copied
                text: "\u2713"
                font.pixelSize: parent.width
                font.bold: true
                color: Theme.success
            }
            // Two overlapping sheets: the copy mark.
            Repeater {
                model: link.copied ? 0 : 2

                delegate: Rectangle {
                    required property int index

                    x: index === 0 ? 0 : parent.width * 0.3
                    y: index === 0 ? parent.height * 0.3 : 0
                    width: parent.width * 0.7
                    height: parent.height * 0.7
                    radius: 2
                    color: index === 0 ? "transparent" : link.color
                    border.width: 1.5
                    border.color: Theme.primary
                }
            }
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
        onTapped: link.copy()
    }
}
