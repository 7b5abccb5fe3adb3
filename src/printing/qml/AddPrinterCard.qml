import QtQuick
import QtQuick.Layouts
import Quintova.Kit

// The grid's first card: opens the form for a new printer.
Rectangle {
    id: card

    signal clicked

    objectName: "addPrinterCard"
    implicitHeight: 160
    radius: Theme.radiusMd
    color: area.containsMouse ? Theme.surfaceVariant : Theme.surface
    border.color: Theme.border

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 8

        TintedIcon {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 32
            implicitHeight: 32
            asset: "assets/images/icons/plus.png"
            color: Theme.primary
        }
        Text {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: "Adicionar nova impressora"
            font: Theme.subHeader
            color: Theme.text
        }
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.clicked()
    }
}
