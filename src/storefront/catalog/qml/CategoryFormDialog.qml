pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Catalog

// The category form: name, description and schedule. It closes when the save
// went through and keeps what was typed when it failed.
Popup {
    id: dialog

    // -1 creates a category.
    property real categoryId: -1
    property bool saving: false

    function submit() {
        if (!nameField.validate())
            return;
        saving = true;
        CatalogUi.saveCategory(categoryId, nameField.text, descriptionField.text, schedule.availabilityId);
    }

    objectName: "categoryFormDialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 500) - 48)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 24

    onAboutToShow: {
        const form = CatalogUi.categoryForm(categoryId);
        nameField.text = form.name;
        nameField.validated = false;
        nameField.errorText = "";
        descriptionField.text = form.description;
        schedule.availabilityId = form.availabilityId;
        saving = false;
    }

    Connections {
        target: CatalogUi

        function onCategorySaved(ok: bool) {
            if (!dialog.saving)
                return;
            dialog.saving = false;
            if (ok)
                dialog.close();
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
        spacing: 14

        Text {
            Layout.fillWidth: true
            text: dialog.categoryId < 0 ? "Nova categoria" : "Editar categoria"
            font: Theme.header
            color: Theme.text
        }
        LabeledField {
            Layout.fillWidth: true
            label: "Nome da categoria"

            CustomTextFieldWidget {
                id: nameField

                objectName: "categoryNameField"
                Layout.fillWidth: true
                hint: "Pizzas"
                check: text => text.trim() === "" ? "Informe o nome" : ""
            }
        }
        LabeledField {
            Layout.fillWidth: true
            label: "Descrição (opcional)"

            CustomTextFieldWidget {
                id: descriptionField

                objectName: "categoryDescriptionField"
                Layout.fillWidth: true
            }
        }
        ScheduleSlot {
            id: schedule

            Layout.fillWidth: true
            subject: "esta categoria"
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
                objectName: "saveCategoryButton"
                text: "Salvar"
                callback: dialog.saving ? null : () => dialog.submit()
            }
        }
    }

    DialogName {
        popup: dialog
        name: dialog.categoryId < 0 ? "Nova categoria" : "Editar categoria"
    }
}
