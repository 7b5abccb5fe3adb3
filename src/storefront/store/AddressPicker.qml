pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// Finds the store's address: the street through the address search, then
// the house number, then a map point handed to the form.
ColumnLayout {
    id: picker

    property string startAddress
    property string sessionToken

    signal placeConfirmed(var place)
    signal placeCleared

    objectName: "addressPicker"
    spacing: 8
    Component.onCompleted: {
        pickerState.begin(startAddress);
        search.text = startAddress;
    }
    // The form's address may arrive after the picker is made.
    onStartAddressChanged: {
        if (!pickerState.hasChosen && search.text === "") {
            pickerState.begin(startAddress);
            search.text = startAddress;
        }
    }

    AddressPickerState {
        id: pickerState

        store: Store
        sessionToken: picker.sessionToken
        onConfirmed: place => picker.placeConfirmed(place)
        onCleared: picker.placeCleared()
        onChanged: {
            if (search.text !== pickerState.searchText)
                search.text = pickerState.searchText;
        }
    }

    CustomTextFieldWidget {
        id: search

        objectName: "addressSearch"
        Layout.fillWidth: true
        hint: "Digite a rua"
        onEdited: text => pickerState.typeSearch(text)
        startIcon: Component {
            TintedIcon {
                implicitWidth: 18
                implicitHeight: 18
                asset: "assets/images/icons/search.png"
                color: Theme.mutedText
            }
        }
        endIcon: Component {
            BusyIndicator {
                implicitWidth: 20
                implicitHeight: 20
                visible: pickerState.searching
                running: pickerState.searching
            }
        }
    }

    Rectangle {
        objectName: "suggestionList"
        visible: pickerState.suggestions.length > 0
        Layout.fillWidth: true
        implicitHeight: suggestionColumn.implicitHeight + 8
        radius: Theme.radiusSm
        color: Theme.surface
        border.width: 1
        border.color: Theme.border

        Column {
            id: suggestionColumn

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 4

            Repeater {
                model: pickerState.suggestions

                delegate: Rectangle {
                    id: suggestion

                    required property var modelData
                    required property int index

                    objectName: "suggestion"
                    width: suggestionColumn.width
                    height: 40
                    radius: Theme.radiusXs
                    color: suggestionHover.hovered ? Theme.surfaceVariant : "transparent"
                    // Tab from the search reaches each suggestion; Enter or Space picks it.
                    border.width: activeFocus ? 2 : 0
                    border.color: Theme.secondary
                    activeFocusOnTab: true
                    Accessible.role: Accessible.ListItem
                    Accessible.name: modelData.description
                    Accessible.focusable: true
                    Accessible.onPressAction: pickerState.choose(suggestion.index)
                    Keys.onReturnPressed: pickerState.choose(suggestion.index)
                    Keys.onEnterPressed: pickerState.choose(suggestion.index)
                    Keys.onSpacePressed: pickerState.choose(suggestion.index)

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        anchors.rightMargin: 10
                        spacing: 8

                        TintedIcon {
                            implicitWidth: 16
                            implicitHeight: 16
                            asset: "assets/images/icons/search.png"
                            color: Theme.mutedText
                        }
                        Text {
                            Layout.fillWidth: true
                            text: suggestion.modelData.description
                            font: Theme.caption
                            color: Theme.text
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                    HoverHandler {
                        id: suggestionHover

                        cursorShape: Qt.PointingHandCursor
                    }
                    TapHandler {
                        onTapped: pickerState.choose(suggestion.index)
                    }
                }
            }
        }
    }

    Flow {
        objectName: "numberStep"
        visible: pickerState.hasChosen
        Layout.fillWidth: true
        spacing: 10

        LabeledField {
            id: numberBlock

            width: 120
            label: "Número"

            CustomTextFieldWidget {
                id: numberField

                objectName: "numberField"
                enabled: !pickerState.noNumber
                inputMethodHints: Qt.ImhDigitsOnly
                text: pickerState.number
                onEdited: text => pickerState.typeNumber(text)
                endIcon: Component {
                    BusyIndicator {
                        implicitWidth: 18
                        implicitHeight: 18
                        visible: pickerState.refining
                        running: pickerState.refining
                    }
                }
            }
        }
        // On the line of the fields beside it, below their labels.
        Item {
            width: noNumberBox.implicitWidth
            height: numberBlock.height

            CheckboxWidget {
                id: noNumberBox

                objectName: "noNumberBox"
                anchors.bottom: parent.bottom
                anchors.bottomMargin: (numberField.height - implicitHeight) / 2
                label: "Sem número"
                value: pickerState.noNumber
                onToggled: on => pickerState.setNoNumber(on)
            }
        }
        LabeledField {
            width: 240
            label: "Complemento (opcional)"

            CustomTextFieldWidget {
                objectName: "complementField"
                text: pickerState.complement
                onEdited: text => pickerState.typeComplement(text)
            }
        }
    }

    RowLayout {
        spacing: 8

        Text {
            text: pickerState.statusKind === "ok" || pickerState.statusKind === "approximate" ? "\u2714"
                                                                                           : "\u26A0"
            font.pixelSize: 14
            color: pickerState.statusKind === "ok" ? Theme.success
                                                   : pickerState.statusKind === "approximate" ? Theme.amber
                                                                                              : Theme.warning
        }
        Text {
            objectName: "addressStatus"
            Layout.fillWidth: true
            text: pickerState.statusText
            font: Theme.caption
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
    }
}
