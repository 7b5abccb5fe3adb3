import QtQuick
import QtQuick.Layouts
import Quintova.Kit

// One headline figure: icon, caption and value.
Rectangle {
    id: card

    property string icon
    property string caption
    property string value

    implicitHeight: 96
    radius: Theme.radiusMd
    color: Theme.surface
    border.color: Theme.border

    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Rectangle {
            implicitWidth: 44
            implicitHeight: 44
            radius: Theme.radiusSm
            color: Qt.alpha(Theme.primary, 0.12)

            TintedIcon {
                anchors.centerIn: parent
                asset: "assets/images/icons/" + card.icon + ".png"
                color: Theme.primary
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: card.caption
                font: Theme.caption
                color: Theme.mutedText
                elide: Text.ElideRight
            }
            Text {
                objectName: "figureValue"
                Layout.fillWidth: true
                text: card.value
                font: Theme.header
                color: Theme.text
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                elide: Text.ElideRight
            }
        }
    }
}
