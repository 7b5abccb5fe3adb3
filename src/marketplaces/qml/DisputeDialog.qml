pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// "ifoodDispute": iFood asks to cancel or settle an order. The shop reads the request, its
// items and evidences, and answers before the countdown ends: accept, reject or one of the
// alternatives. It cannot be dismissed; once expired only "Fechar" remains.
AlertDialog {
    id: dialog

    required property var event
    property var orderId
    // Given when the caller has them; otherwise taken from the orders queue.
    property var order
    property var connection

    objectName: "disputeDialog"
    showCloseButton: false
    dismissible: false
    maxWidth: Math.min(windowWidth * 0.8, 1000)
    width: maxWidth
    content: body

    Component {
        id: body

        ColumnLayout {
            id: form

            signal done(var answer)

            spacing: 16
            Component.onCompleted: dispute.start()
            Component.onDestruction: dispute.stop()

            DisputeDialogModel {
                id: dispute

                event: dialog.event
                orderId: dialog.orderId
                order: dialog.order
                connection: dialog.connection
                onAnswered: form.done(true)
            }

            Flickable {
                id: scroller

                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, dialog.windowHeight * 0.5)
                contentHeight: details.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: details

                    width: scroller.width
                    spacing: 16

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 16

                        ColumnLayout {
                            Layout.preferredWidth: (details.width - 16) * 2 / 3
                            Layout.alignment: Qt.AlignTop
                            spacing: 8

                            Text {
                                Layout.fillWidth: true
                                textFormat: Text.StyledText
                                text: "<b>Data da Solicitação: </b>" + dispute.createdAtText
                                font: Theme.subHeader
                                color: Theme.text
                                wrapMode: Text.Wrap
                            }
                            CustomButtonWidget {
                                objectName: "disputeOrderButton"
                                text: dispute.orderButtonText
                                iconSource: Kit.assetUrl("assets/images/icons/receipt.png")
                                outlined: true
                                callback: () => dispute.openOrderDetails()
                            }
                            Text {
                                objectName: "disputeAction"
                                Layout.fillWidth: true
                                visible: dispute.actionLabel.length > 0
                                textFormat: Text.StyledText
                                text: "<b>Solicitação: </b><font color=\"" + Theme.primary + "\">"
                                      + dispute.actionLabel + "</font>"
                                font: Theme.subHeader
                                color: Theme.text
                                wrapMode: Text.Wrap
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                visible: dispute.message.length > 0
                                spacing: 0

                                Text {
                                    textFormat: Text.PlainText
                                    Layout.alignment: Qt.AlignTop
                                    text: "Motivo: "
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.subHeader.pixelSize
                                    font.bold: true
                                    color: Theme.text
                                }
                                Text {
                                    objectName: "disputeMessage"
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: dispute.message
                                    font: Theme.subHeader
                                    color: Theme.text
                                    wrapMode: Text.Wrap
                                }
                            }
                            DisputeItemList {
                                Layout.fillWidth: true
                                heading: "Itens"
                                rows: dispute.items
                            }
                            DisputeItemList {
                                Layout.fillWidth: true
                                heading: "Opcionais"
                                rows: dispute.garnishItems
                            }
                        }

                        Text {
                            objectName: "disputeCountdown"
                            textFormat: Text.PlainText
                            Layout.preferredWidth: (details.width - 16) / 3
                            Layout.alignment: Qt.AlignTop
                            text: dispute.remainingText
                            font: Theme.header
                            color: dispute.expired ? Theme.danger : Theme.primary
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                        }
                    }

                    DisputeEvidences {
                        Layout.fillWidth: true
                        visible: dispute.evidenceSources.length > 0
                        sources: dispute.evidenceSources
                    }
                }
            }

            // One row of answers spread over the width; when a label would not fit its share
            // (a narrow window, large text), two to a row, or one.
            Flow {
                id: answers

                objectName: "disputeAnswers"
                readonly property int count: dispute.alternatives.length + 2
                readonly property real shareWidth: dialog.width * dispute.buttonWidthFactor
                // The widest button's own width: its label, icon and padding.
                property real widest: 0
                readonly property bool oneRow: widest <= shareWidth
                readonly property int perRow: oneRow ? count : (widest <= (form.width - 16) / 2 ? 2 : 1)
                readonly property real buttonWidth: oneRow ? shareWidth : (form.width - 16 * (perRow - 1)) / perRow

                function measure(width: real) {
                    widest = Math.max(widest, width);
                }

                Layout.fillWidth: true
                visible: !dispute.expired
                spacing: oneRow ? (count > 1 ? Math.max(0, (form.width - count * buttonWidth) / (count - 1)) : 0) : 16

                CustomButtonWidget {
                    objectName: "disputeAccept"
                    width: answers.buttonWidth
                    height: 40
                    onImplicitWidthChanged: answers.measure(implicitWidth)
                    Component.onCompleted: answers.measure(implicitWidth)
                    text: "Aceitar"
                    iconSource: Kit.assetUrl("assets/images/icons/check.png")
                    color: Theme.success
                    callback: dispute.answering ? null : () => dispute.accept()
                }
                CustomButtonWidget {
                    objectName: "disputeReject"
                    width: answers.buttonWidth
                    height: 40
                    onImplicitWidthChanged: answers.measure(implicitWidth)
                    Component.onCompleted: answers.measure(implicitWidth)
                    text: "Recusar"
                    iconSource: Kit.assetUrl("assets/images/icons/x.png")
                    color: Theme.danger
                    callback: dispute.answering ? null : () => dispute.reject()
                }
                Repeater {
                    model: dispute.alternatives

                    delegate: CustomButtonWidget {
                        required property disputeAlternative modelData
                        required property int index

                        objectName: "disputeAlternative"
                        width: answers.buttonWidth
                        height: 40
                        onImplicitWidthChanged: answers.measure(implicitWidth)
                        Component.onCompleted: answers.measure(implicitWidth)
                        text: modelData.label
                        iconSource: Kit.assetUrl("assets/images/icons/" + modelData.icon)
                        color: dispute.alternativeColor(index, Theme.dark, Theme.info)
                        callback: dispute.answering ? null : () => dispute.chooseAlternative(index)
                    }
                }
            }

            CustomButtonWidget {
                objectName: "disputeClose"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: dialog.width * 0.45
                Layout.preferredHeight: 40
                visible: dispute.expired
                text: "Fechar"
                iconSource: Kit.assetUrl("assets/images/icons/x.png")
                color: Theme.mutedText
                callback: () => form.done(undefined)
            }
        }
    }
}
