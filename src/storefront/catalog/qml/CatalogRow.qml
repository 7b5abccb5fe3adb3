pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Catalog

// One row of the products tab: a category's header, one of its products, or
// the band that adds a product to it.
Item {
    id: row

    required property int index
    required property int kind
    required property real categoryId
    required property var productId
    required property string name
    required property int count
    required property var meta
    required property var price
    required property var fullPrice
    required property var image
    required property var available
    required property var first
    property int dragFrom: -1
    property int dragTo: -1

    readonly property bool isHeader: kind === CatalogRowsModel.Header
    readonly property bool isProduct: kind === CatalogRowsModel.Product
    readonly property bool muted: isProduct && available === false

    signal editCategory(real categoryId)
    signal newProduct(real categoryId)
    signal editProduct(real productId, real categoryId)
    signal dragStarted(int row)
    signal dragMoved(real y)
    signal dragEnded

    objectName: (isHeader ? "categoryHeader" : isProduct ? "productRow" : "addProductRow") + index
    implicitHeight: isHeader ? (index === 0 ? 56 : 72) : isProduct ? 72 : 48
    opacity: dragFrom === index ? 0.5 : 1
    // A product opens its form: Tab reaches it and Enter opens it, as a tap does.
    activeFocusOnTab: isProduct && CatalogUi.canEdit
    Accessible.role: isProduct ? Accessible.Button : Accessible.Heading
    Accessible.name: isProduct ? name + (price ? ", " + price : "") : name
    Accessible.description: isProduct ? (meta ?? "") : ""
    Accessible.focusable: activeFocusOnTab
    Accessible.onPressAction: if (isProduct && CatalogUi.canEdit) editProduct(productId, categoryId)
    Keys.onReturnPressed: if (isProduct && CatalogUi.canEdit) editProduct(productId, categoryId)
    Keys.onEnterPressed: if (isProduct && CatalogUi.canEdit) editProduct(productId, categoryId)

    Rectangle {
        id: card

        anchors.fill: parent
        anchors.topMargin: row.isHeader && row.index > 0 ? 16 : 0
        color: Theme.surface
        // The keyboard focus ring on a product.
        border.color: row.activeFocus ? Theme.secondary : Theme.border
        border.width: row.activeFocus ? 2 : 1
        radius: 0

        Rectangle {
            // Where a drop would land.
            width: parent.width
            height: 3
            color: Theme.primary
            visible: row.dragTo === row.index && row.dragFrom !== row.index && row.dragFrom >= 0
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 12
            spacing: 10
            visible: !(row.kind === CatalogRowsModel.AddProduct)

            Item {
                objectName: "dragHandle"
                visible: CatalogUi.canEdit
                implicitWidth: 24
                implicitHeight: 32

                CatalogIcon {
                    anchors.centerIn: parent
                    name: "grip"
                    color: Theme.mutedText
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                    preventStealing: true
                    onPressed: row.dragStarted(row.index)
                    onPositionChanged: mouse => row.dragMoved(mapToItem(row.ListView.view, mouse.x, mouse.y).y)
                    onReleased: row.dragEnded()
                }
            }

            Rectangle {
                visible: row.isProduct
                implicitWidth: 52
                implicitHeight: 52
                radius: Theme.radiusSm
                color: Theme.surfaceVariant
                clip: true

                Image {
                    anchors.fill: parent
                    source: row.isProduct && row.image ? row.image : ""
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 104
                    sourceSize.height: 104
                    asynchronous: true
                    opacity: row.muted ? 0.4 : 1
                    visible: row.image !== "" && row.image !== undefined
                }
                TintedIcon {
                    anchors.centerIn: parent
                    visible: !row.image
                    asset: "assets/images/icons/menu.png"
                    color: Theme.mutedText
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                RowLayout {
                    spacing: 8
                    Layout.fillWidth: true

                    Text {
                        Layout.fillWidth: row.isProduct
                        Layout.maximumWidth: row.isHeader ? card.width - 260 : 100000
                        text: row.name
                        font.family: Theme.header.family
                        font.pixelSize: row.isHeader ? Theme.header.pixelSize : Theme.subHeader.pixelSize
                        font.weight: row.isHeader ? Theme.header.weight : Font.DemiBold
                        color: row.muted ? Theme.mutedText : Theme.text
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Rectangle {
                        visible: row.isHeader
                        implicitWidth: countText.implicitWidth + 14
                        implicitHeight: 22
                        radius: 11
                        color: Theme.surfaceVariant

                        Text {
                            id: countText

                            anchors.centerIn: parent
                            text: row.count
                            font: Theme.caption
                            color: Theme.mutedText
                        }
                    }
                    Item {
                        visible: row.isHeader
                        Layout.fillWidth: true
                    }
                }
                Text {
                    Layout.fillWidth: true
                    visible: row.isProduct && row.meta !== ""
                    text: row.meta ?? ""
                    font: Theme.caption
                    color: Theme.mutedText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            ColumnLayout {
                visible: row.isProduct
                spacing: 0

                Text {
                    Layout.alignment: Qt.AlignRight
                    text: row.price ?? ""
                    font: Theme.price
                    color: row.muted ? Theme.mutedText : Theme.text
                }
                Text {
                    Layout.alignment: Qt.AlignRight
                    visible: row.fullPrice !== "" && row.fullPrice !== undefined
                    text: row.fullPrice ?? ""
                    font.family: Theme.caption.family
                    font.pixelSize: Theme.caption.pixelSize
                    font.strikeout: true
                    color: Theme.mutedText
                }
            }

            IconAction {
                objectName: "toggleProduct"
                visible: row.isProduct && CatalogUi.canEdit
                iconName: row.available ? "pause" : "play"
                tip: row.available ? "Pausar" : "Voltar a vender"
                accessibleDescription: row.name
                onClicked: CatalogUi.toggleProduct(row.productId)
            }
            IconAction {
                objectName: "deleteProduct"
                visible: row.isProduct && CatalogUi.canEdit
                iconName: "trash"
                tip: "Excluir"
                accessibleDescription: row.name
                danger: true
                onClicked: CatalogUi.deleteProduct(row.productId)
            }
            IconAction {
                objectName: "renameCategory"
                visible: row.isHeader && CatalogUi.canEdit
                iconName: "pencil"
                tip: "Renomear categoria"
                accessibleDescription: row.name
                onClicked: row.editCategory(row.categoryId)
            }
            IconAction {
                objectName: "deleteCategory"
                visible: row.isHeader && CatalogUi.canEdit
                iconName: "trash"
                tip: "Excluir categoria"
                accessibleDescription: row.name
                danger: true
                onClicked: CatalogUi.deleteCategory(row.categoryId)
            }
        }

        MouseArea {
            // Tapping a product opens its form; the actions above sit on top.
            anchors.fill: parent
            z: -1
            enabled: row.isProduct && CatalogUi.canEdit
            cursorShape: Qt.PointingHandCursor
            onClicked: row.editProduct(row.productId, row.categoryId)
        }

        AbstractButton {
            id: addBand

            objectName: "addProductButton"
            anchors.fill: parent
            visible: row.kind === CatalogRowsModel.AddProduct
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            text: "Adicionar produto"
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.description: row.name
            onClicked: row.newProduct(row.categoryId)
            Keys.onReturnPressed: row.newProduct(row.categoryId)
            Keys.onEnterPressed: row.newProduct(row.categoryId)

            background: Rectangle {
                color: addBand.hovered ? Theme.surfaceVariant : "transparent"
                // The keyboard focus ring.
                border.width: addBand.visualFocus ? 2 : 0
                border.color: Theme.secondary
            }
            contentItem: RowLayout {
                spacing: 8

                Item {
                    Layout.preferredWidth: 8
                }
                TintedIcon {
                    asset: "assets/images/icons/plus.png"
                    color: Theme.primary
                    implicitWidth: 16
                    implicitHeight: 16
                }
                Text {
                    Layout.fillWidth: true
                    text: addBand.text
                    font: Theme.button
                    color: Theme.primary
                }
            }
        }
    }
}
