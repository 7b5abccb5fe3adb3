pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quintova.Kit

// A full-screen viewer of web images opened at `initialIndex`; each image fits the
// screen and zooms between 0.7 and 4 times that size.
Popup {
    id: gallery

    required property list<string> images
    property int initialIndex: 0
    readonly property int current: list.currentIndex

    objectName: "fullscreenGallery"
    parent: T.Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onAboutToShow: list.positionViewAtIndex(initialIndex, ListView.Beginning)
    Component.onCompleted: list.currentIndex = initialIndex

    background: Rectangle {
        color: "black"
    }

    // Deferred or not, the id stays: this template has no default content item to replace.
    // qmllint disable deferred-property-id
    contentItem: Item {
    // qmllint enable deferred-property-id
        // Left and Right move between the pictures wherever the focus is in the gallery.
        Keys.onLeftPressed: list.currentIndex = Math.max(0, list.currentIndex - 1)
        Keys.onRightPressed: list.currentIndex = Math.min(list.count - 1, list.currentIndex + 1)

        ListView {
            id: list

            anchors.fill: parent
            focus: true
            // The gallery's own keys move it, so that they work from its buttons too.
            keyNavigationEnabled: false
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            highlightMoveDuration: 100
            boundsBehavior: Flickable.StopAtBounds
            interactive: true
            model: gallery.images
            clip: true

            delegate: Item {
                id: page

                required property string modelData
                property real zoom: 1

                width: list.width
                height: list.height
                clip: true

                Image {
                    id: image

                    anchors.centerIn: parent
                    width: parent.width
                    height: parent.height
                    scale: page.zoom
                    source: page.modelData
                    cache: true
                    asynchronous: true
                    fillMode: Image.PreserveAspectFit
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    running: image.status === Image.Loading
                    palette.dark: "white"
                }
                WheelHandler {
                    onWheel: event => page.zoom = Kit.galleryZoom(page.zoom * (event.angleDelta.y > 0 ? 1.1 : 1 / 1.1))
                }
                PinchHandler {
                    target: null
                    property real startZoom: 1
                    onActiveChanged: if (active) startZoom = page.zoom
                    onActiveScaleChanged: page.zoom = Kit.galleryZoom(startZoom * activeScale)
                }
            }
        }

        Text {
            objectName: "galleryCounter"
            textFormat: Text.PlainText
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.topMargin: 16
            text: Formats.counter(list.currentIndex, list.count)
            font: Theme.subtitle
            color: "white"
            // A plain text is not in the accessibility tree unless it says what it is.
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        PlainButton {
            id: closeButton

            objectName: "galleryClose"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 16
            implicitWidth: 40
            implicitHeight: 40
            text: "Fechar"
            toolTip: "Fechar (Esc)"
            onClicked: gallery.close()
            background: Rectangle {
                radius: Theme.radiusFull
                color: Qt.rgba(1, 1, 1, closeButton.hovered ? 0.3 : 0.15)
                border.width: closeButton.visualFocus ? 2 : 0
                border.color: "white"
            }
            contentItem: Text {
                textFormat: Text.PlainText
                text: "\u2715"
                color: "white"
                font.pixelSize: 16
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                Accessible.ignored: true
            }
        }

        Repeater {
            model: [-1, 1]

            delegate: PlainButton {
                id: arrow

                required property int modelData

                objectName: modelData < 0 ? "galleryPrevious" : "galleryNext"
                visible: modelData < 0 ? list.currentIndex > 0 : list.currentIndex < list.count - 1
                x: modelData < 0 ? 16 : parent.width - width - 16
                y: (parent.height - height) / 2
                implicitWidth: 75
                implicitHeight: 75
                text: modelData < 0 ? "Foto anterior" : "Próxima foto"
                toolTip: modelData < 0 ? "Foto anterior (←)" : "Próxima foto (→)"
                onClicked: list.currentIndex += modelData

                background: Rectangle {
                    radius: Theme.radiusFull
                    color: Qt.rgba(0, 0, 0, arrow.hovered ? 0.65 : 0.45)
                    border.width: arrow.visualFocus ? 2 : 1
                    border.color: arrow.visualFocus ? "white" : Qt.rgba(1, 1, 1, 0.3)
                }
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: arrow.modelData < 0 ? "\u2039" : "\u203A"
                    color: "white"
                    font.pixelSize: 40
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    Accessible.ignored: true
                }
            }
        }
    }

    DialogName {
        popup: gallery
        name: "Fotos, " + Formats.counter(list.currentIndex, list.count)
    }
}
