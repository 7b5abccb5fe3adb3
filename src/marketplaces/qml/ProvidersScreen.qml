pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// "Conexões": the express-delivery card, the add card and one card per connection of
// the shop, with the sign-in of each marketplace.
Item {
    id: screen

    readonly property int columns: Math.max(1, Math.min(4, Math.floor(width / 250)))
    readonly property real cardWidth: (width - (columns - 1) * 12) / columns
    readonly property var placeholder: ({
            id: 0, provider: "ifood", label: "IFood", logo: "assets/images/icons/ifood.png",
            status: "inactive", badge: "Inativa", color: Theme.mutedText,
            caption: "A sua integração está inativa, por favor, crie uma nova para receber pedidos", authData: {}
        })
    readonly property var placeholders: [placeholder, placeholder, placeholder]

    function openSignIn(connection: var) {
        (signIn.createObject(screen, { connection: connection }) as SignInDialog).open();
    }

    objectName: "providersScreen"
    Component.onCompleted: {
        if (ProvidersUi.pageOpened())
            // Once the page is drawn: a new iFood connection and its sign-in.
            Qt.callLater(() => ProvidersUi.create("ifood", false)); // qmllint disable type
    }

    Connections {
        target: ProvidersUi

        function onSignInRequested(connection: var) {
            screen.openSignIn(connection);
        }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: screen.width
            spacing: 16

            Rectangle {
                objectName: "firstConnectionBanner"
                Layout.fillWidth: true
                visible: !ProvidersUi.loading && !ProvidersUi.anyActive
                implicitHeight: banner.implicitHeight + 32
                radius: Theme.radiusLg
                color: Theme.primary

                Text {
                    id: banner

                    anchors.centerIn: parent
                    width: parent.width - 32
                    text: "Comece conectando o seu primeiro marketplace 👇"
                    font: Theme.title
                    color: Theme.onPrimary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }

            // Fixed-width cards, left to right.
            Flow {
                id: grid

                Layout.fillWidth: true
                spacing: 12

                ExpressDeliveryCard {
                    width: screen.cardWidth
                    height: 190
                    onEdit: (express.createObject(screen) as ConfigEntregasExpressasDialog).open()
                }
                AddConnectionCard {
                    width: screen.cardWidth
                    height: 190
                    onClicked: {
                        const dialog = newConnection.createObject(screen) as NewConnectionDialog;
                        dialog.finished.connect(answer => {
                            if (answer)
                                ProvidersUi.create(answer.provider, answer.addToTeams);
                        });
                        dialog.open();
                    }
                }
                Repeater {
                    model: ProvidersUi.loading ? screen.placeholders : ProvidersUi.connections

                    ConnectionCard {
                        required property var modelData
                        required property int index

                        objectName: ProvidersUi.loading ? "connectionPlaceholder" : "connectionCard_" + modelData.provider
                        width: screen.cardWidth
                        height: Math.max(190, implicitHeight)
                        connection: modelData
                        placeholder: ProvidersUi.loading
                        onAuthenticate: ProvidersUi.authenticate(modelData.id)
                        onRemove: ProvidersUi.remove(modelData.id, modelData.status === "active")
                        onShowStores: (stores.createObject(screen, { connectionId: modelData.id }) as DeliveryMuchCompanies).open()
                    }
                }
            }
        }
    }

    Component {
        id: newConnection

        NewConnectionDialog {
            onClosed: destroy()
        }
    }
    Component {
        id: signIn

        SignInDialog {
            onClosed: destroy()
        }
    }
    Component {
        id: express

        ConfigEntregasExpressasDialog {
            onClosed: destroy()
        }
    }
    Component {
        id: stores

        DeliveryMuchCompanies {
            onClosed: destroy()
        }
    }
}
