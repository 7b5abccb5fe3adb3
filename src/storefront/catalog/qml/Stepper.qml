import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Catalog

// A label, a minus button, the value's text and a plus button.
RowLayout {
    id: stepper

    property string label
    property string valueText
    property bool downEnabled: true
    property bool upEnabled: true

    signal step(int delta)

    spacing: 8

    Text {
        Layout.preferredWidth: 80
        text: stepper.label
        font: Theme.subHeader
        color: Theme.text
    }
    IconAction {
        objectName: stepper.objectName + "Minus"
        iconName: "minus"
        tip: "Diminuir"
        accessibleDescription: stepper.label
        enabled: stepper.downEnabled
        opacity: enabled ? 1 : 0.35
        onClicked: stepper.step(-1)
    }
    Text {
        objectName: stepper.objectName + "Value"
        Layout.preferredWidth: 84
        horizontalAlignment: Text.AlignHCenter
        text: stepper.valueText
        font: Theme.subHeader
        color: Theme.text
    }
    IconAction {
        objectName: stepper.objectName + "Plus"
        tip: "Aumentar"
        accessibleDescription: stepper.label
        enabled: stepper.upEnabled
        opacity: enabled ? 1 : 0.35
        onClicked: stepper.step(1)

        TintedIcon {
            anchors.centerIn: parent
            asset: "assets/images/icons/plus.png"
            color: Theme.mutedText
            implicitWidth: 16
            implicitHeight: 16
        }
    }
}
