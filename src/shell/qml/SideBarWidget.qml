pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit
import Quintova.Shell

Rectangle {
    id: sideBar

    property bool iconOnly: false

    objectName: "sideBar"
    color: Theme.surface

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.border
    }

    Column {
        id: header

        width: parent.width
        topPadding: 20
        spacing: 16

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: sideBar.iconOnly ? 56 : 100
            fillMode: Image.PreserveAspectFit
            source: Kit.assetUrl(sideBar.iconOnly ? "assets/images/logo.png"
                                 : Theme.dark ? "assets/images/logo-quintova-branco.png"
                                              : "assets/images/logo-quintova.png")
            sourceSize.width: 200
        }
        Label {
            textFormat: Text.PlainText
            visible: !sideBar.iconOnly
            leftPadding: 20
            text: "GERAL"
            font: Theme.smallCaps
            color: Theme.mutedText
        }
        Rectangle {
            visible: sideBar.iconOnly
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 24
            height: 1
            color: Theme.border
        }
    }

    ListView {
        id: entries

        objectName: "sideBarEntries"
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        model: Shell.sideBar
        boundsBehavior: Flickable.StopAtBounds
        // One stop on the Tab chain: the arrows move between the entries and
        // Enter or Space opens the current one, as a click does.
        activeFocusOnTab: true
        keyNavigationEnabled: true
        Keys.onReturnPressed: Shell.sideBar.activate(currentIndex)
        Keys.onEnterPressed: Shell.sideBar.activate(currentIndex)
        Keys.onSpacePressed: Shell.sideBar.activate(currentIndex)

        delegate: ItemDelegate {
            id: entry

            required property int index
            required property string label
            required property string asset
            required property string kind
            required property bool marked
            required property bool errorMark
            required property string shortcut

            objectName: "sideBarEntry_" + label
            width: entries.width
            height: 44
            hoverEnabled: true
            leftPadding: sideBar.iconOnly ? 0 : (kind === "child" ? 44 : 20)
            onClicked: Shell.sideBar.activate(index)

            Accessible.role: kind === "group" ? Accessible.ButtonMenu : Accessible.PageTab
            Accessible.name: label
            Accessible.description: shortcut
            Accessible.selected: marked

            ToolTip.visible: hovered
            ToolTip.delay: sideBar.iconOnly ? 0 : 700
            ToolTip.text: shortcut !== "" ? label + " (" + shortcut + ")" : label

            background: Rectangle {
                color: entry.marked ? Qt.alpha(Theme.primary, 0.10)
                                    : entry.hovered ? Qt.alpha(Theme.text, 0.05) : "transparent"
                border.width: entry.visualFocus || (entry.ListView.isCurrentItem && entries.activeFocus) ? 2 : 0
                border.color: Theme.secondary

                Rectangle {
                    visible: entry.marked && !sideBar.iconOnly
                    width: 3
                    height: 18
                    radius: 1.5
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.primary
                }
            }

            // Deferred or not, the id stays: this template has no default content item to replace.
            // qmllint disable deferred-property-id
            contentItem: Item {
            // qmllint enable deferred-property-id
                TintedIcon {
                    id: entryIcon

                    x: sideBar.iconOnly ? (parent.width - width) / 2 : 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    asset: entry.asset
                    color: entry.marked ? Theme.primary : Theme.text
                }
                Label {
                    textFormat: Text.PlainText
                    visible: !sideBar.iconOnly
                    anchors.left: entryIcon.right
                    anchors.leftMargin: 12
                    anchors.right: errorIcon.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.label
                    elide: Text.ElideRight
                    font.family: Theme.subHeader.family
                    font.pixelSize: 15
                    font.weight: entry.marked ? Font.DemiBold : Font.Normal
                    color: entry.marked ? Theme.primary : Theme.text
                }
                Rectangle {
                    id: errorIcon

                    visible: entry.errorMark && !sideBar.iconOnly
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: visible ? 16 : 0
                    height: 16
                    radius: 8
                    color: Theme.danger

                    Label {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: "!"
                        color: "white"
                        font.pixelSize: 11
                        font.bold: true
                    }
                }
            }
        }
    }
}
