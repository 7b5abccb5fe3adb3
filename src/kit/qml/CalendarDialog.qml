import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quintova.Kit

// A month calendar limited to optional minimum and maximum days.
// Not Bound: Qt 6.4's MonthGrid gives its delegates context properties (model), which
// bound components and required properties refuse.
Popup {
    id: dialog

    property var selected: undefined
    property var minimumDate: undefined
    property var maximumDate: undefined
    property int month: new Date().getMonth()
    property int year: new Date().getFullYear()

    signal chosen(var day)

    function step(months: int) {
        const first = new Date(year, month + months, 1);
        month = first.getMonth();
        year = first.getFullYear();
    }

    objectName: "calendarDialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: {
        const shown = selected ? new Date(selected) : new Date();
        month = shown.getMonth();
        year = shown.getFullYear();
    }

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radiusLg
        // In the dark theme the surface is close to the dimmed page; an edge keeps it apart.
        border.width: Theme.dark ? 1 : 0
        border.color: Theme.border
    }

    // Deferred or not, the id stays: this template has no default content item to replace.
    // qmllint disable deferred-property-id
    contentItem: ColumnLayout {
    // qmllint enable deferred-property-id
        spacing: 8

        RowLayout {
            Layout.fillWidth: true

            ToolButton {
                text: "\u2039"
                font.pixelSize: 20
                onClicked: dialog.step(-1)
                Accessible.name: "Mês anterior"
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: grid.title
                font: Theme.subtitle
                color: Theme.text
                horizontalAlignment: Text.AlignHCenter
            }
            ToolButton {
                text: "\u203A"
                font.pixelSize: 20
                onClicked: dialog.step(1)
                Accessible.name: "Próximo mês"
            }
        }
        // Qt 6.4 gives QML no type info for QLocale, and the delegates of DayOfWeekRow
        // and MonthGrid read their context's model (see above); the lint cannot follow either.
        // qmllint disable type unqualified
        DayOfWeekRow {
            Layout.fillWidth: true
            locale: grid.locale
            delegate: Text {
                textFormat: Text.PlainText
                text: model.shortName
                font: Theme.itemLabel
                color: Theme.mutedText
                horizontalAlignment: Text.AlignHCenter
            }
        }
        MonthGrid {
            id: grid

            Layout.fillWidth: true
            implicitWidth: 7 * 40
            month: dialog.month
            year: dialog.year
            locale: Qt.locale("pt_BR")

            delegate: AbstractButton {
                id: day

                // model.date reaches JavaScript as midnight UTC, the day before in Brazil;
                // the day is rebuilt in local time.
                readonly property date localDay: new Date(model.year, model.month, model.day)
                readonly property bool allowed: Validators.dayAllowed(localDay, dialog.minimumDate,
                                                                      dialog.maximumDate)
                readonly property bool isSelected: dialog.selected !== undefined && dialog.selected !== null
                                                   && Formats.date(localDay) === Formats.date(dialog.selected)

                objectName: model.month === dialog.month ? "day" + model.day : ""

                implicitHeight: 36
                enabled: allowed
                Accessible.role: Accessible.Button
                Accessible.name: Formats.date(localDay)
                opacity: model.month === dialog.month ? 1 : 0.4
                onClicked: {
                    dialog.chosen(localDay);
                    dialog.close();
                }

                background: Rectangle {
                    anchors.centerIn: parent
                    width: 34
                    height: 34
                    radius: Theme.radiusFull
                    color: day.isSelected ? Theme.primary : day.hovered ? Theme.surfaceVariant : "transparent"
                }
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: model.day
                    font: Theme.caption
                    color: day.isSelected ? Theme.onPrimary : day.allowed ? Theme.text : Theme.disabled
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
        // qmllint enable type unqualified
    }
}
