pragma ComponentBehavior: Bound
import QtQuick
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

        SignInBody {
            connection: dialog.connection
        }
    }
}
