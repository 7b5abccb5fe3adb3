pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Accounts

// A code of `digits` digits in as many boxes; typing, deleting and pasting go
// to the entry (the text holder), which submits a complete code 300 ms after
// its last digit. A code on the clipboard is offered as "Colar {code}".
ColumnLayout {
    id: root

    property int digits: 6
    required property CodeEntry entry
    property string errorText

    signal submit(string code)

    function focusEntry() {
        input.forceActiveFocus();
    }

    spacing: 8

    Component.onCompleted: {
        root.entry.length = root.digits;
        root.entry.checkClipboard();
    }

    Connections {
        target: root.entry

        function onSubmitted(code: string) {
            root.submit(code);
        }
    }

    Item {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: boxes.implicitWidth
        implicitHeight: 60

        // The keyboard goes to one hidden field; the boxes show its digits.
        TextInput {
            id: input

            objectName: "codeInput"
            anchors.fill: parent
            // Drawn clear rather than at opacity 0: a field at opacity 0 is hidden to screen readers.
            color: "transparent"
            selectionColor: "transparent"
            selectedTextColor: "transparent"
            cursorDelegate: Item {}
            text: root.entry.text
            maximumLength: root.digits
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator {
                regularExpression: /[0-9]*/
            }
            onTextEdited: root.entry.text = text
            cursorVisible: false
            activeFocusOnTab: true

            // Drawn by the boxes, it is still the field a screen reader meets.
            Accessible.role: Accessible.EditableText
            Accessible.name: "Código de " + root.digits + " dígitos"
            Accessible.description: root.errorText
            Accessible.focusable: true
        }
        Row {
            id: boxes

            spacing: 8

            Repeater {
                model: root.digits

                Rectangle {
                    id: box

                    required property int index
                    readonly property string digit: root.entry.text.charAt(index)
                    readonly property bool current: input.activeFocus
                                                    && index === Math.min(root.entry.text.length, root.digits - 1)

                    objectName: "codeBox" + index
                    width: 52
                    height: 60
                    radius: Theme.radiusMd
                    color: Theme.surface
                    border.width: root.errorText.length > 0 || current ? 2 : 1
                    border.color: root.errorText.length > 0 ? Theme.danger
                                                           : current ? Theme.primary
                                                                     : digit.length > 0 ? Theme.outline : Theme.border

                    Text {
                        anchors.centerIn: parent
                        text: box.digit
                        font.family: Theme.title.family
                        font.weight: Theme.title.weight
                        font.pixelSize: 26
                        color: Theme.text
                    }
                }
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.IBeamCursor
            onClicked: input.forceActiveFocus()
        }
    }

    Label {
        objectName: "codeError"
        Layout.alignment: Qt.AlignHCenter
        visible: root.errorText.length > 0
        text: root.errorText
        font: Theme.errorText
        color: Theme.danger
    }

    PlainButton {
        id: paste

        objectName: "pasteCode"
        Layout.alignment: Qt.AlignHCenter
        visible: root.entry.clipboardCode.length > 0
        text: "Colar " + root.entry.clipboardCode
        implicitHeight: 32
        implicitWidth: pasteRow.implicitWidth + 16
        onClicked: root.entry.paste()

        background: Rectangle {
            radius: Theme.radiusSm
            color: paste.hovered ? Qt.alpha(Theme.primary, 0.12) : "transparent"
            border.width: paste.visualFocus ? 2 : 0
            border.color: Theme.secondary
        }
        // Deferred or not, the id stays: this template has no default content item to replace.
        // qmllint disable deferred-property-id
        contentItem: Item {
        // qmllint enable deferred-property-id
            RowLayout {
                id: pasteRow

                anchors.centerIn: parent
                spacing: 6

                TintedIcon {
                    implicitWidth: 18
                    implicitHeight: 18
                    asset: "assets/images/icons/paste.png"
                    color: Theme.primary
                }
                Label {
                    Accessible.ignored: true
                    text: paste.text
                    font: Theme.button
                    color: Theme.primary
                }
            }
        }
    }
}
