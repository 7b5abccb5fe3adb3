pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quintova.Kit

// "teamNotice": a titled notice with the single button "Entendi".
Popup {
    id: dialog

    required property string title
    required property string message
    property bool replied: false

    signal finished(var answer)

    function reply(answer: var) {
        if (replied)
            return;
        replied = true;
        finished(answer);
        close();
    }

    objectName: "teamNotice"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 500) - 80)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 24
    onClosed: reply(undefined)

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radiusLg
        border.width: Theme.dark ? 1 : 0
        border.color: Theme.border
    }

    contentItem: ColumnLayout {
        spacing: 16

        Text {
            Layout.fillWidth: true
            text: dialog.title
            font: Theme.header
            color: Theme.text
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            text: dialog.message
            font: Theme.subHeader
            color: Theme.text
            wrapMode: Text.Wrap
        }
        CustomButtonWidget {
            objectName: "noticeOk"
            Layout.alignment: Qt.AlignRight
            text: "Entendi"
            callback: () => dialog.reply(true)
        }
    }

    DialogName {
        popup: dialog
        name: dialog.title
    }
}
