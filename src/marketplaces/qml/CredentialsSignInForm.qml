pragma ComponentBehavior: Bound
import QtQuick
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
            const input = inputs.itemAt(i);
            if (!input.validate())
                valid = false;
            data[input.spec.key] = input.text;
        }
        if (valid)
            submitted(data);
    }
    function cancel() {
        for (let i = 0; i < inputs.count; ++i) {
            const input = inputs.itemAt(i);
            if (!input.spec.locked)
                input.clear();
        }
        cancelled();
    }

    spacing: 16

    component FieldInput: Item {
        id: input

        required property var modelData
        readonly property var spec: modelData
        readonly property string text: field.text
        property bool shown: false

        function validate(): bool {
            return field.validate();
        }
        function clear() {
            field.text = "";
        }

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

            IconButton {
                objectName: "passwordEye"
                iconSize: 20
                implicitWidth: 24
                implicitHeight: 24
                toolTip: input.shown ? "Ocultar senha" : "Mostrar senha"
                accessibleDescription: input.spec.hint
                asset: input.shown ? "assets/images/icons/eye-off.png" : "assets/images/icons/eye.png"
                color: Theme.mutedText
                onClicked: input.shown = !input.shown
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
    PlainButton {
        id: helpButton

        objectName: "anotaaiHelp"
        visible: form.provider === "anotaai"
        text: "Onde encontrar"
        padding: 2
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
                text: helpButton.text
                font: Theme.subHeader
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
