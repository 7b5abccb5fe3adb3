pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit

// A small muted label above a field and an optional helper text below it.
ColumnLayout {
    id: root

    property string label
    property string helper
    default property alias field: slot.data

    spacing: 4

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: root.label
        font: Theme.itemLabel
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
    Item {
        id: slot

        Layout.fillWidth: true
        implicitWidth: children.length > 0 ? children[0].implicitWidth : 0
        implicitHeight: children.length > 0 ? children[0].implicitHeight : 0

        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i) {
                const child = children[i];
                child.width = Qt.binding(() => slot.width);
            }
        }
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text.length > 0
        text: root.helper
        font: Theme.caption
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
}
