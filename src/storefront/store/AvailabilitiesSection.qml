pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// The store's schedules: one entry each, the form in a dialog.
ColumnLayout {
    id: section

    function openForm(id: var) {
        form.availabilityId = id;
        form.open();
    }

    objectName: "availabilitiesSection"
    spacing: 12

    Text {
        text: "Agendas"
        font: Theme.header
        color: Theme.text
    }
    Text {
        Layout.fillWidth: true
        text: "Para o que só existe em certos dias e horas — feijoada de quarta, almoço executivo, café da manhã. Depois de criada, escolha a agenda no produto ou na categoria."
        font: Theme.caption
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
    CustomButtonWidget {
        objectName: "newAvailability"
        text: "Nova agenda"
        callback: () => section.openForm(undefined)
    }
    Text {
        visible: Store.availabilitiesLoading
        text: "Carregando…"
        font: Theme.caption
        color: Theme.mutedText
    }
    Text {
        objectName: "noAvailabilities"
        visible: !Store.availabilitiesLoading && Store.availabilities.length === 0
        Layout.fillWidth: true
        text: "Nenhuma agenda criada. Sem agenda, todo produto fica sempre disponível — que é o certo para a maior parte do cardápio."
        font: Theme.caption
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
    Repeater {
        model: Store.availabilitiesLoading ? [] : Store.availabilities

        delegate: Rectangle {
            id: entry

            required property var modelData

            objectName: "availabilityEntry"
            Layout.fillWidth: true
            implicitHeight: entryRow.implicitHeight + 24
            radius: Theme.radiusSm
            color: entryHover.hovered ? Theme.surfaceVariant : Theme.surface
            // The keyboard focus ring.
            border.width: activeFocus ? 2 : 1
            border.color: activeFocus ? Theme.secondary : Theme.border
            // Tab reaches the entry and Enter opens its form, as a tap does.
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: entry.modelData.name
            Accessible.description: entry.modelData.resumo
            Accessible.focusable: true
            Accessible.onPressAction: section.openForm(entry.modelData.id)
            Keys.onReturnPressed: section.openForm(entry.modelData.id)
            Keys.onEnterPressed: section.openForm(entry.modelData.id)

            RowLayout {
                id: entryRow

                anchors.fill: parent
                anchors.margins: 12
                spacing: 10

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4

                    Text {
                        Layout.fillWidth: true
                        text: entry.modelData.name
                        font: Theme.price
                        color: Theme.text
                    }
                    Text {
                        objectName: "availabilitySummary"
                        Layout.fillWidth: true
                        text: entry.modelData.resumo
                        font: Theme.caption
                        color: Theme.text
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "availabilityUsage"
                        visible: text !== ""
                        Layout.fillWidth: true
                        text: entry.modelData.usage
                        font: Theme.caption
                        color: Theme.mutedText
                    }
                }
                ToolButton {
                    // Enter presses it, as Space does.
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    objectName: "removeAvailability"
                    text: "\u2715"
                    Accessible.name: "Remover"
                    Accessible.description: entry.modelData.name
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.text: "Remover"
                    onClicked: Store.deleteAvailability(entry.modelData.id)
                }
            }
            HoverHandler {
                id: entryHover

                cursorShape: Qt.PointingHandCursor
            }
            TapHandler {
                onTapped: section.openForm(entry.modelData.id)
            }
        }
    }

    AvailabilityForm {
        id: form
    }
}
