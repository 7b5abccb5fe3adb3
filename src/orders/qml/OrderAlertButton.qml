pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Orders

// The top bar's switch for new-order alerts: its icon and tone tell whether
// a new order opens on screen and rings; its menu switches both.
AbstractButton {
    id: button

    readonly property string iconName: {
        switch (OrdersUi.alertState) {
        case AlertState.EstadoDoAviso.semSom:
            return "volume-x";
        case AlertState.EstadoDoAviso.mudo:
            return "bell-off";
        default:
            return "bell-ring";
        }
    }
    readonly property string asset: "assets/images/icons/" + iconName + ".png"
    property string previousAsset: asset
    property real wobble: 0

    objectName: "orderAlertButton"
    implicitWidth: 40
    implicitHeight: 40
    hoverEnabled: true
    onClicked: menu.opened ? menu.close() : menu.open()

    ToolTip.visible: hovered && !menu.visible
    ToolTip.text: OrdersUi.alertTooltip
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: OrdersUi.alertTooltip


    onAssetChanged: swap.restart()

    background: Rectangle {
        radius: width / 2
        color: OrdersUi.orderPopup ? (button.hovered ? Qt.alpha(Theme.text, 0.06) : "transparent")
                                   : Qt.alpha(OrdersUi.alertTone, 0.12)

        Behavior on color {
            ColorAnimation {
                duration: 200
            }
        }
    }

    // Deferred or not, the id stays: this template has no default content item to replace.
    // qmllint disable deferred-property-id
    contentItem: Item {
    // qmllint enable deferred-property-id
        rotation: Math.sin(4 * Math.PI * button.wobble) * 0.25 * (1 - button.wobble) * 180 / Math.PI

        TintedIcon {
            id: leaving

            anchors.centerIn: parent
            width: 22
            height: 22
            asset: button.previousAsset
            color: OrdersUi.alertTone
            opacity: 0
        }
        TintedIcon {
            id: current

            objectName: "alertIcon"
            anchors.centerIn: parent
            width: 22
            height: 22
            asset: button.asset
            color: OrdersUi.alertTone
        }
    }

    ParallelAnimation {
        id: swap

        onFinished: button.previousAsset = button.asset
        NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: 200 }
        NumberAnimation { target: leaving; property: "scale"; from: 1; to: 0.6; duration: 200 }
        NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: 200 }
        NumberAnimation { target: current; property: "scale"; from: 0.6; to: 1; duration: 200 }
    }
    NumberAnimation {
        id: wobbleAnimation

        target: button
        property: "wobble"
        from: 0
        to: 1
        duration: 450
        onFinished: button.wobble = 0
    }

    component MenuEntry: AbstractButton {
        id: entry

        property bool ticked: false

        Layout.fillWidth: true
        implicitHeight: 40
        implicitWidth: entryRow.implicitWidth + 24
        hoverEnabled: true
        onClicked: wobbleAnimation.restart()
        Accessible.role: Accessible.MenuItem
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: ticked

        background: Rectangle {
            radius: Theme.radiusSm
            color: entry.hovered && entry.enabled ? Qt.alpha(Theme.text, 0.06) : "transparent"
        }
        // Deferred or not, the id stays: this template has no default content item to replace.
        // qmllint disable deferred-property-id
        contentItem: Item {
        // qmllint enable deferred-property-id
            RowLayout {
                id: entryRow

                anchors.verticalCenter: parent.verticalCenter
                x: 12
                spacing: 10

                Item {
                    implicitWidth: 18
                    implicitHeight: 18

                    TintedIcon {
                        anchors.fill: parent
                        visible: entry.ticked
                        asset: "assets/images/icons/check.png"
                        color: entry.enabled ? Theme.primary : Theme.disabled
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    text: entry.text
                    font: Theme.subHeader
                    color: entry.enabled ? Theme.text : Theme.mutedText
                }
            }
        }
    }

    Popup {
        id: menu

        objectName: "alertMenu"

        DialogName {
            popup: menu
            name: OrdersUi.alertTooltip
        }
        y: button.height + 4
        x: Math.min(0, button.width - width)
        padding: 6
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

        background: Rectangle {
            radius: Theme.radiusMd
            color: Theme.surface
            border.color: Theme.border
        }

        contentItem: ColumnLayout {
            spacing: 2

            MenuEntry {
                objectName: "popupEntry"
                text: "Abrir o pedido na tela"
                ticked: OrdersUi.orderPopup
                onClicked: OrdersUi.toggleOrderPopup()
            }
            MenuEntry {
                objectName: "soundEntry"
                text: "Tocar som ao chegar"
                ticked: OrdersUi.orderPopup && OrdersUi.soundEnabled
                enabled: OrdersUi.orderPopup
                onClicked: OrdersUi.toggleSound()
            }
        }
    }
}
