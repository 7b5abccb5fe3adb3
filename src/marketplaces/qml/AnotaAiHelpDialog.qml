pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// Where the Anota AI panel shows the store's id and integration key.
AlertDialog {
    objectName: "anotaaiHelpDialog"
    title: "Onde encontrar os dados no Anota AI"
    maxWidth: 560
    dismissible: true
    content: body

    Component {
        id: body

        ColumnLayout {
            spacing: 12

            Text {
                objectName: "anotaaiHelpText"
                Layout.fillWidth: true
                textFormat: Text.StyledText
                text: "Acesse o painel do Anota AI → Configurações → Integrações ou <a href='help'>clique aqui</a>"
                linkColor: Theme.primary
                font: Theme.subHeader
                color: Theme.text
                wrapMode: Text.Wrap
                onLinkActivated: ProvidersUi.openUrl(ProvidersUi.anotaaiHelpUrl)
                // The sentence holds one link: Tab reaches it, Enter follows it.
                activeFocusOnTab: true
                Accessible.role: Accessible.Link
                Accessible.name: "Acesse o painel do Anota AI → Configurações → Integrações ou clique aqui"
                Accessible.focusable: true
                Accessible.onPressAction: ProvidersUi.openUrl(ProvidersUi.anotaaiHelpUrl)
                Keys.onReturnPressed: ProvidersUi.openUrl(ProvidersUi.anotaaiHelpUrl)
                Keys.onEnterPressed: ProvidersUi.openUrl(ProvidersUi.anotaaiHelpUrl)

                // The keyboard focus ring.
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -3
                    radius: Theme.radiusXs
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.secondary
                    visible: parent.activeFocus
                }

                HoverHandler {
                    cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
                }
            }
            Rectangle {
                id: frame

                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(400, picture.implicitHeight * width / Math.max(1, picture.implicitWidth))
                radius: Theme.radiusMd
                clip: true
                color: "transparent"

                Image {
                    id: picture

                    anchors.fill: parent
                    fillMode: Image.PreserveAspectFit
                    source: Kit.assetUrl("assets/images/ajuda-anota-ai.png")
                }
            }
        }
    }
}
