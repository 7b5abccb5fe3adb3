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
    // The day the keyboard is on; the arrows move it, Enter or Space picks it.
    property date focusDay: new Date()
    // What a screen reader calls the calendar; the date field hands in its label.
    property string accessibleName: "Calendário"

    signal chosen(var day)

    function step(months: int) {
        const first = new Date(year, month + months, 1);
        month = first.getMonth();
        year = first.getFullYear();
    }
    // Moves the keyboard's day by `days`, turning the month when it leaves it.
    function moveFocus(days: int) {
        const next = new Date(focusDay.getFullYear(), focusDay.getMonth(), focusDay.getDate() + days);
        if (next.getMonth() !== month || next.getFullYear() !== year) {
            month = next.getMonth();
            year = next.getFullYear();
        }
        focusDay = next;
    }
    // The same day of another month, or its last day when that month is shorter.
    function moveMonths(months: int) {
        const first = new Date(focusDay.getFullYear(), focusDay.getMonth() + months, 1);
        const last = new Date(first.getFullYear(), first.getMonth() + 1, 0).getDate();
        moveFocus(Math.round((new Date(first.getFullYear(), first.getMonth(), Math.min(focusDay.getDate(), last))
                              - focusDay) / 86400000));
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
        focusDay = new Date(shown.getFullYear(), shown.getMonth(), shown.getDate());
    }

    DialogName {
        popup: dialog
        name: dialog.accessibleName + ", " + grid.title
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
        // The arrows move a day or a week, Page Up and Page Down a month.
        Keys.onLeftPressed: dialog.moveFocus(-1)
        Keys.onRightPressed: dialog.moveFocus(1)
        Keys.onUpPressed: dialog.moveFocus(-7)
        Keys.onDownPressed: dialog.moveFocus(7)
        Keys.onPressed: event => {
            if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
                dialog.moveMonths(event.key === Qt.Key_PageUp ? -1 : 1);
                event.accepted = true;
            }
        }

        RowLayout {
            Layout.fillWidth: true

            ToolButton {
                // Enter presses it, as Space does.
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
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
                // Enter presses it, as Space does.
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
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
                // Once open, the keyboard starts on the chosen day (or today).
                readonly property bool isFocusDay: dialog.opened && model.month === dialog.month
                                                   && Formats.date(localDay) === Formats.date(dialog.focusDay)

                objectName: model.month === dialog.month ? "day" + model.day : ""

                implicitHeight: 36
                enabled: allowed
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: Formats.date(localDay)
                opacity: model.month === dialog.month ? 1 : 0.4
                onClicked: {
                    dialog.chosen(localDay);
                    dialog.close();
                }
                onIsFocusDayChanged: if (isFocusDay) forceActiveFocus(Qt.TabFocusReason)
                Keys.onReturnPressed: if (allowed) clicked()
                Keys.onEnterPressed: if (allowed) clicked()

                background: Rectangle {
                    anchors.centerIn: parent
                    width: 34
                    height: 34
                    radius: Theme.radiusFull
                    color: day.isSelected ? Theme.primary : day.hovered ? Theme.surfaceVariant : "transparent"
                    // The keyboard focus ring.
                    border.width: day.activeFocus ? 2 : 0
                    border.color: Theme.secondary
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
