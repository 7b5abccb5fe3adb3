pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// The sign-in form of the marketplaces that take typed credentials: the heading, the
// marketplace's fields (pre-filled from the connection's sign-in data), a help link
// for Anota AI, then "Cancelar" and "Concluir".
ColumnLayout {
    id: form

    required property string provider
    property var authData: ({})
    readonly property var heading: ProvidersUi.signInHeading(provider)
    readonly property var fields: ProvidersUi.signInFields(provider, authData)

    signal submitted(var data)
    signal cancelled

    function submit() {
        let valid = true;
        const data = {};
        for (let i = 0; i < inputs.count; ++i) {
            const input = inputs.itemAt(i) as FieldInput;
            if (!input.field.validate())
                valid = false;
            data[input.spec.key] = input.field.text;
        }
        if (valid)
            submitted(data);
    }
    function cancel() {
        for (let i = 0; i < inputs.count; ++i) {
            const input = inputs.itemAt(i) as FieldInput;
            if (!input.spec.locked)
                input.field.text = "";
        }
        cancelled();
    }

    spacing: 16

    component FieldInput: Item {
        id: input

        required property var modelData
        readonly property var spec: modelData
        readonly property alias field: field
        property bool shown: false

        Layout.fillWidth: true
        implicitHeight: field.implicitHeight

        CustomTextFieldWidget {
            id: field

            objectName: "signInField_" + input.spec.key
            width: parent.width
            hint: input.spec.hint
            text: input.spec.value
            enabled: !input.spec.locked
            password: input.spec.password && !input.shown
            check: text => ProvidersUi.signInFieldError(input.spec, text)
            endIcon: input.spec.password ? eye : null
        }
        Component {
            id: eye

            AbstractButton {
                objectName: "passwordEye"
                implicitWidth: 24
                implicitHeight: 24
                onClicked: input.shown = !input.shown
                contentItem: TintedIcon {
                    asset: input.shown ? "assets/images/icons/eye-off.png" : "assets/images/icons/eye.png"
                    color: Theme.mutedText
                }
            }
        }
    }

    SignInHeading {
        Layout.fillWidth: true
        lead: form.heading.lead
        marketplace: form.heading.name
    }
    Repeater {
        id: inputs

        model: form.fields

        FieldInput {}
    }
    AbstractButton {
        objectName: "anotaaiHelp"
        visible: form.provider === "anotaai"
        onClicked: help.open()
        contentItem: RowLayout {
            spacing: 6

            TintedIcon {
                asset: "assets/images/icons/info.png"
                color: Theme.primary
                implicitWidth: 18
                implicitHeight: 18
            }
            Text {
                text: "Onde encontrar"
                font: Theme.subHeader
                font.underline: true
                color: Theme.primary
            }
        }
    }
    SignInButtons {
        Layout.fillWidth: true
        onCancel: form.cancel()
        onConfirm: form.submit()
    }

    AnotaAiHelpDialog {
        id: help
    }
}
