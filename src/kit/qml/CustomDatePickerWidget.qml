pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit

// A date typed as dd/MM/yyyy (slashes put in while typing) or picked from a calendar.
// `picked` reports the day (a Date, or undefined when the text names none) when the form
// saves, the field loses focus, or a day is chosen in the calendar.
CustomTextFieldWidget {
    id: picker

    property var value: undefined
    property var minimumDate: undefined
    property var maximumDate: undefined
    property bool required: false
    readonly property var typedDate: Formats.parseDate(text)

    signal picked(var date)

    function openCalendar() {
        // Written out: Qt 6.4's compiled "??" on var values answers undefined.
        calendar.selected = typedDate !== undefined && typedDate !== null ? typedDate : value;
        calendar.open();
    }

    objectName: "datePicker"
    shrink: true
    hint: "00/00/0000"
    inputMethodHints: Qt.ImhDigitsOnly
    text: value ? Formats.date(value) : ""
    formatter: edited => Formats.dateInput(edited)
    check: shown => Validators.date(shown, picker.required, picker.minimumDate, picker.maximumDate)
    onSaved: picked(typedDate)
    onClickedOutside: picked(typedDate)

    startIcon: Component {
        AbstractButton {
            implicitWidth: 22
            implicitHeight: 22
            onClicked: picker.openCalendar()
            Keys.onReturnPressed: picker.openCalendar()
            Keys.onEnterPressed: picker.openCalendar()
            Accessible.role: Accessible.Button
            Accessible.name: "Abrir calendário"
            Accessible.description: picker.accessibleName

            // Deferred or not, the id stays: this template has no default content item to replace.
            // qmllint disable deferred-property-id
            contentItem: Item {
            // qmllint enable deferred-property-id
                Image {
                    id: icon

                    anchors.fill: parent
                    visible: status === Image.Ready
                    source: Kit.assetUrl("assets/images/icons/calendar.png")
                    sourceSize.height: 22
                    fillMode: Image.PreserveAspectFit
                }
                // Drawn when the icon file is missing.
                Rectangle {
                    visible: !icon.visible
                    anchors.fill: parent
                    anchors.margins: 2
                    radius: 3
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.primary

                    Rectangle {
                        width: parent.width
                        height: 5
                        color: Theme.primary
                    }
                }
            }
        }
    }
    endIcon: Component {
        AbstractButton {
            implicitWidth: 22
            implicitHeight: 22
            onClicked: picker.openCalendar()
            // The calendar button at the start already opens it for the keyboard and screen readers.
            focusPolicy: Qt.NoFocus
            Accessible.ignored: true

            contentItem: Text {
                textFormat: Text.PlainText
                text: "\u25BE"
                font.pixelSize: 16
                color: Theme.mutedText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    CalendarDialog {
        id: calendar

        minimumDate: picker.minimumDate
        maximumDate: picker.maximumDate
        accessibleName: picker.accessibleName
        onChosen: day => {
            picker.text = Formats.date(day);
            if (picker.validated)
                picker.validate();
            picker.picked(day);
        }
    }
}
