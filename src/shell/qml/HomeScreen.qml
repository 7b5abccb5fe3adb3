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
        objectName: "newOrderButton"
        visible: Shell.currentPage === Pages.PagesEnum.orders && Shell.canCreateOrder
        text: "Novo pedido"
        iconSource: Kit.assetUrl("assets/images/icons/plus.png")
        implicitHeight: 48
        // The counter order entry.
        callback: () => OrdersUi.abrirBalcao()
    }
}
