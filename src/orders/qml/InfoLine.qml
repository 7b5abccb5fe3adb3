import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit
import Quintova.Orders

// "Label: value" with the value in its own colour, an optional plain suffix
// and an optional information mark; selectable when asked.
Row {
    id: infoLine

    // {label, value, color?, suffix?, info?, selectable?}
    required property var entry
    readonly property string plain: entry.label + entry.value + (entry.suffix !== undefined ? entry.suffix : "")

    spacing: 4

    TextEdit {
        width: Math.min(implicitWidth, infoLine.width - (mark.visible ? mark.width + 4 : 0))
        readOnly: true
        selectByMouse: infoLine.entry.selectable === true
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.RichText
        font: Theme.subHeader
        color: Theme.text
        text: "<b>" + Kit.escapeHtml(infoLine.entry.label) + "</b>"
              + (infoLine.entry.color !== undefined && infoLine.entry.color !== null
                 ? "<span style='color:" + infoLine.entry.color + "'>" + Kit.escapeHtml(infoLine.entry.value) + "</span>"
                 : Kit.escapeHtml(infoLine.entry.value))
              + (infoLine.entry.suffix !== undefined ? Kit.escapeHtml(infoLine.entry.suffix) : "")
    }
    TintedIcon {
        id: mark

        visible: infoLine.entry.info !== undefined
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        asset: "assets/images/icons/info.png"
        color: Theme.mutedText

        HoverHandler {
            id: markHover
        }
        ToolTip.visible: markHover.hovered
        ToolTip.text: infoLine.entry.info !== undefined ? infoLine.entry.info : ""
    }
}
