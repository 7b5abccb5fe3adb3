pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Orders

// Picks one of the shop's customers: the closed field shows the chosen one
// (or "Todos os Clientes"), the open menu searches as the user types and
// loads more customers as the list scrolls. `activated` reports the chosen
// customer in its JSON form, or null when cleared.
Item {
    id: root

    // The selected customer ({id, name, ...}) or null.
    property var customer: null
    // A marketplace's name that limits the search; empty for all.
    property string provider: ""
    readonly property bool hasCustomer: customer !== null && customer !== undefined
    readonly property alias opened: menu.visible

    signal activated(var customer)

    function open() {
        if (search.items.length === 0 && !search.loading)
            search.reload();
        menu.open();
    }
    function choose(chosen: var) {
        menu.close();
        activated(chosen);
    }

    implicitWidth: 250
    implicitHeight: 40

    CustomerSearch {
        id: search

        provider: root.provider
        onProviderChanged: if (menu.visible) reload()
    }

    Rectangle {
        id: field

        objectName: "customerField"
        anchors.fill: parent
        radius: Theme.radiusSm
        color: Theme.surface
        border.width: 1
        border.color: menu.visible ? Theme.secondary : Theme.border

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: menu.visible ? menu.close() : root.open()
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 15
            anchors.rightMargin: 8
            spacing: 4

            Text {
                objectName: "customerText"
                Layout.fillWidth: true
                text: root.hasCustomer ? search.shortName(root.customer.name) : "Todos os Clientes"
                font: Theme.subHeader
                color: root.hasCustomer ? Theme.text : Theme.hintText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
            AbstractButton {
                objectName: "customerClear"
                visible: root.hasCustomer
                implicitWidth: 24
                implicitHeight: 24
                onClicked: root.choose(null)
                contentItem: Text {
                    text: "\u2715"
                    font.pixelSize: 13
                    color: Theme.mutedText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
            Text {
                text: menu.visible ? "\u25B4" : "\u25BE"
                font.pixelSize: 16
                color: Theme.mutedText
            }
        }
    }

    Popup {
        id: menu

        objectName: "customerMenu"

        DialogName {
            popup: menu
            name: "Clientes"
        }
        y: root.height + 4
        width: Math.max(root.width, 250)
        height: Math.min(350, column.implicitHeight + topPadding + bottomPadding)
        padding: 8
        onOpened: searchBox.forceActiveFocus()

        background: Rectangle {
            radius: Theme.radiusMd
            color: Theme.surface
            border.width: 1
            border.color: Theme.border
        }

        ColumnLayout {
            id: column

            anchors.fill: parent
            spacing: 6

            TextField {
                id: searchBox

                objectName: "customerSearchBox"
                Layout.fillWidth: true
                placeholderText: "Pesquisar Cliente"
                placeholderTextColor: Theme.hintText
                color: Theme.text
                font: Theme.subHeader
                onTextEdited: search.setSearchText(text)
                background: Rectangle {
                    radius: Theme.radiusSm
                    color: Theme.surfaceVariant
                }
            }

            Text {
                objectName: "customerEmpty"
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                visible: !search.loading && search.items.length === 0
                text: "Nenhum cliente encontrado"
                font: Theme.caption
                color: Theme.mutedText
                horizontalAlignment: Text.AlignHCenter
            }

            ListView {
                id: list

                objectName: "customerList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: contentHeight
                clip: true
                model: search.items
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                // More customers once the end of the list comes into view.
                onContentYChanged: if (contentHeight > 0 && contentY + height >= contentHeight - 40) search.loadMore()

                delegate: ItemDelegate {
                    id: entry

                    required property var modelData
                    readonly property bool selected: root.hasCustomer && root.customer.id === modelData.id

                    width: ListView.view.width
                    highlighted: selected
                    onClicked: root.choose(modelData.customer)

                    background: Rectangle {
                        radius: Theme.radiusSm
                        color: entry.selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                                              : entry.hovered ? Theme.surfaceVariant : "transparent"
                    }
                    contentItem: RowLayout {
                        spacing: 8

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0

                            Text {
                                Layout.fillWidth: true
                                text: entry.modelData.name
                                font: Theme.subHeader
                                color: entry.selected ? Theme.primary : Theme.text
                                elide: Text.ElideRight
                            }
                            Text {
                                Layout.fillWidth: true
                                visible: text.length > 0
                                text: entry.modelData.phone
                                font: Theme.caption
                                color: Theme.mutedText
                            }
                        }
                        Image {
                            visible: entry.modelData.logo !== ""
                            Layout.preferredWidth: 24
                            Layout.preferredHeight: 24
                            fillMode: Image.PreserveAspectFit
                            source: entry.modelData.logo === "" ? "" : Kit.assetUrl(entry.modelData.logo)
                        }
                    }
                }

                footer: Item {
                    width: ListView.view.width
                    height: search.loading ? 36 : 0

                    BusyIndicator {
                        objectName: "customerSpinner"
                        anchors.centerIn: parent
                        width: 28
                        height: 28
                        running: search.loading
                        visible: search.loading
                    }
                }
            }
        }
    }
}
