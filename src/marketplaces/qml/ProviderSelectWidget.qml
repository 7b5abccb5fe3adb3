pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// Chooses one of the marketplaces a shop can connect, each shown with its
// logo and name. `value` is the marketplace's name ("ifood", ...) or
// undefined. Not optional: a value is required and only chosen values are
// reported. Optional: a cross clears the choice and reports undefined.
ColumnLayout {
    id: root

    property var value: undefined
    property string hint: "Selecione uma Integração"
    property bool shrink: false
    property bool optional: false
    property string errorText
    property bool validated: false
    // What a screen reader calls the choice: the form's label, else the hint.
    property string accessibleName: hint
    readonly property bool hasValue: value !== undefined && value !== null && value !== ""
    readonly property var options: marketplaces.conectaveis

    signal activated(var value)

    function validate(): bool {
        validated = true;
        errorText = optional ? "" : Validators.required(hasValue ? String(value) : "");
        return errorText.length === 0;
    }
    function indexOfValue(): int {
        for (let i = 0; i < options.length; ++i) {
            if (options[i].value === value)
                return i;
        }
        return -1;
    }
    function choose(chosen: var) {
        if (chosen === undefined && !optional)
            return;
        activated(chosen);
        if (validated)
            // Qt 6.4's type info declares Qt.callLater as a QJSValue property.
            Qt.callLater(validate); // qmllint disable type
    }

    spacing: 4

    MarketplaceList {
        id: marketplaces
    }

    component Logo: Item {
        id: logo

        required property string asset
        property real maxWidth: 35
        property real maxHeight: 35

        implicitWidth: 40
        implicitHeight: 40

        Image {
            id: image

            anchors.centerIn: parent
            width: Math.min(logo.maxWidth, implicitWidth > 0 ? implicitWidth : logo.maxWidth)
            height: Math.min(logo.maxHeight, implicitHeight > 0 ? implicitHeight : logo.maxHeight)
            fillMode: Image.PreserveAspectFit
            source: Kit.assetUrl(logo.asset)
            smooth: true
        }
        TintedIcon {
            anchors.centerIn: parent
            visible: image.status === Image.Error || logo.asset === ""
            asset: "assets/images/icons/circle-alert.png"
            color: Theme.danger
        }
    }

    ComboBox {
        id: box

        objectName: "providerSelect"
        Layout.fillWidth: !root.shrink
        implicitHeight: 48
        model: root.options
        currentIndex: root.indexOfValue()
        onActivated: index => root.choose(root.options[index].value)
        Accessible.role: Accessible.ComboBox
        Accessible.name: root.accessibleName
        Accessible.description: root.errorText

        DialogName {
            popup: box.popup
            name: root.accessibleName
        }

        delegate: ItemDelegate {
            id: option

            required property var modelData
            required property int index

            objectName: "providerOption_" + modelData.value
            width: box.width
            highlighted: box.highlightedIndex === index
            Accessible.role: Accessible.ListItem
            Accessible.name: modelData.label
            contentItem: RowLayout {
                spacing: 8

                Logo {
                    asset: option.modelData.logo
                }
                Text {
                    Layout.fillWidth: true
                    text: option.modelData.label
                    font: Theme.subHeader
                    color: Theme.text
                    elide: Text.ElideRight
                }
            }
            background: Rectangle {
                color: option.highlighted ? Theme.surfaceVariant : Theme.surface
            }
        }

        contentItem: RowLayout {
            spacing: 8

            Item {
                implicitWidth: 15
            }
            Logo {
                visible: root.hasValue
                asset: root.hasValue ? marketplaces.logo(root.value) : ""
                maxWidth: 45
                implicitWidth: 50
            }
            Text {
                objectName: "providerSelectText"
                Layout.fillWidth: true
                text: root.hasValue ? marketplaces.label(root.value) : root.hint
                font: Theme.subHeader
                color: root.hasValue ? Theme.text : Theme.hintText
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            Item {
                implicitWidth: 28
            }
        }

        indicator: AbstractButton {
            objectName: "providerSelectIndicator"
            x: box.width - width - 8
            y: (box.height - height) / 2
            implicitWidth: 24
            implicitHeight: 24
            enabled: root.optional && root.hasValue
            onClicked: root.choose(undefined)
            // The arrow is decoration; the cross clears the choice.
            focusPolicy: Qt.NoFocus
            Accessible.ignored: !enabled
            Accessible.role: Accessible.Button
            Accessible.name: "Limpar"

            contentItem: Text {
                objectName: root.optional && root.hasValue ? "providerSelectClear" : "providerSelectArrow"
                text: root.optional && root.hasValue ? "\u2715" : "\u25BE"
                font.pixelSize: root.optional && root.hasValue ? 13 : 16
                color: Theme.mutedText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        background: Rectangle {
            implicitWidth: 200
            radius: Theme.radiusSm
            color: Theme.surface
            border.width: box.visualFocus ? 2 : 1
            border.color: root.errorText.length > 0 ? Theme.danger : box.activeFocus ? Theme.secondary : Theme.border
        }

        popup: Popup {
            y: box.height + 2
            width: box.width
            implicitHeight: Math.min(contentItem.implicitHeight + 2, 360)
            padding: 1

            contentItem: ListView {
                clip: true
                implicitHeight: contentHeight
                model: box.popup.visible ? box.delegateModel : null
                currentIndex: box.highlightedIndex
                ScrollIndicator.vertical: ScrollIndicator {}
            }
            background: Rectangle {
                radius: Theme.radiusSm
                color: Theme.surface
                border.width: 1
                border.color: Theme.border
            }
        }
    }

    Text {
        Layout.fillWidth: true
        visible: root.errorText.length > 0
        text: root.errorText
        font: Theme.errorText
        color: Theme.danger
        wrapMode: Text.Wrap
    }
}
