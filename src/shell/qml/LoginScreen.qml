pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Shell

// Sign-in and sign-up, shown without the frame.
Rectangle {
    id: screen

    property bool signUp: false
    property bool showPassword: false
    // While the switch between the two forms animates, the button does nothing.
    property bool switching: switchAnimation.running

    function submit() {
        if (switching)
            return;
        const fields = signUp ? [nameField, emailField, passwordField, confirmField] : [emailField, passwordField];
        let valid = true;
        for (const field of fields)
            valid = field.validate() && valid;
        if (!valid)
            return;
        for (const field of fields)
            field.save();
        if (signUp)
            Shell.registerAccount(nameField.text, emailField.text, passwordField.text);
        else
            Shell.login(emailField.text, passwordField.text);
    }

    function toggleMode() {
        if (switching)
            return;
        switchAnimation.restart();
    }

    objectName: "loginScreen"
    color: Theme.background

    Component.onCompleted: if (Shell.hasPendingToken) Shell.loginWithPendingToken()
    // Shown, the screen puts the keyboard in the e-mail field.
    StackView.onActivated: emailField.forceActiveFocus()

    SequentialAnimation {
        id: switchAnimation

        NumberAnimation {
            target: form
            property: "opacity"
            to: 0
            duration: 150
        }
        ScriptAction {
            script: {
                screen.signUp = !screen.signUp;
                for (const field of [nameField, emailField, passwordField, confirmField]) {
                    field.validated = false;
                    field.errorText = "";
                }
            }
        }
        NumberAnimation {
            target: form
            property: "opacity"
            to: 1
            duration: 150
        }
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 64
        clip: true

        ColumnLayout {
            id: column

            width: Math.min(screen.width - 48, 1000)
            x: (screen.width - width) / 2
            y: 32
            spacing: 24

            Image {
                Accessible.ignored: true
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredHeight: 75
                // As wide as the logo drawn 75 high: the image's own width (at its
                // 150-high source size) would widen the column and push it off centre.
                Layout.preferredWidth: implicitHeight > 0 ? implicitWidth * 75 / implicitHeight : 0
                fillMode: Image.PreserveAspectFit
                source: Kit.assetUrl(Theme.dark ? "assets/images/logo-quintova-branco.png"
                                                : "assets/images/logo-quintova.png")
                sourceSize.height: 150
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.maximumWidth: column.width
                implicitHeight: form.implicitHeight + 64
                radius: Theme.radiusLg
                color: Theme.surface
                border.color: Theme.border

                ColumnLayout {
                    id: form

                    anchors.fill: parent
                    anchors.margins: 32
                    spacing: 16

                    Label {
                        objectName: "loginTitle"
                        textFormat: Text.PlainText
                        text: screen.signUp ? "Criar sua conta" : "Bem vindo novamente"
                        font: Theme.title
                        color: Theme.text
                    }
                    Label {
                        textFormat: Text.PlainText
                        visible: !screen.signUp
                        text: "Por favor, insira seu email e senha"
                        font: Theme.subHeader
                        color: Theme.mutedText
                    }

                    LabeledField {
                        Layout.fillWidth: true
                        Layout.maximumWidth: form.width
                        visible: screen.signUp
                        label: "Nome"

                        CustomTextFieldWidget {
                            id: nameField

                            objectName: "nameField"
                            check: text => Validators.minLength(text, 3)
                            onAccepted: screen.submit()
                        }
                    }
                    LabeledField {
                        Layout.fillWidth: true
                        Layout.maximumWidth: form.width
                        label: "E-mail"

                        CustomTextFieldWidget {
                            id: emailField

                            objectName: "emailField"
                            check: text => Validators.email(text)
                            inputMethodHints: Qt.ImhEmailCharactersOnly
                            onAccepted: screen.submit()
                        }
                    }
                    LabeledField {
                        Layout.fillWidth: true
                        Layout.maximumWidth: form.width
                        label: "Senha"

                        CustomTextFieldWidget {
                            id: passwordField

                            objectName: "passwordField"
                            password: !screen.showPassword
                            check: text => Validators.minLength(text, 6)
                            endIcon: eyeButton
                            onAccepted: screen.submit()
                        }
                    }
                    LabeledField {
                        Layout.fillWidth: true
                        Layout.maximumWidth: form.width
                        visible: screen.signUp
                        label: "Confirme a senha"

                        CustomTextFieldWidget {
                            id: confirmField

                            objectName: "confirmField"
                            password: !screen.showPassword
                            check: text => {
                                const message = Validators.minLength(text, 6);
                                if (message)
                                    return message;
                                return text === passwordField.text ? "" : "As senhas não conferem";
                            }
                            onAccepted: screen.submit()
                        }
                    }

                    LinkText {
                        objectName: "forgotPassword"
                        visible: !screen.signUp
                        text: "Esqueci minha senha"
                        onClicked: Shell.openPasswordReset()
                    }

                    CustomButtonWidget {
                        objectName: "submitButton"
                        Layout.fillWidth: true
                        Layout.maximumWidth: form.width
                        text: screen.signUp ? "Criar conta" : "Continuar"
                        iconSource: Kit.assetUrl("assets/images/icons/arrow-right.png")
                        iconAtEnd: true
                        callback: () => screen.submit()
                    }

                    Row {
                        Layout.alignment: Qt.AlignHCenter

                        Label {
                            textFormat: Text.PlainText
                            text: screen.signUp ? "Já tem conta? " : "Ainda não tem conta? "
                            font: Theme.subHeader
                            color: Theme.text
                        }
                        LinkText {
                            objectName: "switchMode"
                            textFormat: Text.PlainText
                            text: screen.signUp ? "Entrar" : "Cadastre-se"
                            font.family: Theme.subHeader.family
                            font.pixelSize: Theme.subHeader.pixelSize
                            font.weight: Font.DemiBold
                            onClicked: screen.toggleMode()
                        }
                    }
                }
            }
        }
    }

    Component {
        id: eyeButton

        IconButton {
            objectName: "passwordEye"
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
