pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// The schedule of a product or a category: none ("Sempre disponível") or
// one of the store's schedules, with a summary of when it shows.
ColumnLayout {
    id: picker

    // The chosen schedule's identifier, or undefined.
    property var chosenId
    // "este produto" or "esta categoria".
    property string subject: "este produto"
    readonly property var shownId: Store.availabilityExists(chosenId) ? chosenId : undefined

    signal availabilityChanged(var id)

    function ids(): var {
        const out = [];
        for (let i = 0; i < Store.availabilities.length; ++i)
            out.push(Store.availabilities[i].id);
        return out;
    }
    function nameOf(id: var): string {
        for (let i = 0; i < Store.availabilities.length; ++i) {
            if (Store.availabilities[i].id === id)
                return Store.availabilities[i].name;
        }
        return String(id);
    }

    objectName: "availabilityPicker"
    spacing: 6
    Component.onCompleted: Store.sectionChosen("agendas")

    Text {
        objectName: "noAvailabilityHint"
        visible: Store.availabilities.length === 0
        Layout.fillWidth: true
        text: "Para limitar " + picker.subject + " a certos dias e horas, crie uma agenda em Minha loja › Agendas."
        font: Theme.caption
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
    LabeledField {
        visible: Store.availabilities.length > 0
        Layout.fillWidth: true
        label: "Agenda"

        CustomSelectWidget {
            objectName: "availabilitySelect"
            hint: "Sempre disponível"
            clearable: true
            options: picker.ids()
            value: picker.shownId
            labelOf: id => picker.nameOf(id)
            // The owner keeps the choice and hands it back through chosenId.
            onActivated: id => picker.availabilityChanged(id)
        }
    }
    Text {
        objectName: "availabilityPickerSummary"
        visible: Store.availabilities.length > 0
        Layout.fillWidth: true
        text: Store.availabilities.length >= 0 ? Store.availabilitySummary(picker.shownId) : ""
        font: Theme.caption
        color: Theme.mutedText
        wrapMode: Text.Wrap
    }
}
