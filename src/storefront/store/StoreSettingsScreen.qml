pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// "Minha loja": the section list and the chosen section, side by side on a
// wide window, one after the other on a narrow one.
Item {
    id: screen

    // None at first; a wide window shows the identity section meanwhile.
    property string selected
    readonly property bool wide: width >= 900
    readonly property string shown: selected !== "" ? selected : (wide ? "identidade" : "")

    function choose(section: string) {
        selected = section;
        Store.sectionChosen(section);
    }

    objectName: "storeSettingsScreen"
    Component.onCompleted: Store.pageOpened()

    ColumnLayout {
        objectName: "storeSkeleton"
        visible: !Store.hasSettings
        anchors.fill: parent
        spacing: 12

        Repeater {
            model: 6

            delegate: Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                radius: Theme.radiusSm
                color: Theme.surfaceVariant
                opacity: 0.7
            }
        }
        Item {
            Layout.fillHeight: true
        }
    }

    RowLayout {
        visible: Store.hasSettings
        anchors.fill: parent
        spacing: 0

        ScrollView {
            visible: screen.wide || screen.shown === ""
            Layout.preferredWidth: screen.wide ? 260 : -1
            Layout.fillWidth: !screen.wide
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            StoreSectionList {
                width: parent.width
                selected: screen.shown
                onChosen: section => screen.choose(section)
            }
        }
        Rectangle {
            visible: screen.wide
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            color: Theme.border
        }
        ColumnLayout {
            visible: screen.shown !== ""
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8

            RowLayout {
                visible: !screen.wide
                spacing: 8

                ToolButton {
                    // Enter presses it, as Space does.
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    objectName: "backToList"
                    text: "\u2190"
                    font.pixelSize: 20
                    Accessible.name: "Voltar para a lista"
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.text: "Voltar para a lista"
                    onClicked: screen.selected = ""
                }
                Text {
                    text: Store.sectionTitle(screen.shown)
                    font: Theme.header
                    color: Theme.text
                }
            }
            ScrollView {
                id: contentScroll

                objectName: "storeContent"
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                clip: true

                // A fresh form for each section: the repeater's one row is
                // made again whenever the shown section changes.
                Column {
                    width: contentScroll.availableWidth

                    Repeater {
                        model: [screen.shown]

                        delegate: Loader {
                            id: content

                            required property string modelData

                            width: contentScroll.availableWidth
                            Component.onCompleted: {
                                if (modelData === "cupons")
                                    setSource(Qt.resolvedUrl("CouponsSection.qml"));
                                else if (modelData === "agendas")
                                    setSource(Qt.resolvedUrl("AvailabilitiesSection.qml"));
                                else if (modelData !== "")
                                    setSource(Qt.resolvedUrl("StoreForm.qml"), {
                                        section: modelData
                                    });
                            }

                            Connections {
                                target: content.item
                                ignoreUnknownSignals: true

                                function onGoTo(section: string) {
                                    screen.choose(section);
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
