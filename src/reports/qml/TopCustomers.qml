pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit

// The best customers in the backend's order, numbered.
ColumnLayout {
    id: list

    property var customers: []

    spacing: 10

    Repeater {
        model: list.customers

        RowLayout {
            id: customer

            required property var modelData

            objectName: "topCustomer"
            Layout.fillWidth: true
            spacing: 10

            Rectangle {
                implicitWidth: 28
                implicitHeight: 28
                radius: 14
                color: Qt.alpha(Theme.primary, 0.15)

                Text {
                    anchors.centerIn: parent
                    text: customer.modelData.rank
                    font: Theme.itemLabel
                    color: Theme.primary
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6

                    Text {
                        Layout.maximumWidth: customer.width - 160
                        text: customer.modelData.name
                        font: Theme.caption
                        color: Theme.text
                        elide: Text.ElideRight
                    }
                    Image {
                        visible: customer.modelData.logo !== ""
                        source: customer.modelData.logo === "" ? "" : Kit.assetUrl(customer.modelData.logo)
                        sourceSize.height: 18
                        Layout.preferredHeight: 18
                        Layout.preferredWidth: 18
                        fillMode: Image.PreserveAspectFit
                    }
                    TintedIcon {
                        visible: customer.modelData.shopIcon
                        implicitWidth: 16
                        implicitHeight: 16
                        asset: "assets/images/icons/store.png"
                        color: Theme.mutedText
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: customer.modelData.line
                    font: Theme.itemLabel
                    color: Theme.mutedText
                    elide: Text.ElideRight
                }
                Text {
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: customer.modelData.provider
                    font: Theme.itemLabel
                    color: Theme.mutedText
                }
            }
            Text {
                text: customer.modelData.average
                font: Theme.price
                color: Theme.text
            }
        }
    }
}
