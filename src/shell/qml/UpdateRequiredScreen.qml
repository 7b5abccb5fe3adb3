import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Shell

// The backend asks for a new version: the desk goes no further until it is
// installed. No frame and no way back.
Rectangle {
    id: screen

    objectName: "updateRequiredScreen"
    color: Theme.background

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(560, screen.width - 64)
        spacing: 16

        Image {
            objectName: "updateLogo"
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
        Label {
            objectName: "updateTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: "Atualização necessária"
            font: Theme.title
            color: Theme.text
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            text: "Uma nova versão do aplicativo está disponível"
            font: Theme.header
            color: Theme.text
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            text: "Para continuar utilizando o sistema, atualize o aplicativo para a versão mais recente."
            font: Theme.subHeader
            color: Theme.mutedText
        }
        Label {
            objectName: "updateError"
            Layout.fillWidth: true
            visible: UpdateRequired.error !== ""
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            text: UpdateRequired.error
            font: Theme.subHeader
            color: Theme.danger
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: UpdateRequired.downloading
            spacing: 8

            ProgressBar {
                objectName: "updateProgress"
                Layout.fillWidth: true
                from: 0
                to: 1
                value: UpdateRequired.progress
            }
            Label {
                objectName: "updateProgressText"
                Layout.alignment: Qt.AlignHCenter
                textFormat: Text.PlainText
                text: UpdateRequired.progressText
                font: Theme.subHeader
                color: Theme.text
            }
        }

        CustomButtonWidget {
            objectName: "downloadInstallButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            visible: !UpdateRequired.downloading && UpdateRequired.offer === UpdateRequired.DownloadAndInstall
            text: "Baixar e instalar"
            iconSource: Kit.assetUrl("assets/images/icons/download.png")
            callback: () => UpdateRequired.doDownloadAndInstall()
        }
        CustomButtonWidget {
            objectName: "openUpdatePageButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            visible: !UpdateRequired.downloading && UpdateRequired.offer === UpdateRequired.OpenUpdatePage
            text: "Atualizar agora"
            iconSource: Kit.assetUrl("assets/images/icons/refresh.png")
            callback: () => UpdateRequired.doOpenUpdatePage()
        }
    }
}
