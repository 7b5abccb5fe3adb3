pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// The storefront's brand colour: a palette, the default colour, or a code.
ColumnLayout {
    id: field

    property string color
    readonly property string code: codeField.text
    readonly property bool valid: Store.isColor(codeField.text)

    // The new colour's code, or undefined for the default colour.
    signal colorEdited(var value)

    function validate(): bool {
        return codeField.validate();
    }
    function pick(value: string) {
        codeField.text = value;
        codeField.validate();
        colorEdited(value === "" ? undefined : value);
    }

    objectName: "brandColorField"
    spacing: 8
    onColorChanged: codeField.text = color

    Text {
        text: "Cor do cardápio"
        font: Theme.itemLabel
        color: Theme.mutedText
    }
    Flow {
        Layout.fillWidth: true
        spacing: 8

        Repeater {
            model: Store.palette

            delegate: Rectangle {
                id: swatch

                required property string modelData
                readonly property bool marked: codeField.text === modelData

                objectName: "swatch_" + modelData
                width: 30
                height: 30
                radius: 15
                color: modelData
                border.width: marked || activeFocus ? 3 : 1
                border.color: activeFocus ? Theme.secondary : marked ? Theme.text : Theme.border
                // Tab reaches each colour; Enter or Space picks it.
                activeFocusOnTab: true
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData
                Accessible.focusable: true
                Accessible.checkable: true
                Accessible.checked: marked
                Accessible.onPressAction: field.pick(swatch.modelData)
                Keys.onReturnPressed: field.pick(swatch.modelData)
                Keys.onEnterPressed: field.pick(swatch.modelData)
                Keys.onSpacePressed: field.pick(swatch.modelData)

                Text {
                    anchors.centerIn: parent
                    visible: swatch.marked
                    text: "\u2713"
                    font.pixelSize: 15
                    font.bold: true
                    color: "white"
                }
                HoverHandler {
                    id: swatchHover
                }
                ToolTip.visible: swatchHover.hovered || activeFocus
                ToolTip.text: modelData
                TapHandler {
                    onTapped: field.pick(swatch.modelData)
                }
            }
        }
        Rectangle {
            id: defaultSwatch

            objectName: "defaultSwatch"
            width: 30
            height: 30
            radius: 15
            color: Theme.primary
            border.width: !field.valid || activeFocus ? 3 : 1
            border.color: activeFocus ? Theme.secondary : !field.valid ? Theme.text : Theme.border
            activeFocusOnTab: true
            Accessible.role: Accessible.RadioButton
            Accessible.name: "Usar a cor padrão"
            Accessible.focusable: true
            Accessible.checkable: true
            Accessible.checked: !field.valid
            Accessible.onPressAction: field.pick("")
            Keys.onReturnPressed: field.pick("")
            Keys.onEnterPressed: field.pick("")
            Keys.onSpacePressed: field.pick("")

            Text {
                anchors.centerIn: parent
                text: field.valid ? "A" : "\u2713"
                font.pixelSize: 14
                font.bold: true
                color: Theme.onPrimary
            }
            HoverHandler {
                id: defaultHover
            }
            ToolTip.visible: defaultHover.hovered || activeFocus
            ToolTip.text: "Usar a cor padrão"
            TapHandler {
                onTapped: field.pick("")
            }
        }
    }
    RowLayout {
        spacing: 10

        Rectangle {
            objectName: "colorPreview"
            Layout.alignment: Qt.AlignTop
            width: 40
            height: 40
            radius: Theme.radiusSm
            color: field.valid ? codeField.text : Theme.primary
            border.width: 1
            border.color: Theme.border
        }
        CustomTextFieldWidget {
            id: codeField

            objectName: "colorCode"
            Layout.preferredWidth: 180
            Layout.maximumWidth: 180
            hint: "#FC5B32"
            accessibleName: "Cor do cardápio"
            text: field.color
            check: shown => Store.colorError(shown)
            onEdited: shown => {
                const trimmed = shown.trim();
                field.colorEdited(trimmed === "" ? undefined : trimmed);
            }
        }
    }
}
