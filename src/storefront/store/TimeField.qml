pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// A time of day typed as "hh:mm"; refused with "hh:mm" unless 00:00 to 23:59.
CustomTextFieldWidget {
    id: field

    property string value

    signal timeEdited(string text)

    objectName: "timeField"
    width: 76
    implicitWidth: 76
    Layout.preferredWidth: 76
    horizontalPadding: 8
    shrink: false
    hint: "hh:mm"
    inputMethodHints: Qt.ImhDigitsOnly
    text: value
    validated: true
    formatter: edited => Formats.timeInput(edited)
    check: shown => Store.timeError(shown)
    onEdited: shown => field.timeEdited(shown)
}
