pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// A drop-down whose list can be searched: the field shows the choice (or the hint), and
// its list opens under it with a search field; entries match what is typed, ignoring case
// and accents.
ColumnLayout {
    id: root

    property var options: []
    property var value: undefined
    property string hint: "Selecione um motivo"
    property string searchHint: "Buscar"
    // function (option) -> the text shown and searched.
    property var labelOf: option => String(option)
    property bool loading: false
    readonly property bool hasValue: value !== undefined && value !== null

    signal activated(var value)

    spacing: 4

    AbstractButton {
        id: field

        objectName: "searchSelectField"
        Layout.fillWidth: true
        implicitHeight: 40
        focusPolicy: Qt.StrongFocus
        onClicked: {
            search.text = "";
            list.model = root.options;
            popup.open();
            search.forceActiveFocus();
        }
        Accessible.role: Accessible.ComboBox
        // A function the caller hands in; Qt 6.4 QML has no function-typed property.
        Accessible.name: root.hasValue ? root.labelOf(root.value) : root.hint // qmllint disable type
        Accessible.description: root.hint
        Keys.onReturnPressed: field.clicked()
        Keys.onEnterPressed: field.clicked()

        background: Rectangle {
            radius: Theme.radiusSm
            color: Theme.surface
            border.width: field.visualFocus ? 2 : 1
            border.color: popup.opened || field.visualFocus ? Theme.secondary : Theme.border
        }
        contentItem: RowLayout {
            spacing: 8

            Text {
                objectName: "searchSelectText"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.leftMargin: 15
                // A function the caller hands in; Qt 6.4 QML has no function-typed property.
                text: root.hasValue ? root.labelOf(root.value) : root.hint // qmllint disable type
                font: Theme.subHeader
                color: root.hasValue ? Theme.text : Theme.hintText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
            BusyIndicator {
                visible: root.loading
                running: root.loading
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
            }
            Text {
                textFormat: Text.PlainText
                Layout.rightMargin: 12
                text: "\u25BE"
                font.pixelSize: 16
                color: Theme.mutedText
            }
        }
    }

    Popup {
        id: popup

        objectName: "searchSelectPopup"

        DialogName {
            popup: popup
            name: root.hint
        }
        y: field.height + 2
        width: field.width
        padding: 8
        focus: true
        // The choice goes back to the field, for the next Tab.
        onClosed: field.forceActiveFocus()

        background: Rectangle {
            radius: Theme.radiusSm
            color: Theme.surface
            border.width: 1
            border.color: Theme.border
        }

        // Deferred or not, the id stays: this template has no default content item to replace.
        // qmllint disable deferred-property-id
        contentItem: ColumnLayout {
        // qmllint enable deferred-property-id
            spacing: 8

            TextField {
                id: search

                objectName: "searchSelectSearch"
                Layout.fillWidth: true
                placeholderText: root.searchHint
                placeholderTextColor: Theme.hintText
                font: Theme.subHeader
                color: Theme.text
                Accessible.name: root.searchHint
                // Enter takes the first entry that matches; Down walks the list.
                Keys.onReturnPressed: list.chooseFirst()
                Keys.onEnterPressed: list.chooseFirst()
                Keys.onDownPressed: {
                    if (list.count > 0) {
                        list.currentIndex = 0;
                        list.currentItem.forceActiveFocus();
                    }
                }
                onTextEdited: list.model = root.options.filter(option => CancellationTexts.matchesSearch(
                                                                   root.labelOf(option), text))
                background: Rectangle {
                    radius: Theme.radiusSm
                    color: Theme.surface
                    border.width: 0.5
                    border.color: search.activeFocus ? Theme.secondary : Theme.disabled
                }
            }
            ListView {
                id: list

                objectName: "searchSelectList"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 350)
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                function chooseFirst() {
                    if (list.count > 0) {
                        root.activated(list.model[0]);
                        popup.close();
                    }
                }

                delegate: ItemDelegate {
                    id: entry

                    required property var modelData
                    required property int index

                    width: list.width
                    // A function the caller hands in; Qt 6.4 QML has no function-typed property.
                    text: root.labelOf(modelData) // qmllint disable type
                    font: Theme.subHeader
                    highlighted: activeFocus
                    Accessible.role: Accessible.ListItem
                    Accessible.name: text
                    Keys.onReturnPressed: entry.clicked()
                    Keys.onEnterPressed: entry.clicked()
                    Keys.onUpPressed: {
                        if (entry.index > 0) {
                            list.currentIndex = entry.index - 1;
                            list.currentItem.forceActiveFocus();
                        } else {
                            search.forceActiveFocus();
                        }
                    }
                    Keys.onDownPressed: {
                        if (entry.index + 1 < list.count) {
                            list.currentIndex = entry.index + 1;
                            list.currentItem.forceActiveFocus();
                        }
                    }
                    onClicked: {
                        root.activated(modelData);
                        popup.close();
                    }
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: entry.text
                        font: entry.font
                        color: Theme.text
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
