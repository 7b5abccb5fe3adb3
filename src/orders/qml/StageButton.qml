import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Orders

// A button that moves an order to a stage: the stage colour behind, the
// stage's icon in a white circle and its action in white.
AbstractButton {
    id: button

    required property stageButton stage
    // The order it moves, for screen readers ("Pedido #12 de Ana").
    property string orderTitle

    objectName: "stage_" + stage.name
    implicitHeight: 48
    implicitWidth: row.implicitWidth + 20
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: stage.label
    Accessible.description: orderTitle !== "" ? orderTitle : ""

    Keys.onReturnPressed: event => {
        button.clicked();
        event.accepted = true;
    }
    Keys.onEnterPressed: event => {
        button.clicked();
        event.accepted = true;
    }

    background: Rectangle {
        radius: Theme.radiusSm
        color: button.stage.color

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "white"
            opacity: button.pressed ? 0.18 : button.hovered ? 0.1 : 0
        }
        // The keyboard focus ring.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.width: 2
            border.color: Theme.secondary
            visible: button.visualFocus
        }
    }

    // Deferred or not, the id stays: this template has no default content item to replace.
    // qmllint disable deferred-property-id
    contentItem: Item {
    // qmllint enable deferred-property-id
        RowLayout {
            id: row

            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 12)
            spacing: 8

            Rectangle {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 26
                implicitHeight: 26
                radius: 13
                color: "white"

                TintedIcon {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    asset: "assets/images/icons/" + button.stage.icon + ".png"
                    color: button.stage.color
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: button.stage.label
                color: "white"
                font: Theme.button
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
}
