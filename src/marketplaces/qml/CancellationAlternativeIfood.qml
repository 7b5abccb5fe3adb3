pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Connections

// "ifoodCancellationAlternative": what the shop offers instead of the cancellation. Extra
// time asks for the minutes and the reason of the delay; the other kinds for a value up to
// the alternative's maximum. Answers an alternativeOffer.
AlertDialog {
    id: dialog

    // {id, type, label, maxAmountCents, allowedsAdditionalTimeInMinutes, allowedsAdditionalTimeReasons}
    required property var alternative
    readonly property bool additionalTime: alternative.type === "ADDITIONAL_TIME"

    objectName: "cancellationAlternativeIfood"
    width: Math.min(maxWidth, windowWidth - 80)
    content: dialog.additionalTime ? timeForm : amountForm

    Component {
        id: timeForm

        ColumnLayout {
            id: form

            signal done(var answer)

            spacing: 12

            function submit() {
                const minutesOk = minutes.validate();
                const reasonOk = reason.validate();
                if (minutesOk && reasonOk)
                    form.done(CancellationTexts.timeOffer(minutes.value, reason.value));
            }

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: "Selecione quanto tempo você precisa para entregar o pedido"
                font: Theme.subHeader
                color: Theme.text
                wrapMode: Text.Wrap
            }
            CustomSelectWidget {
                id: minutes

                objectName: "alternativeMinutes"
                Layout.fillWidth: true
                hint: "Tempo"
                options: dialog.alternative.allowedsAdditionalTimeInMinutes
                labelOf: n => n + " minutos"
                check: value => value === undefined ? "Selecione o tempo" : ""
                onActivated: value => minutes.value = value
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: "Selecione o motivo do atraso"
                font: Theme.subHeader
                color: Theme.text
                wrapMode: Text.Wrap
            }
            CustomSelectWidget {
                id: reason

                objectName: "alternativeReason"
                Layout.fillWidth: true
                hint: "Motivo"
                options: CancellationTexts.offered(dialog.alternative.allowedsAdditionalTimeReasons)
                labelOf: code => CancellationTexts.label(code)
                check: value => value === undefined ? "Selecione um motivo" : ""
                onActivated: value => reason.value = value
            }
            CustomButtonWidget {
                objectName: "alternativeContinue"
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: "Continuar"
                callback: () => form.submit()
            }
        }
    }

    Component {
        id: amountForm

        ColumnLayout {
            id: form

            readonly property var maxCents: dialog.alternative.maxAmountCents

            signal done(var answer)

            spacing: 12

            Text {
                objectName: "alternativePrompt"
                Layout.fillWidth: true
                textFormat: Text.StyledText
                text: "Digite o valor do " + dialog.alternative.label + " "
                      + (form.maxCents === undefined || form.maxCents === null ? ""
                         : "<font color=\"" + Theme.primary + "\">(Máximo de "
                           + CancellationTexts.money(form.maxCents) + ")</font>")
                font: Theme.subHeader
                color: Theme.text
                wrapMode: Text.Wrap
            }
            MoneyField {
                id: amount

                objectName: "alternativeAmount"
                Layout.fillWidth: true
                autofocus: true
                check: shown => CancellationTexts.checkAmount(Formats.parseMoney(shown), form.maxCents)
            }
            CustomButtonWidget {
                objectName: "alternativeContinue"
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: "Continuar"
                callback: () => {
                    if (amount.validate())
                        form.done(CancellationTexts.amountOffer(amount.cents));
                }
            }
        }
    }
}
