import QtQuick
import Quintova.Kit

// One of the catalog page's line icons, drawn in the given colour.
TintedIcon {
    property string name

    implicitWidth: 18
    implicitHeight: 18
    asset: name === "" ? "" : "qt/qml/Quintova/Catalog/icons/" + name + ".svg"
}
