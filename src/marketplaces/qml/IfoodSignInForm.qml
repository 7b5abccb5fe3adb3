pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// iFood's sign-in: the activation address and code from the connection's sign-in data,
// then, five seconds later, the authorization code iFood hands back.
ColumnLayout {
    id: form

    property var authData: ({})
    readonly property string url: authData.url !== undefined && authData.url !== null ? String(authData.url) : ""
    readonly property string code: authData.code !== undefined && authData.code !== null ? String(authData.code) : ""
    property bool secondShown: false
    // The wait before the second section shows (tests shorten it).
    property int revealDelay: 5000

    signal submitted(var data)
    signal cancelled

    spacing: 16

    Timer {
        objectName: "revealTimer"
        interval: form.revealDelay
        running: true
        onTriggered: form.secondShown = true
    }

    Text {
        Layout.fillWidth: true
        text: "Acesse a URL abaixo para ativar a sua integração no IFood, em seguide copie o código de ativação retornado no IFood e cole no campo abaixo."
        font: Theme.subHeader
        color: Theme.text
        wrapMode: Text.Wrap
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        CustomTextFieldWidget {
            objectName: "ifoodUrl"
            Layout.fillWidth: true
            text: form.url
            readOnly: true
        }
        CustomButtonWidget {
            objectName: "openIfood"
            text: "Abrir IFood \u2197"
            callback: () => {
                if (!ProvidersUi.openUrl(form.url))
                    QmlUiPort.toastError("Não foi possível abrir o link");
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.border
        }
        Text {
            text: "OU"
            font: Theme.itemLabel
            color: Theme.mutedText
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.border
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: codeColumn.implicitHeight + 32
        radius: Theme.radiusMd
        color: Theme.dark ? Theme.surfaceVariant : "#F7F7F7"

        ColumnLayout {
            id: codeColumn

            anchors.fill: parent
            anchors.margins: 16
            spacing: 8

            Text {
                Layout.alignment: Qt.AlignHCenter
                text: "Código de Ativação"
                font: Theme.subtitle
                color: Theme.text
            }
            TextEdit {
                objectName: "activationCode"
                Layout.alignment: Qt.AlignHCenter
                readOnly: true
                selectByMouse: true
                text: form.code
                font.family: Theme.fontFamily
                font.pixelSize: 36
                font.weight: Font.DemiBold
                font.letterSpacing: 4
                color: Theme.text
            }
            PlainButton {
                objectName: "copyCode"
                Layout.alignment: Qt.AlignHCenter
                text: "COPIAR"
                padding: 2
                onClicked: {
                    ProvidersUi.copyText(form.code);
                    QmlUiPort.toastSuccess("Código copiado!");
                }
                contentItem: RowLayout {
                    spacing: 4

                    CopyGlyph {
                        Layout.alignment: Qt.AlignVCenter
                        color: Theme.primary
                    }
                    Text {
                        text: "COPIAR"
                        font: Theme.button
                        color: Theme.primary
                    }
                }
            }
        }
    }
    ColumnLayout {
        objectName: "ifoodSecondSection"
        Layout.fillWidth: true
        visible: form.secondShown
        spacing: 12

        Text {
            Layout.fillWidth: true
            text: "Informe o código de autorização gerado no IFood"
            font: Theme.subHeader
            color: Theme.text
            wrapMode: Text.Wrap
        }
        LabeledField {
            Layout.fillWidth: true
            label: "Código de autorização"

            CustomTextFieldWidget {
                id: authCode

                objectName: "authorizationCode"
                width: parent.width
                formatter: edited => edited.slice(0, 12)
                check: text => Validators.required(text)
                endIcon: paste
            }
        }
        SignInButtons {
            Layout.fillWidth: true
            onCancel: {
                authCode.text = "";
                form.cancelled();
            }
            onConfirm: {
                if (authCode.validate()) {
                    authCode.save();
                    form.submitted(authCode.text);
                }
            }
        }
    }

    Component {
        id: paste

        PlainButton {
            objectName: "pasteCode"
            implicitWidth: 24
            implicitHeight: 24
            toolTip: "Colar"
            onClicked: {
                const text = ProvidersUi.clipboardText();
                if (text.length > 0)
                    authCode.takeEdit(text);
            }
            contentItem: Item {
                CopyGlyph {
                    anchors.centerIn: parent
                    color: Theme.mutedText
                }
            }
        }
    }
}
