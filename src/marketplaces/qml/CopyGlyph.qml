import QtQuick

// Two overlapping sheets: the copy and paste mark.
Item {
    id: glyph

    property color color: "black"

    implicitWidth: 16
    implicitHeight: 16

    Rectangle {
        x: 0
        y: 4
        width: 10
        height: 12
        radius: 2
        color: "transparent"
        border.width: 1.5
        border.color: glyph.color
    }
    Rectangle {
        x: 5
        y: 0
        width: 10
        height: 12
        radius: 2
        color: "transparent"
        border.width: 1.5
        border.color: glyph.color
    }
}
