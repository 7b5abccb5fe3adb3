pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit

// One configured printer: its picture and description, "Editar" and
// "Remover". A placeholder shimmers while the list loads.
Rectangle {
    id: card

    property string description
    property bool placeholder: false

    signal edit
    signal remove

    implicitHeight: 160
    radius: Theme.radiusMd
    color: Theme.surface
    border.color: Theme.border

    SequentialAnimation on opacity {
        running: card.placeholder
        loops: Animation.Infinite

        NumberAnimation {
            from: 1
            to: 0.4
            duration: 700
        }
        NumberAnimation {
            from: 0.4
            to: 1
            duration: 700
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            TintedIcon {
                implicitWidth: 36
                implicitHeight: 36
                asset: "assets/images/icons/printer.png"
                color: Theme.primary
            }
            Text {
                objectName: "printerDescription"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: card.description
                font: Theme.subHeader
                color: Theme.text
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
        Item {
            Layout.fillHeight: true
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            CustomButtonWidget {
                objectName: "editPrinter"
                Layout.fillWidth: true
                text: "Editar"
                accessibleDescription: card.description
                callback: card.placeholder ? null : () => card.edit()
            }
            AbstractButton {
                id: removeButton

                objectName: "removePrinter"
                Layout.fillWidth: true
                implicitHeight: 40
                enabled: !card.placeholder
                hoverEnabled: true
                text: "Remover"
                font: Theme.button
                focusPolicy: Qt.StrongFocus
                onClicked: card.remove()
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.description: card.description
                Keys.onReturnPressed: removeButton.clicked()
                Keys.onEnterPressed: removeButton.clicked()

                background: Rectangle {
                    radius: Theme.radiusSm
                    color: removeButton.hovered ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.08)
                                                : "transparent"
                    border.width: removeButton.visualFocus ? 2 : 1
                    border.color: removeButton.visualFocus ? Theme.secondary
                                                           : removeButton.enabled ? Theme.danger : Theme.disabled
                }
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: removeButton.text
                    font: removeButton.font
                    color: removeButton.enabled ? Theme.danger : Theme.mutedText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
