pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Orders
import Quintova.Shell

Rectangle {
    id: topBar

    property bool showMenu: true
    // The new-order alert button goes here when its screen exists.

    objectName: "topBar"
    color: Theme.surface

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.border
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 16
        spacing: 12

        ToolButton {
            id: menuButton

            // Enter presses it, as Space does.
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            objectName: "menuButton"
            visible: topBar.showMenu
            onClicked: Shell.drawerVisible = !Shell.drawerVisible
            Accessible.role: Accessible.Button
            Accessible.name: "Menu"
            ToolTip.visible: hovered
            ToolTip.text: "Menu"
            ToolTip.delay: 500
            contentItem: TintedIcon {
                asset: "assets/images/icons/menu.png"
                width: 22
                height: 22
            }
            background: Rectangle {
                radius: Theme.radiusSm
                color: menuButton.hovered ? Qt.alpha(Theme.text, 0.06) : "transparent"
            }
        }

        Item {
            Layout.fillWidth: true
        }

        OrderAlertButton {
            visible: Shell.canSeeOrders
        }

        AbstractButton {
            id: userButton

            objectName: "userButton"
            hoverEnabled: true
            implicitHeight: 40
            implicitWidth: userRow.implicitWidth + 12
            focusPolicy: Qt.StrongFocus
            onClicked: userMenu.open()
            Keys.onReturnPressed: userMenu.open()
            Keys.onEnterPressed: userMenu.open()
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: Shell.firstName !== "" ? Shell.firstName : "Conta"
            Accessible.description: "Tema e sair"

            ToolTip.visible: hovered
            ToolTip.text: Shell.firstName

            background: Rectangle {
                radius: Theme.radiusSm
                color: userButton.hovered ? Qt.alpha(Theme.text, 0.06) : "transparent"
                border.width: userButton.visualFocus ? 2 : 0
                border.color: Theme.secondary
            }

            // Deferred or not, the id stays: this template has no default content item to replace.
            // qmllint disable deferred-property-id
            contentItem: Row {
            // qmllint enable deferred-property-id
                id: userRow

                spacing: 8
                leftPadding: 6

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30
                    height: 30
                    radius: 15
                    color: Theme.primary

                    Label {
                        objectName: "userInitials"
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: Shell.initials
                        color: Theme.onPrimary
                        font: Theme.itemLabel
                    }
                }
                Label {
                    objectName: "userFirstName"
                    textFormat: Text.PlainText
                    visible: topBar.width >= 300
                    anchors.verticalCenter: parent.verticalCenter
                    text: Shell.firstName
                    font: Theme.subHeader
                    color: Theme.text
                }
                TintedIcon {
                    visible: topBar.width >= 300
                    anchors.verticalCenter: parent.verticalCenter
                    asset: "assets/images/icons/chevron-down.png"
                    width: 16
                    height: 16
                    color: Theme.mutedText
                }
            }

            Popup {
                id: userMenu

                objectName: "userMenu"

                DialogName {
                    popup: userMenu
                    name: "Tema e sair"
                }
                y: 50
                x: userButton.width - width
                width: Math.min(300, Math.max(150, menuColumn.implicitWidth + 24))
                padding: 12
                // Opened from the keyboard, the menu takes the focus on "Sair" (Tab and Shift+Tab
                // reach the themes); Esc closes it and the focus goes back to the button.
                focus: true
                onOpened: signOutEntry.forceActiveFocus(Qt.TabFocusReason)
                onClosed: userButton.forceActiveFocus()
                background: Rectangle {
                    radius: Theme.radiusMd
                    color: Theme.surface
                    border.color: Theme.border
                }

                ColumnLayout {
                    id: menuColumn

                    width: parent.width
                    spacing: 8

                    Label {
                        textFormat: Text.PlainText
                        text: "Tema"
                        font: Theme.itemLabel
                        color: Theme.mutedText
                    }
                    RowLayout {
                        spacing: 4

                        Repeater {
                            model: [["system", "Automático"], ["light", "Claro"], ["dark", "Escuro"]]

                            delegate: AbstractButton {
                                id: choice

                                required property var modelData
                                readonly property bool chosen: Shell.themeMode === modelData[0]

                                objectName: "theme_" + modelData[0]
                                implicitHeight: 30
                                implicitWidth: choiceLabel.implicitWidth + 16
                                focusPolicy: Qt.StrongFocus
                                onClicked: Shell.themeMode = modelData[0]
                                Keys.onReturnPressed: choice.clicked()
                                Keys.onEnterPressed: choice.clicked()
                                Accessible.role: Accessible.RadioButton
                                Accessible.name: modelData[1]
                                Accessible.checkable: true
                                Accessible.checked: chosen

                                background: Rectangle {
                                    radius: Theme.radiusSm
                                    color: choice.chosen ? Theme.primary : Theme.surfaceVariant
                                    border.width: choice.visualFocus ? 2 : 0
                                    border.color: Theme.secondary
                                }
                                // qmllint disable deferred-property-id
                                contentItem: Label {
                                    textFormat: Text.PlainText
                                // qmllint enable deferred-property-id
                                    id: choiceLabel

                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    text: choice.modelData[1]
                                    font: Theme.caption
                                    color: choice.chosen ? Theme.onPrimary : Theme.text
                                }
                            }
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        height: 1
                        color: Theme.border
                    }
                    ItemDelegate {
                        id: signOutEntry

                        objectName: "signOut"
                        Layout.fillWidth: true
                        text: "Sair"
                        Accessible.role: Accessible.MenuItem
                        Accessible.name: "Sair"
                        focusPolicy: Qt.StrongFocus
                        Keys.onReturnPressed: signOutEntry.clicked()
                        Keys.onEnterPressed: signOutEntry.clicked()
                        onClicked: {
                            userMenu.close();
                            Shell.signOut();
                        }
                        background: Rectangle {
                            radius: Theme.radiusSm
                            color: signOutEntry.hovered ? Qt.alpha(Theme.text, 0.06) : "transparent"
                            border.width: signOutEntry.visualFocus ? 2 : 0
                            border.color: Theme.secondary
                        }
                        contentItem: Row {
                            spacing: 8

                            TintedIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                asset: "assets/images/icons/logout.png"
                                width: 18
                                height: 18
                                color: Theme.danger
                            }
                            Label {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Sair"
                                font: Theme.subHeader
                                color: Theme.danger
                            }
                        }
                    }
                }
            }
        }
    }
}
