import QtQuick
import Qt5Compat.GraphicalEffects
import Quintova.Kit

// A one-colour icon asset drawn in the given colour.
Item {
    id: icon

    property string asset
    property color color: Theme.text

    // A drawn icon is decoration; the control that holds it carries the name.
    Accessible.ignored: true
    implicitWidth: 20
    implicitHeight: 20

    Image {
        id: image

        anchors.fill: parent
        source: icon.asset === "" ? "" : Kit.assetUrl(icon.asset)
        sourceSize.width: icon.width * 2
        sourceSize.height: icon.height * 2
        visible: false
    }
    ColorOverlay {
        anchors.fill: parent
        source: image
        color: icon.color
    }
}
