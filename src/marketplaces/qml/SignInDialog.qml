pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// "Autenticação": the sign-in form of the connection's marketplace. It closes once the
// backend took the form's data; when it refused, it stays open with the error shown.
AlertDialog {
    id: dialog

    // {id, provider, label, authData}
    required property var connection

    objectName: "signInDialog"
    title: "Autenticação"
    maxWidth: 632
    content: body

    Component {
        id: body

        ColumnLayout {
            id: host

            property int request: 0

            signal done(var answer)

            function confirm(data: var) {
                host.request = ProvidersUi.confirmAuth(dialog.connection.id, data);
            }

            spacing: 0

            Connections {
                target: ProvidersUi

                function onConfirmFinished(request: int, ok: bool) {
                    if (request === host.request && ok)
                        host.done(true);
                }
            }

            Loader {
                id: form

                Layout.fillWidth: true
                Layout.maximumWidth: 600
                sourceComponent: {
                    switch (dialog.connection.provider) {
                    case "ifood":
                        return ifood;
                    case "maisdelivery":
                        return maisDelivery;
                    default:
                        return credentials;
                    }
                }
            }

            Component {
                id: ifood

                IfoodSignInForm {
                    authData: dialog.connection.authData
                    onSubmitted: data => host.confirm(data)
                    onCancelled: host.done(undefined)
                }
            }
            Component {
                id: maisDelivery

                MaisDeliverySignInForm {
                    authData: dialog.connection.authData
                    onSubmitted: data => host.confirm(data)
                    onCancelled: host.done(undefined)
                }
            }
            Component {
                id: credentials

                CredentialsSignInForm {
                    provider: dialog.connection.provider
                    authData: dialog.connection.authData
                    onSubmitted: data => host.confirm(data)
                    onCancelled: host.done(undefined)
                }
            }
        }
    }
}
