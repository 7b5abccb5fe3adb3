import QtQuick
import QtQuick.Window
import QtWebEngine
import Quintova.Balcao

// The counter order-entry page under its title bar, with its own browsing data.
Window {
    id: window

    required property url address

    width: 1280
    height: 800
    visible: true
    title: "Novo pedido"
    color: "#2B2D2F"

    // The title bar's buttons from the keyboard, whatever the page holds the focus on.
    Shortcut {
        sequence: "F5"
        onActivated: view.reload()
    }
    Shortcut {
        sequence: "Ctrl+W"
        onActivated: window.close()
    }

    WebEngineProfile {
        id: profile

        storageName: "balcao_webview"
        offTheRecord: false
    }

    BalcaoTitleBar {
        id: bar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        loading: view.loading
        onReload: view.reload()
        onClose: window.close()
    }
    WebEngineView {
        id: view

        objectName: "balcaoView"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        profile: profile
        url: window.address
    }
}
