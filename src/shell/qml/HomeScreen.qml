pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Shell
import Quintova.Orders

// The home screen: the frame around the page the user is on.
CustomScaffold {
    id: home

    objectName: "homeScreen"
    showSideBar: true
    showTopBar: true

    Component.onCompleted: {
        OrdersUi.homeOpened();
        Shell.homeStarted();
    }
    Component.onDestruction: OrdersUi.homeClosed()

    // Counter shortcuts: F5 reloads the orders, Ctrl+N starts a new order, Ctrl+1…9 open
    // the side bar's entries in their order. A modal dialog holds them off.
    Shortcut {
        sequence: "F5"
        enabled: Shell.canSeeOrders
        onActivated: OrdersUi.refreshNow()
    }
    Shortcut {
        sequence: "Ctrl+N"
        enabled: newOrder.visible && newOrder.enabled
        onActivated: newOrder.clicked()
    }
    Repeater {
        model: 9

        delegate: Item {
            id: slot

            required property int index

            Shortcut {
                sequence: "Ctrl+" + (slot.index + 1)
                onActivated: Shell.sideBar.activateNumber(slot.index + 1)
            }
        }
    }

    body: Item {
        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            IntakeWarning {
                Layout.fillWidth: true
            }
            PageHost {
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }

    floatingButton: CustomButtonWidget {
        id: newOrder

        objectName: "newOrderButton"
        toolTip: "Novo pedido (Ctrl+N)"
        visible: Shell.currentPage === Pages.PagesEnum.orders && Shell.canCreateOrder
        text: "Novo pedido"
        iconSource: Kit.assetUrl("assets/images/icons/plus.png")
        implicitHeight: 48
        // The counter order entry.
        callback: () => OrdersUi.abrirBalcao()
    }
}
