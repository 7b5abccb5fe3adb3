pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// Weekly opening intervals, one row per weekday. `hours` is the form's list
// of {day_of_week, start_time, end_time}; the form reads it when it saves.
ColumnLayout {
    id: editor

    property var hours: []
    // The rows drawn; worked out again when a day is turned on or off or an
    // interval added or removed, not on every keystroke of a time.
    property var days: []
    property bool typing: false

    function replace(list: var) {
        hours = list;
    }
    function setTime(day: string, index: int, start: bool, text: string) {
        typing = true;
        hours = Store.hoursSetTime(hours, day, index, start, text);
        typing = false;
    }
    // Every time on screen is a valid time of day.
    function validate(): bool {
        for (let i = 0; i < hours.length; ++i) {
            if (Store.timeError(hours[i].start_time) !== "" || Store.timeError(hours[i].end_time) !== "")
                return false;
        }
        return true;
    }

    objectName: "hoursEditor"
    spacing: 10
    onHoursChanged: if (!typing) days = Store.hoursDays(hours)
    Component.onCompleted: days = Store.hoursDays(hours)

    // One row per weekday, kept while the days change: rebuilding every row
    // at a switch collapses the editor for a moment and the page around it
    // jumps.
    Repeater {
        model: editor.days.length

        delegate: RowLayout {
            id: dayRow

            required property int index
            readonly property var modelData: editor.days[index] ?? ({
                    key: "",
                    name: "",
                    intervals: []
                })
            readonly property string day: modelData.key
            readonly property var intervals: modelData.intervals

            objectName: "hoursDay_" + day
            Layout.fillWidth: true
            spacing: 12

            SwitchWidget {
                objectName: "daySwitch"
                Layout.preferredWidth: 130
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 8
                label: dayRow.modelData.name
                value: dayRow.intervals.length > 0
                onToggled: on => editor.replace(on ? Store.hoursTurnOn(editor.hours, dayRow.day)
                                                   : Store.hoursTurnOff(editor.hours, dayRow.day))
            }
            Text {
                visible: dayRow.intervals.length === 0
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 10
                Layout.fillWidth: true
                text: "Fechado"
                font: Theme.caption
                color: Theme.mutedText
            }
            ColumnLayout {
                visible: dayRow.intervals.length > 0
                Layout.fillWidth: true
                spacing: 6

                Repeater {
                    model: dayRow.intervals

                    delegate: Flow {
                        id: line

                        required property var modelData
                        required property int index
                        property string start: modelData.start
                        property string end: modelData.end

                        Layout.fillWidth: true
                        spacing: 8

                        TimeField {
                            objectName: "startTime"
                            accessibleName: "Início do horário"
                            accessibleDescription: dayRow.modelData.name
                            value: line.modelData.start
                            onTimeEdited: text => {
                                line.start = text;
                                editor.setTime(dayRow.day, line.index, true, text);
                            }
                        }
                        Text {
                            height: 40
                            verticalAlignment: Text.AlignVCenter
                            text: "às"
                            font: Theme.caption
                            color: Theme.text
                        }
                        TimeField {
                            objectName: "endTime"
                            accessibleName: "Fim do horário"
                            accessibleDescription: dayRow.modelData.name
                            value: line.modelData.end
                            onTimeEdited: text => {
                                line.end = text;
                                editor.setTime(dayRow.day, line.index, false, text);
                            }
                        }
                        Text {
                            objectName: "nextDayLabel"
                            visible: Store.crossesMidnight(line.start, line.end)
                            height: 40
                            verticalAlignment: Text.AlignVCenter
                            text: "do dia seguinte"
                            font: Theme.caption
                            color: Theme.mutedText
                        }
                        ToolButton {
                            // Enter presses it, as Space does.
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                            objectName: "removeShift"
                            visible: dayRow.intervals.length > 1
                            height: 40
                            text: "\u2715"
                            Accessible.name: "Remover horário"
                            Accessible.description: dayRow.modelData.name
                            ToolTip.visible: hovered || visualFocus
                            ToolTip.text: "Remover horário"
                            onClicked: editor.replace(Store.hoursRemoveShift(editor.hours, dayRow.day, line.index))
                        }
                        CustomButtonWidget {
                            objectName: "addShift"
                            visible: line.index === 0
                            outlined: true
                            implicitHeight: 40
                            horizontalPadding: 10
                            text: "+ Adicionar turno (almoço e jantar)"
                            accessibleDescription: dayRow.modelData.name
                            font: Theme.caption
                            callback: () => editor.replace(Store.hoursAddShift(editor.hours, dayRow.day))
                        }
                        CustomButtonWidget {
                            objectName: "repeatDay"
                            visible: line.index === 0
                            outlined: true
                            implicitHeight: 40
                            horizontalPadding: 10
                            text: "Repetir este horário nos outros dias"
                            accessibleDescription: dayRow.modelData.name
                            font: Theme.caption
                            callback: () => editor.replace(Store.hoursRepeat(editor.hours, dayRow.day))
                        }
                    }
                }
            }
        }
    }
}
