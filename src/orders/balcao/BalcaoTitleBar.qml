import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// The counter window's title bar: "Novo pedido", a ring while the page loads, then
// "Recarregar" and "Fechar".
Rectangle {
    id: bar

    property bool loading: false

    signal reload
    signal close

    objectName: "balcaoTitleBar"
    implicitHeight: 40
    color: "#2B2D2F"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 10

        Text {
            objectName: "balcaoTitle"
            text: "Novo pedido"
            color: "white"
            font.pointSize: 13
            font.weight: Font.DemiBold
        }
        BusyIndicator {
            objectName: "balcaoLoading"
            visible: bar.loading
            running: bar.loading
            implicitWidth: 20
            implicitHeight: 20
            palette.dark: "white"
        }
        Item {
            Layout.fillWidth: true
        }
        ToolButton {
            id: reloadButton

            // Enter presses it, as Space does.
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            objectName: "balcaoReload"
            hoverEnabled: true
            Accessible.name: "Recarregar"
            ToolTip.visible: hovered
            ToolTip.text: "Recarregar (F5)"
            onClicked: bar.reload()
            contentItem: Text {
                text: "\u21BB"
                color: "white"
                font.pixelSize: 18
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 4
                color: reloadButton.hovered ? "#44474A" : "transparent"
                border.width: reloadButton.visualFocus ? 2 : 0
                border.color: "white"
            }
        }
        ToolButton {
            id: closeButton

            // Enter presses it, as Space does.
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            objectName: "balcaoClose"
            hoverEnabled: true
            Accessible.name: "Fechar"
            ToolTip.visible: hovered
            ToolTip.text: "Fechar (Ctrl+W)"
            onClicked: bar.close()
            contentItem: Text {
                text: "\u2715  Fechar"
                color: "white"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 4
                color: closeButton.hovered ? "#44474A" : "transparent"
                border.width: closeButton.visualFocus ? 2 : 0
                border.color: "white"
            }
        }
    }
}
