import QtQuick

// A stand-in for the application frame: puts the page in its own area.
Item {
    id: frame

    property Item page: null
    property bool showTopBar
    property bool showSideBar

    objectName: "testFrame"
    onPageChanged: {
        page.parent = area;
        page.anchors.fill = area;
    }

    Item {
        id: area

        objectName: "frameArea"
        anchors.fill: parent
        anchors.leftMargin: frame.showSideBar ? 50 : 0
    }
}
