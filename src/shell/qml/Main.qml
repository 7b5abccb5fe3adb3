import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window

    width: 1280
    height: 720
    minimumWidth: 800
    minimumHeight: 600
    visible: true
    title: "Quintova"
    color: "#F4F5F7"

    Label {
        anchors.centerIn: parent
        text: "Quintova"
        font.pixelSize: 32
        font.weight: Font.DemiBold
        color: "#C4441F"
    }
}
