pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Store

// One section's form: its card and its save button. It loads from the
// settings and again whenever a save replaces them.
ColumnLayout {
    id: form

    required property string section
    readonly property var settings: Store.settings
    // Made when the form is created; the address search passes it on.
    readonly property string sessionToken: Store.newSessionToken()
    property bool saving: false

    signal goTo(string section)

    function save() {
        const body = bodyLoader.item;
        // Each section component has validate() and values().
        // Each section's own functions; the lint of Qt 6.4 sees a plain object.
        if (!body || !body.validate()) // qmllint disable type
            return;
        saving = true;
        Store.saveSection(section, body.values()); // qmllint disable type
    }
    function reload() {
        const body = bodyLoader.item;
        if (body && Store.hasSettings)
            body.load(Store.settings); // qmllint disable type
    }

    objectName: "storeForm_" + section
    spacing: 16
    onSettingsChanged: reload()

    Connections {
        target: Store

        function onSaveFinished(what: string, ok: bool) {
            if (what === form.section)
                form.saving = false;
        }
    }

    RowLayout {
        visible: form.section === "entrega"
        spacing: 8

        TintedIcon {
            implicitWidth: 18
            implicitHeight: 18
            asset: form.settings.isOpen === true ? "assets/images/icons/circle-check.png"
                                                 : "assets/images/icons/clock.png"
            color: form.settings.isOpen === true ? Theme.success : Theme.mutedText
        }
        Text {
            objectName: "openingLine"
            text: form.settings.openingLine ?? ""
            font: Theme.caption
            color: Theme.text
        }
    }
    SectionCard {
        Layout.fillWidth: true
        title: Store.sectionTitle(form.section)

        Loader {
            id: bodyLoader

            Layout.fillWidth: true
            source: {
                switch (form.section) {
                case "identidade":
                    return "IdentitySection.qml";
                case "local":
                    return "LocationSection.qml";
                case "entrega":
                    return "DeliverySection.qml";
                case "retirada":
                    return "TakeoutSection.qml";
                case "pagamento":
                    return "PaymentSection.qml";
                case "aviso":
                    return "NoticeSection.qml";
                }
                return "";
            }
            onLoaded: {
                item.settings = Qt.binding(() => form.settings);
                if (form.section === "local")
                    item.sessionToken = form.sessionToken;
                form.reload();
            }
        }
        Connections {
            target: bodyLoader.item
            ignoreUnknownSignals: true

            function onGoTo(section: string) {
                form.goTo(section);
            }
        }
    }
    CustomButtonWidget {
        objectName: "saveSection"
        Layout.alignment: Qt.AlignRight
        text: Store.saveLabel(form.section)
        callback: form.saving ? null : () => form.save()
    }
}
