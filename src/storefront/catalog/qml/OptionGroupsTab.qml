pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Catalog

// The "Complementos" tab: the shared option groups on the left, the shown
// group's editor (or, without the edit permission, its options) on the right.
Item {
    id: tab

    readonly property bool wide: width >= 900
    readonly property bool shown: CatalogUi.editor.shown

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 480)
        visible: CatalogUi.groupCount === 0 && !tab.shown
        spacing: 12

        CatalogIcon {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 40
            implicitHeight: 40
            name: "copy"
            color: Theme.mutedText
        }
        Text {
            Layout.fillWidth: true
            text: "Nenhum grupo de complementos"
            font: Theme.header
            color: Theme.text
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            Layout.fillWidth: true
            text: CatalogUi.canEdit ? "Grupos são as escolhas que o cliente faz no produto — borda da pizza, ponto da carne, adicionais. Um grupo serve vários produtos: monte uma vez e reaproveite."
                                    : "Nenhum grupo de complementos cadastrado ainda."
            font: Theme.subHeader
            color: Theme.mutedText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
        CustomButtonWidget {
            Layout.alignment: Qt.AlignHCenter
            visible: CatalogUi.canEdit
            text: "Criar primeiro grupo"
            callback: () => CatalogUi.newGroup()
        }
    }

    RowLayout {
        anchors.fill: parent
        visible: CatalogUi.groupCount > 0 || tab.shown
        spacing: 16

        ColumnLayout {
            Layout.preferredWidth: tab.wide ? 320 : -1
            Layout.fillWidth: !tab.wide
            Layout.fillHeight: true
            visible: tab.wide || !tab.shown
            spacing: 10

            CustomButtonWidget {
                objectName: "newGroupButton"
                visible: CatalogUi.canEdit
                text: "Novo grupo"
                iconSource: Kit.assetUrl("assets/images/icons/plus.png")
                callback: () => CatalogUi.newGroup()
            }
            ListView {
                id: groupList

                Layout.fillWidth: true
                Layout.fillHeight: true
                objectName: "groupList"
                clip: true
                spacing: 6
                model: CatalogUi.groups
                ScrollBar.vertical: ScrollBar {}

                delegate: Rectangle {
                    id: entry

                    required property int index
                    required property string name
                    required property string rule
                    required property string optionsChip
                    required property string usedChip
                    required property bool usedMany
                    required property bool selected

                    objectName: "groupEntry" + index
                    width: groupList.width
                    implicitHeight: entryRow.implicitHeight + 20
                    radius: Theme.radiusSm
                    color: selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.1) : Theme.surface
                    border.color: activeFocus ? Theme.secondary : selected ? Theme.primary : Theme.border
                    border.width: activeFocus ? 2 : 1
                    // Tab reaches each group and Enter opens it, as a click does.
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: name
                    Accessible.description: rule
                    Accessible.focusable: true
                    Accessible.onPressAction: CatalogUi.selectGroup(entry.index)
                    Keys.onReturnPressed: CatalogUi.selectGroup(entry.index)
                    Keys.onEnterPressed: CatalogUi.selectGroup(entry.index)

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: CatalogUi.selectGroup(entry.index)
                    }
                    RowLayout {
                        id: entryRow

                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: 8

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4

                            Text {
                                Layout.fillWidth: true
                                text: entry.name
                                font: Theme.itemLabel
                                color: Theme.text
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Text {
                                text: entry.rule
                                font: Theme.caption
                                color: Theme.mutedText
                            }
                            Row {
                                spacing: 6

                                Repeater {
                                    model: entry.usedChip === "" ? [entry.optionsChip] : [entry.optionsChip, entry.usedChip]

                                    Rectangle {
                                        id: chip

                                        required property int index
                                        required property string modelData
                                        readonly property bool strong: index === 1 && entry.usedMany

                                        implicitWidth: chipText.implicitWidth + 14
                                        implicitHeight: 22
                                        radius: 11
                                        color: strong ? Theme.primary : Theme.surfaceVariant

                                        Text {
                                            id: chipText

                                            anchors.centerIn: parent
                                            text: chip.modelData
                                            font: Theme.caption
                                            color: chip.strong ? Theme.onPrimary : Theme.mutedText
                                        }
                                    }
                                }
                            }
                        }
                        IconAction {
                            objectName: "duplicateGroup"
                            visible: CatalogUi.canEdit
                            iconName: "copy"
                            tip: "Duplicar grupo"
                            onClicked: CatalogUi.duplicateGroup(entry.index)
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: tab.wide || tab.shown
            radius: Theme.radiusMd
            color: Theme.surface
            border.color: Theme.border

            ColumnLayout {
                anchors.centerIn: parent
                width: parent.width - 48
                visible: !tab.shown
                spacing: 10

                CatalogIcon {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 32
                    implicitHeight: 32
                    name: "pencil"
                    color: Theme.mutedText
                }
                Text {
                    Layout.fillWidth: true
                    text: CatalogUi.canEdit ? "Escolha um grupo à esquerda para editar, ou crie um novo."
                                            : "Escolha um grupo à esquerda para ver as opções e os preços."
                    font: Theme.subHeader
                    color: Theme.mutedText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                }
            }
            OptionGroupEditorPanel {
                anchors.fill: parent
                anchors.margins: 20
                visible: tab.shown && CatalogUi.canEdit
            }
            OptionGroupView {
                anchors.fill: parent
                anchors.margins: 20
                visible: tab.shown && !CatalogUi.canEdit
            }
        }
    }

}
