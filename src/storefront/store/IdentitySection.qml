pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// Name, link, logo, cover, colour and contacts.
ColumnLayout {
    id: section

    property var settings: ({})
    property string brandColor
    property bool editingLink: false

    signal goTo(string section)

    function load(s: var) {
        nameField.text = s.name;
        descriptionField.text = s.description;
        phoneField.text = s.phone;
        whatsappField.text = s.whatsapp;
        slugField.text = s.slug;
        brandColor = s.brandColor;
        colorField.color = s.brandColor;
        logo.pickedFile = "";
        cover.pickedFile = "";
        editingLink = !s.hasSlug;
    }
    function validate(): bool {
        const nameOk = nameField.validate();
        const colorOk = colorField.validate();
        return nameOk && colorOk;
    }
    function values(): var {
        return {
            name: nameField.text,
            slug: slugField.text,
            description: descriptionField.text,
            brandColor: brandColor,
            phone: phoneField.text,
            whatsapp: whatsappField.text,
            logoFile: logo.pickedFile,
            coverFile: cover.pickedFile
        };
    }

    spacing: 14

    Row {
        spacing: 24

        ImagePickerBox {
            id: logo

            objectName: "logoPicker"
            label: "Logo"
            currentUrl: section.settings.logoUrl ?? ""
        }
        ImagePickerBox {
            id: cover

            objectName: "coverPicker"
            label: "Capa"
            boxWidth: 200
            currentUrl: section.settings.coverUrl ?? ""
        }
    }
    BrandColorField {
        id: colorField

        onColorEdited: value => section.brandColor = value === undefined ? "" : value
    }
    LabeledField {
        Layout.fillWidth: true
        label: "Nome da loja"

        CustomTextFieldWidget {
            id: nameField

            objectName: "storeName"
            hint: "Pizzaria do João"
            check: text => text.trim() === "" ? "Informe o nome" : ""
        }
    }
    LabeledField {
        Layout.fillWidth: true
        label: "Descrição"

        CustomTextFieldWidget {
            id: descriptionField

            objectName: "storeDescription"
            hint: "Pizza artesanal em forno a lenha"
            lines: 2
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        LabeledField {
            Layout.fillWidth: true
            label: "Telefone"

            CustomTextFieldWidget {
                id: phoneField

                objectName: "storePhone"
                hint: "(19) 3333-4444"
                inputMethodHints: Qt.ImhDialableCharactersOnly
                formatter: edited => Formats.phone(edited)
            }
        }
        LabeledField {
            Layout.fillWidth: true
            label: "WhatsApp"

            CustomTextFieldWidget {
                id: whatsappField

                objectName: "storeWhatsapp"
                hint: "(19) 99999-8888"
                inputMethodHints: Qt.ImhDialableCharactersOnly
                formatter: edited => Formats.phone(edited)
            }
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.border
    }
    RowLayout {
        visible: section.settings.hasSlug === true && !section.editingLink
        Layout.fillWidth: true
        spacing: 12

        CopyableLink {
            objectName: "storefrontLink"
            Layout.fillWidth: true
            text: section.settings.storefrontUrl ?? ""
        }
        CustomButtonWidget {
            objectName: "editLink"
            outlined: true
            text: "Editar"
            accessibleDescription: "Link do cardápio"
            callback: () => section.editingLink = true
        }
    }
    ColumnLayout {
        visible: section.editingLink || section.settings.hasSlug !== true
        Layout.fillWidth: true
        spacing: 8

        Text {
            objectName: "linkWarning"
            visible: section.settings.hasSlug === true
            Layout.fillWidth: true
            text: "Ao salvar, o link atual deixa de funcionar e quem já o tem não encontra mais o cardápio."
            font: Theme.caption
            color: Theme.amber
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6

            CustomTextFieldWidget {
                id: slugField

                objectName: "slugField"
                Layout.fillWidth: true
                hint: "pizzaria-do-joao"
                accessibleName: "Link do cardápio"
            }
            Text {
                text: "." + (section.settings.storefrontDomain ?? "")
                font: Theme.subHeader
                color: Theme.mutedText
            }
            CustomButtonWidget {
                objectName: "cancelLink"
                visible: section.settings.hasSlug === true
                outlined: true
                text: "Cancelar"
                callback: () => {
                    slugField.text = section.settings.slug;
                    section.editingLink = false;
                }
            }
        }
        Text {
            Layout.fillWidth: true
            text: "É o link que você manda para os clientes. Só letras minúsculas, números e hífen."
            font: Theme.caption
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
    }
}
