pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// The store's address and map point, and its time zone.
ColumnLayout {
    id: section

    property var settings: ({})
    property string sessionToken
    property var latitude
    property var longitude
    property string formattedAddress
    property var confirmed
    property string timezone

    signal goTo(string section)

    function load(s: var) {
        latitude = s.latitude;
        longitude = s.longitude;
        formattedAddress = s.formattedAddress;
        manualField.text = s.formattedAddress;
        confirmed = undefined;
        timezone = s.timezone;
    }
    function validate(): bool {
        return true;
    }
    function values(): var {
        return {
            timezone: timezone,
            confirmed: confirmed,
            latitude: latitude,
            longitude: longitude,
            formattedAddress: section.settings.mapsAvailable ? formattedAddress : manualField.text
        };
    }
    function timezoneKeys(): var {
        const keys = [];
        const zones = settings.timezones ?? [];
        for (let i = 0; i < zones.length; ++i)
            keys.push(zones[i].value);
        return keys;
    }
    function timezoneLabel(key: var): string {
        const zones = settings.timezones ?? [];
        for (let i = 0; i < zones.length; ++i) {
            if (zones[i].value === key)
                return zones[i].label !== "" ? zones[i].label : key;
        }
        return String(key);
    }

    spacing: 14

    AddressPicker {
        visible: section.settings.mapsAvailable === true
        Layout.fillWidth: true
        startAddress: section.settings.formattedAddress ?? ""
        sessionToken: section.sessionToken
        onPlaceConfirmed: place => {
            section.confirmed = place;
            section.latitude = place.latitude;
            section.longitude = place.longitude;
            section.formattedAddress = place.formatted_address ?? "";
        }
        onPlaceCleared: {
            section.confirmed = undefined;
            section.latitude = undefined;
            section.longitude = undefined;
        }
    }
    ColumnLayout {
        visible: section.settings.mapsAvailable !== true
        Layout.fillWidth: true
        spacing: 6

        CustomTextFieldWidget {
            id: manualField

            objectName: "manualAddress"
            Layout.fillWidth: true
            hint: "Rua, número, bairro, cidade"
        }
        Text {
            Layout.fillWidth: true
            text: "A busca de endereço não está disponível neste ambiente, então a entrega por distância fica indisponível. Por bairro continua funcionando."
            font: Theme.caption
            color: Theme.mutedText
            wrapMode: Text.Wrap
        }
    }
    LabeledField {
        Layout.fillWidth: true
        label: "Fuso horário"
        helper: "Vale para o horário do cardápio, o prazo da pausa e o do aviso."

        CustomSelectWidget {
            objectName: "timezoneSelect"
            hint: "Escolha o fuso"
            options: section.timezoneKeys()
            value: section.timezoneKeys().indexOf(section.timezone) >= 0 ? section.timezone : undefined
            labelOf: key => section.timezoneLabel(key)
            onActivated: key => section.timezone = key
        }
    }
}
