import QtQuick
import QtQuick.Layouts
import Quintova.Kit

// "Cancelar" and the form's confirming button, side by side.
RowLayout {
    id: row

    property string confirmLabel: "Concluir"

    signal cancel
    signal confirm

    spacing: 12

    CustomButtonWidget {
        objectName: "signInCancel"
        Layout.fillWidth: true
        outlined: true
        text: "Cancelar"
        callback: () => row.cancel()
    }
    CustomButtonWidget {
        objectName: "signInConfirm"
        Layout.fillWidth: true
        text: row.confirmLabel
        callback: () => row.confirm()
    }
}
