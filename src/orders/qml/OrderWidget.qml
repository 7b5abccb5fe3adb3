pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Orders

// The full order card. It follows the order in the queue live; with
// `actions` it offers the stage buttons (and printing) at the bottom.
Item {
    id: widget

    objectName: "orderWidget"
    required property real orderId
    property bool actions: false
    // The tallest the card may be; beyond it the sections scroll.
    property real maxHeight: Infinity
    // The width of the window, which picks the layout.
    property real windowWidth: width
    readonly property bool wide: windowWidth >= 600
    // A copy of the order for when it is not on the desk (a disputed order).
    property var fallback: undefined
    // Read again on every publish of the queue: the binding uses the
    // revision's value (a bare read of it is dropped by the QML compiler).
    readonly property orderDetail view: OrdersUi.revision >= 0 ? OrdersUi.detail(widget.orderId, widget.fallback)
                                                                : OrdersUi.detail(0)
    readonly property bool present: view.card.present
    // The confirmation deadline, fixed when the card opens.
    property real deadline: NaN
    // The countdowns' shared clock: it ticks while a countdown is on screen
    // and the window is up, and stands still otherwise.
    readonly property real now: OrdersUi.clock
    readonly property bool counting: !isNaN(deadline)
    readonly property bool expired: counting && deadline - now <= 0
    readonly property bool ticking: counting && !expired && visible && Window.window !== null
                                    && Window.window.visibility !== Window.Hidden
                                    && Window.window.visibility !== Window.Minimized

    // The chosen stage, an OrderStatus value.
    signal stageChosen(int status)

    // Gives the keyboard focus to the first stage button; false when none is shown.
    function focusFirstAction(): bool {
        for (let i = 0; i < actionFlow.children.length; ++i) {
            const child = actionFlow.children[i];
            if (child.stage !== undefined && child.visible && actionFlow.visible) {
                child.forceActiveFocus(Qt.TabFocusReason);
                return true;
            }
        }
        return false;
    }

    function scrollSections(by: real) {
        sections.contentY = Math.max(0, Math.min(sections.contentHeight - sections.height, sections.contentY + by));
    }

    implicitWidth: 1200
    implicitHeight: body.implicitHeight

    // Holding the focus itself (as an opened card does), the card lets Tab reach its first
    // stage action in one press; Enter does nothing until a button has the focus.
    Keys.onTabPressed: event => {
        event.accepted = widget.Window.activeFocusItem === widget && widget.focusFirstAction();
    }
    // The keyboard scrolls the sections: the arrows a little, Page Up and Page Down a page.
    Keys.onUpPressed: widget.scrollSections(-48)
    Keys.onDownPressed: widget.scrollSections(48)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
            widget.scrollSections((event.key === Qt.Key_PageUp ? -0.9 : 0.9) * sections.height);
            event.accepted = true;
        }
    }

    Component.onCompleted: {
        if (present && view.confirming)
            deadline = Date.now() + view.confirmationRemaining;
    }

    onTickingChanged: OrdersUi.countdownShown(ticking)
    Component.onDestruction: {
        if (ticking)
            OrdersUi.countdownShown(false);
    }

    component SectionTitle: Text {
        color: Theme.text
        font: Theme.header
        Layout.topMargin: 4
    }

    component OrderData: ColumnLayout {
        spacing: 6

        // Laid out in place rather than through a Loader: a bound component
        // may not be instantiated from within this inline component.
        ColumnLayout {
            id: expressSection

            readonly property bool shown: widget.present && widget.view.card.express.shown

            objectName: "expressSection"
            visible: shown
            Layout.fillWidth: true
            spacing: 4

            Image {
                visible: expressSection.shown && widget.view.card.express.hasId
                Layout.preferredHeight: 32
                Layout.preferredWidth: 120
                fillMode: Image.PreserveAspectFit
                horizontalAlignment: Image.AlignLeft
                source: expressSection.shown ? widget.view.card.express.logo : ""
            }
            Repeater {
                model: expressSection.shown ? widget.view.card.express.lines : []

                InfoLine {
                    required property infoLine modelData

                    entry: modelData
                    Layout.fillWidth: true
                }
            }
        }
        SectionTitle {
            text: "Dados do Pedido"
        }
        Repeater {
            model: widget.present ? widget.view.orderLines : []

            InfoLine {
                required property infoLine modelData

                entry: modelData
                Layout.fillWidth: true
            }
        }
        Text {
            objectName: "totalText"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.topMargin: 4
            horizontalAlignment: Text.AlignHCenter
            text: widget.present ? widget.view.totalText : ""
            color: Theme.text
            font: Theme.title
        }
        SectionTitle {
            text: "Dados do Cliente"
        }
        Repeater {
            model: widget.present ? widget.view.customerLines : []

            InfoLine {
                required property infoLine modelData

                entry: modelData
                selectable: true
                Layout.fillWidth: true
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            visible: widget.present && widget.view.callAddress !== ""

            CustomButtonWidget {
                objectName: "callButton"
                visible: widget.present && widget.view.callAddress !== ""
                outlined: true
                text: "Ligar"
                iconSource: Kit.assetUrl("assets/images/icons/phone.png")
                callback: () => OrdersUi.openAddress(widget.view.callAddress)
            }
            CustomButtonWidget {
                objectName: "whatsappButton"
                visible: widget.present && widget.view.whatsappAddress !== ""
                outlined: true
                text: "WhatsApp"
                iconSource: Kit.assetUrl("assets/images/icons/message-circle.png")
                callback: () => OrdersUi.openAddress(widget.view.whatsappAddress)
            }
        }
    }

    component Items: ColumnLayout {
        spacing: 8

        SectionTitle {
            text: "Itens do Pedido"
        }
        Repeater {
            model: widget.present ? widget.view.items : []

            ColumnLayout {
                id: item

                required property itemLine modelData
                required property int index

                Layout.fillWidth: true
                spacing: 4

                Rectangle {
                    visible: item.index > 0
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Theme.border
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10

                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 56
                        implicitHeight: 56
                        radius: Theme.radiusSm
                        color: Theme.surfaceVariant
                        clip: true

                        Image {
                            id: picture

                            anchors.fill: parent
                            source: item.modelData.image
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                            visible: status === Image.Ready
                        }
                        TintedIcon {
                            anchors.centerIn: parent
                            width: 26
                            height: 26
                            visible: picture.status !== Image.Ready
                            asset: "assets/images/icons/utensils.png"
                            color: Theme.mutedText
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        RowLayout {
                            Layout.fillWidth: true

                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: item.modelData.title
                                color: Theme.text
                                font.family: Theme.subHeader.family
                                font.pixelSize: Theme.subHeader.pixelSize
                                font.weight: Font.DemiBold
                                wrapMode: Text.Wrap
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.alignment: Qt.AlignTop
                                text: item.modelData.price
                                color: Theme.text
                                font: Theme.price
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            visible: item.modelData.observation !== ""
                            Layout.fillWidth: true
                            text: item.modelData.observation
                            color: Theme.mutedText
                            font.family: Theme.description.family
                            font.pixelSize: Theme.description.pixelSize
                            font.italic: true
                            wrapMode: Text.Wrap
                        }
                        Repeater {
                            model: item.modelData.options

                            ColumnLayout {
                                id: option

                                required property optionLine modelData

                                Layout.fillWidth: true
                                spacing: 2

                                Text {
                                    textFormat: Text.PlainText
                                    visible: option.modelData.heading !== ""
                                    Layout.topMargin: 4
                                    text: option.modelData.heading
                                    color: Theme.mutedText
                                    font: Theme.caption
                                }
                                RowLayout {
                                    Layout.fillWidth: true
                                    Layout.leftMargin: 12

                                    Text {
                                        objectName: "optionText"
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: option.modelData.text
                                        color: Theme.text
                                        font: Theme.description
                                        wrapMode: Text.Wrap
                                    }
                                    Text {
                                        objectName: "optionPrice"
                                        textFormat: Text.PlainText
                                        text: option.modelData.price
                                        color: Theme.mutedText
                                        font: Theme.description
                                    }
                                }
                                Repeater {
                                    model: option.modelData.subOptions

                                    RowLayout {
                                        id: sub

                                        required property subOptionLine modelData

                                        Layout.fillWidth: true
                                        Layout.leftMargin: 24

                                        Text {
                                            textFormat: Text.PlainText
                                            Layout.fillWidth: true
                                            text: sub.modelData.text
                                            color: Theme.mutedText
                                            font: Theme.caption
                                            wrapMode: Text.Wrap
                                        }
                                        Text {
                                            textFormat: Text.PlainText
                                            text: sub.modelData.price
                                            color: Theme.mutedText
                                            font: Theme.caption
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    ColumnLayout {
        id: body

        width: widget.width
        spacing: 16

        // The sections scroll; the action area stays in view below them.
        Flickable {
            id: sections

            objectName: "sections"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight,
                                             Math.max(120, widget.maxHeight - (actionArea.visible ? actionArea.implicitHeight + 16 : 0)))
            contentHeight: grid.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            GridLayout {
                id: grid

                width: sections.width
                columns: widget.wide ? 2 : 1
                columnSpacing: widget.width * 0.05
                rowSpacing: 16

                OrderData {
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                }
                Items {
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                }
            }
        }

        ColumnLayout {
            id: actionArea

            objectName: "actionArea"
            visible: widget.actions && widget.present
            Layout.fillWidth: true
            spacing: 10

            BusyIndicator {
                objectName: "actionProgress"
                visible: widget.present && widget.view.card.sending
                running: visible
                Layout.alignment: Qt.AlignHCenter
            }
            Text {
                objectName: "expiredText"
                textFormat: Text.PlainText
                visible: widget.present && !widget.view.card.sending && widget.expired
                Layout.alignment: Qt.AlignHCenter
                text: "TEMPO EXPIRADO - Pedido Cancelado"
                color: Theme.danger
                font: Theme.header
            }
            Text {
                objectName: "remainingText"
                textFormat: Text.PlainText
                visible: widget.present && !widget.view.card.sending && widget.counting && !widget.expired
                Layout.alignment: Qt.AlignHCenter
                text: "Tempo restante: " + OrdersUi.remainingText(widget.deadline - widget.now)
                color: Theme.primary
                font: Theme.header
            }
            Flow {
                id: actionFlow

                objectName: "actionButtons"
                visible: widget.present && !widget.view.card.sending && !widget.expired
                Layout.fillWidth: true
                spacing: widget.wide ? 25 : 10

                Repeater {
                    model: widget.present ? widget.view.allButtons : []

                    StageButton {
                        required property stageButton modelData
                        stage: modelData
                        orderTitle: widget.present ? widget.view.card.title : ""
                        onClicked: widget.stageChosen(modelData.status)
                    }
                }
                Loader {
                    objectName: "printerButton"
                    source: Qt.resolvedUrl("OrderPrintButton.qml")
                    active: widget.actions
                    onLoaded: item.orderId = Qt.binding(() => widget.orderId)
                }
            }
        }
    }
}
