pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quintova.Kit

// The toasts of the whole window, stacked at the top right above dialogs and the
// waiting overlay; the rest of the window stays clickable.
Popup {
    id: host

    readonly property alias count: toasts.count
    property alias duration: toasts.duration

    objectName: "toastHost"
    parent: T.Overlay.overlay
    z: 2000
    x: parent ? parent.width - width - 16 : 0
    y: 16
    width: Math.min(380, (parent ? parent.width : 412) - 32)
    padding: 0
    modal: false
    closePolicy: Popup.NoAutoClose
    visible: toasts.count > 0
    background: null

    ToastListModel {
        id: toasts
    }

    // Deferred or not, the id stays: this template has no default content item to replace.
    // qmllint disable deferred-property-id
    contentItem: Column {
    // qmllint enable deferred-property-id
        spacing: 8

        Repeater {
            model: toasts

            delegate: Rectangle {
                id: toast

                required property string kind
                required property string title
                required property string description
                required property int key

                readonly property bool error: kind === "error"
                readonly property color tone: error ? Theme.toastError : Theme.toastSuccess

                objectName: "toast"
                width: parent.width
                height: content.implicitHeight + 24
                radius: Theme.radiusMd
                color: error ? tone : Theme.surface
                border.width: error ? 0 : 1
                border.color: tone

                RowLayout {
                    id: content

                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 12

                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 24
                        implicitHeight: 24
                        radius: Theme.radiusFull
                        color: toast.error ? "white" : toast.tone

                        Text {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: toast.error ? "!" : "\u2713"
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.Bold
                            color: toast.error ? toast.tone : "white"
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Text {
                            objectName: "toastTitle"
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            visible: toast.title.length > 0
                            text: toast.title
                            font: Theme.subtitle
                            color: toast.error ? "white" : Theme.text
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "toastDescription"
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            visible: toast.description.length > 0
                            text: toast.description
                            font: Theme.caption
                            color: toast.error ? "white" : Theme.mutedText
                            wrapMode: Text.Wrap
                            maximumLineCount: 5
                            elide: Text.ElideRight
                        }
                    }
                }

                TapHandler {
                    onTapped: toasts.close(toast.key)
                }
            }
        }
    }

    DialogName {
        popup: host
        name: "Avisos"
    }
}
