import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit

// One role: its name, how many permissions and people, and its actions.
Rectangle {
    id: card

    required property string name
    required property string line

    signal edit
    signal remove

    width: 240
    implicitHeight: column.implicitHeight + 24
    radius: Theme.radiusMd
    color: Theme.surface
    border.color: Theme.border

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 12
        spacing: 4

        Label {
            Layout.fillWidth: true
            text: card.name
            font: Theme.price
            color: Theme.text
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Label {
            Layout.fillWidth: true
            objectName: "roleLine"
            text: card.line
            font: Theme.caption
            color: Theme.mutedText
            elide: Text.ElideRight
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4

            CustomButtonWidget {
                objectName: "editRole"
                text: "Editar"
                outlined: true
                implicitHeight: 32
                accessibleDescription: card.name
                callback: () => card.edit()
            }
            Item {
                Layout.fillWidth: true
            }
            TeamIconButton {
                objectName: "deleteRole"
                asset: "assets/images/icons/trash.png"
                iconColor: Theme.danger
                tip: "Apagar função"
                accessibleDescription: card.name
                onClicked: card.remove()
            }
        }
    }
}
