pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quintova.Kit

// "Cancelar" answers false, the confirm button true; a click outside answers undefined.
Popup {
    id: dialog

    required property string title
    required property string message
    required property string confirmLabel
    property bool destructive: false

    property bool replied: false

    signal finished(var answer)

    function reply(answer: var) {
        if (replied)
            return;
        replied = true;
        finished(answer);
        close();
    }

    objectName: "confirmDialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 500) - 80)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 24
    onClosed: reply(undefined)
    // Enter presses the focused button: the confirm one, or "Cancelar" when confirming
    // destroys something. Esc closes; Tab moves between the two.
    onOpened: (destructive ? cancelButton : acceptButton).forceActiveFocus(Qt.TabFocusReason)

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radiusLg
        // In the dark theme the surface is close to the dimmed page; an edge keeps it apart.
        border.width: Theme.dark ? 1 : 0
        border.color: Theme.border
    }

    // Deferred or not, the ids stay: the dialog focuses its buttons when it opens.
    // qmllint disable deferred-property-id
    contentItem: ColumnLayout {
    // qmllint enable deferred-property-id
        spacing: 16

        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: text.length > 0
            text: dialog.title
            font: Theme.header
            color: Theme.text
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: dialog.message
            font: Theme.subHeader
            color: Theme.text
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 8
            spacing: 12

            CustomButtonWidget {
                id: cancelButton

                objectName: "confirmCancel"
                text: "Cancelar"
                outlined: true
                callback: () => dialog.reply(false)
            }
            CustomButtonWidget {
                id: acceptButton

                objectName: "confirmAccept"
                text: dialog.confirmLabel
                color: dialog.destructive ? Theme.danger : undefined
                callback: () => dialog.reply(true)
            }
        }
    }

    DialogName {
        popup: dialog
        name: dialog.title !== "" ? dialog.title : dialog.message
    }
}
