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
        // Qt 6.4's type info declares Qt.callLater as a QJSValue property.
        Qt.callLater(Shell.splashDrawn); // qmllint disable type
    }

    // The spinner stands where the boot window's stood, the status under it.
    BusyIndicator {
        id: spinner

        anchors.centerIn: parent
        running: true
    }

    Label {
        objectName: "splashStatus"
        textFormat: Text.PlainText
        anchors.top: spinner.bottom
        anchors.topMargin: 32
        anchors.horizontalCenter: parent.horizontalCenter
        text: Shell.splashStatus
        font: Theme.title
        color: Theme.text
    }
}
