import QtQuick
import Quintova.Kit

// One table cell: the text shrinks down to 8 points, then is cut with an
// ellipsis (on one line, or two where the column allows).
Item {
    id: cell

    property string text
    property string second
    property int lines: 1
    property color color: Theme.text
    property bool bold: false

    clip: true

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        Text {
            width: parent.width
            height: cell.second.length > 0 ? Math.min(implicitHeight, cell.height / 2) : Math.min(cell.height - 4, cell.lines * 20)
            text: cell.text
            color: cell.color
            font.family: Theme.fontFamily
            font.pointSize: 10.5
            font.bold: cell.bold
            fontSizeMode: Text.Fit
            minimumPointSize: 8
            wrapMode: cell.lines > 1 && cell.second.length === 0 ? Text.Wrap : Text.NoWrap
            maximumLineCount: cell.second.length > 0 ? 1 : cell.lines
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        Text {
            width: parent.width
            visible: cell.second.length > 0
            text: cell.second
            color: Theme.mutedText
            font.family: Theme.fontFamily
            font.pointSize: 9
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: 8
            elide: Text.ElideRight
        }
    }
}
