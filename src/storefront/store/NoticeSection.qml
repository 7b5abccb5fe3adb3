pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// The notice shown in a band at the top of the storefront, and when it ends.
ColumnLayout {
    id: section

    property var settings: ({})
    property bool until: false
    property var untilDate
    property string untilTime: "23:59"

    signal goTo(string section)

    function load(s: var) {
        noticeField.text = s.notice;
        until = s.noticeUntilOn;
        untilDate = s.noticeDate;
        untilTime = s.noticeTime;
        datePicker.text = Formats.date(s.noticeDate);
        timeField.text = s.noticeTime;
    }
    function validate(): bool {
        if (!until)
            return true;
        const dateOk = noticeField.text.trim() === "" || datePicker.validate();
        return timeField.validate() && dateOk;
    }
    function values(): var {
        return {
            notice: noticeField.text,
            until: until,
            date: datePicker.typedDate ?? untilDate,
            time: timeField.text
        };
    }

    spacing: 14

    Text {
        objectName: "expiredNotice"
        visible: section.settings.hasExpiredNotice === true
        Layout.fillWidth: true
        text: "Este aviso já venceu e não aparece mais no cardápio. Escolha uma nova data ou apague o texto."
        font: Theme.caption
        color: Theme.amber
        wrapMode: Text.Wrap
    }
    LabeledField {
        Layout.fillWidth: true
        label: "Aviso"
        helper: "Aparece em faixa no topo do cardápio. Apague o texto para tirar do ar."

        CustomTextFieldWidget {
            id: noticeField

            objectName: "noticeField"
            hint: "Hoje tem feijoada a partir das 11h"
            lines: 2
            formatter: edited => edited.slice(0, 160)
        }
    }
    SwitchWidget {
        objectName: "noticeUntilSwitch"
        label: "Tirar do ar numa data"
        value: section.until
        onToggled: on => section.until = on
    }
    ColumnLayout {
        visible: section.until
        Layout.fillWidth: true
        spacing: 6

        Flow {
            Layout.fillWidth: true
            spacing: 8

            Text {
                height: 40
                verticalAlignment: Text.AlignVCenter
                text: "Sai do ar em"
                font: Theme.caption
                color: Theme.text
            }
            CustomDatePickerWidget {
                id: datePicker

                objectName: "noticeDate"
                value: section.untilDate
                minimumDate: new Date()
                required: true
                onPicked: day => section.untilDate = day
            }
            Text {
                height: 40
                verticalAlignment: Text.AlignVCenter
                text: "às"
                font: Theme.caption
                color: Theme.text
            }
            TimeField {
                id: timeField

                objectName: "noticeTime"
                value: section.untilTime
            }
        }
        Text {
            text: "No horário da sua loja."
            font: Theme.caption
            color: Theme.mutedText
        }
    }
    Text {
        visible: !section.until
        Layout.fillWidth: true
        text: "O aviso fica no ar até você apagar o texto."
        font: Theme.caption
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
}
