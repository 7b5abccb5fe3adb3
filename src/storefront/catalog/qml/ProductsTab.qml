pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Catalog

// The "Produtos" tab: the top-level categories as sections of one list, each
// with its own products. Editors drag sections and products by their handle.
Item {
    id: tab

    // The row being dragged and the row it would be dropped on.
    property int dragFrom: -1
    property int dragTo: -1

    signal newCategory
    signal editCategory(real categoryId)
    signal newProduct(real categoryId)
    signal editProduct(real productId, real categoryId)

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 460)
        visible: !CatalogUi.hasCategories
        spacing: 12

        TintedIcon {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 40
            implicitHeight: 40
            asset: "assets/images/icons/menu.png"
            color: Theme.mutedText
        }
        Text {
            Layout.fillWidth: true
            text: "Seu cardápio está vazio"
            font: Theme.header
            color: Theme.text
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            Layout.fillWidth: true
            objectName: "emptyCatalogText"
            text: CatalogUi.canEdit ? "Comece criando uma categoria — Pizzas, Bebidas, Sobremesas — e depois cadastre os produtos dela."
                                    : "Nenhum produto cadastrado ainda."
            font: Theme.subHeader
            color: Theme.mutedText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
        CustomButtonWidget {
            Layout.alignment: Qt.AlignHCenter
            objectName: "firstCategoryButton"
            visible: CatalogUi.canEdit
            text: "Criar primeira categoria"
            callback: () => tab.newCategory()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: CatalogUi.hasCategories
        spacing: 10

        CustomButtonWidget {
            objectName: "newCategoryButton"
            visible: CatalogUi.canEdit
            text: "Nova categoria"
            iconSource: Kit.assetUrl("assets/images/icons/plus.png")
            callback: () => tab.newCategory()
        }
        Text {
            Layout.fillWidth: true
            objectName: "suggestionsNotice"
            visible: text !== ""
            text: CatalogUi.suggestionsText
            font: Theme.caption
            color: Theme.mutedText
            wrapMode: Text.WordWrap
        }
        ListView {
            id: list

            Layout.fillWidth: true
            Layout.fillHeight: true
            objectName: "catalogRows"
            clip: true
            model: CatalogUi.rows
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            delegate: CatalogRow {
                width: list.width
                dragFrom: tab.dragFrom
                dragTo: tab.dragTo
                onEditCategory: categoryId => tab.editCategory(categoryId)
                onNewProduct: categoryId => tab.newProduct(categoryId)
                onEditProduct: (productId, categoryId) => tab.editProduct(productId, categoryId)
                onDragStarted: row => {
                    tab.dragFrom = row;
                    tab.dragTo = row;
                }
                onDragMoved: y => {
                    const target = list.indexAt(10, list.contentY + y);
                    if (target >= 0)
                        tab.dragTo = target;
                }
                onDragEnded: {
                    const from = tab.dragFrom;
                    const to = tab.dragTo;
                    tab.dragFrom = -1;
                    tab.dragTo = -1;
                    CatalogUi.dropRow(from, to);
                }
            }
        }
    }
}
