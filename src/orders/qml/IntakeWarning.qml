import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Orders

// A bar above every page while orders of a marketplace keep failing to
// arrive; it goes away by itself once they come through.
Rectangle {
    id: bar

    objectName: "intakeWarning"
    visible: OrdersUi.intakeWarning !== ""
    implicitHeight: visible ? row.implicitHeight + 16 : 0
    color: Theme.dark ? "#5c1f1f" : "#fdecea"

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 10

        TintedIcon {
            Layout.alignment: Qt.AlignVCenter
            width: 20
            height: 20
            asset: "assets/images/icons/circle-alert.png"
            color: Theme.dark ? "#ff6b6b" : "#c62828"
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: OrdersUi.intakeWarning
            color: Theme.dark ? "#ffdad6" : "#8c1d18"
            font: Theme.subHeader
            wrapMode: Text.Wrap
        }
    }
}
