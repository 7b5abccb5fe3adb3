import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// The express-delivery service: its logo (a tap opens its site), whether the link is
// active, and "Editar" for the token.
CardFrame {
    id: card

    signal edit

    objectName: "expressDeliveryCard"
    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        RowLayout {
            Layout.fillWidth: true

            PlainButton {
                objectName: "expressLogo"
                Layout.preferredHeight: 32
                Layout.preferredWidth: Math.min(120, contentItem.implicitWidth * 32 / Math.max(1, contentItem.implicitHeight))
                padding: 0
                // The logo names the service's site, which it opens.
                text: "Entregas Expressas"
                onClicked: ProvidersUi.openExpressSite()

                contentItem: Image {
                    fillMode: Image.PreserveAspectFit
                    horizontalAlignment: Image.AlignLeft
                    source: Kit.assetUrl("assets/images/icons/entregas_expressas.png")
                }
            }
            Item {
                Layout.fillWidth: true
            }
            StatusPill {
                objectName: "expressBadge"
                text: ProvidersUi.expressActive ? "Ativa" : "Inativa"
                tone: ProvidersUi.expressActive ? (Theme.dark ? "#4ADE80" : "#1B873F")
                                                : (Theme.dark ? "#9A9899" : "#6B6869")
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.caption.pixelSize * 1.4 * 3
            text: "Acompanhe e gerencie entregas em tempo real"
            font: Theme.caption
            color: Theme.mutedText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            verticalAlignment: Text.AlignTop
        }
        Item {
            Layout.fillHeight: true
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.border
        }
        CustomButtonWidget {
            objectName: "expressEdit"
            outlined: true
            text: "Editar"
            accessibleDescription: "Entregas Expressas"
            callback: () => card.edit()
        }
    }
}
