import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit

// A section's heading with its explanation and, at the right, its button.
RowLayout {
    id: header

    property string title
    property string line
    property string buttonText
    property string buttonIcon
    property string buttonName
    // What the button does; null hides it.
    property var action: null

    spacing: 16

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2

        Label {
            text: header.title
            font: Theme.header
            color: Theme.text
        }
        Label {
            Layout.fillWidth: true
            visible: text.length > 0
            text: header.line
            font: Theme.subHeader
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
    }
    CustomButtonWidget {
        objectName: header.buttonName
        Layout.alignment: Qt.AlignTop
        visible: header.action !== null
        text: header.buttonText
        iconSource: Kit.assetUrl(header.buttonIcon)
        callback: header.action
    }
}
