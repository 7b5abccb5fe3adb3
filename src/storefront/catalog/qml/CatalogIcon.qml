import QtQuick
import Qt5Compat.GraphicalEffects
import Quintova.Kit

// One of the catalog page's line icons, drawn in the given colour.
Item {
    id: icon

    property string name
    property color color: Theme.text

    implicitWidth: 18
    implicitHeight: 18

    Image {
        id: image

        anchors.fill: parent
        source: icon.name === "" ? "" : "icons/" + icon.name + ".svg"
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
