pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Printing

// The printers page: the automatic-printing switch above a grid of cards,
// the first one adding a printer.
Item {
    id: screen

    readonly property int columns: Math.max(1, Math.min(4, Math.floor(width / 250)))
    readonly property real cardWidth: (grid.width - (columns - 1) * grid.columnSpacing) / columns

    function openForm(editingIndex: int) {
        form.editingIndex = editingIndex;
        form.open();
    }

    objectName: "printersScreen"
    Component.onCompleted: Printers.pageOpened()

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        SwitchWidget {
            objectName: "autoPrinterSwitch"
            label: "Impressão automática"
            value: Printers.autoPrinter
            onToggled: on => Printers.setAutoPrinter(on)
        }

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            // Fixed-width cards, left to right: a grid whose last row is
            // never spread out.
            Flow {
                id: grid

                readonly property int columnSpacing: 12

                width: parent.width
                spacing: 12

                AddPrinterCard {
                    width: screen.cardWidth
                    onClicked: screen.openForm(-1)
                }
                Repeater {
                    model: Printers.loading ? 3 : 0

                    PrinterCard {
                        required property int index

                        width: screen.cardWidth
                        description: "Impressora " + index + " - 80mm"
                        placeholder: true
                    }
                }
                Repeater {
                    model: Printers.loading ? null : Printers.model

                    PrinterCard {
                        required property int index
                        required property var model

                        width: screen.cardWidth
                        objectName: "printerCard" + index
                        description: model.description
                        onEdit: screen.openForm(index)
                        onRemove: Printers.remove(index)
                    }
                }
            }
        }
    }

    PrinterFormDialog {
        id: form
    }
}
