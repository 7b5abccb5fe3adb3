import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Orders

// How long until a scheduled order must go to the kitchen (the board
// redraws it every minute).
Rectangle {
    id: pill

    required property prepareCountdown countdown

    objectName: "prepareCountdown"
    visible: countdown.shown
    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    radius: Theme.radiusFull
    color: visible ? Qt.alpha(countdown.color, 0.12) : "transparent"

    RowLayout {
        id: row

        anchors.centerIn: parent
        spacing: 4

        TintedIcon {
            implicitWidth: 14
            implicitHeight: 14
            asset: pill.visible ? "assets/images/icons/" + pill.countdown.icon + ".png" : ""
            color: pill.visible ? pill.countdown.color : "transparent"
        }
        Text {
            textFormat: Text.PlainText
            text: pill.visible ? pill.countdown.text : ""
            color: pill.visible ? pill.countdown.color : "transparent"
            font: Theme.caption
        }
    }
}
