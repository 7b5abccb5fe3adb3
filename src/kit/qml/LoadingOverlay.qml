pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quintova.Kit

// The one waiting overlay, opened and closed by logic through the UI port. Clicks and
// the back action do not close it.
Popup {
    id: overlay

    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0

    objectName: "loadingOverlay"
    parent: T.Overlay.overlay
    x: 0
    y: 0
    z: 1000
    width: windowWidth
    height: windowHeight
    modal: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    visible: QmlUiPort.overlayVisible

    // The popup's own background is the mask; no second dim below it.
    dim: false

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 200
        }
    }

    background: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.65)
    }

    // Deferred or not, the id stays: this template has no default content item to replace.
    // qmllint disable deferred-property-id
    contentItem: Item {
    // qmllint enable deferred-property-id
        Column {
            anchors.centerIn: parent
            width: overlay.windowWidth * 0.9

            Image {
                id: logo

                anchors.horizontalCenter: parent.horizontalCenter
                visible: status === Image.Ready
                height: overlay.windowHeight * 0.2
                // Decoded only while the overlay shows.
                source: overlay.visible ? Kit.assetUrl("assets/images/logo-quintova-branco.png") : ""
                sourceSize.height: height
                fillMode: Image.PreserveAspectFit
            }
            Item {
                visible: logo.visible
                width: 1
                height: overlay.windowHeight * 0.1
            }
            BusyIndicator {
                id: spinner

                anchors.horizontalCenter: parent.horizontalCenter
                width: overlay.windowHeight * 0.075
                height: width
                running: overlay.visible
                palette.dark: "white"
            }
            Item {
                width: 1
                height: 32
            }
            Text {
                objectName: "loadingText"
                textFormat: Text.PlainText
                width: parent.width
                text: QmlUiPort.overlayText
                font: Theme.title
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }
    }

    DialogName {
        popup: overlay
        name: QmlUiPort.overlayText !== "" ? QmlUiPort.overlayText : "Aguarde"
    }
}
