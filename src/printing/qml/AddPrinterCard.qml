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
    border.color: activeFocus ? Theme.secondary : Theme.border
    border.width: activeFocus ? 2 : 1
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: "Adicionar nova impressora"
    Accessible.focusable: true
    Accessible.onPressAction: card.clicked()
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()
    Keys.onSpacePressed: card.clicked()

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
            Accessible.ignored: true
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
