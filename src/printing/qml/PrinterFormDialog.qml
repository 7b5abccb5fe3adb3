pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Printing

// The printer form in a dialog: the system printer, the paper and the
// copies. "Continuar" saves and closes; closing it any other way changes
// nothing.
Popup {
    id: dialog

    // -1 adds a printer; otherwise the index of the one edited.
    property int editingIndex: -1

    objectName: "printerFormDialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(440, (parent ? parent.width : 500) - 80)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 24

    onAboutToShow: {
        Printers.openForm(editingIndex);
        printerSelect.validated = false;
        printerSelect.errorText = "";
        formatSelect.value = Printers.formPageFormat(editingIndex);
        formatSelect.validated = false;
        formatSelect.errorText = "";
        copiesField.text = Printers.formCopies(editingIndex);
        copiesField.validated = false;
        copiesField.errorText = "";
    }
    onOpened: printerSelect.forceActiveFocus()

    function submit() {
        // Every field shows its message, not only the first wrong one.
        const printerOk = printerSelect.validate();
        const formatOk = formatSelect.validate();
        const copiesOk = copiesField.validate();
        if (!printerOk || !formatOk || !copiesOk)
            return;
        if (Printers.submitForm(editingIndex, printerSelect.value, formatSelect.value, copiesField.text))
            close();
    }

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radiusLg
        border.width: Theme.dark ? 1 : 0
        border.color: Theme.border
    }

    // Deferred or not, the id stays: this template has no default content item to replace.
    // qmllint disable deferred-property-id
    contentItem: ColumnLayout {
    // qmllint enable deferred-property-id
        spacing: 16
        // Enter anywhere in the form (a closed choice hands it on) is "Continuar".
        Keys.onReturnPressed: dialog.submit()
        Keys.onEnterPressed: dialog.submit()

        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: dialog.editingIndex < 0 ? "Nova impressora" : "Editar impressora"
            font: Theme.header
            color: Theme.text
        }

        LabeledField {
            Layout.fillWidth: true
            label: "Impressora"

            CustomSelectWidget {
                id: printerSelect

                objectName: "printerSelect"
                // Entries by position: two printers may share a name.
                options: Array.from(Printers.formEntries, (name, index) => index)
                value: Printers.formSelected >= 0 ? Printers.formSelected : undefined
                hint: "Selecione uma Impressora"
                labelOf: index => Printers.formEntries[index] ?? ""
                check: value => value === undefined || value === null ? Validators.required("") : ""
                onActivated: chosen => value = chosen
                onAccepted: dialog.submit()
            }
        }

        LabeledField {
            Layout.fillWidth: true
            label: "Tamanho da página"

            CustomSelectWidget {
                id: formatSelect

                objectName: "pageFormatSelect"
                options: Array.from(Printers.pageFormats)
                hint: "Selecione o tamanho da página"
                check: value => value === undefined || value === null ? Validators.required("") : ""
                onActivated: chosen => value = chosen
                onAccepted: dialog.submit()
            }
        }

        LabeledField {
            Layout.fillWidth: true
            label: "Quantidade de cópias"

            CustomTextFieldWidget {
                id: copiesField

                objectName: "copiesField"
                hint: "Digite a quantidade de cópias"
                inputMethodHints: Qt.ImhDigitsOnly
                check: text => Printers.copiesError(text)
                // Enter here reaches the form's own handler above: answering it here as
                // well would submit twice, and add the printer twice.
            }
        }

        CustomButtonWidget {
            objectName: "printerFormContinue"
            Layout.alignment: Qt.AlignRight
            text: "Continuar"
            callback: () => dialog.submit()
        }
    }

    DialogName {
        popup: dialog
        name: dialog.editingIndex < 0 ? "Nova impressora" : "Editar impressora"
    }
}
