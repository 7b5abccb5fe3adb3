pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// "Novo cupom" / "Editar cupom". It closes itself once the save went
// through; a refused save leaves it open with what was typed.
Popup {
    id: dialog

    property var couponId
    property string type: "fixed"
    property bool oncePerCustomer: true
    property bool firstOrderOnly: false
    property bool active: true
    property string usedText
    property bool saving: false
    readonly property real windowHeight: parent ? parent.height : 700

    function typeValues(): var {
        const out = [];
        for (let i = 0; i < Store.couponTypes.length; ++i)
            out.push(Store.couponTypes[i].value);
        return out;
    }
    function typeLabel(value: var): string {
        for (let i = 0; i < Store.couponTypes.length; ++i) {
            if (Store.couponTypes[i].value === value)
                return Store.couponTypes[i].label !== "" ? Store.couponTypes[i].label : value;
        }
        return String(value);
    }
    function submit() {
        // Every field shows its message, not only the first wrong one.
        let ok = codeField.validate();
        if (type === "percent") {
            ok = percentField.validate() && ok;
            ok = capField.validate() && ok;
        } else if (type !== "free_delivery") {
            ok = valueField.validate() && ok;
        }
        ok = endsField.validate() && ok;
        if (!ok)
            return;
        saving = true;
        Store.saveCoupon({
            code: codeField.text,
            type: type,
            valueCents: valueField.cents,
            percent: percentField.text,
            maxDiscountCents: capField.cents,
            minOrderCents: minField.cents,
            startsAt: startsField.typedDate,
            endsAt: endsField.typedDate,
            maxUses: usesField.text,
            oncePerCustomer: oncePerCustomer,
            firstOrderOnly: firstOrderOnly,
            active: active
        }, couponId);
    }

    objectName: "couponForm"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(520, (parent ? parent.width : 600) - 40)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 24

    onAboutToShow: {
        const v = Store.couponForm(couponId);
        codeField.text = v.code;
        type = v.type;
        valueField.text = v.valueCents === undefined ? "" : Formats.moneyText(v.valueCents);
        percentField.text = v.percent;
        capField.text = v.maxDiscountCents === undefined ? "" : Formats.moneyText(v.maxDiscountCents);
        minField.text = v.minOrderCents === undefined ? "" : Formats.moneyText(v.minOrderCents);
        startsField.text = v.startsAt === undefined ? "" : Formats.date(v.startsAt);
        endsField.text = v.endsAt === undefined ? "" : Formats.date(v.endsAt);
        usesField.text = v.maxUses;
        oncePerCustomer = v.oncePerCustomer;
        firstOrderOnly = v.firstOrderOnly;
        active = v.active;
        usedText = v.usedText;
        saving = false;
        for (const field of [codeField, valueField, percentField, capField, endsField]) {
            field.validated = false;
            field.errorText = "";
        }
    }

    Connections {
        target: Store

        function onSaveFinished(what: string, ok: bool) {
            if (what !== "cupom" || !dialog.saving)
                return;
            dialog.saving = false;
            if (ok)
                dialog.close();
        }
    }

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radiusMd
        border.width: Theme.dark ? 1 : 0
        border.color: Theme.border
    }

    // The fields are reached by id from the dialog's functions.
    // qmllint disable deferred-property-id
    contentItem: ColumnLayout {
        spacing: 14

        Text {
            objectName: "couponFormTitle"
            text: dialog.couponId === undefined ? "Novo cupom" : "Editar cupom"
            font: Theme.header
            color: Theme.text
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(fields.implicitHeight,
                                             Math.max(200, Math.min(480, dialog.windowHeight - 260)))
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                id: fields

                width: parent.width
                spacing: 12

                LabeledField {
                    Layout.fillWidth: true
                    label: "Código"
                    helper: "É o que o cliente digita no cardápio."

                    CustomTextFieldWidget {
                        id: codeField

                        objectName: "couponCode"
                        hint: "PRIMEIRA10"
                        formatter: edited => Store.couponCodeFilter(edited)
                        check: text => text.trim() === "" ? "Informe o código" : ""
                    }
                }
                LabeledField {
                    Layout.fillWidth: true
                    label: "Desconto"

                    CustomSelectWidget {
                        objectName: "couponType"
                        options: dialog.typeValues()
                        value: dialog.typeValues().indexOf(dialog.type) >= 0 ? dialog.type : undefined
                        labelOf: value => dialog.typeLabel(value)
                        onActivated: value => dialog.type = value
                    }
                }
                LabeledField {
                    visible: dialog.type !== "percent" && dialog.type !== "free_delivery"
                    Layout.fillWidth: true
                    label: "Valor do desconto"

                    MoneyField {
                        id: valueField

                        objectName: "couponValue"
                        required: true
                        check: shown => Validators.money(shown, true) !== "" ? Validators.money(shown, true)
                                                                          : (valueField.cents > 0 ? "" : "Informe um valor maior que zero")
                    }
                }
                RowLayout {
                    visible: dialog.type === "percent"
                    Layout.fillWidth: true
                    spacing: 12

                    LabeledField {
                        Layout.preferredWidth: 120
                        Layout.alignment: Qt.AlignTop
                        label: "Percentual"

                        CustomTextFieldWidget {
                            id: percentField

                            objectName: "couponPercent"
                            hint: "15"
                            inputMethodHints: Qt.ImhDigitsOnly
                            formatter: edited => edited.replace(/[^0-9]/g, "").slice(0, 2)
                            check: text => Store.percentError(text)
                        }
                    }
                    LabeledField {
                        Layout.fillWidth: true
                        label: "Desconto máximo"
                        helper: "O máximo que este cupom desconta."

                        MoneyField {
                            id: capField

                            objectName: "couponCap"
                            required: true
                            check: shown => Validators.money(shown, true) !== "" ? Validators.money(shown, true)
                                                                              : (capField.cents > 0 ? "" : "Informe um valor maior que zero")
                        }
                    }
                }
                LabeledField {
                    Layout.fillWidth: true
                    label: "Pedido mínimo"
                    helper: "Costuma ser 2 a 3× o valor do desconto."

                    MoneyField {
                        id: minField

                        objectName: "couponMinOrder"
                    }
                }
                RowLayout {
                    spacing: 12

                    LabeledField {
                        label: "Vale de"

                        CustomDatePickerWidget {
                            id: startsField

                            objectName: "couponStarts"
                        }
                    }
                    LabeledField {
                        label: "até"

                        CustomDatePickerWidget {
                            id: endsField

                            objectName: "couponEnds"
                            minimumDate: startsField.typedDate
                        }
                    }
                }
                LabeledField {
                    Layout.preferredWidth: 200
                    label: "Limite total de usos"
                    helper: "Vazio: sem limite."

                    CustomTextFieldWidget {
                        id: usesField

                        objectName: "couponMaxUses"
                        hint: "100"
                        inputMethodHints: Qt.ImhDigitsOnly
                        formatter: edited => edited.replace(/[^0-9]/g, "").slice(0, 6)
                    }
                }
                SwitchWidget {
                    objectName: "couponOncePerCustomer"
                    label: "Um uso por cliente"
                    value: dialog.oncePerCustomer
                    onToggled: on => dialog.oncePerCustomer = on
                }
                SwitchWidget {
                    objectName: "couponFirstOrder"
                    label: "Só para quem nunca pediu aqui"
                    value: dialog.firstOrderOnly
                    onToggled: on => dialog.firstOrderOnly = on
                }
                SwitchWidget {
                    objectName: "couponActive"
                    label: "Cupom ativo"
                    value: dialog.active
                    onToggled: on => dialog.active = on
                }
                Text {
                    visible: dialog.usedText !== ""
                    text: dialog.usedText
                    font: Theme.caption
                    color: Theme.mutedText
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 12

            CustomButtonWidget {
                objectName: "couponCancel"
                outlined: true
                text: "Cancelar"
                callback: () => dialog.close()
            }
            CustomButtonWidget {
                objectName: "couponSave"
                text: "Salvar"
                callback: dialog.saving ? null : () => dialog.submit()
            }
        }
    }

    DialogName {
        popup: dialog
        name: dialog.couponId === undefined ? "Novo cupom" : "Editar cupom"
    }
}
