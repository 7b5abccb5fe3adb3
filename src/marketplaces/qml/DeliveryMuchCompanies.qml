pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// "Suas lojas": the stores of an active Delivery Much connection, each opened or closed
// with a switch and with its delivery and pickup times.
AlertDialog {
    id: dialog

    required property double connectionId

    objectName: "deliveryMuchCompanies"
    title: "Suas lojas"
    width: Math.min(windowWidth * 0.6, 750)
    maxWidth: 750
    maxHeight: windowHeight * 0.7
    dismissible: true
    content: body

    Component {
        id: body

        Item {
            id: page

            readonly property int columns: Math.max(1, Math.min(4, Math.floor(width / 250)))
            readonly property real cardWidth: (width - (columns - 1) * 12) / columns
            readonly property var placeholder: ({
                    uuid: "", name: "Empresa 1", isOnline: false, deliveryTime: 30, pickupTime: 30,
                    cnpj: "", image: "", busy: false
                })

            implicitWidth: 700
            implicitHeight: grid.implicitHeight

            DeliveryMuchStores {
                id: storeList

                connectionId: dialog.connectionId
            }

            Flow {
                id: grid

                width: parent.width
                spacing: 12

                // By position, so that a store's change redraws only what changed and
                // keeps what is typed in the other cards.
                Repeater {
                    model: storeList.loading ? 3 : storeList.stores.length

                    StoreCard {
                        stores: storeList
                        modelData: !storeList.loading && index < storeList.stores.length ? storeList.stores[index] : page.placeholder
                        width: page.cardWidth
                        placeholder: storeList.loading
                        onToggled: on => storeList.setOnline(index, on)
                        onSave: (delivery, pickup) => storeList.saveTimes(index, delivery, pickup)
                    }
                }
            }
        }
    }

    component StoreCard: CardFrame {
        id: card

        property var modelData: ({})
        property DeliveryMuchStores stores: null
        required property int index
        property bool placeholder: false

        signal toggled(bool on)
        signal save(string delivery, string pickup)

        objectName: placeholder ? "storePlaceholder" : "storeCard" + index
        implicitHeight: storeColumn.implicitHeight + 24
        opacity: placeholder ? 0.5 : 1

        ColumnLayout {
            id: storeColumn

            anchors.fill: parent
            anchors.margins: 12
            spacing: 8
            enabled: !card.placeholder

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 50
                implicitHeight: 50
                radius: Theme.radiusMd
                clip: true
                color: Theme.surfaceVariant

                Image {
                    id: logo

                    anchors.fill: parent
                    fillMode: Image.PreserveAspectCrop
                    source: card.modelData.image
                }
                Image {
                    anchors.fill: parent
                    anchors.margins: 4
                    visible: logo.status !== Image.Ready
                    fillMode: Image.PreserveAspectFit
                    source: Kit.assetUrl("assets/images/icons/delivery-much.png")
                }
            }
            Text {
                Layout.fillWidth: true
                text: card.modelData.name
                font: Theme.subtitle
                color: Theme.text
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            Text {
                objectName: "storeCnpj"
                Layout.fillWidth: true
                visible: card.modelData.cnpj !== ""
                text: card.modelData.cnpj
                font: Theme.caption
                color: Theme.mutedText
                horizontalAlignment: Text.AlignHCenter
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter

                SwitchWidget {
                    objectName: "storeOpen"
                    visible: !card.modelData.busy
                    label: "Aberto"
                    accessibleDescription: card.modelData.name
                    value: card.modelData.isOnline
                    onToggled: value => card.toggled(value)
                }
                BusyIndicator {
                    visible: card.modelData.busy
                    running: visible
                    implicitWidth: 24
                    implicitHeight: 24
                }
            }
            LabeledField {
                Layout.fillWidth: true
                label: "Tempo de Entrega (minutos)"

                CustomTextFieldWidget {
                    id: delivery

                    objectName: "deliveryTime"
                    width: parent.width
                    accessibleDescription: card.modelData.name
                    text: String(card.modelData.deliveryTime)
                    inputMethodHints: Qt.ImhDigitsOnly
                    formatter: edited => edited.replace(/[^0-9]/g, "")
                    check: text => card.stores.timeError(text)
                }
            }
            LabeledField {
                Layout.fillWidth: true
                label: "Tempo de Retirada (minutos)"

                CustomTextFieldWidget {
                    id: pickup

                    objectName: "pickupTime"
                    width: parent.width
                    accessibleDescription: card.modelData.name
                    text: String(card.modelData.pickupTime)
                    inputMethodHints: Qt.ImhDigitsOnly
                    formatter: edited => edited.replace(/[^0-9]/g, "")
                    check: text => card.stores.timeError(text)
                }
            }
            CustomButtonWidget {
                objectName: "storeSave"
                Layout.fillWidth: true
                text: card.modelData.busy ? "" : "Salvar"
                accessibleDescription: card.modelData.name
                content: card.modelData.busy ? spinner : null
                callback: card.modelData.busy ? null : () => {
                    const ok = delivery.validate() & pickup.validate();
                    if (ok)
                        card.save(delivery.text, pickup.text);
                }
            }
            Component {
                id: spinner

                BusyIndicator {
                    implicitWidth: 24
                    implicitHeight: 24
                    running: true
                }
            }
        }
    }
}
