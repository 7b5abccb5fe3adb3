import QtQuick
import Quintova.Orders

// The full card's printer button; printing fills it in.
Item {
    property real orderId: 0

    visible: false
}
