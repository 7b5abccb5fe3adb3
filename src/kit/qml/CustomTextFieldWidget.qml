pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit

// The application's text field: hint, optional check shown under it, formatter applied
// as the user types (cursor kept at the end), start and end icons, and the disabled look.
ColumnLayout {
    id: root

    property string text
    property string hint
    // function (text: string) -> message, or empty/undefined when accepted.
    property var check: null
    // function (edited: string, previous: string) -> the text to show.
    property var formatter: null
    property int lines: 1
    property bool password: false
    property alias inputMethodHints: field.inputMethodHints
    property bool readOnly: false
    property Component startIcon: null
    property Component endIcon: null
    property bool autofocus: false
    property real horizontalPadding: 15
    property real verticalPadding: 5
    property bool shrink: false
    property font font: Theme.subHeader
    // Once validated, the field checks itself again on every edit.
    property bool validated: false
    property string errorText
    // What a screen reader calls the field; LabeledField hands in its label, else the hint.
    property string accessibleName: hint
    property string accessibleDescription
    readonly property bool fieldFocused: field.activeFocus || area.activeFocus
    readonly property bool hasError: errorText.length > 0

    signal edited(string text)
    signal saved(string text)
    // Enter pressed in a one-line field.
    signal accepted
    signal clickedOutside
    signal clicked

    // Runs the check and shows its message; true when accepted.
    function validate(): bool {
        validated = true;
        // A function the caller hands in; Qt 6.4 QML has no function-typed property.
        const message = check ? check(text) : ""; // qmllint disable type
        errorText = message ? message : "";
        return errorText.length === 0;
    }
    function save() {
        saved(text);
    }
    function forceActiveFocus() {
        (lines > 1 ? area : field).forceActiveFocus();
    }

    // The text to show for what the user typed; takes it as the field's text.
    function takeEdit(typed: string): string {
        // A function the caller hands in; Qt 6.4 QML has no function-typed property.
        const shown = formatter ? formatter(typed, root.text) : typed; // qmllint disable type
        if (root.text !== shown) {
            root.text = shown;
            if (validated)
                validate();
            edited(shown);
        }
        return shown;
    }

    spacing: 4
    Component.onCompleted: if (autofocus) forceActiveFocus()
    implicitWidth: shrink ? frame.implicitWidth : 200
    onTextChanged: {
        if (field.text !== text) {
            field.text = text;
            // Text put in from outside (a read-only address, a saved value)
            // shows from its start, not from where its end scrolled to.
            if (!field.activeFocus)
                field.cursorPosition = 0;
        }
        if (area.text !== text)
            area.text = text;
    }

    Rectangle {
        id: frame

        Layout.fillWidth: !root.shrink
        implicitWidth: row.implicitWidth + 2 * root.horizontalPadding
        implicitHeight: Math.max(40, row.implicitHeight + 2 * root.verticalPadding)
        radius: Theme.radiusSm
        color: root.enabled ? Theme.surface
                            : Qt.rgba(Theme.disabled.r, Theme.disabled.g, Theme.disabled.b, 150 / 255)
        border.color: root.hasError ? Theme.danger : root.fieldFocused ? Theme.secondary : Theme.disabled
        border.width: root.fieldFocused ? 2 : root.hasError ? 1 : 0.5

        RowLayout {
            id: row

            anchors.fill: parent
            anchors.leftMargin: root.horizontalPadding
            anchors.rightMargin: root.horizontalPadding
            anchors.topMargin: root.verticalPadding
            anchors.bottomMargin: root.verticalPadding
            spacing: 8

            ComponentSlot {
                Layout.maximumWidth: 50
                Layout.maximumHeight: 50
                visible: component !== null
                component: root.startIcon !== null ? root.startIcon : (root.enabled ? null : lockIcon)
            }
            TextField {
                id: field

                objectName: "textInput"
                visible: root.lines === 1
                Layout.fillWidth: true
                implicitWidth: root.shrink ? Math.max(contentWidth, placeholder.advanceWidth) + 4 : 100
                padding: 0
                background: null
                font: root.font
                color: Theme.text
                placeholderText: root.hint
                placeholderTextColor: Theme.hintText
                echoMode: root.password ? TextInput.Password : TextInput.Normal
                readOnly: root.readOnly
                enabled: root.enabled
                selectByMouse: true
                onTextEdited: {
                    const shown = root.takeEdit(text);
                    if (text !== shown)
                        text = shown;
                    // A formatted field keeps the cursor at the end.
                    if (root.formatter)
                        cursorPosition = shown.length;
                }
                onActiveFocusChanged: {
                    if (!activeFocus) {
                        root.clickedOutside();
                        cursorPosition = 0; // shown from its start again
                    } else if (focusReason === Qt.TabFocusReason || focusReason === Qt.BacktabFocusReason) {
                        cursorPosition = text.length; // typing goes on after what is there
                    }
                }
                // A text given before the field was complete left the cursor
                // at its end.
                Component.onCompleted: if (!activeFocus) cursorPosition = 0
                onAccepted: {
                    root.save();
                    root.accepted();
                }

                Accessible.role: Accessible.EditableText
                Accessible.name: root.accessibleName
                Accessible.description: root.errorText !== "" ? root.errorText : root.accessibleDescription
                Accessible.passwordEdit: root.password

                TextMetrics {
                    id: placeholder

                    font: root.font
                    text: root.hint
                }
                TapHandler {
                    onTapped: root.clicked()
                }
            }
            TextArea {
                id: area

                objectName: "textArea"
                visible: root.lines > 1
                Layout.fillWidth: true
                Layout.preferredHeight: root.lines * fontMetrics.lineSpacing
                padding: 0
                background: null
                font: root.font
                color: Theme.text
                placeholderText: root.hint
                placeholderTextColor: Theme.hintText
                wrapMode: TextEdit.Wrap
                readOnly: root.readOnly
                Accessible.role: Accessible.EditableText
                Accessible.name: root.accessibleName
                Accessible.description: root.errorText !== "" ? root.errorText : root.accessibleDescription
                enabled: root.enabled
                onTextChanged: {
                    if (!activeFocus || text === root.text)
                        return;
                    const shown = root.takeEdit(text);
                    if (text !== shown)
                        text = shown;
                    if (root.formatter)
                        cursorPosition = shown.length;
                }
                onActiveFocusChanged: if (!activeFocus) root.clickedOutside()
                // Tab moves on as in any other field (a tab character has no use in a form);
                // a TextArea would keep it and hold the keyboard there.
                Keys.onTabPressed: event => {
                    area.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason);
                    event.accepted = true;
                }
                Keys.onBacktabPressed: event => {
                    area.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason);
                    event.accepted = true;
                }

                FontMetrics {
                    id: fontMetrics

                    font: root.font
                }
            }
            ComponentSlot {
                Layout.maximumWidth: 50
                Layout.maximumHeight: 50
                visible: component !== null
                component: root.endIcon
            }
        }
    }

    Text {
        objectName: "errorText"
        textFormat: Text.PlainText
        Layout.fillWidth: true
        Layout.maximumWidth: frame.width
        visible: root.hasError
        text: root.errorText
        font: Theme.errorText
        color: Theme.danger
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    Component {
        id: lockIcon

        Item {
            Accessible.ignored: true
            implicitWidth: 16
            implicitHeight: 18

            Rectangle {
                x: 3
                width: 10
                height: 10
                radius: 5
                color: "transparent"
                border.width: 2
                border.color: Theme.mutedText
            }
            Rectangle {
                y: 7
                width: 16
                height: 11
                radius: 2
                color: Theme.mutedText
            }
        }
    }
}
