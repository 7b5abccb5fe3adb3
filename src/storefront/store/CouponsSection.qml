pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// The store's coupons: one entry each, the form in a dialog.
ColumnLayout {
    id: section

    function openForm(id: var) {
        form.couponId = id;
        form.open();
    }

    objectName: "couponsSection"
    spacing: 12

    Text {
        text: "Cupons"
        font: Theme.header
        color: Theme.text
    }
    Text {
        Layout.fillWidth: true
        text: "Desconto que o cliente digita no cardápio, ao fechar o pedido."
        font: Theme.caption
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
    CustomButtonWidget {
        objectName: "newCoupon"
        text: "Novo cupom"
        callback: () => section.openForm(undefined)
    }
    Text {
        visible: Store.couponsLoading
        text: "Carregando…"
        font: Theme.caption
        color: Theme.mutedText
    }
    Text {
        objectName: "noCoupons"
        visible: !Store.couponsLoading && Store.coupons.length === 0
        text: "Nenhum cupom criado."
        font: Theme.caption
        color: Theme.mutedText
    }
    Repeater {
        model: Store.couponsLoading ? [] : Store.coupons

        delegate: Rectangle {
            id: entry

            required property var modelData

            objectName: "couponEntry"
            Layout.fillWidth: true
            implicitHeight: entryRow.implicitHeight + 24
            radius: Theme.radiusSm
            color: entryHover.hovered ? Theme.surfaceVariant : Theme.surface
            // The keyboard focus ring.
            border.width: activeFocus ? 2 : 1
            border.color: activeFocus ? Theme.secondary : Theme.border
            // Tab reaches the entry and Enter opens its form, as a tap does.
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: entry.modelData.code
            Accessible.description: entry.modelData.resumo
            Accessible.focusable: true
            Accessible.onPressAction: section.openForm(entry.modelData.id)
            Keys.onReturnPressed: section.openForm(entry.modelData.id)
            Keys.onEnterPressed: section.openForm(entry.modelData.id)

            RowLayout {
                id: entryRow

                anchors.fill: parent
                anchors.margins: 12
                spacing: 10

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4

                    RowLayout {
                        spacing: 10

                        Text {
                            objectName: "couponEntryCode"
                            text: entry.modelData.code
                            font: Theme.price
                            color: entry.modelData.active ? Theme.text : Theme.mutedText
                        }
                        Text {
                            objectName: "couponSummary"
                            text: entry.modelData.resumo
                            font: Theme.caption
                            color: Theme.text
                        }
                        Text {
                            visible: !entry.modelData.active
                            text: "desligado"
                            font: Theme.caption
                            color: Theme.mutedText
                        }
                    }
                    Text {
                        objectName: "couponDetails"
                        visible: text !== ""
                        Layout.fillWidth: true
                        text: entry.modelData.details
                        font: Theme.caption
                        color: Theme.mutedText
                        wrapMode: Text.Wrap
                    }
                    Flow {
                        visible: entry.modelData.numbers !== ""
                        Layout.fillWidth: true
                        spacing: 8

                        Text {
                            objectName: "couponNumbers"
                            text: entry.modelData.numbers
                            font: Theme.caption
                            color: Theme.text
                        }
                        Rectangle {
                            width: tag.implicitWidth + 12
                            height: tag.implicitHeight + 4
                            radius: Theme.radiusXs
                            color: Qt.rgba(Theme.success.r, Theme.success.g, Theme.success.b, 0.15)

                            Text {
                                id: tag

                                anchors.centerIn: parent
                                text: entry.modelData.returned
                                font: Theme.caption
                                color: Theme.success
                            }
                        }
                    }
                }
                ToolButton {
                    // Enter presses it, as Space does.
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    objectName: "removeCoupon"
                    text: "\u2715"
                    Accessible.name: "Remover"
                    Accessible.description: entry.modelData.code
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.text: "Remover"
                    onClicked: Store.deleteCoupon(entry.modelData.id)
                }
            }
            HoverHandler {
                id: entryHover

                cursorShape: Qt.PointingHandCursor
            }
            TapHandler {
                onTapped: section.openForm(entry.modelData.id)
            }
        }
    }

    CouponForm {
        id: form
    }
}
