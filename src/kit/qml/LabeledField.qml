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
        // Screen readers read it out before a password field, which Qt Quick leaves unnamed.
        Accessible.role: Accessible.StaticText
        Accessible.name: text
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
                // A field without a name of its own is named by the label above it.
                // The field is named by the label above it; the helper text describes it.
                if (child.accessibleName !== undefined && root.label !== "")
                    child.accessibleName = Qt.binding(() => root.label);
                if (child.accessibleDescription !== undefined && child.accessibleDescription === "")
                    child.accessibleDescription = Qt.binding(() => root.helper);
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
