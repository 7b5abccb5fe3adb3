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
