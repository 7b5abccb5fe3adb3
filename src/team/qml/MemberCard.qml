import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit

// One person of a team: avatar, name, e-mail and role, and (for the
// owner) the actions.
Rectangle {
    id: card

    required property string name
    required property string initial
    required property string line
    property bool actions: true

    signal changeRole
    signal remove

    implicitHeight: 64
    radius: Theme.radiusMd
    color: Theme.surface
    border.color: Theme.border

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 8
        spacing: 12

        Rectangle {
            implicitWidth: 40
            implicitHeight: 40
            radius: 20
            color: Theme.primary

            Label {
                anchors.centerIn: parent
                text: card.initial
                font: Theme.button
                color: Theme.onPrimary
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                Layout.fillWidth: true
                text: card.name
                font: Theme.price
                color: Theme.text
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                objectName: "memberLine"
                text: card.line
                font: Theme.caption
                color: Theme.mutedText
                elide: Text.ElideRight
            }
        }
        TeamIconButton {
            objectName: "changeRole"
            visible: card.actions
            asset: "assets/images/icons/badge.png"
            tip: "Trocar função"
            accessibleDescription: card.name
            onClicked: card.changeRole()
        }
        TeamIconButton {
            objectName: "removeMember"
            visible: card.actions
            asset: "assets/images/icons/person-remove.png"
            iconColor: Theme.danger
            tip: "Remover da equipe"
            accessibleDescription: card.name
            onClicked: card.remove()
        }
    }
}
