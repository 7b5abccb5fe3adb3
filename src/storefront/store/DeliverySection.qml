pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// Fee mode with its neighbourhoods or distance bands, minimum, times,
// scheduling and the delivery hours.
ColumnLayout {
    id: section

    property var settings: ({})
    property string mode: "neighborhood"
    // Rows edited in place: {area, neighborhood, feeCents} and {area, distance, feeCents}.
    property var areas: []
    property var bands: []
    property bool acceptsScheduling: false

    signal goTo(string section)

    function copyRows(rows: var): var {
        const out = [];
        for (let i = 0; i < rows.length; ++i)
            out.push(Object.assign({}, rows[i]));
        return out;
    }
    function load(s: var) {
        mode = s.mode;
        areas = copyRows(s.neighborhoods);
        bands = copyRows(s.bands);
        acceptsScheduling = s.acceptsScheduling;
        minOrder.text = Formats.moneyText(s.minOrderCents);
        courierFee.text = Formats.moneyText(s.courierExtraFeeCents);
        prepField.text = s.preparation;
        deliveryField.text = s.delivery;
        hoursEditor.hours = s.hours;
    }
    function newArea(kind: string): var {
        return {
            kind: kind,
            max_distance_km: null,
            neighborhood: null,
            city: null,
            fee_cents: 0,
            min_order_cents: null,
            delivery_minutes: null,
            active: true
        };
    }
    // Only the rows of the chosen mode are on screen, and only they are checked.
    function validate(): bool {
        let ok = true;
        const rows = mode === "distance" ? bandRepeater : mode === "courier" ? null : areaRepeater;
        for (let i = 0; rows !== null && i < rows.count; ++i) {
            const row = rows.itemAt(i);
            if (row && !row.validateRow())
                ok = false;
        }
        return hoursEditor.validate() && ok;
    }
    function values(): var {
        const courierShown = mode === "courier" && settings.courierAvailable === true;
        return {
            hours: hoursEditor.hours,
            mode: mode,
            minOrderCents: minOrder.cents,
            preparation: prepField.text,
            delivery: deliveryField.text,
            acceptsScheduling: acceptsScheduling,
            courierExtraFeeCents: courierShown ? courierFee.cents : undefined,
            neighborhoods: areas,
            bands: bands
        };
    }

    spacing: 14

    Text {
        text: "Como calcular a taxa"
        font: Theme.itemLabel
        color: Theme.mutedText
    }
    Flow {
        Layout.fillWidth: true
        spacing: 8

        Repeater {
            model: section.settings.courierAvailable === true
                   ? [["neighborhood", "Por bairro"], ["distance", "Por distância"], ["courier", "Entregas Expressas"]]
                   : [["neighborhood", "Por bairro"], ["distance", "Por distância"]]

            delegate: Rectangle {
                id: chip

                required property var modelData
                readonly property bool chosen: section.mode === modelData[0]

                objectName: "modeChip_" + modelData[0]
                width: chipText.implicitWidth + 28
                height: 34
                radius: 17
                color: chosen ? Theme.primary : "transparent"
                border.width: activeFocus ? 2 : 1
                border.color: activeFocus ? Theme.secondary : chosen ? Theme.primary : Theme.outline
                // Tab reaches each way of charging; Enter or Space picks it.
                activeFocusOnTab: true
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData[1]
                Accessible.focusable: true
                Accessible.checkable: true
                Accessible.checked: chosen
                Accessible.onPressAction: section.mode = chip.modelData[0]
                Keys.onReturnPressed: section.mode = chip.modelData[0]
                Keys.onEnterPressed: section.mode = chip.modelData[0]
                Keys.onSpacePressed: section.mode = chip.modelData[0]

                Text {
                    id: chipText

                    anchors.centerIn: parent
                    text: chip.modelData[1]
                    font: Theme.caption
                    color: chip.chosen ? Theme.onPrimary : Theme.text
                }
                TapHandler {
                    onTapped: section.mode = chip.modelData[0]
                }
            }
        }
    }

    // Distance bands.
    ColumnLayout {
        visible: section.mode === "distance"
        Layout.fillWidth: true
        spacing: 8

        RowLayout {
            visible: section.settings.hasLocation !== true
            Layout.fillWidth: true
            spacing: 10

            Text {
                objectName: "noLocationWarning"
                Layout.fillWidth: true
                text: "Informe onde fica a loja, em \"Onde fica a loja\". Sem isso não há de onde medir a distância."
                font: Theme.caption
                color: Theme.amber
                wrapMode: Text.Wrap
            }
            CustomButtonWidget {
                outlined: true
                text: "Ir para Onde fica a loja"
                font: Theme.caption
                callback: () => section.goTo("local")
            }
        }
        Text {
            Layout.fillWidth: true
            text: "A distância é a do trajeto de carro entre a loja e o cliente."
            font: Theme.caption
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
        Text {
            visible: section.bands.length === 0
            Layout.fillWidth: true
            text: "Sem faixa cadastrada, nenhum endereço é atendido."
            font: Theme.caption
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
        Repeater {
            id: bandRepeater

            model: section.bands

            delegate: RowLayout {
                id: bandRow

                required property var modelData
                required property int index

                function validateRow(): bool {
                    return distanceField.validate();
                }

                objectName: "bandRow"
                spacing: 8

                Text {
                    text: "até"
                    font: Theme.caption
                    color: Theme.text
                }
                CustomTextFieldWidget {
                    id: distanceField

                    objectName: "bandDistance"
                    Layout.preferredWidth: 80
                    Layout.maximumWidth: 90
                    hint: "3"
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    text: bandRow.modelData.distance
                    check: text => Store.kmError(text)
                    onEdited: text => section.bands[bandRow.index].distance = text
                }
                Text {
                    text: "km"
                    font: Theme.caption
                    color: Theme.text
                }
                MoneyField {
                    objectName: "bandFee"
                    Layout.preferredWidth: 140
                    Layout.maximumWidth: 160
                    hint: "Taxa"
                    initialCents: bandRow.modelData.feeCents
                    onEdited: text => section.bands[bandRow.index].feeCents = Formats.parseMoney(text)
                }
                ToolButton {
                    // Enter presses it, as Space does.
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    text: "\u2715"
                    Accessible.name: "Remover faixa"
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.text: "Remover faixa"
                    onClicked: {
                        const rows = section.bands.slice();
                        rows.splice(bandRow.index, 1);
                        section.bands = rows;
                    }
                }
            }
        }
        CustomButtonWidget {
            objectName: "addBand"
            outlined: true
            text: "+ Adicionar faixa"
            callback: () => section.bands = section.bands.concat([{
                area: section.newArea("radius"),
                distance: "",
                feeCents: 0
            }])
        }
    }

    // Courier.
    ColumnLayout {
        visible: section.mode === "courier"
        Layout.fillWidth: true
        spacing: 8

        Text {
            objectName: "courierWarning"
            visible: section.settings.courierAvailable !== true
            Layout.fillWidth: true
            text: "Sua loja ainda não está conectada ao Entregas Expressas, então esta opção não pode ser usada."
            font: Theme.caption
            color: Theme.amber
            wrapMode: Text.Wrap
        }
        LabeledField {
            visible: section.settings.courierAvailable === true
            Layout.fillWidth: true
            label: "Acréscimo sobre a cotação"
            helper: "O Entregas Expressas calcula a taxa pela rota real e este valor é somado a ela. O cliente vê o total."

            MoneyField {
                id: courierFee

                objectName: "courierFee"
            }
        }
    }

    // Neighbourhoods (any other mode).
    ColumnLayout {
        visible: section.mode !== "distance" && section.mode !== "courier"
        Layout.fillWidth: true
        spacing: 8

        Text {
            visible: section.areas.length === 0
            Layout.fillWidth: true
            text: "Sem bairro cadastrado, o cardápio não calcula a taxa e não aceita entrega."
            font: Theme.caption
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
        Repeater {
            id: areaRepeater

            model: section.areas

            delegate: RowLayout {
                id: areaRow

                required property var modelData
                required property int index

                function validateRow(): bool {
                    return areaField.validate();
                }

                objectName: "neighborhoodRow"
                Layout.fillWidth: true
                spacing: 8

                LabeledField {
                    Layout.fillWidth: true
                    label: "Bairro"

                    CustomTextFieldWidget {
                        id: areaField

                        objectName: "neighborhoodName"
                        text: areaRow.modelData.neighborhood
                        check: text => text.trim() === "" ? "Informe o bairro" : ""
                        onEdited: text => section.areas[areaRow.index].neighborhood = text
                    }
                }
                MoneyField {
                    objectName: "neighborhoodFee"
                    Layout.preferredWidth: 140
                    Layout.maximumWidth: 160
                    Layout.alignment: Qt.AlignBottom
                    hint: "Taxa"
                    accessibleDescription: areaRow.modelData.neighborhood
                    initialCents: areaRow.modelData.feeCents
                    onEdited: text => section.areas[areaRow.index].feeCents = Formats.parseMoney(text)
                }
                ToolButton {
                    // Enter presses it, as Space does.
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    Layout.alignment: Qt.AlignBottom
                    text: "\u2715"
                    Accessible.name: "Remover bairro"
                    Accessible.description: areaRow.modelData.neighborhood
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.text: "Remover bairro"
                    onClicked: {
                        const rows = section.areas.slice();
                        rows.splice(areaRow.index, 1);
                        section.areas = rows;
                    }
                }
            }
        }
        CustomButtonWidget {
            objectName: "addNeighborhood"
            outlined: true
            text: "+ Adicionar bairro"
            callback: () => section.areas = section.areas.concat([{
                area: section.newArea("neighborhood"),
                neighborhood: "",
                feeCents: 0
            }])
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        LabeledField {
            Layout.fillWidth: true
            label: "Pedido mínimo"

            MoneyField {
                id: minOrder

                objectName: "deliveryMinOrder"
            }
        }
        LabeledField {
            Layout.preferredWidth: 120
            label: "Preparo (min)"

            CustomTextFieldWidget {
                id: prepField

                objectName: "deliveryPrep"
                hint: "20"
                inputMethodHints: Qt.ImhDigitsOnly
            }
        }
        LabeledField {
            Layout.preferredWidth: 120
            label: "Entrega (min)"

            CustomTextFieldWidget {
                id: deliveryField

                objectName: "deliveryMinutes"
                hint: "25"
                inputMethodHints: Qt.ImhDigitsOnly
            }
        }
    }
    SwitchWidget {
        objectName: "schedulingSwitch"
        label: "Aceitar pedidos agendados"
        value: section.acceptsScheduling
        onToggled: on => section.acceptsScheduling = on
    }
    Text {
        Layout.fillWidth: true
        text: "O cliente escolhe a janela de entrega. A primeira oferecida já desconta preparo e entrega."
        font: Theme.caption
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.border
    }
    Text {
        text: "Horário da entrega"
        font: Theme.subtitle
        color: Theme.text
    }
    HoursEditor {
        id: hoursEditor

        objectName: "deliveryHours"
        Layout.fillWidth: true
    }
}
