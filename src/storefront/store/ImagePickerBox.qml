pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import Quintova.Kit

// One of the store's images: the picked file, else the current address,
// else an add-photo mark; tapping it or its button opens the file picker.
ColumnLayout {
    id: box

    property string label
    property string currentUrl
    property real boxWidth: 88
    property real boxHeight: 88
    // The picked file's address; empty until the user picks one.
    property string pickedFile

    function choose() {
        dialog.open();
    }

    spacing: 6

    Text {
        text: box.label
        font: Theme.itemLabel
        color: Theme.mutedText
    }
    Rectangle {
        objectName: "imageFrame"
        Layout.preferredWidth: box.boxWidth
        Layout.preferredHeight: box.boxHeight
        radius: Theme.radiusSm
        color: Theme.surfaceVariant
        border.width: 1
        border.color: Theme.border
        clip: true

        Image {
            id: image

            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            source: box.pickedFile !== "" ? box.pickedFile : box.currentUrl
            asynchronous: true
        }
        Text {
            anchors.centerIn: parent
            visible: image.status !== Image.Ready
            text: "+"
            font.pixelSize: 32
            color: Theme.mutedText
        }
        TapHandler {
            onTapped: box.choose()
        }
    }
    CustomButtonWidget {
        objectName: "imageButton"
        outlined: true
        implicitHeight: 32
        font: Theme.caption
        text: image.status === Image.Ready ? "Trocar" : "Escolher"
        accessibleDescription: box.label
        callback: () => box.choose()
    }

    FileDialog {
        id: dialog

        title: box.label
        nameFilters: ["Imagens (*.png *.jpg *.jpeg *.webp)"]
        onAccepted: box.pickedFile = String(selectedFile)
    }
}
