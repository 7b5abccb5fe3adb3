pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Catalog

// Where the schedule picker stands: the chosen schedule of the category or
// product ("subject"), none meaning always.
ColumnLayout {
    id: slot

    property string subject
    property real availabilityId: -1

    spacing: 4

    CustomSelectWidget {
        Layout.fillWidth: true
        objectName: "scheduleSelect"
        hint: "Sempre disponível"
        clearable: true
        options: Array.from(CatalogUi.availabilities, entry => entry.id)
        labelOf: id => {
            const entry = CatalogUi.availabilities.find(candidate => candidate.id === id);
            return entry ? entry.name : "";
        }
        value: slot.availabilityId < 0 ? undefined : slot.availabilityId
        onActivated: chosen => slot.availabilityId = chosen === undefined || chosen === null ? -1 : chosen
    }
    Text {
        Layout.fillWidth: true
        text: CatalogUi.availabilities.length === 0 ? "Sem agenda: " + slot.subject + " aparece sempre."
                                                    : "Escolha quando " + slot.subject + " aparece."
        font: Theme.caption
        color: Theme.mutedText
        wrapMode: Text.WordWrap
    }
}
