pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Accounts

// The password reset, shown without the frame: the e-mail, the code and the
// new password, one step at a time.
Rectangle {
    id: screen

    property bool showPassword: false
    readonly property int step: PasswordReset.step

    function sendCode() {
        if (emailField.validate())
            PasswordReset.requestCodeFor(emailField.text);
    }

    function resendCode() {
        codeEntry.clear();
        PasswordReset.resend();
    }

    function savePassword() {
        const first = passwordField.validate();
        const second = confirmField.validate();
        if (first && second)
            PasswordReset.savePassword(passwordField.text);
    }

    objectName: "passwordResetScreen"
    color: Theme.background

    Component.onCompleted: PasswordReset.reset()
    // Shown, the screen puts the keyboard in the e-mail field (created before it was in the
    // window, the field could not take it then).
    StackView.onActivated: if (screen.step === PasswordReset.Email) emailField.forceActiveFocus()

    CodeEntry {
        id: codeEntry

        length: 6
    }
    Connections {
        target: PasswordReset

        function onCodeRefused() {
            codeEntry.clear();
        }
        // The code entry appears: the clipboard is read then.
        function onStepChanged() {
            if (PasswordReset.step === PasswordReset.Code) {
                codeEntry.checkClipboard();
                codeInput.focusEntry();
            } else if (PasswordReset.step === PasswordReset.Password) {
                passwordField.forceActiveFocus();
            }
        }
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        clip: true

        ColumnLayout {
            id: column

            width: Math.min(screen.width - 48, 420)
            x: (screen.width - width) / 2
            y: Math.max(24, (screen.height - implicitHeight) / 3)
            spacing: 16

            Label {
                objectName: "resetTitle"
                Layout.fillWidth: true
                text: PasswordReset.title
                font: Theme.title
                color: Theme.text
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "resetLine"
                Layout.fillWidth: true
                text: PasswordReset.line
                font: Theme.subHeader
                color: Theme.mutedText
                wrapMode: Text.Wrap
            }

            // E-mail step.
            ColumnLayout {
                Layout.fillWidth: true
                visible: screen.step === PasswordReset.Email
                spacing: 16

                CustomTextFieldWidget {
                    id: emailField

                    objectName: "resetEmailField"
                    Layout.fillWidth: true
                    hint: "nome@exemplo.com"
                    accessibleName: "E-mail"
                    autofocus: true
                    inputMethodHints: Qt.ImhEmailCharactersOnly
                    check: text => Validators.email(text)
                    onAccepted: if (!PasswordReset.busy) screen.sendCode()
                }
                CustomButtonWidget {
                    objectName: "sendCodeButton"
                    Layout.fillWidth: true
                    implicitHeight: 40
                    text: PasswordReset.busy ? "Aguarde..." : "Enviar código"
                    callback: PasswordReset.busy ? null : () => screen.sendCode()
                }
            }

            // Code step.
            ColumnLayout {
                Layout.fillWidth: true
                visible: screen.step === PasswordReset.Code
                spacing: 12

                CodeInputWidget {
                    id: codeInput

                    objectName: "codeInputWidget"
                    Layout.alignment: Qt.AlignHCenter
                    digits: 6
                    entry: codeEntry
                    errorText: PasswordReset.codeError
                    onSubmit: code => PasswordReset.submitCode(code)
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "Verificamos o código automaticamente."
                    font: Theme.caption
                    color: Theme.mutedText
                }
                PlainButton {
                    id: resend

                    objectName: "resendButton"
                    Layout.alignment: Qt.AlignHCenter
                    text: PasswordReset.resendLabel
                    enabled: PasswordReset.cooldown < 1 && !PasswordReset.busy
                    implicitHeight: 36
                    implicitWidth: resendLabel.implicitWidth + 24
                    onClicked: screen.resendCode()

                    background: Rectangle {
                        radius: Theme.radiusSm
                        color: resend.enabled && resend.hovered ? Qt.alpha(Theme.primary, 0.1) : "transparent"
                        border.width: resend.visualFocus ? 2 : 0
                        border.color: Theme.secondary
                    }
                    // Deferred or not, the id stays: this template has no default content item to replace.
                    // qmllint disable deferred-property-id
                    contentItem: Label {
                    // qmllint enable deferred-property-id
                        id: resendLabel

                        Accessible.ignored: true
                        text: resend.text
                        font: Theme.button
                        color: resend.enabled ? Theme.primary : Theme.mutedText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }

            // New password step.
            ColumnLayout {
                Layout.fillWidth: true
                visible: screen.step === PasswordReset.Password
                spacing: 16

                LabeledField {
                    Layout.fillWidth: true
                    label: "Nova senha"

                    CustomTextFieldWidget {
                        id: passwordField

                        objectName: "newPasswordField"
                        password: !screen.showPassword
                        check: text => Validators.minLength(text, 8)
                        endIcon: eyeButton
                        onAccepted: if (!PasswordReset.busy) screen.savePassword()
                    }
                }
                LabeledField {
                    Layout.fillWidth: true
                    label: "Confirme a nova senha"

                    CustomTextFieldWidget {
                        id: confirmField

                        objectName: "confirmPasswordField"
                        password: !screen.showPassword
                        check: text => text === passwordField.text ? "" : "⚠ As senhas não coincidem."
                        onAccepted: if (!PasswordReset.busy) screen.savePassword()
                    }
                }
                CustomButtonWidget {
                    objectName: "savePasswordButton"
                    Layout.fillWidth: true
                    implicitHeight: 40
                    text: PasswordReset.busy ? "Aguarde..." : "Salvar e entrar"
                    callback: PasswordReset.busy ? null : () => screen.savePassword()
                }
            }

            LinkText {
                objectName: "backToLogin"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                text: "Voltar para o login"
                onClicked: PasswordReset.backToLogin()
            }
        }
    }

    Component {
        id: eyeButton

        IconButton {
            objectName: "newPasswordEye"
            iconSize: 22
            implicitWidth: 26
            implicitHeight: 26
            toolTip: screen.showPassword ? "Ocultar senha" : "Mostrar senha"
            asset: screen.showPassword ? "assets/images/icons/eye-off.png" : "assets/images/icons/eye.png"
            color: Theme.mutedText
            onClicked: screen.showPassword = !screen.showPassword
        }
    }
}
