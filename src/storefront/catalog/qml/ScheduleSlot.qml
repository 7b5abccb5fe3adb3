pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Store

// The schedule of the category or product ("subject"): the store's schedule
// picker, none (-1) meaning always available.
ColumnLayout {
    id: slot

    property string subject
    property real availabilityId: -1

    spacing: 4

    AvailabilityPicker {
        Layout.fillWidth: true
        subject: slot.subject
        chosenId: slot.availabilityId < 0 ? undefined : slot.availabilityId
        onAvailabilityChanged: id => slot.availabilityId = id === undefined || id === null ? -1 : id
    }
}
