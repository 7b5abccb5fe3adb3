pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// "Configurar Entregas Expressas": the shop's token of the courier service, tested
// before it is saved (an empty token saves at once).
AlertDialog {
    id: dialog

    objectName: "configEntregasExpressas"
    title: "Configurar Entregas Expressas"
    maxWidth: 520
    content: body

    Component {
        id: body

        ColumnLayout {
            id: form

            property bool validatedToken: false
            property bool testing: false
            property bool saving: false
            property int request: 0

            signal done(var answer)

            spacing: 12

            Connections {
                target: ProvidersUi

                function onTestFinished(request: int, valid: bool) {
                    if (request !== form.request)
                        return;
                    form.validatedToken = valid;
                    form.testing = false;
                }
                function onSaveFinished(request: int, saved: bool) {
                    if (request !== form.request)
                        return;
                    form.saving = false;
                    if (saved)
                        form.done(true);
                }
            }

            LabeledField {
                Layout.fillWidth: true
                label: "Token do Entregas Expressas"

                CustomTextFieldWidget {
                    id: token

                    objectName: "expressTokenField"
                    width: parent.width
                    text: ProvidersUi.expressToken
                    formatter: edited => edited.slice(0, 255)
                    check: text => ProvidersUi.expressTokenError(text)
                    onEdited: form.validatedToken = false
                }
            }
            Text {
                objectName: "expressValid"
                Layout.fillWidth: true
                visible: form.validatedToken
                text: "O Token informado é válido!"
                font: Theme.subHeader
                color: Theme.success
            }
            CustomButtonWidget {
                objectName: "expressTest"
                Layout.fillWidth: true
                visible: !form.validatedToken && token.text.length > 0
                outlined: true
                text: form.testing ? "" : "Testar"
                content: form.testing ? spinner : null
                callback: form.testing ? null : () => {
                    if (!token.validate())
                        return;
                    token.save();
                    form.testing = true;
                    form.request = ProvidersUi.testExpressToken(token.text);
                }
            }
            CustomButtonWidget {
                objectName: "expressSave"
                Layout.fillWidth: true
                visible: form.validatedToken || token.text.length === 0
                text: form.saving ? "" : "Salvar"
                content: form.saving ? spinner : null
                callback: form.saving ? null : () => {
                    if (!token.validate())
                        return;
                    token.save();
                    form.saving = true;
                    form.request = ProvidersUi.saveExpressToken(token.text);
                }
            }
            Component {
                id: spinner

                BusyIndicator {
                    implicitWidth: 24
                    implicitHeight: 24
                    running: true
                }
            }
        }
    }
}
