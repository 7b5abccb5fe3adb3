import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit

// The first card after the express-delivery one: a tap opens the new-connection form.
AbstractButton {
    id: card

    objectName: "addConnectionCard"
    hoverEnabled: true
    implicitHeight: 190

    background: CardFrame {
        color: card.hovered ? Theme.surfaceVariant : Theme.surface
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
            text: "Adicionar nova conexão"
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
