pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Catalog

// A group's options as a user without the edit permission sees them.
ColumnLayout {
    id: view

    readonly property OptionGroupEditor group: CatalogUi.editor

    objectName: "optionGroupView"
    spacing: 10

    RowLayout {
        Layout.fillWidth: true

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: view.group.name
                font: Theme.header
                color: Theme.text
                elide: Text.ElideRight
            }
            Text {
                text: view.group.ruleLabel
                font: Theme.caption
                color: Theme.mutedText
            }
        }
        IconAction {
            objectName: "closeGroupView"
            tip: "Fechar"
            onClicked: CatalogUi.closeGroup()

            TintedIcon {
                anchors.centerIn: parent
                asset: "assets/images/icons/x.png"
                color: Theme.mutedText
                implicitWidth: 16
                implicitHeight: 16
            }
        }
    }
    Text {
        Layout.fillWidth: true
        visible: view.group.description !== ""
        text: view.group.description
        font: Theme.subHeader
        color: Theme.mutedText
        wrapMode: Text.WordWrap
    }
    Text {
        visible: view.group.viewLines.length === 0
        text: "Nenhuma opção neste grupo."
        font: Theme.subHeader
        color: Theme.mutedText
    }
    ListView {
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: view.group.viewLines
        spacing: 4

        delegate: RowLayout {
            id: line

            required property var modelData

            width: ListView.view.width
            spacing: 10

            Rectangle {
                visible: view.group.viewWithImages
                implicitWidth: 36
                implicitHeight: 36
                radius: Theme.radiusXs
                color: Theme.surfaceVariant
                clip: true

                Image {
                    anchors.fill: parent
                    source: line.modelData.image
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 72
                    sourceSize.height: 72
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0

                Text {
                    Layout.fillWidth: true
                    text: line.modelData.name
                    font.family: Theme.subHeader.family
                    font.pixelSize: Theme.subHeader.pixelSize
                    font.strikeout: line.modelData.unavailable
                    color: line.modelData.unavailable ? Theme.mutedText : Theme.text
                    elide: Text.ElideRight
                }
                Text {
                    visible: line.modelData.included
                    text: "Já vem incluso"
                    font: Theme.caption
                    color: Theme.mutedText
                }
            }
            Text {
                text: line.modelData.right
                font: Theme.subHeader
                color: line.modelData.unavailable ? Theme.mutedText : Theme.text
            }
        }
    }
}
