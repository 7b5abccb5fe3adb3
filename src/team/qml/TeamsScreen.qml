pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Team

// The team page: the roles (owners only) and one section of people per team.
Item {
    id: screen

    objectName: "teamsScreen"
    Component.onCompleted: TeamPage.pageOpened()
    Component.onDestruction: TeamPage.pageClosed()

    ScrollView {
        id: scroller

        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: scroller.availableWidth
            spacing: 16

            Label {
                text: "Equipe"
                font: Theme.title
                color: Theme.text
            }

            ColumnLayout {
                objectName: "rolesSection"
                Layout.fillWidth: true
                visible: TeamPage.isOwner
                spacing: 12

                SectionHeader {
                    Layout.fillWidth: true
                    title: "Funções"
                    line: "Cada membro da equipe entra com uma função, e ela decide o que ele alcança."
                    buttonText: "Nova função"
                    buttonIcon: "assets/images/icons/plus.png"
                    buttonName: "newRole"
                    action: () => TeamPage.editRole(-1)
                }
                EmptyBox {
                    objectName: "noRoles"
                    Layout.fillWidth: true
                    visible: TeamPage.roles.length === 0
                    text: "Nenhuma função criada. Sem função não dá para incluir alguém na equipe — crie uma antes, mesmo que seja só \"Atendente\"."
                }
                Flow {
                    Layout.fillWidth: true
                    visible: TeamPage.roles.length > 0
                    spacing: 8

                    Repeater {
                        model: TeamPage.roles

                        RoleCard {
                            required property var modelData
                            required property int index

                            objectName: "roleCard" + index
                            name: modelData.name
                            line: modelData.line
                            onEdit: TeamPage.editRole(index)
                            onRemove: TeamPage.deleteRole(index)
                        }
                    }
                }
            }

            EmptyBox {
                objectName: "noTeams"
                Layout.fillWidth: true
                Layout.topMargin: 8
                visible: TeamPage.teams.length === 0
                text: TeamPage.loading ? "Carregando a equipe…" : "Equipe indisponível agora."
            }

            Repeater {
                model: TeamPage.teams

                ColumnLayout {
                    id: section

                    required property var modelData
                    required property int index

                    objectName: "teamSection" + index
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    spacing: 12

                    SectionHeader {
                        Layout.fillWidth: true
                        title: "Pessoas"
                        line: section.modelData.subtitle
                        buttonText: "Incluir pessoa"
                        buttonIcon: "assets/images/icons/person-add.png"
                        buttonName: "addPerson"
                        action: TeamPage.isOwner ? () => TeamPage.addPerson(section.index) : null
                    }
                    EmptyBox {
                        objectName: "noMembers"
                        Layout.fillWidth: true
                        visible: section.modelData.members.length === 0
                        text: "Só você por enquanto. Inclua quem trabalha na loja para o balcão receber os pedidos sem a sua senha."
                    }
                    Repeater {
                        model: section.modelData.members

                        MemberCard {
                            required property var modelData
                            required property int index

                            objectName: "memberCard" + index
                            Layout.fillWidth: true
                            name: modelData.name
                            initial: modelData.initial
                            line: modelData.line
                            actions: TeamPage.isOwner
                            onChangeRole: TeamPage.changeRole(section.index, index)
                            onRemove: TeamPage.removePerson(section.index, index)
                        }
                    }
                }
            }

            Item {
                Layout.preferredHeight: 16
            }
        }
    }
}
