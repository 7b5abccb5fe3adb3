pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Catalog

// The product form's storefront column: portion, suggestion, tags and the
// option groups attached.
ColumnLayout {
    id: column

    // The form whose state this column edits.
    required property var form
    property alias servingText: servingField.text

    spacing: 12

    Text {
        text: "Como aparece no cardápio"
        font: Theme.header
        color: Theme.text
    }
    LabeledField {
        Layout.fillWidth: true
        label: "Serve quantas pessoas"
        helper: "Deixe vazio se não fizer sentido para este item."

        CustomTextFieldWidget {
            id: servingField

            objectName: "servingField"
            Layout.fillWidth: true
            hint: "2"
            inputMethodHints: Qt.ImhDigitsOnly
            // Digits only, at most three.
            formatter: typed => typed.replace(/[^0-9]/g, "").slice(0, 3)
        }
    }
    SwitchWidget {
        objectName: "suggestedSwitch"
        label: "Sugerir no carrinho"
        value: column.form.suggested
        onToggled: on => column.form.suggested = on
    }
    Text {
        Layout.fillWidth: true
        text: "Aparece para quem já escolheu algo — bebida e sobremesa são o que mais vende aqui. O cardápio mostra duas por vez."
        font: Theme.caption
        color: Theme.mutedText
        wrapMode: Text.WordWrap
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: CatalogUi.tagValues.length > 0
        spacing: 6

        Text {
            text: "Selos"
            font: Theme.itemLabel
            color: Theme.text
        }
        Flow {
            Layout.fillWidth: true
            spacing: 6

            Repeater {
                model: CatalogUi.tagValues

                AbstractButton {
                    id: chip

                    required property int index
                    required property string modelData
                    readonly property bool chosen: column.form.tags.indexOf(modelData) >= 0

                    objectName: "tagChip_" + modelData
                    hoverEnabled: true
                    implicitHeight: 30
                    implicitWidth: contentItem.implicitWidth + 24
                    focusPolicy: Qt.StrongFocus
                    checkable: true
                    checked: chosen
                    Accessible.role: Accessible.CheckBox
                    Accessible.name: CatalogUi.tagLabels[index] ?? modelData
                    Accessible.checked: chosen
                    onClicked: column.form.tags = column.form.toggled(column.form.tags, modelData)
                    Keys.onReturnPressed: chip.clicked()
                    Keys.onEnterPressed: chip.clicked()

                    background: Rectangle {
                        radius: 15
                        color: chip.chosen ? Theme.primary : (chip.hovered ? Theme.surfaceVariant : "transparent")
                        // The keyboard focus ring.
                        border.color: chip.visualFocus ? Theme.secondary : chip.chosen ? Theme.primary : Theme.outline
                        border.width: chip.visualFocus ? 2 : 1
                    }
                    contentItem: Text {
                        text: CatalogUi.tagLabels[chip.index] ?? chip.modelData
                        font: Theme.caption
                        color: chip.chosen ? Theme.onPrimary : Theme.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
        Text {
            Layout.fillWidth: true
            text: "Aparecem no cardápio, abaixo da descrição do produto."
            font: Theme.caption
            color: Theme.mutedText
            wrapMode: Text.WordWrap
        }
    }

    Text {
        text: "Complementos"
        font: Theme.itemLabel
        color: Theme.text
    }
    Text {
        Layout.fillWidth: true
        visible: CatalogUi.groupChoices.length === 0
        text: "Nenhum grupo de complementos cadastrado ainda. Crie um na aba Complementos para poder usá-lo aqui."
        font: Theme.caption
        color: Theme.mutedText
        wrapMode: Text.WordWrap
    }
    Repeater {
        model: CatalogUi.groupChoices

        Rectangle {
            id: groupCard

            required property var modelData
            readonly property bool chosen: column.form.selectedGroups.indexOf(modelData.id) >= 0

            function flip() {
                column.form.selectedGroups = column.form.toggled(column.form.selectedGroups, modelData.id);
            }

            objectName: "groupChoice_" + modelData.id
            Layout.fillWidth: true
            implicitHeight: groupRow.implicitHeight + 16
            radius: Theme.radiusSm
            color: chosen ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08) : "transparent"
            border.color: chosen ? Theme.primary : Theme.border

            RowLayout {
                id: groupRow

                anchors.fill: parent
                anchors.margins: 8
                spacing: 8

                CheckboxWidget {
                    objectName: "groupChoiceBox"
                    // A layout fills by default: it would take half the card.
                    Layout.fillWidth: false
                    Layout.alignment: Qt.AlignTop
                    value: groupCard.chosen
                    accessibleName: groupCard.modelData.name
                    accessibleDescription: groupCard.modelData.rule
                    onToggled: groupCard.flip()
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Text {
                        objectName: "groupChoiceName"
                        Layout.fillWidth: true
                        text: groupCard.modelData.name
                        font: Theme.itemLabel
                        color: Theme.text
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        text: groupCard.modelData.rule
                        font: Theme.caption
                        color: Theme.mutedText
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: groupCard.modelData.options !== ""
                        text: groupCard.modelData.options
                        font: Theme.caption
                        color: Theme.mutedText
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                z: -1
                onClicked: groupCard.flip()
            }
        }
    }
    Text {
        Layout.fillWidth: true
        visible: CatalogUi.groupChoices.length > 0
        text: "Os grupos são compartilhados entre produtos. Para mudar as opções, use a aba Complementos."
        font: Theme.caption
        color: Theme.mutedText
        wrapMode: Text.WordWrap
    }
}
