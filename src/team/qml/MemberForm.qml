pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Team

// The person's name and e-mail (when adding) and the role.
ColumnLayout {
    id: form

    readonly property bool adding: TeamPage.memberFormAdding

    signal done(var answer)

    function submit() {
        let valid = roleSelect.validate();
        if (adding) {
            valid = nameField.validate() && valid;
            valid = emailField.validate() && valid;
        }
        if (!valid)
            return;
        TeamPage.submitMemberForm(adding ? nameField.text : "", adding ? emailField.text : "", roleSelect.value);
    }

    objectName: "memberForm"
    implicitWidth: 420
    spacing: 12

    Connections {
        target: TeamPage

        function onMemberFormSaved() {
            form.done(true);
        }
    }

    LabeledField {
        Layout.fillWidth: true
        visible: form.adding
        label: "Nome completo"

        CustomTextFieldWidget {
            id: nameField

            objectName: "memberNameField"
            hint: "Nome e sobrenome"
            autofocus: form.adding
            check: text => text.trim().length === 0 ? "O nome é obrigatório" : ""
        }
    }
    LabeledField {
        Layout.fillWidth: true
        visible: form.adding
        label: "E-mail"

        CustomTextFieldWidget {
            id: emailField

            objectName: "memberEmailField"
            hint: "nome@exemplo.com"
            inputMethodHints: Qt.ImhEmailCharactersOnly
            check: text => text.trim().length === 0 ? "O e-mail é obrigatório"
                                                    : (text.indexOf("@") < 0 ? "E-mail inválido" : "")
        }
    }
    Label {
        Layout.fillWidth: true
        visible: form.adding
        text: "Ela recebe um link para definir a própria senha."
        font: Theme.caption
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
    LabeledField {
        Layout.fillWidth: true
        label: "Função"

        CustomSelectWidget {
            id: roleSelect

            objectName: "memberRoleSelect"
            options: Array.from(TeamPage.memberFormRoles, (label, index) => index)
            labelOf: option => TeamPage.memberFormRoles[option]
            value: TeamPage.memberFormSelected >= 0 ? TeamPage.memberFormSelected : undefined
            check: value => value === undefined || value === null ? "Escolha uma função" : ""
            onActivated: chosen => value = chosen
        }
    }
    CustomButtonWidget {
        objectName: "saveMember"
        Layout.topMargin: 8
        Layout.fillWidth: true
        text: form.adding ? "Enviar convite" : "Salvar função"
        callback: () => form.submit()
    }
}
