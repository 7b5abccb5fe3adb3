pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit
import Quintova.Reports

// The orders report's table: the header, the rows (shimmering placeholders
// while loading) and the totals row, as wide as the shown columns and
// scrolling sideways.
Rectangle {
    id: table

    readonly property int rowHeight: 48
    readonly property int headerHeight: 44
    readonly property var columns: Reports.visibleColumns
    readonly property bool showTotals: Reports.count > 0 && !Reports.loading
    // The totals' first cell spans the first three columns.
    readonly property int spanWidth: {
        let width = 0;
        for (let i = 0; i < Math.min(3, columns.length); ++i)
            width += columns[i].width;
        return width;
    }

    radius: Theme.radiusMd
    color: Theme.surface
    border.color: Theme.border
    clip: true

    Flickable {
        id: sideways

        objectName: "reportTableFlick"
        anchors.fill: parent
        anchors.margins: 1
        contentWidth: Math.max(width, Reports.tableWidth)
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.horizontal: ScrollBar {
            objectName: "reportTableScrollBar"
            policy: ScrollBar.AlwaysOn
        }

        Item {
            width: Reports.tableWidth
            height: sideways.height - 12

            Row {
                id: header

                objectName: "reportHeader"
                height: table.headerHeight

                Repeater {
                    model: table.columns

                    Text {
                        required property var modelData

                        width: modelData.width
                        height: table.headerHeight
                        leftPadding: 8
                        rightPadding: 8
                        text: modelData.label
                        font: Theme.itemLabel
                        color: Theme.mutedText
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
            Rectangle {
                id: headerRule

                anchors.top: header.bottom
                width: parent.width
                height: 1
                color: Theme.border
            }

            ListView {
                id: rows

                objectName: "reportRows"
                anchors.top: headerRule.bottom
                anchors.bottom: footer.visible ? footerRule.top : parent.bottom
                width: parent.width
                clip: true
                reuseItems: true
                cacheBuffer: 480
                boundsBehavior: Flickable.StopAtBounds
                model: Reports.loading ? null : Reports.orders
                ScrollBar.vertical: ScrollBar {}

                delegate: Item {
                    id: row

                    required property int index
                    required property var cells
                    required property string merchant
                    required property color statusColor

                    width: rows.width
                    height: table.rowHeight

                    Row {
                        anchors.fill: parent

                        Repeater {
                            model: table.columns

                            ReportCell {
                                required property var modelData

                                width: modelData.width
                                height: table.rowHeight
                                text: row.cells[modelData.index]
                                second: modelData.index === 4 ? row.merchant : ""
                                lines: modelData.maxLines
                                color: modelData.index === 5 ? row.statusColor
                                                             : modelData.index === 11 ? Theme.primary : Theme.text
                                bold: modelData.index === 11
                            }
                        }
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: Theme.border
                        opacity: 0.6
                    }
                }
            }

            // Placeholders while the pages arrive.
            Column {
                anchors.top: headerRule.bottom
                width: parent.width
                visible: Reports.loading

                Repeater {
                    model: Reports.loading ? 5 : 0

                    Item {
                        width: parent.width
                        height: table.rowHeight

                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: 10
                            radius: Theme.radiusXs
                            color: Theme.surfaceVariant

                            SequentialAnimation on opacity {
                                loops: Animation.Infinite
                                running: Reports.loading
                                NumberAnimation { from: 1; to: 0.4; duration: 700 }
                                NumberAnimation { from: 0.4; to: 1; duration: 700 }
                            }
                        }
                    }
                }
            }

            Rectangle {
                id: footerRule

                anchors.bottom: footer.top
                visible: footer.visible
                width: parent.width
                height: 1
                color: Theme.border
            }
            Row {
                id: footer

                objectName: "reportFooter"
                anchors.bottom: parent.bottom
                height: table.rowHeight
                visible: table.showTotals

                Text {
                    objectName: "footerCount"
                    width: table.spanWidth
                    height: table.rowHeight
                    leftPadding: 8
                    text: Reports.footer.length > 0 ? Reports.footer[0] : ""
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: true
                    color: Theme.primary
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                Repeater {
                    model: Math.max(0, table.columns.length - 3)

                    ReportCell {
                        required property int index

                        objectName: "footerCell" + (index + 3)
                        width: table.columns[index + 3].width
                        height: table.rowHeight
                        text: Reports.footer.length > index + 3 ? Reports.footer[index + 3] : ""
                        color: Theme.primary
                        bold: true
                    }
                }
            }
        }
    }
}
