pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Catalog

// The option group editor: name, rules, options with their prices, limits
// and photos.
ColumnLayout {
    id: panel

    readonly property OptionGroupEditor editor: CatalogUi.editor
    property int pickingRow: -1

    objectName: "optionGroupEditor"
    spacing: 12

    // Another group shown in the same panel: the name field starts over.
    Connections {
        target: panel.editor

        function onGroupChanged() {
            nameField.text = panel.editor.name;
        }
    }

    FileDialog {
        id: picker

        title: "Foto da opção"
        nameFilters: ["Imagens (*.png *.jpg *.jpeg *.webp)"]
        onAccepted: panel.editor.pickOptionImage(panel.pickingRow, selectedFile)
    }

    Text {
        Layout.fillWidth: true
        objectName: "editorTitle"
        text: panel.editor.title
        font: Theme.header
        color: Theme.text
    }
    Text {
        Layout.fillWidth: true
        visible: text !== ""
        text: panel.editor.usedInNotice
        font: Theme.caption
        color: Theme.info
        wrapMode: Text.WordWrap
    }
    CustomTextFieldWidget {
        id: nameField

        objectName: "groupNameField"
        Layout.fillWidth: true
        hint: "Nome do grupo — \"Escolha a borda\""
        text: panel.editor.name
        errorText: panel.editor.nameError
        onEdited: typed => panel.editor.name = typed
    }
    SwitchWidget {
        objectName: "requiredSwitch"
        label: "O cliente é obrigado a escolher"
        value: panel.editor.required
        onToggled: on => panel.editor.required = on
    }
    Stepper {
        objectName: "minStepper"
        visible: panel.editor.required
        label: "Mínimo"
        valueText: panel.editor.minimum
        downEnabled: panel.editor.minDownEnabled
        upEnabled: panel.editor.minUpEnabled
        onStep: delta => panel.editor.stepMinimum(delta)
    }
    Stepper {
        objectName: "maxStepper"
        label: "Máximo"
        valueText: panel.editor.maximumText
        downEnabled: panel.editor.maxDownEnabled
        upEnabled: panel.editor.maxUpEnabled
        onStep: delta => panel.editor.stepMaximum(delta)
    }

    Text {
        text: "Opções"
        font: Theme.itemLabel
        color: Theme.text
    }
    RowLayout {
        Layout.fillWidth: true
        visible: panel.editor.count > 0
        spacing: 8

        Item {
            Layout.preferredWidth: 24
        }
        Text {
            Layout.preferredWidth: 44
            text: "Foto"
            font: Theme.caption
            color: Theme.mutedText
        }
        Text {
            Layout.fillWidth: true
            text: "Opção"
            font: Theme.caption
            color: Theme.mutedText
        }
        Text {
            Layout.preferredWidth: 140
            text: "Preço"
            font: Theme.caption
            color: Theme.mutedText
        }
        Text {
            Layout.preferredWidth: 88
            visible: panel.editor.showMaxColumn
            text: "Máx."
            font: Theme.caption
            color: Theme.mutedText
        }
        Item {
            Layout.preferredWidth: 32
        }
    }
    Text {
        Layout.fillWidth: true
        visible: panel.editor.count === 0
        text: "Nenhuma opção ainda. Acrescente ao menos uma para o grupo aparecer no cardápio."
        font: Theme.subHeader
        color: Theme.mutedText
        wrapMode: Text.WordWrap
    }
    ListView {
        id: optionList

        property int dragFrom: -1

        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: Math.min(contentHeight, 120)
        objectName: "optionRows"
        clip: true
        spacing: 6
        model: panel.editor
        ScrollBar.vertical: ScrollBar {}

        delegate: RowLayout {
            id: optionRow

            required property int index
            required property string name
            required property string nameError
            required property string price
            required property string maximum
            required property string image
            required property bool hasImage

            objectName: "optionRow" + index
            width: optionList.width
            spacing: 8

            Item {
                implicitWidth: 24
                implicitHeight: 40

                CatalogIcon {
                    anchors.centerIn: parent
                    name: "grip"
                    color: Theme.mutedText
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.OpenHandCursor
                    preventStealing: true
                    onPressed: optionList.dragFrom = optionRow.index
                    onReleased: mouse => {
                        const point = mapToItem(optionList.contentItem, mouse.x, mouse.y);
                        const target = optionList.indexAt(10, point.y);
                        if (target >= 0)
                            panel.editor.moveOption(optionList.dragFrom, target);
                        optionList.dragFrom = -1;
                    }
                }
            }
            AbstractButton {
                id: photo

                objectName: "optionPhoto"
                implicitWidth: 44
                implicitHeight: 44
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: ToolTip.text
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: optionRow.hasImage ? "Foto da opção" : "Adicionar foto"
                Keys.onReturnPressed: photo.clicked()
                Keys.onEnterPressed: photo.clicked()
                onClicked: {
                    panel.pickingRow = optionRow.index;
                    if (optionRow.hasImage)
                        photoMenu.popup();
                    else
                        picker.open();
                }

                background: Rectangle {
                    radius: Theme.radiusSm
                    color: Theme.surfaceVariant
                    border.color: photo.visualFocus ? Theme.secondary : photo.hovered ? Theme.primary : Theme.border
                    border.width: photo.visualFocus ? 2 : 1
                    clip: true

                    Image {
                        anchors.fill: parent
                        anchors.margins: 1
                        source: optionRow.image
                        fillMode: Image.PreserveAspectCrop
                        sourceSize.width: 88
                        sourceSize.height: 88
                        visible: optionRow.hasImage
                    }
                    CatalogIcon {
                        anchors.centerIn: parent
                        visible: !optionRow.hasImage
                        name: "image-plus"
                        color: Theme.mutedText
                    }
                }
                Menu {
                    id: photoMenu

                    MenuItem {
                        text: "Trocar foto"
                        onTriggered: picker.open()
                    }
                    MenuItem {
                        text: "Remover foto"
                        onTriggered: panel.editor.removeOptionImage(optionRow.index)
                    }
                }
            }
            CustomTextFieldWidget {
                objectName: "optionNameField"
                Layout.fillWidth: true
                hint: "Nome da opção"
                text: optionRow.name
                errorText: optionRow.nameError
                onEdited: typed => panel.editor.setOptionName(optionRow.index, typed)
            }
            MoneyField {
                objectName: "optionPriceField"
                Layout.fillWidth: false
                Layout.preferredWidth: 140
                Layout.maximumWidth: 140
                hint: "Grátis"
                text: optionRow.price
                onEdited: typed => panel.editor.setOptionPrice(optionRow.index, typed)
            }
            CustomTextFieldWidget {
                objectName: "optionMaxField"
                Layout.fillWidth: false
                Layout.preferredWidth: 88
                Layout.maximumWidth: 88
                visible: panel.editor.showMaxColumn
                // Narrow: a smaller text and padding let the whole hint show.
                horizontalPadding: 6
                font: Theme.caption
                hint: "Sem limite"
                inputMethodHints: Qt.ImhDigitsOnly
                formatter: typed => typed.replace(/[^0-9]/g, "").slice(0, 3)
                text: optionRow.maximum
                onEdited: typed => panel.editor.setOptionMax(optionRow.index, typed)
            }
            IconAction {
                objectName: "removeOption"
                iconName: "trash"
                tip: "Remover opção"
                danger: true
                onClicked: panel.editor.removeOption(optionRow.index)
            }
        }
    }
    AbstractButton {
        id: addOption

        objectName: "addOptionButton"
        Layout.fillWidth: true
        implicitHeight: 40
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        text: "Adicionar opção"
        Accessible.role: Accessible.Button
        Accessible.name: text
        onClicked: panel.editor.addOption()
        Keys.onReturnPressed: panel.editor.addOption()
        Keys.onEnterPressed: panel.editor.addOption()

        background: Rectangle {
            radius: Theme.radiusSm
            color: addOption.hovered ? Theme.surfaceVariant : "transparent"
            // The keyboard focus ring.
            border.color: addOption.visualFocus ? Theme.secondary : Theme.border
            border.width: addOption.visualFocus ? 2 : 1
        }
        contentItem: Text {
            text: "+  Adicionar opção"
            font: Theme.button
            color: Theme.primary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        CustomButtonWidget {
            objectName: "deleteGroupButton"
            visible: panel.editor.saved
            text: "Excluir"
            color: Theme.danger
            callback: () => CatalogUi.deleteGroup()
        }
        Item {
            Layout.fillWidth: true
        }
        CustomButtonWidget {
            text: "Cancelar"
            outlined: true
            callback: () => CatalogUi.closeGroup()
        }
        CustomButtonWidget {
            objectName: "saveGroupButton"
            text: "Salvar grupo"
            callback: () => CatalogUi.saveGroup()
        }
    }
}
