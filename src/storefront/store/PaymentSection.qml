pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// One switch per payment method the backend offers.
ColumnLayout {
    id: section

    property var settings: ({})
    // The configured methods, in order: {method, label, instructions, active}.
    property var payments: []

    signal goTo(string section)

    function load(s: var) {
        const copies = [];
        for (let i = 0; i < s.payments.length; ++i)
            copies.push(Object.assign({}, s.payments[i]));
        payments = copies;
    }
    function validate(): bool {
        return true;
    }
    function values(): var {
        return {
            payments: payments
        };
    }
    function indexOf(method: string): int {
        for (let i = 0; i < payments.length; ++i) {
            if (payments[i].method === method)
                return i;
        }
        return -1;
    }
    function toggle(method: string, on: bool) {
        const list = payments.slice();
        const at = indexOf(method);
        if (on && at < 0)
            list.push({
                method: method,
                label: null,
                instructions: null,
                active: true
            });
        else if (!on && at >= 0)
            list.splice(at, 1);
        payments = list;
    }

    spacing: 10

    Repeater {
        model: section.settings.paymentMethods ?? []

        delegate: ColumnLayout {
            id: methodRow

            required property var modelData
            readonly property int at: section.indexOf(modelData.value)

            objectName: "payment_" + modelData.value
            Layout.fillWidth: true
            spacing: 6

            SwitchWidget {
                objectName: "paymentSwitch"
                label: methodRow.modelData.label
                value: methodRow.at >= 0
                onToggled: on => section.toggle(methodRow.modelData.value, on)
            }
            CustomTextFieldWidget {
                objectName: "pixKeyField"
                visible: methodRow.modelData.value === "pix_key" && methodRow.at >= 0
                Layout.fillWidth: true
                Layout.leftMargin: 50
                hint: "Chave Pix que o cliente vai copiar"
                text: methodRow.at >= 0 ? (section.payments[methodRow.at].instructions ?? "") : ""
                onEdited: text => section.payments[methodRow.at].instructions = text
            }
        }
    }
}
