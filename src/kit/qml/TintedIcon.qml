import QtQuick
import Quintova.Kit

// A one-colour icon asset drawn in the given colour: the image is coloured once
// per colour and size and shared by every icon that shows it.
Item {
    id: icon

    property string asset
    property color color: Theme.text

    // A drawn icon is decoration; the control that holds it carries the name.
    Accessible.ignored: true
    implicitWidth: 20
    implicitHeight: 20

    Image {
        anchors.fill: parent
        source: Kit.tintedAssetUrl(icon.asset, icon.color)
        // Decoded at twice the size shown, for dense screens.
        sourceSize.width: icon.width * 2
        sourceSize.height: icon.height * 2
    }
}
