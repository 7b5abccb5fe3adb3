import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit

// The first card after the express-delivery one: a tap opens the new-connection form.
AbstractButton {
    id: card

    objectName: "addConnectionCard"
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: 190
    text: "Adicionar nova conexão"
    Accessible.role: Accessible.Button
    Accessible.name: text
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()

    background: CardFrame {
        color: card.hovered ? Theme.surfaceVariant : Theme.surface
        // The keyboard focus ring.
        border.width: card.visualFocus ? 2 : 1
        border.color: card.visualFocus ? Theme.secondary : Theme.border
    }
    contentItem: ColumnLayout {
        spacing: 12

        Item {
            Layout.fillHeight: true
        }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 48
            implicitHeight: 48
            radius: 24
            color: "transparent"
            border.width: 2
            border.color: Theme.dark ? "#FF8A5C" : "#C4441F"

            Text {
                anchors.centerIn: parent
                text: "+"
                font.pixelSize: 28
                font.weight: Font.DemiBold
                color: Theme.dark ? "#FF8A5C" : "#C4441F"
            }
        }
        Text {
            Layout.fillWidth: true
            text: card.text
            font: Theme.subtitle
            color: Theme.text
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
