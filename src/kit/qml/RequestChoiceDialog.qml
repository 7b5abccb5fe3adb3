pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quintova.Kit

// The logo, a title, a message and two equal buttons: "Cancelar" answers false, the red
// confirm button true; a click outside answers undefined.
Popup {
    id: dialog

    required property string title
    required property string message
    required property string confirmLabel

    property bool replied: false

    signal finished(var answer)

    function reply(answer: var) {
        if (replied)
            return;
        replied = true;
        finished(answer);
        close();
    }

    objectName: "requestChoiceDialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(400, (parent ? parent.width : 480) - 80)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 24
    onClosed: reply(undefined)
    // The confirm button is the destructive one: Enter starts on "Cancelar".
    onOpened: cancelButton.forceActiveFocus(Qt.TabFocusReason)

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radiusXl
        // In the dark theme the surface is close to the dimmed page; an edge keeps it apart.
        border.width: Theme.dark ? 1 : 0
        border.color: Theme.border
    }

    // Deferred or not, the ids stay: the dialog focuses its buttons when it opens.
    // qmllint disable deferred-property-id
    contentItem: ColumnLayout {
    // qmllint enable deferred-property-id
        spacing: 12

        Image {
            Accessible.ignored: true
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: 40
            visible: status === Image.Ready
            source: Kit.assetUrl(Theme.dark ? "assets/images/logo-quintova-branco.png"
                                            : "assets/images/logo-quintova.png")
            sourceSize.height: 40
            fillMode: Image.PreserveAspectFit
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: dialog.title
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.Medium
            color: Theme.text
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: dialog.message
            font: Theme.caption
            color: Theme.mutedText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 12

            CustomButtonWidget {
                id: cancelButton

                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Cancelar"
                outlined: true
                callback: () => dialog.reply(false)
            }
            CustomButtonWidget {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: dialog.confirmLabel
                color: Theme.danger
                callback: () => dialog.reply(true)
            }
        }
    }

    DialogName {
        popup: dialog
        name: dialog.title
    }
}
