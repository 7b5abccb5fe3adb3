import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit
import Quintova.Connections

// The connections page as the home screen shows it, with the window's hosts.
ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    color: Theme.background

    Loader {
        id: page

        objectName: "pageLoader"
        anchors.fill: parent
        anchors.margins: 12
        active: false
        sourceComponent: ProvidersScreen {}
    }

    DialogHost {
        objectName: "dialogHost"
    }
    ToastHost {}
    LoadingOverlay {}
}
