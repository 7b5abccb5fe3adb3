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

    Column {
        anchors.centerIn: parent
        spacing: 32

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: true
        }

        Label {
            objectName: "splashStatus"
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: Shell.splashStatus
            font: Theme.title
            color: Theme.text
        }
    }
}
