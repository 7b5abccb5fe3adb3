pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// "Minha loja": the subtitle with the steps still missing and one entry per
// section, a dot on the sections that own a pending step.
ColumnLayout {
    id: list

    property string selected

    signal chosen(string section)

    objectName: "storeSectionList"
    spacing: 4

    Text {
        text: "Minha loja"
        font: Theme.title
        color: Theme.text
    }
    Text {
        objectName: "storeSubtitle"
        Layout.fillWidth: true
        Layout.bottomMargin: 12
        text: Store.subtitle
        font: Theme.caption
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
    Repeater {
        model: Store.sections

        delegate: Rectangle {
            id: entry

            required property var modelData
            readonly property bool current: list.selected === modelData.name

            objectName: "sectionEntry_" + modelData.name
            Layout.fillWidth: true
            implicitHeight: row.implicitHeight + 20
            radius: Theme.radiusSm
            color: current ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                           : entryHover.hovered ? Theme.surfaceVariant : "transparent"
            // The keyboard focus ring.
            border.width: activeFocus ? 2 : 0
            border.color: Theme.secondary
            // Tab reaches each section; Enter or Space opens it.
            activeFocusOnTab: true
            Accessible.role: Accessible.PageTab
            Accessible.name: modelData.title
            Accessible.description: modelData.description
            Accessible.focusable: true
            Accessible.selectable: true
            Accessible.selected: current
            Accessible.onPressAction: list.chosen(entry.modelData.name)
            Keys.onReturnPressed: list.chosen(entry.modelData.name)
            Keys.onEnterPressed: list.chosen(entry.modelData.name)
            Keys.onSpacePressed: list.chosen(entry.modelData.name)

            RowLayout {
                id: row

                anchors.fill: parent
                anchors.margins: 10
                spacing: 10

                TintedIcon {
                    Accessible.ignored: true
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 20
                    implicitHeight: 20
                    asset: entry.modelData.icon
                    color: entry.current ? Theme.primary : Theme.mutedText
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Text {
                        Layout.fillWidth: true
                        text: entry.modelData.title
                        font: Theme.subtitle
                        color: entry.current ? Theme.primary : Theme.text
                        elide: Text.ElideRight
                    }
                    Text {
                        Layout.fillWidth: true
                        text: entry.modelData.description
                        font: Theme.caption
                        color: Theme.mutedText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
                Rectangle {
                    objectName: "pendingDot"
                    visible: entry.modelData.pending
                    Layout.alignment: Qt.AlignTop
                    width: 8
                    height: 8
                    radius: 4
                    color: Theme.warning
                }
            }
            HoverHandler {
                id: entryHover

                cursorShape: Qt.PointingHandCursor
            }
            TapHandler {
                onTapped: list.chosen(entry.modelData.name)
            }
        }
    }
}
