pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Templates as T
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Catalog

// The product form: the product itself on the left, how it shows on the
// storefront on the right (below on a narrow window).
Popup {
    id: dialog

    property real productId: -1
    property real categoryId: -1
    property bool saving: false
    // Form state.
    property var selectedGroups: []
    property var tags: []
    property bool suggested: false
    property string pickedFile
    property string existingImage
    property bool imageRemoved: false
    property bool linkMode: false
    readonly property string preview: pickedFile !== "" ? pickedFile : (!imageRemoved ? existingImage : "")
    readonly property bool hasImage: preview !== ""
    readonly property real windowWidth: parent ? parent.width : 1280
    readonly property real windowHeight: parent ? parent.height : 720
    readonly property bool wide: width >= 860

    function toggled(list: var, value: var): var {
        const copy = Array.from(list);
        const at = copy.indexOf(value);
        if (at >= 0)
            copy.splice(at, 1);
        else
            copy.push(value);
        return copy;
    }
    function submit() {
        const nameOk = nameField.validate();
        const priceOk = priceField.validate();
        if (!nameOk || !priceOk)
            return;
        saving = true;
        CatalogUi.saveProduct(productId, {
            categoryId: categoryId,
            name: nameField.text,
            description: descriptionField.text,
            price: priceField.text,
            fullPrice: fullPriceField.text,
            groupIds: selectedGroups,
            tags: tags,
            serving: storefront.servingText,
            suggested: suggested,
            availabilityId: schedule.availabilityId,
            removeImage: imageRemoved,
            imageLink: linkMode ? linkField.text : "",
            imageFile: pickedFile
        });
    }
    function removeImage() {
        pickedFile = "";
        imageRemoved = true;
        linkField.text = "";
    }

    objectName: "productFormDialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.max(560, Math.min(980, windowWidth - 96))
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 24

    onAboutToShow: {
        const form = CatalogUi.productForm(productId);
        nameField.text = form.name;
        descriptionField.text = form.description;
        priceField.text = form.price === undefined ? "" : Formats.moneyText(form.price);
        fullPriceField.text = form.fullPrice === undefined ? "" : Formats.moneyText(form.fullPrice);
        storefront.servingText = form.serving;
        for (const field of [nameField, priceField, fullPriceField]) {
            field.validated = false;
            field.errorText = "";
        }
        selectedGroups = form.groupIds;
        tags = form.tags;
        suggested = form.suggested;
        schedule.availabilityId = form.availabilityId;
        existingImage = form.image;
        pickedFile = "";
        imageRemoved = false;
        linkMode = false;
        linkField.text = "";
        saving = false;
        scroller.contentItem.contentY = 0;
    }

    Connections {
        target: CatalogUi

        function onProductSaved(ok: bool) {
            if (!dialog.saving)
                return;
            dialog.saving = false;
            if (ok)
                dialog.close();
        }
    }

    FileDialog {
        id: picker

        objectName: "productImagePicker"
        title: "Foto do produto"
        nameFilters: ["Imagens (*.png *.jpg *.jpeg *.webp)"]
        onAccepted: {
            dialog.pickedFile = String(selectedFile);
            dialog.imageRemoved = false;
            linkField.text = "";
        }
    }

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radiusLg
        border.width: Theme.dark ? 1 : 0
        border.color: Theme.border
    }

    // qmllint disable deferred-property-id
    contentItem: ColumnLayout {
    // qmllint enable deferred-property-id
        spacing: 16

        Text {
            Layout.fillWidth: true
            text: dialog.productId < 0 ? "Novo produto" : "Editar produto"
            font: Theme.header
            color: Theme.text
        }

        ScrollView {
            id: scroller

            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(200, Math.min(560, dialog.windowHeight - 240))
            contentWidth: availableWidth
            clip: true

            GridLayout {
                width: scroller.availableWidth
                columns: dialog.wide ? 2 : 1
                columnSpacing: 24
                rowSpacing: 16

                ColumnLayout {
                    // The product.
                    Layout.fillWidth: true
                    Layout.preferredWidth: 58
                    Layout.alignment: Qt.AlignTop
                    spacing: 12

                    RowLayout {
                        spacing: 14

                        Rectangle {
                            implicitWidth: 88
                            implicitHeight: 88
                            radius: Theme.radiusMd
                            color: Theme.surfaceVariant
                            clip: true

                            Image {
                                objectName: "productImagePreview"
                                anchors.fill: parent
                                source: dialog.preview
                                fillMode: Image.PreserveAspectCrop
                                visible: dialog.hasImage
                            }
                            CatalogIcon {
                                anchors.centerIn: parent
                                visible: !dialog.hasImage
                                name: "image-plus"
                                color: Theme.mutedText
                                implicitWidth: 28
                                implicitHeight: 28
                            }
                        }
                        ColumnLayout {
                            spacing: 6

                            Text {
                                text: "Foto do produto"
                                font: Theme.itemLabel
                                color: Theme.text
                            }
                            RowLayout {
                                spacing: 8

                                CustomButtonWidget {
                                    objectName: "chooseImageButton"
                                    text: dialog.hasImage ? "Trocar" : "Escolher imagem"
                                    outlined: true
                                    implicitHeight: 34
                                    callback: () => picker.open()
                                }
                                LinkText {
                                    objectName: "removeImageButton"
                                    visible: dialog.hasImage
                                    text: "Remover"
                                    accessibleDescription: "Foto do produto"
                                    font: Theme.button
                                    color: Theme.danger
                                    onClicked: dialog.removeImage()
                                }
                            }
                            LinkText {
                                objectName: "linkModeToggle"
                                text: dialog.linkMode ? "Usar arquivo" : "ou colar um link"
                                onClicked: dialog.linkMode = !dialog.linkMode
                            }
                        }
                    }
                    CustomTextFieldWidget {
                        id: linkField

                        objectName: "imageLinkField"
                        Layout.fillWidth: true
                        visible: dialog.linkMode
                        hint: "https://..."
                    }
                    LabeledField {
                        Layout.fillWidth: true
                        label: "Nome"

                        CustomTextFieldWidget {
                            id: nameField

                            objectName: "productNameField"
                            Layout.fillWidth: true
                            hint: "Pizza portuguesa"
                            check: text => text.trim() === "" ? "Informe o nome" : ""
                        }
                    }
                    LabeledField {
                        Layout.fillWidth: true
                        label: "Descrição"

                        CustomTextFieldWidget {
                            id: descriptionField

                            objectName: "productDescriptionField"
                            Layout.fillWidth: true
                            hint: "Presunto, ovo, cebola e ervilha"
                            lines: 3
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12

                        LabeledField {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            label: "Preço"

                            MoneyField {
                                id: priceField

                                objectName: "productPriceField"
                                Layout.fillWidth: true
                                required: true
                            }
                        }
                        LabeledField {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            label: "Preço cheio"
                            helper: "Só quando houver promoção"

                            MoneyField {
                                id: fullPriceField

                                objectName: "productFullPriceField"
                                Layout.fillWidth: true
                            }
                        }
                    }
                    Text {
                        text: "Quando aparece"
                        font: Theme.itemLabel
                        color: Theme.text
                    }
                    ScheduleSlot {
                        id: schedule

                        Layout.fillWidth: true
                        subject: "este produto"
                    }
                }

                ProductStorefrontColumn {
                    id: storefront

                    Layout.fillWidth: true
                    Layout.preferredWidth: 42
                    Layout.alignment: Qt.AlignTop
                    form: dialog
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Item {
                Layout.fillWidth: true
            }
            CustomButtonWidget {
                text: "Cancelar"
                outlined: true
                callback: () => dialog.close()
            }
            CustomButtonWidget {
                objectName: "saveProductButton"
                text: "Salvar"
                callback: dialog.saving ? null : () => dialog.submit()
            }
        }
    }

    DialogName {
        popup: dialog
        name: dialog.productId < 0 ? "Novo produto" : "Editar produto"
    }
}
