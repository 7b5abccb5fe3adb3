import QtQuick
import Quintova.Kit

// "Digite os dados da sua conta no " and the marketplace's name in the primary colour.
Text {
    id: heading

    property string lead: "Digite os dados da sua conta no "
    required property string marketplace

    objectName: "signInHeading"
    textFormat: Text.StyledText
    text: Kit.escapeHtml(lead) + "<font color='" + Theme.primary + "'><b>" + Kit.escapeHtml(marketplace) + "</b></font>"
    font: Theme.subtitle
    color: Theme.text
    wrapMode: Text.Wrap
}
