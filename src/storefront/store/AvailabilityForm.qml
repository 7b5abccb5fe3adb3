pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// "Nova agenda" / "Editar agenda": a name, weekly hours and an optional
// period. It closes itself once the save went through.
Popup {
    id: dialog

    property var availabilityId
    property bool period: false
    property bool saving: false
    readonly property real windowHeight: parent ? parent.height : 700

    function submit() {
        const nameOk = nameField.validate();
        const endOk = !period || endField.validate();
        if (!nameOk || !endOk || !hoursEditor.validate())
            return;
        saving = true;
        Store.saveAvailability({
            name: nameField.text,
            period: period,
            startDate: startField.typedDate,
            endDate: endField.typedDate,
            hours: hoursEditor.hours
        }, availabilityId);
    }

    objectName: "availabilityForm"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(560, (parent ? parent.width : 600) - 40)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 24

    onAboutToShow: {
        const v = Store.availabilityForm(availabilityId);
        nameField.text = v.name;
        nameField.validated = false;
        nameField.errorText = "";
        hoursEditor.hours = v.hours;
        period = v.period;
        startField.text = v.startDate === undefined ? "" : Formats.date(v.startDate);
        endField.text = v.endDate === undefined ? "" : Formats.date(v.endDate);
        saving = false;
    }

    Connections {
        target: Store

        function onSaveFinished(what: string, ok: bool) {
            if (what !== "agenda" || !dialog.saving)
                return;
            dialog.saving = false;
            if (ok)
                dialog.close();
        }
    }

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radiusMd
        border.width: Theme.dark ? 1 : 0
        border.color: Theme.border
    }

    // The fields are reached by id from the dialog's functions.
    // qmllint disable deferred-property-id
    contentItem: ColumnLayout {
        spacing: 14

        Text {
            objectName: "availabilityFormTitle"
            text: dialog.availabilityId === undefined ? "Nova agenda" : "Editar agenda"
            font: Theme.header
            color: Theme.text
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(fields.implicitHeight,
                                             Math.max(200, Math.min(460, dialog.windowHeight - 260)))
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                id: fields

                width: parent.width
                spacing: 12

                LabeledField {
                    Layout.fillWidth: true
                    label: "Nome da agenda"
                    helper: "Só você vê. É como ela aparece nos produtos."

                    CustomTextFieldWidget {
                        id: nameField

                        objectName: "availabilityName"
                        hint: "Almoço executivo"
                        check: text => text.trim() === "" ? "Informe o nome" : ""
                    }
                }
                Text {
                    text: "Dias e horários"
                    font: Theme.subtitle
                    color: Theme.text
                }
                Text {
                    Layout.fillWidth: true
                    text: "Fora dessas horas, os produtos com esta agenda saem do cardápio e voltam sozinhos depois."
                    font: Theme.caption
                    color: Theme.mutedText
                    wrapMode: Text.Wrap
                }
                HoursEditor {
                    id: hoursEditor

                    objectName: "availabilityHours"
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "periodOn"
                    visible: !dialog.period
                    text: "Vale só em um período"
                    font.family: Theme.caption.family
                    font.pixelSize: Theme.caption.pixelSize
                    font.underline: true
                    color: Theme.primary

                    TapHandler {
                        // Held by this link alone (see SwitchWidget).
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: dialog.period = true
                    }
                }
                ColumnLayout {
                    visible: dialog.period
                    Layout.fillWidth: true
                    spacing: 8

                    RowLayout {
                        spacing: 12

                        Text {
                            text: "Período"
                            font: Theme.subtitle
                            color: Theme.text
                        }
                        Text {
                            objectName: "periodOff"
                            text: "sem período"
                            font.family: Theme.caption.family
                            font.pixelSize: Theme.caption.pixelSize
                            font.underline: true
                            color: Theme.primary

                            TapHandler {
                                gesturePolicy: TapHandler.ReleaseWithinBounds
                                onTapped: {
                                    dialog.period = false;
                                    startField.text = "";
                                    endField.text = "";
                                }
                            }
                        }
                    }
                    RowLayout {
                        spacing: 12

                        CustomDatePickerWidget {
                            id: startField

                            objectName: "periodStart"
                        }
                        CustomDatePickerWidget {
                            id: endField

                            objectName: "periodEnd"
                            minimumDate: startField.typedDate
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Fora do período a agenda não vale em dia nenhum — é o festival que começa e termina em data marcada."
                        font: Theme.caption
                        color: Theme.mutedText
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 12

            CustomButtonWidget {
                objectName: "availabilityCancel"
                outlined: true
                text: "Cancelar"
                callback: () => dialog.close()
            }
            CustomButtonWidget {
                objectName: "availabilitySave"
                text: "Salvar"
                callback: dialog.saving ? null : () => dialog.submit()
            }
        }
    }

    DialogName {
        popup: dialog
        name: dialog.availabilityId === undefined ? "Nova agenda" : "Editar agenda"
    }
}
