import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Shell

// A screen that a later version of the desk fills in.
Rectangle {
    id: placeholder

    property string title
    property bool showBack: false

    color: Theme.background

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16

        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: placeholder.title
            font: Theme.title
            color: Theme.text
        }
        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: "Em breve nesta versão do Quintova."
            font: Theme.subHeader
            color: Theme.mutedText
        }
        CustomButtonWidget {
            Layout.alignment: Qt.AlignHCenter
            visible: placeholder.showBack
            text: "Voltar"
            outlined: true
            callback: () => Shell.back()
        }
    }
}
