pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit
import Quintova.Orders

// One order on the board; a tap opens its full card, a stage button moves it.
AbstractButton {
    id: card

    required property orderCard view

    // Arrow keys: the neighbouring card (dx across columns, dy along this one).
    signal navigate(int dx, int dy)

    objectName: "orderCard_" + view.orderId
    implicitHeight: column.implicitHeight + 24
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    onClicked: OrdersUi.openOrder(view.orderId)

    Accessible.role: Accessible.Button
    Accessible.name: view.title + (view.customerName !== "" ? ", " + view.customerName : "")
                     + (view.total !== "" ? ", " + view.total : "")
    Accessible.description: "Abrir pedido"

    Keys.onReturnPressed: event => {
        card.clicked();
        event.accepted = true;
    }
    Keys.onEnterPressed: event => {
        card.clicked();
        event.accepted = true;
    }
    Keys.onLeftPressed: card.navigate(-1, 0)
    Keys.onRightPressed: card.navigate(1, 0)
    Keys.onUpPressed: card.navigate(0, -1)
    Keys.onDownPressed: card.navigate(0, 1)

    background: Rectangle {
        radius: Theme.radiusMd
        color: Theme.surface
        border.color: card.visualFocus ? Theme.secondary : card.hovered ? Theme.outline : Theme.border
        border.width: card.visualFocus ? 2 : 1
    }

    // Deferred or not, the id stays: this template has no default content item to replace.
    // qmllint disable deferred-property-id
    contentItem: Item {
    // qmllint enable deferred-property-id
        // Positioners rather than layouts: a card is made for every row in
        // view, and a layout (and the attached object of each item in it)
        // weighs several times what a positioner does. Parts sit where a
        // layout puts them: centred in their row on whole pixels, a text's
        // width rounded up.
        Column {
            id: column

            x: 12
            y: 12
            width: parent.width - 24
            spacing: 6

            Row {
                id: titleRow

                width: column.width
                spacing: 6

                // Parts few cards show are made only while they are shown: each
                // repeater makes its one part or none, in its own place in the
                // row or column. (Qt 6.4's Loader cannot make a bound component.)
                Repeater {
                    model: card.view.sending ? 1 : 0

                    BusyIndicator {
                        objectName: "sendingIndicator"
                        y: Math.round((parent.height - height) / 2)
                        running: true
                        width: 18
                        height: 18
                    }
                }
                // The title shrinks from 14 down to 12 points to stay on one
                // line, and wraps only below that.
                TextMetrics {
                    id: titleMetrics

                    text: card.view.title
                    font.family: Theme.header.family
                    font.weight: Font.DemiBold
                    font.pointSize: 14
                }
                Text {
                    objectName: "cardTitle"
                    textFormat: Text.PlainText
                    y: Math.round((parent.height - height) / 2)
                    // What the spinner and the logo leave of the row.
                    width: Math.max(0, titleRow.width - logo.width - titleRow.spacing
                                    - (card.view.sending ? 18 + titleRow.spacing : 0))
                    text: card.view.title
                    color: Theme.text
                    font.family: Theme.header.family
                    font.weight: Font.DemiBold
                    font.pointSize: titleMetrics.advanceWidth <= width || width <= 0
                                    ? 14 : Math.max(12, Math.floor(28 * width / titleMetrics.advanceWidth) / 2)
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Image {
                    id: logo

                    y: Math.round((parent.height - height) / 2)
                    width: Math.min(40, implicitWidth)
                    height: 24
                    source: card.view.logo
                    sourceSize.height: 48
                    fillMode: Image.PreserveAspectFit
                }
            }
            Row {
                id: customerRow

                width: column.width
                spacing: 5

                Text {
                    textFormat: Text.PlainText
                    y: Math.round((parent.height - height) / 2)
                    width: Math.max(0, customerRow.width - total.width - customerRow.spacing)
                    text: card.view.customerName
                    color: Theme.mutedText
                    font: Theme.description
                    elide: Text.ElideRight
                }
                Text {
                    id: total

                    objectName: "cardTotal"
                    textFormat: Text.PlainText
                    width: Math.ceil(implicitWidth)
                    y: Math.round((parent.height - height) / 2)
                    text: card.view.total
                    color: Theme.primary
                    font: Theme.price
                }
            }
            // An express delivery's pill.
            Repeater {
                model: card.view.express.shown ? 1 : 0

                Row {
                    objectName: "cardExpress"
                    spacing: 6

                    Image {
                        y: Math.round((parent.height - height) / 2)
                        width: 16
                        height: 16
                        source: card.view.express.logo
                        // Decoded at the size shown (twice, for dense screens).
                        sourceSize.width: 32
                        sourceSize.height: 32
                        fillMode: Image.PreserveAspectFit
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: Math.ceil(implicitWidth)
                        y: Math.round((parent.height - height) / 2)
                        text: card.view.express.text
                        color: card.view.express.color
                        font: Theme.caption
                    }
                }
            }
            Row {
                spacing: 6

                TintedIcon {
                    y: Math.round((parent.height - height) / 2)
                    implicitWidth: 14
                    implicitHeight: 14
                    asset: "assets/images/icons/clock.png"
                    color: timeText.color
                }
                Text {
                    id: timeText
                    textFormat: Text.PlainText

                    objectName: "cardTime"
                    width: Math.ceil(implicitWidth)
                    y: Math.round((parent.height - height) / 2)
                    text: card.view.timeText
                    color: card.view.timeColored ? card.view.timeColor : Theme.mutedText
                    font: Theme.caption
                }
            }
            Repeater {
                model: card.view.countdown.shown ? 1 : 0

                PrepareCountdown {
                    countdown: card.view.countdown
                }
            }
            Repeater {
                model: card.view.buttons.length > 0 ? 1 : 0

                // Set off by 4 more than the column's spacing.
                Item {
                    width: column.width
                    height: stageButtons.implicitHeight + 4

                    CompactStageButtons {
                        id: stageButtons

                        y: 4
                        width: parent.width
                        buttons: card.view.buttons
                        orderTitle: card.view.title
                        onChosen: status => OrdersUi.changeStatus(card.view.orderId, status)
                    }
                }
            }
        }
    }
}
