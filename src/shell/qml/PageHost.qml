import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Orders
import Quintova.Printing
import Quintova.Shell

// Shows the current page; pages not built yet show their name.
Item {
    id: host

    objectName: "pageHost"

    Loader {
        anchors.fill: parent
        sourceComponent: Shell.currentPage === 0 ? ordersPage : Shell.currentPage === 7 ? printersPage : placeholder
    }

    Component {
        id: ordersPage

        OrderScreen {}
    }
    Component {
        id: printersPage

        PrintersScreen {}
    }

    Component {
        id: placeholder

        Rectangle {
            radius: Theme.radiusMd
            color: Theme.surface
            border.color: Theme.border

            ColumnLayout {
                anchors.centerIn: parent
                spacing: 8

                Label {
                    objectName: "pageTitle"
                    Layout.alignment: Qt.AlignHCenter
                    text: Shell.currentPageTitle
                    font: Theme.title
                    color: Theme.text
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Esta página chega em breve."
                    font: Theme.subHeader
                    color: Theme.mutedText
                }
            }
        }
    }
}
