pragma ComponentBehavior: Bound
import QtQuick
import Quintova.Kit
import Quintova.Shell

// The frame of the home screen: side bar at the left, top bar above the page.
Item {
    id: frame

    property Item page: null
    property bool showTopBar: true
    property bool showSideBar: true
    readonly property string layoutClass: Theme.layoutSize(width)
    readonly property bool iconOnly: layoutClass === "medium"
    readonly property real sideBarWidth: layoutClass === "expanded" ? 260 : layoutClass === "medium" ? 76 : 200

    objectName: "navbar"

    // Sized by bindings, not anchors: the scaffold clears the page's anchors
    // whenever it places it again.
    onPageChanged: {
        if (page) {
            page.parent = pageSlot;
            page.x = 0;
            page.y = 0;
            page.width = Qt.binding(() => pageSlot.width);
            page.height = Qt.binding(() => pageSlot.height);
        }
    }
    onLayoutClassChanged: {
        const compact = layoutClass === "compact";
        if (showSideBar && compact !== wasCompact)
            Shell.layoutCompactChanged(compact);
        wasCompact = compact;
    }
    property bool wasCompact: layoutClass === "compact"

    SideBarWidget {
        id: sideBar

        visible: frame.showSideBar && width > 0
        x: 0
        width: frame.showSideBar && Shell.drawerVisible ? frame.sideBarWidth : 0
        height: parent.height
        iconOnly: frame.iconOnly
        clip: true

        Behavior on width {
            NumberAnimation {
                duration: 300
                easing.type: Easing.InOutQuad
            }
        }
    }

    TopBarWidget {
        id: topBar

        visible: frame.showTopBar
        x: sideBar.width
        width: parent.width - x
        height: frame.showTopBar ? 56 : 0
        showMenu: frame.showSideBar
    }

    Item {
        id: pageSlot

        x: sideBar.width + 12
        y: topBar.height + 12
        width: parent.width - x - 12
        height: parent.height - y - 12
    }
}
