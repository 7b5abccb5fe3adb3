pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// The sign-in dialog's content: the form of the connection's marketplace, confirming
// through the connections page; it closes the dialog once the backend took the data.
ColumnLayout {
    id: host

    // {id, provider, label, authData}
    required property var connection

    signal done(var answer)

    function confirm(data: var) {
        ProvidersUi.confirmAuth(host.connection.id, data, ok => {
            if (ok)
                host.done(true);
        });
    }

    spacing: 0

    ComponentSlot {
        Layout.fillWidth: true
        Layout.maximumWidth: 600
        component: host.connection.provider === "ifood" ? ifood
                   : host.connection.provider === "maisdelivery" ? maisDelivery : credentials
        onLoaded: item.width = Qt.binding(() => width)
    }

    Component {
        id: ifood

        IfoodSignInForm {
            authData: host.connection.authData
            onSubmitted: data => host.confirm(data)
            onCancelled: host.done(undefined)
        }
    }
    Component {
        id: maisDelivery

        MaisDeliverySignInForm {
            authData: host.connection.authData
            onSubmitted: data => host.confirm(data)
            onCancelled: host.done(undefined)
        }
    }
    Component {
        id: credentials

        CredentialsSignInForm {
            provider: host.connection.provider
            authData: host.connection.authData
            onSubmitted: data => host.confirm(data)
            onCancelled: host.done(undefined)
        }
    }
}
