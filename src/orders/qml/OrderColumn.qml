pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Orders

// One column of the board: a stage (or the scheduled orders) and its cards.
Item {
    id: column

    required property string key
    required property string title
    required property color color
    required property int count
    required property var orders

    // Arrow keys left the column: dx columns over, near card `row`.
    signal navigateOut(int dx, int row)

    // Gives the keyboard focus to the card at `row` (or the last); false when empty.
    function focusCard(row: int): bool {
        if (cards.count === 0)
            return false;
        const target = Math.max(0, Math.min(row, cards.count - 1));
        cards.positionViewAtIndex(target, ListView.Contain);
        const item = cards.itemAtIndex(target);
        if (item === null)
            return false;
        item.forceActiveFocus(Qt.TabFocusReason);
        return true;
    }

    objectName: "column_" + key
    width: 300

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusMd
        color: Theme.surfaceVariant
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 4
            spacing: 8

            Rectangle {
                implicitWidth: 10
                implicitHeight: 10
                radius: 5
                color: column.color
            }
            Text {
                objectName: "columnTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: column.title
                color: Theme.text
                font: Theme.subtitle
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Rectangle {
                implicitWidth: Math.max(24, badge.implicitWidth + 12)
                implicitHeight: 22
                radius: 11
                color: Qt.alpha(column.color, 0.15)

                Text {
                    id: badge
                    textFormat: Text.PlainText

                    objectName: "columnCount"
                    anchors.centerIn: parent
                    text: column.count
                    color: column.color
                    font: Theme.caption
                }
            }
        }
        ListView {
            id: cards

            objectName: "columnList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            model: column.orders
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            delegate: OrderCard {
                required property orderCard card
                required property int index

                width: ListView.view.width
                view: card
                onNavigate: (dx, dy) => {
                    if (dx !== 0)
                        column.navigateOut(dx, index);
                    else
                        column.focusCard(Math.max(0, index + dy));
                }
            }
        }
    }
}
