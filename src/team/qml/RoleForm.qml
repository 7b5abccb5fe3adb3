pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Team

// The role's name and its permissions by group; required permissions follow
// a switched one.
ColumnLayout {
    id: form

    signal done(var answer)

    function submit() {
        if (!nameField.validate())
            return;
        TeamPage.submitRoleForm(nameField.text);
    }

    objectName: "roleForm"
    implicitWidth: 420
    spacing: 12

    Connections {
        target: TeamPage

        function onRoleFormSaved() {
            form.done(true);
        }
    }

    LabeledField {
        Layout.fillWidth: true
        label: "Nome da função"

        CustomTextFieldWidget {
            id: nameField

            objectName: "roleNameField"
            // Set once: a permission switched later must not undo what was typed.
            Component.onCompleted: text = TeamPage.roleFormName
            hint: "Gerente, Atendente, Cozinha…"
            autofocus: true
            check: text => text.trim().length === 0 ? "O nome da função é obrigatório" : ""
        }
    }

    Repeater {
        model: TeamPage.roleFormGroups

        ColumnLayout {
            id: group

            required property var modelData

            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 8

            Label {
                visible: text.length > 0
                text: group.modelData.name
                font: Theme.smallCaps
                color: Theme.mutedText
            }
            Repeater {
                model: group.modelData.permissions

                CheckboxWidget {
                    required property var modelData

                    objectName: "permission:" + modelData.key
                    Layout.fillWidth: true
                    value: modelData.checked
                    label: modelData.label
                    description: modelData.description
                    onToggled: on => TeamPage.toggleFormPermission(modelData.key, on)
                }
            }
        }
    }

    CustomButtonWidget {
        objectName: "saveRole"
        Layout.topMargin: 8
        Layout.preferredWidth: 200
        text: "Salvar função"
        callback: () => form.submit()
    }
}
