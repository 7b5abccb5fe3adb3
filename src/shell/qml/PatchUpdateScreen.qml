import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Shell

// Downloads the waiting patch right after its first frame, then asks for a
// restart. No frame and no way back.
Rectangle {
    id: screen

    objectName: "patchUpdateScreen"
    color: Theme.background

    Component.onCompleted: {
        // Qt 6.4's type info declares Qt.callLater as a QJSValue property.
        Qt.callLater(PatchUpdate.start); // qmllint disable type
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(560, screen.width - 64)
        spacing: 16

        Image {
            objectName: "patchLogo"
            Accessible.ignored: true
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: 75
            // As wide as the logo drawn 75 high: the image's own width (at its
            // 150-high source size) would widen the column and push it off centre.
            Layout.preferredWidth: implicitHeight > 0 ? implicitWidth * 75 / implicitHeight : 0
            Layout.bottomMargin: 16
            fillMode: Image.PreserveAspectFit
            source: Kit.assetUrl(Theme.dark ? "assets/images/logo-quintova-branco.png"
                                            : "assets/images/logo-quintova.png")
            sourceSize.height: 150
        }

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: PatchUpdate.updating
            running: PatchUpdate.updating
        }
        Label {
            objectName: "patchUpdating"
            Layout.alignment: Qt.AlignHCenter
            visible: PatchUpdate.updating
            textFormat: Text.PlainText
            text: "Atualizando aplicativo..."
            font: Theme.title
            color: Theme.text
        }

        TintedIcon {
            Layout.alignment: Qt.AlignHCenter
            visible: PatchUpdate.done
            width: 64
            height: 64
            asset: "assets/images/icons/circle-check.png"
            color: Theme.success
        }
        Label {
            objectName: "patchDone"
            Layout.alignment: Qt.AlignHCenter
            visible: PatchUpdate.done
            textFormat: Text.PlainText
            text: "Atualização concluída!"
            font: Theme.title
            color: Theme.text
        }
        Label {
            Layout.fillWidth: true
            visible: PatchUpdate.done
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            text: "Reinicie o aplicativo para aplicar as mudanças."
            font: Theme.subHeader
            color: Theme.mutedText
        }

        TintedIcon {
            Layout.alignment: Qt.AlignHCenter
            visible: PatchUpdate.error !== "" && !PatchUpdate.updating
            width: 64
            height: 64
            asset: "assets/images/icons/circle-alert.png"
            color: Theme.danger
        }
        Label {
            objectName: "patchError"
            Layout.fillWidth: true
            visible: PatchUpdate.error !== ""
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            text: PatchUpdate.error
            font: Theme.subHeader
            color: Theme.danger
        }
        CustomButtonWidget {
            objectName: "patchRetryButton"
            Layout.alignment: Qt.AlignHCenter
            visible: PatchUpdate.error !== "" && !PatchUpdate.updating
            text: "Tentar novamente"
            iconSource: Kit.assetUrl("assets/images/icons/refresh.png")
            callback: () => PatchUpdate.doRetry()
        }
    }
}
