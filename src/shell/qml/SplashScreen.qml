import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit
import Quintova.Shell

Rectangle {
    id: splash

    objectName: "splashScreen"
    color: Theme.background

    Component.onCompleted: {
        Shell.startSplash();
        Qt.callLater(Shell.splashDrawn);
    }

    Column {
        anchors.centerIn: parent
        spacing: 32

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: true
        }

        Label {
            objectName: "splashStatus"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Shell.splashStatus
            font: Theme.title
            color: Theme.text
        }
    }
}
