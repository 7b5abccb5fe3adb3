pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// One connection: logo and badge, a caption by state, and the actions its state allows.
CardFrame {
    id: card

    // {id, provider, label, logo, status, badge, color, caption}
    required property var connection
    property bool placeholder: false
    readonly property string status: connection.status
    readonly property bool active: status === "active"

    signal authenticate
    signal remove
    signal showStores

    implicitHeight: column.implicitHeight + 32
    opacity: placeholder ? 0.5 : 1

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        RowLayout {
            Layout.fillWidth: true

            Image {
                Layout.preferredWidth: Math.min(88, implicitWidth * 32 / Math.max(1, implicitHeight))
                Layout.preferredHeight: 32
                fillMode: Image.PreserveAspectFit
                horizontalAlignment: Image.AlignLeft
                source: Kit.assetUrl(card.connection.logo)
            }
            Item {
                Layout.fillWidth: true
            }
            StatusPill {
                objectName: "connectionBadge"
                text: card.connection.badge
                tone: card.connection.color
            }
        }
        Text {
            objectName: "connectionCaption"
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.caption.pixelSize * 1.4 * 3
            text: card.connection.caption
            font: Theme.caption
            color: Theme.mutedText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            verticalAlignment: Text.AlignTop
        }
        LinkText {
            objectName: "showStores"
            visible: card.active && card.connection.provider === "deliverymuch" && !card.placeholder
            text: "Ver lojas"
            font: Theme.button
            accessibleDescription: card.connection.label
            onClicked: card.showStores()
        }
        Item {
            Layout.fillHeight: true
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.border
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            enabled: !card.placeholder

            CustomButtonWidget {
                objectName: "disconnectButton"
                visible: card.active
                outlined: true
                text: "Desconectar"
                accessibleDescription: card.connection.label
                content: Text {
                    text: "Desconectar"
                    font: Theme.button
                    color: Theme.danger
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                callback: () => card.remove()
            }
            CustomButtonWidget {
                objectName: card.status === "expired" ? "reconnectButton" : "connectButton"
                visible: card.status === "expired" || card.status === "pending"
                text: card.status === "expired" ? "Reconectar" : "Conectar"
                accessibleDescription: card.connection.label
                callback: () => card.authenticate()
            }
            Item {
                Layout.fillWidth: true
            }
            AbstractButton {
                id: deleteButton

                objectName: "deleteConnection"
                visible: !card.active
                implicitWidth: 36
                implicitHeight: 36
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: "Excluir conexão"
                Accessible.description: card.connection.label
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: "Excluir conexão"
                onClicked: card.remove()
                Keys.onReturnPressed: card.remove()
                Keys.onEnterPressed: card.remove()
                background: Rectangle {
                    radius: Theme.radiusSm
                    color: deleteButton.hovered ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.1) : "transparent"
                    // The keyboard focus ring.
                    border.width: deleteButton.visualFocus ? 2 : 0
                    border.color: Theme.secondary
                }
                // A bin: lid, handle and body.
                contentItem: Item {
                    Rectangle {
                        x: (parent.width - 14) / 2
                        y: 10
                        width: 14
                        height: 2
                        radius: 1
                        color: Theme.danger
                    }
                    Rectangle {
                        x: (parent.width - 6) / 2
                        y: 8
                        width: 6
                        height: 3
                        color: "transparent"
                        border.width: 1.5
                        border.color: Theme.danger
                    }
                    Rectangle {
                        x: (parent.width - 11) / 2
                        y: 13
                        width: 11
                        height: 13
                        radius: 2
                        color: "transparent"
                        border.width: 2
                        border.color: Theme.danger
                    }
                }
            }
        }
    }
}
