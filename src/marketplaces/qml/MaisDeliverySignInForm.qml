pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// Mais Delivery in two steps: first the franchisee links the restaurant to us, then the
// restaurant's id.
ColumnLayout {
    id: form

    property var authData: ({})
    property int step: 1

    signal submitted(var data)
    signal cancelled

    spacing: 16

    ColumnLayout {
        objectName: "maisDeliveryStep1"
        visible: form.step === 1
        Layout.fillWidth: true
        spacing: 16

        Text {
            Layout.fillWidth: true
            text: "Primeiro, solicite ao seu franqueado a vinculação do seu restaurante a nossa empresa:"
            font: Theme.subtitle
            color: Theme.text
            wrapMode: Text.Wrap
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: code.implicitHeight + 24
            radius: Theme.radiusSm
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.1)

            Text {
                id: code

                anchors.centerIn: parent
                text: "327 - Quintova"
                font: Theme.header
                color: Theme.primary
            }
        }
        SignInButtons {
            Layout.fillWidth: true
            confirmLabel: "Continuar"
            onCancel: form.cancelled()
            onConfirm: form.step = 2
        }
    }
    Loader {
        Layout.fillWidth: true
        active: form.step === 2
        visible: active

        sourceComponent: CredentialsSignInForm {
            provider: "maisdelivery"
            authData: form.authData
            onSubmitted: data => form.submitted(data)
            onCancelled: form.cancelled()
        }
    }
}
