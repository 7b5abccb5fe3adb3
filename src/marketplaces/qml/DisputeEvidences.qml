pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit

// The dispute's evidences: a row of pictures 150 high; a tap opens the full-screen gallery
// at that picture.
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

            delegate: Image {
                id: picture

                required property string modelData
                required property int index

                width: 200
                height: 150
                source: modelData
                sourceSize.height: 300
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                cache: true

                Rectangle {
                    anchors.fill: parent
                    visible: picture.status !== Image.Ready
                    color: Theme.surfaceVariant
                    radius: Theme.radiusSm

                    BusyIndicator {
                        anchors.centerIn: parent
                        running: picture.status === Image.Loading
                    }
                }
                TapHandler {
                    onTapped: {
                        const gallery = galleryComponent.createObject(box, {
                                                                          images: box.sources,
                                                                          initialIndex: picture.index
                                                                      });
                        gallery.closed.connect(() => gallery.destroy());
                        gallery.open();
                    }
                }
            }
        }
    }

    Component {
        id: galleryComponent

        FullscreenGallery {}
    }
}
