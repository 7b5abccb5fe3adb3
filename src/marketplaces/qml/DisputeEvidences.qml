pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit

// The dispute's evidences: a row of pictures 150 high; a tap, or Enter on the one in focus,
// opens the full-screen gallery at that picture.
Rectangle {
    id: box

    required property var sources

    implicitHeight: column.implicitHeight + 24
    radius: Theme.radiusMd
    color: "transparent"
    border.width: 1
    border.color: Theme.border

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        Text {
            textFormat: Text.PlainText
            text: "Evidencias"
            font: Theme.subtitle
            color: Theme.text
        }
        ListView {
            objectName: "disputeEvidenceRow"
            Layout.fillWidth: true
            Layout.preferredHeight: 150
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: box.sources

            delegate: PlainButton {
                id: picture

                required property string modelData
                required property int index

                objectName: "disputeEvidence" + index
                width: 200
                height: 150
                padding: 0
                text: "Foto " + (index + 1) + " de " + box.sources.length
                accessibleDescription: "Abrir em tela cheia"
                onClicked: {
                    const gallery = galleryComponent.createObject(box, {
                                                                      images: box.sources,
                                                                      initialIndex: picture.index
                                                                  });
                    // Closed, the focus goes back to the dialog, on this picture.
                    gallery.closed.connect(() => gallery.destroy());
                    gallery.open();
                }

                // Deferred or not, the id stays: this template has no default content item to replace.
                // qmllint disable deferred-property-id
                contentItem: Image {
                // qmllint enable deferred-property-id
                    id: photo

                    source: picture.modelData
                    sourceSize.height: 300
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    cache: true
                    Accessible.ignored: true

                    Rectangle {
                        anchors.fill: parent
                        visible: photo.status !== Image.Ready
                        color: Theme.surfaceVariant
                        radius: Theme.radiusSm

                        BusyIndicator {
                            anchors.centerIn: parent
                            running: photo.status === Image.Loading
                        }
                    }
                }
                // The keyboard focus ring, over the picture.
                background: null

                Rectangle {
                    anchors.fill: parent
                    radius: Theme.radiusSm
                    color: "transparent"
                    border.width: 3
                    border.color: Theme.secondary
                    visible: picture.visualFocus
                    z: 1
                }
            }
        }
    }

    Component {
        id: galleryComponent

        FullscreenGallery {}
    }
}
