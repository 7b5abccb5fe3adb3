pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Orders
import Quintova.Storefront

// The orders page: the storefront banner, then the live queue as columns by
// stage, or the empty state.
Item {
    id: screen

    objectName: "orderScreen"

    Component.onCompleted: OrdersUi.pageOpened()
    Component.onDestruction: OrdersUi.pageClosed()


    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        StorefrontBanner {
            Layout.fillWidth: true
        }

        ColumnLayout {
            objectName: "emptyState"
            visible: OrdersUi.empty
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8

            // The spacers fill the width too: a layout none of whose items
            // fills it is never wider than its widest item, and would stand
            // at the page's left instead of across it.
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            TintedIcon {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 56
                implicitHeight: 56
                asset: "assets/images/icons/receipt.png"
                color: Theme.mutedText
            }
            Text {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: "Nenhum pedido no momento"
                color: Theme.text
                font: Theme.header
            }
            Text {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: "Os pedidos aparecem aqui assim que chegarem."
                color: Theme.mutedText
                font: Theme.subHeader
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }

        ListView {
            id: board

            objectName: "board"
            visible: !OrdersUi.empty
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: ListView.Horizontal
            spacing: 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: OrdersUi.board
            ScrollBar.horizontal: ScrollBar {}

            delegate: OrderColumn {
                required property int index

                height: ListView.view.height - 12
                // Across the board, empty columns are skipped.
                onNavigateOut: (dx, row) => {
                    for (let i = index + dx; i >= 0 && i < board.count; i += dx) {
                        board.positionViewAtIndex(i, ListView.Contain);
                        const next = board.itemAtIndex(i);
                        if (next !== null && next.focusCard(row))
                            return;
                    }
                }
            }
        }
    }
}
