pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Quintova.Kit
import Quintova.Catalog

// The "Cardápio" page: the shop's name and link, the store notice, and the
// "Produtos" and "Complementos" tabs.
Item {
    id: screen

    property int tab: 0

    function openCategoryForm(categoryId: real) {
        categoryForm.categoryId = categoryId;
        categoryForm.open();
    }
    function openProductForm(productId: real, categoryId: real) {
        productForm.productId = productId;
        productForm.categoryId = categoryId;
        productForm.open();
    }

    objectName: "catalogScreen"
    Component.onCompleted: CatalogUi.pageOpened()

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Repeater {
            model: CatalogUi.skeleton ? 3 : 0

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 88
                radius: Theme.radiusMd
                color: Theme.surfaceVariant
                opacity: 0.7
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            visible: !CatalogUi.skeleton
            spacing: 2

            Text {
                Layout.fillWidth: true
                objectName: "catalogTitle"
                text: CatalogUi.title
                font: Theme.title
                color: Theme.text
                elide: Text.ElideRight
            }
            CopyableLink {
                visible: CatalogUi.storefrontUrl !== ""
                text: CatalogUi.storefrontUrl
                compact: true
            }
            Text {
                visible: CatalogUi.storefrontUrl === ""
                text: "Monte o cardápio para publicá-lo depois."
                font: Theme.caption
                color: Theme.mutedText
            }
        }

        Rectangle {
            Layout.fillWidth: true
            objectName: "storeNotice"
            visible: !CatalogUi.skeleton && CatalogUi.noticeText !== ""
            implicitHeight: noticeRow.implicitHeight + 20
            radius: Theme.radiusSm
            color: Theme.surface
            border.color: Theme.border

            Rectangle {
                width: 4
                height: parent.height
                radius: 2
                color: Theme.amber
            }
            RowLayout {
                id: noticeRow

                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 12
                spacing: 8

                Text {
                    Layout.fillWidth: true
                    text: CatalogUi.noticeText
                    font: Theme.subHeader
                    color: Theme.text
                    wrapMode: Text.WordWrap
                }
                LinkText {
                    text: "Minha loja ›"
                    font: Theme.button
                    onClicked: CatalogUi.openStoreSettings()
                }
            }
            MouseArea {
                anchors.fill: parent
                z: -1
                cursorShape: Qt.PointingHandCursor
                onClicked: CatalogUi.openStoreSettings()
            }
        }

        RowLayout {
            visible: !CatalogUi.skeleton
            spacing: 4

            Repeater {
                model: ["Produtos", "Complementos"]

                // A tab to screen readers too (a plain button's role would override one set here).
                T.TabButton {
                    id: tabButton

                    required property int index
                    required property string modelData

                    objectName: "catalogTab" + index
                    text: modelData
                    hoverEnabled: true
                    implicitHeight: 40
                    implicitWidth: contentItem.implicitWidth + 32
                    focusPolicy: Qt.StrongFocus
                    checked: screen.tab === index
                    Accessible.name: text
                    onClicked: screen.tab = index
                    Keys.onReturnPressed: screen.tab = index
                    Keys.onEnterPressed: screen.tab = index

                    contentItem: Text {
                        text: tabButton.text
                        font: Theme.button
                        color: screen.tab === tabButton.index ? Theme.primary : Theme.mutedText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        color: tabButton.hovered ? Theme.surfaceVariant : "transparent"
                        radius: Theme.radiusSm
                        // The keyboard focus ring.
                        border.width: tabButton.visualFocus ? 2 : 0
                        border.color: Theme.secondary

                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 3
                            radius: 1.5
                            color: Theme.primary
                            visible: screen.tab === tabButton.index
                        }
                    }
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !CatalogUi.skeleton
            currentIndex: screen.tab

            ProductsTab {
                onNewCategory: screen.openCategoryForm(-1)
                onEditCategory: categoryId => screen.openCategoryForm(categoryId)
                onNewProduct: categoryId => screen.openProductForm(-1, categoryId)
                onEditProduct: (productId, categoryId) => screen.openProductForm(productId, categoryId)
            }
            OptionGroupsTab {}
        }
    }

    CategoryFormDialog {
        id: categoryForm
    }
    ProductFormDialog {
        id: productForm
    }
}
