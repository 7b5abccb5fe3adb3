pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit

// A choice among options. With `clearable` and a value chosen, a cross replaces the
// arrow and reports that no value is chosen (undefined).
ColumnLayout {
    id: root

    property list<var> options
    property var value: undefined
    property string hint: "- Selecione -"
    // function (option) -> the text shown for it.
    property var labelOf: option => String(option)
    // function (value) -> message, or empty/undefined when accepted.
    property var check: null
    property bool thinBorder: false
    property bool shrink: false
    property bool clearable: false
    property string errorText
    property bool validated: false
    // What a screen reader calls the choice; LabeledField hands in its label, else the hint.
    property string accessibleName: hint
    property string accessibleDescription
    readonly property bool hasValue: value !== undefined && value !== null

    signal activated(var value)
    // Enter on the closed choice: the form's main action (a dialog submits).
    signal accepted

    function validate(): bool {
        validated = true;
        // A function the caller hands in; Qt 6.4 QML has no function-typed property.
        const message = check ? check(value) : ""; // qmllint disable type
        errorText = message ? message : "";
        return errorText.length === 0;
    }
    function indexOfValue(): int {
        for (let i = 0; i < options.length; ++i) {
            if (options[i] === value)
                return i;
        }
        return -1;
    }
    function forceActiveFocus() {
        box.forceActiveFocus(Qt.TabFocusReason);
    }
    function choose(option: var) {
        activated(option);
        if (validated)
            // Qt 6.4's type info declares Qt.callLater as a QJSValue property.
            Qt.callLater(validate); // qmllint disable type
    }

    spacing: 4

    ComboBox {
        id: box

        objectName: "selectBox"
        Layout.fillWidth: !root.shrink
        implicitHeight: 40
        model: root.options
        currentIndex: root.indexOfValue()
        // A function the caller hands in; Qt 6.4 QML has no function-typed property.
        displayText: root.hasValue ? root.labelOf(root.value) : root.hint // qmllint disable type
        font: Theme.subHeader
        onActivated: index => root.choose(root.options[index])
        // The control itself takes every Enter; with its list closed, Enter is the form's.
        Keys.onReturnPressed: event => {
            event.accepted = !box.popup.visible;
            if (event.accepted)
                root.accepted();
        }
        Keys.onEnterPressed: event => {
            event.accepted = !box.popup.visible;
            if (event.accepted)
                root.accepted();
        }
        Accessible.role: Accessible.ComboBox
        Accessible.name: root.accessibleName
        Accessible.description: root.errorText !== "" ? root.errorText : root.accessibleDescription

        DialogName {
            popup: box.popup
            name: root.accessibleName
        }

        delegate: ItemDelegate {
            required property var modelData
            required property int index

            width: box.width
            // A function the caller hands in; Qt 6.4 QML has no function-typed property.
            text: root.labelOf(modelData) // qmllint disable type
            font: Theme.subHeader
            highlighted: box.highlightedIndex === index
            Accessible.role: Accessible.ListItem
            Accessible.name: text
        }

        contentItem: Text {
            textFormat: Text.PlainText
            leftPadding: 15
            rightPadding: 8
            text: box.displayText
            font: box.font
            color: root.hasValue ? Theme.text : Theme.hintText
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        indicator: AbstractButton {
            objectName: "selectIndicator"
            x: box.width - width - 8
            y: (box.height - height) / 2
            implicitWidth: 24
            implicitHeight: 24
            enabled: root.clearable && root.hasValue
            onClicked: root.choose(undefined)
            // The arrow is decoration; the cross clears the choice.
            focusPolicy: Qt.NoFocus
            Accessible.ignored: !enabled
            Accessible.role: Accessible.Button
            Accessible.name: "Limpar"

            contentItem: Text {
                objectName: root.clearable && root.hasValue ? "selectClear" : "selectArrow"
                textFormat: Text.PlainText
                text: root.clearable && root.hasValue ? "\u2715" : "\u25BE"
                font.pixelSize: root.clearable && root.hasValue ? 13 : 16
                color: Theme.mutedText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        background: Rectangle {
            implicitWidth: 160
            radius: Theme.radiusSm
            color: Theme.surface
            border.width: box.visualFocus ? 2 : root.errorText.length > 0 ? 1 : root.thinBorder ? 0.5 : 1
            border.color: root.errorText.length > 0 ? Theme.danger : box.activeFocus ? Theme.secondary : Theme.border
        }
    }

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: root.errorText.length > 0
        text: root.errorText
        font: Theme.errorText
        color: Theme.danger
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
