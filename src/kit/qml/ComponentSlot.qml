pragma ComponentBehavior: Bound
import QtQuick

// Shows one instance of `component`, sized to it. Unlike a Loader, it creates the
// instance in the component's own context, so components from files with
// `pragma ComponentBehavior: Bound` work here (Qt 6.4's Loader refuses them).
Item {
    id: slot

    property Component component: null
    property var properties: ({})
    property Item item: null

    signal loaded

    function rebuild() {
        if (item !== null)
            item.destroy();
        item = component === null ? null : component.createObject(slot, properties);
        if (item !== null)
            loaded();
    }

    implicitWidth: item ? item.implicitWidth : 0
    implicitHeight: item ? item.implicitHeight : 0
    onComponentChanged: rebuild()
    Component.onCompleted: if (item === null) rebuild()
}
