pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quintova.Kit

// A titled dialog around any content; it answers what the content closes it with
// (a content item may declare `signal done(var answer)`), or undefined from the close
// button. With `responsive` in a compact window it becomes a bottom sheet.
Popup {
    id: dialog

    required property string title
    property bool dismissible: false
    property real maxWidth: 480
    property real maxHeight: Infinity
    property bool responsive: false
    property bool showCloseButton: true
    property font titleFont: Theme.header
    // The content: a component, a QML file, or a plain message.
    property Component content: null
    property url contentSource
    property var contentProperties: ({})
    property string message

    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    readonly property bool sheet: responsive && Theme.isCompact(windowWidth)
    property bool replied: false

    signal finished(var answer)

    function reply(answer: var) {
        if (replied)
            return;
        replied = true;
        finished(answer);
        close();
    }

    objectName: "alertDialog"
    parent: T.Overlay.overlay
    modal: true
    focus: true
    // Esc closes whatever the close button could close; a dialog with neither stays.
    closePolicy: dismissible ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
                             : showCloseButton ? Popup.CloseOnEscape : Popup.NoAutoClose
    padding: 0
    width: sheet ? windowWidth
                 : Math.min(Math.max(implicitWidth, 320), maxWidth, windowWidth - 80)
    height: sheet ? windowHeight * 0.95 : Math.min(implicitHeight, windowHeight - 80, maxHeight)
    x: sheet ? 0 : (windowWidth - width) / 2
    y: sheet ? windowHeight - height : (windowHeight - height) / 2
    onClosed: reply(undefined)

    DialogName {
        popup: dialog
        name: dialog.title
    }

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radiusMd
        // In the dark theme the surface is close to the dimmed page; an edge keeps it apart.
        border.width: Theme.dark ? 1 : 0
        border.color: Theme.border

        // A sheet is rounded at the top only.
        Rectangle {
            visible: dialog.sheet
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    // Deferred or not, the id stays: this template has no default content item to replace.
    // qmllint disable deferred-property-id
    contentItem: ColumnLayout {
    // qmllint enable deferred-property-id
        spacing: 0

        Rectangle {
            objectName: "grabBar"
            visible: dialog.sheet
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            implicitWidth: 40
            implicitHeight: 4
            radius: 2
            color: Theme.border
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            Layout.bottomMargin: 0
            spacing: 8

            // Keeps a centred title centred against the close button.
            Item {
                visible: !dialog.sheet && dialog.showCloseButton
                implicitWidth: 32
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: dialog.title
                font: dialog.titleFont
                color: Theme.text
                horizontalAlignment: dialog.sheet ? Text.AlignLeft : Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            AbstractButton {
                objectName: "alertClose"
                visible: dialog.showCloseButton
                implicitWidth: 32
                implicitHeight: 32
                onClicked: dialog.reply(undefined)
                Accessible.role: Accessible.Button
                Accessible.name: "Fechar"
                ToolTip.visible: hovered
                ToolTip.text: "Fechar (Esc)"
                ToolTip.delay: 500

                background: Rectangle {
                    radius: Theme.radiusFull
                    color: dialog.sheet ? "transparent" : Theme.surfaceVariant
                }
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: "\u2715"
                    font.pixelSize: 14
                    color: Theme.mutedText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        Flickable {
            id: scroller

            Layout.fillWidth: true
            Layout.fillHeight: true
            readonly property real bodyHeight: body.item ? body.implicitHeight : message.implicitHeight

            Layout.preferredWidth: (body.item ? body.implicitWidth : Math.min(message.implicitWidth, 400)) + 32
            Layout.preferredHeight: bodyHeight + 32
            contentHeight: bodyHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ComponentSlot {
                id: body

                x: 16
                y: 16
                width: scroller.width - 32
                height: implicitHeight
                properties: dialog.contentProperties
                component: dialog.content !== null ? dialog.content : (String(dialog.contentSource) === "" ? null
                                                : Qt.createComponent(dialog.contentSource))
                onLoaded: {
                    item.width = Qt.binding(() => body.width);
                    // The content is any component; those that answer the dialog declare a done signal.
                    if (item.done) // qmllint disable type
                        item.done.connect(answer => dialog.reply(answer));
                }
            }
            Text {
                id: message
                textFormat: Text.PlainText

                x: 16
                y: 16
                width: scroller.width - 32
                visible: body.item === null
                text: dialog.message
                font: Theme.subHeader
                color: Theme.text
                wrapMode: Text.Wrap
            }
        }
    }
}
