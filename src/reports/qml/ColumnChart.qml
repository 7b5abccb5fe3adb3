pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit

// Vertical bars, one 35 wide per entry, in a band 200 high that scrolls
// sideways; hovering a bar shows its details.
ScrollView {
    id: chart

    property var bars: []
    property color barColor: "#2196F3"

    implicitHeight: 200 + 16
    contentWidth: bars.length * 35
    contentHeight: 200
    clip: true
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOn
    ScrollBar.vertical.policy: ScrollBar.AlwaysOff

    Row {
        height: 200

        Repeater {
            model: chart.bars

            Item {
                id: column

                required property var modelData
                required property int index

                width: 35
                height: 200

                Rectangle {
                    id: bar

                    objectName: "chartBar"
                    anchors.bottom: label.top
                    anchors.bottomMargin: 2
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 27
                    height: column.modelData.height
                    radius: 3
                    color: chart.barColor
                    opacity: hover.hovered ? 0.8 : 1

                    Text {
                        anchors.centerIn: parent
                        visible: column.modelData.inside !== ""
                        text: column.modelData.inside
                        rotation: text.length > 3 ? -90 : 0
                        font.pixelSize: 9
                        color: "white"
                    }
                }
                Text {
                    id: label

                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: column.modelData.label
                    font.pixelSize: 10
                    color: Theme.mutedText
                }
                HoverHandler {
                    id: hover
                }
                ToolTip {
                    visible: hover.hovered
                    text: column.modelData.tip
                    delay: 100
                }
            }
        }
    }
}
