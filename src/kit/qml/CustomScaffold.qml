pragma ComponentBehavior: Bound
import QtQuick
import Quintova.Kit

// A screen: the page background, the body inside the application frame when the frame
// may be drawn (Kit.frameSource / Kit.frameEnabled) and the screen asks for a side or top
// bar, and an optional floating button.
Rectangle {
    id: scaffold

    property Item body: null
    property Item floatingButton: null
    // "end" (bottom right), "center" or "start".
    property string buttonPosition: "end"
    property bool showTopBar: false
    property bool showSideBar: false
    readonly property bool framed: Kit.frameEnabled && String(Kit.frameSource) !== ""
                                   && (showTopBar || showSideBar)

    function place() {
        if (body === null)
            return;
        if (framed && frame.item) {
            body.anchors.fill = undefined;
            frame.item.page = body;
        } else {
            body.parent = bare;
            body.anchors.fill = bare;
        }
    }

    color: Theme.background
    onBodyChanged: place()
    onFramedChanged: place()
    Component.onCompleted: place()

    Item {
        id: bare

        anchors.fill: parent
        visible: !scaffold.framed
    }

    Loader {
        id: frame

        anchors.fill: parent
        active: scaffold.framed
        source: active ? Kit.frameSource : ""
        onLoaded: {
            item.showTopBar = Qt.binding(() => scaffold.showTopBar);
            item.showSideBar = Qt.binding(() => scaffold.showSideBar);
            scaffold.place();
        }
    }

    Item {
        id: fabSlot

        readonly property real buttonWidth: scaffold.floatingButton ? scaffold.floatingButton.width : 0

        x: scaffold.buttonPosition === "center" ? (scaffold.width - buttonWidth) / 2
           : scaffold.buttonPosition === "start" ? 16 : scaffold.width - buttonWidth - 16
        y: scaffold.height - height - 16
        width: buttonWidth
        height: scaffold.floatingButton ? scaffold.floatingButton.height : 0
        z: 10
        data: scaffold.floatingButton ? [scaffold.floatingButton] : []
    }
}
