pragma ComponentBehavior: Bound
import QtQuick
import Quintova.Kit
import Quintova.Orders

// The compact card's stage buttons: two per row in list order; the last of
// an odd count is centred at half width.
Item {
    id: grid

    // The card's stage buttons (a list of stageButton).
    property var buttons: []
    property string orderTitle
    readonly property int spacing: 8
    readonly property real cellWidth: (width - spacing) / 2
    readonly property int rows: Math.ceil(buttons.length / 2)

    signal chosen(int status)

    implicitHeight: rows > 0 ? rows * 48 + (rows - 1) * spacing : 0

    Repeater {
        model: grid.buttons

        StageButton {
            required property stageButton modelData
            required property int index
            readonly property bool lonely: index === grid.buttons.length - 1 && grid.buttons.length % 2 === 1

            stage: modelData
            orderTitle: grid.orderTitle
            width: grid.cellWidth
            x: lonely ? (grid.width - width) / 2 : (index % 2) * (grid.cellWidth + grid.spacing)
            y: Math.floor(index / 2) * (48 + grid.spacing)
            onClicked: grid.chosen(modelData.status)
        }
    }
}
