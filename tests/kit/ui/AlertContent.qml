import QtQuick
import Quintova.Kit

// Dialog content that closes its dialog with a value.
CustomButtonWidget {
    property string reason: "motivo"

    signal done(var answer)

    objectName: "alertContentButton"
    text: "Escolher"
    callback: () => done(reason)
}
