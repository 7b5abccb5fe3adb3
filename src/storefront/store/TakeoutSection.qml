pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// Orders that the customer picks up at the counter.
ColumnLayout {
    id: section

    property var settings: ({})
    property bool enabled_: false

    signal goTo(string section)

    function load(s: var) {
        enabled_ = s.takeoutEnabled;
        minOrder.text = Formats.moneyText(s.takeoutMinOrderCents);
        prepField.text = s.takeoutPreparation;
        hoursEditor.hours = s.takeoutHours;
    }
    function validate(): bool {
        return !enabled_ || hoursEditor.validate();
    }
    function values(): var {
        return {
            enabled: enabled_,
            minOrderCents: enabled_ ? minOrder.cents : undefined,
            preparation: prepField.text,
            hours: hoursEditor.hours
        };
    }

    spacing: 14

    SwitchWidget {
        objectName: "takeoutSwitch"
        label: "Aceitar pedidos para retirada"
        value: section.enabled_
        onToggled: on => section.enabled_ = on
    }
    ColumnLayout {
        visible: section.enabled_
        Layout.fillWidth: true
        spacing: 14

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: pickup.implicitHeight + 24
            radius: Theme.radiusSm
            color: Theme.surfaceVariant

            RowLayout {
                id: pickup

                readonly property string address: (section.settings.formattedAddress ?? "").trim()

                anchors.fill: parent
                anchors.margins: 12
                spacing: 12

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Text {
                        text: "O cliente busca em"
                        font: Theme.itemLabel
                        color: Theme.mutedText
                    }
                    Text {
                        objectName: "pickupAddress"
                        Layout.fillWidth: true
                        text: pickup.address !== "" ? pickup.address : "Endereço não informado"
                        font: Theme.caption
                        color: Theme.text
                        wrapMode: Text.Wrap
                    }
                }
                CustomButtonWidget {
                    outlined: true
                    text: pickup.address !== "" ? "Alterar" : "Informar"
                    font: Theme.caption
                    callback: () => section.goTo("local")
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            LabeledField {
                Layout.fillWidth: true
                label: "Pedido mínimo"
                helper: "Costuma ser zero na retirada"

                MoneyField {
                    id: minOrder

                    objectName: "takeoutMinOrder"
                }
            }
            LabeledField {
                Layout.preferredWidth: 120
                Layout.alignment: Qt.AlignTop
                label: "Preparo (min)"

                CustomTextFieldWidget {
                    id: prepField

                    objectName: "takeoutPrep"
                    hint: "15"
                    inputMethodHints: Qt.ImhDigitsOnly
                }
            }
        }
        Text {
            text: "Horário da retirada"
            font: Theme.subtitle
            color: Theme.text
        }
        HoursEditor {
            id: hoursEditor

            objectName: "takeoutHours"
            Layout.fillWidth: true
        }
    }
}
