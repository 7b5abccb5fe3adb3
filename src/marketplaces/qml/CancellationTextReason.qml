pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// A typed reason of 5 to 255 characters: the body of the Delivery Much reason dialog and
// of the dispute's rejection.
ColumnLayout {
    id: form

    required property string prompt

    signal done(var answer)

    spacing: 12

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: form.prompt
        font: Theme.subHeader
        color: Theme.text
        wrapMode: Text.Wrap
    }
    CustomTextFieldWidget {
        id: reason

        objectName: "reasonField"
        Layout.fillWidth: true
        lines: 5
        accessibleName: form.prompt
        autofocus: true
        formatter: edited => edited.slice(0, 255)
        check: text => CancellationTexts.checkText(text)
    }
    CustomButtonWidget {
        objectName: "reasonContinue"
        Layout.fillWidth: true
        Layout.topMargin: 4
        text: "Continuar"
        callback: () => {
            if (reason.validate())
                form.done(reason.text);
        }
    }
}
