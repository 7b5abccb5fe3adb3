pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// "Nova conexão": the marketplace and whether every team gets the connection; closes
// with {provider, addToTeams}.
AlertDialog {
    objectName: "newConnectionDialog"
    title: "Nova conexão"
    maxWidth: 480
    content: body

    Component {
        id: body

        ColumnLayout {
            id: form

            property var provider: "ifood"
            property bool addToTeams: false

            signal done(var answer)

            spacing: 12

            Text {
                text: "Integração"
                font: Theme.itemLabel
                color: Theme.mutedText
            }
            ProviderSelectWidget {
                id: picker

                objectName: "newConnectionProvider"
                Layout.fillWidth: true
                accessibleName: "Integração"
                value: form.provider
                onActivated: value => form.provider = value
            }
            CheckboxWidget {
                objectName: "addToTeams"
                label: "Adicionar a todas as equipes"
                value: form.addToTeams
                onToggled: value => form.addToTeams = value
            }
            CustomButtonWidget {
                objectName: "newConnectionContinue"
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: "Continuar"
                callback: () => {
                    if (picker.validate())
                        form.done({ provider: form.provider, addToTeams: form.addToTeams });
                }
            }
        }
    }
}
