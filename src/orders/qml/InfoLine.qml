import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit
import Quintova.Orders

// "Label: value" with the value in its own colour, an optional plain suffix
// and an optional information mark; selectable when asked.
Row {
    id: infoLine

    required property infoLine entry
    // Whether the text can be selected (the line's own say, unless set).
    property bool selectable: entry.selectable
    readonly property string plain: entry.label + entry.value + entry.suffix

    spacing: 4

    TextEdit {
        width: Math.min(implicitWidth, infoLine.width - (mark.visible ? mark.width + 4 : 0))
        readOnly: true
        selectByMouse: infoLine.selectable
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.RichText
        font: Theme.subHeader
        color: Theme.text
        text: "<b>" + Kit.escapeHtml(infoLine.entry.label) + "</b>"
              + (infoLine.entry.colored
                 ? "<span style='color:" + infoLine.entry.color + "'>" + Kit.escapeHtml(infoLine.entry.value) + "</span>"
                 : Kit.escapeHtml(infoLine.entry.value))
              + Kit.escapeHtml(infoLine.entry.suffix)
    }
    TintedIcon {
        id: mark

        visible: infoLine.entry.info !== ""
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        asset: "assets/images/icons/info.png"
        color: Theme.mutedText

        HoverHandler {
            id: markHover
        }
        ToolTip.visible: markHover.hovered
        ToolTip.text: infoLine.entry.info
    }
}
