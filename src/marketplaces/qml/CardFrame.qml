import QtQuick
import Quintova.Kit

// The rounded surface of a card on the connections grid.
Rectangle {
    radius: Theme.radiusMd
    color: Theme.surface
    border.width: 1
    border.color: Theme.border
}
