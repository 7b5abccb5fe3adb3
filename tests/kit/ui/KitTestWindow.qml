import QtQuick
import QtQuick.Controls.Basic
import Quintova.Kit

ApplicationWindow {
    width: 800
    height: 600
    visible: true

    ToastHost {
        objectName: "toastHost"
    }
    DialogHost {
        objectName: "dialogHost"
    }
    LoadingOverlay {}

    Column {
        x: 200
        y: 200
        width: 300
        spacing: 8

        MoneyField {
            objectName: "money"
            width: parent.width
        }
        MoneyField {
            objectName: "requiredMoney"
            width: parent.width
            required: true
            initialCents: 0
        }
        CustomDatePickerWidget {
            objectName: "date"
        }
        Row {
            spacing: 8

            CustomButtonWidget {
                objectName: "defaultButton"
                text: "Salvar"
                callback: () => {}
            }
            CustomButtonWidget {
                objectName: "yellowButton"
                text: "Amarelo"
                color: "#FFEB3B"
                callback: () => {}
            }
            CustomButtonWidget {
                objectName: "successButton"
                text: "Concluir"
                color: Theme.success
                callback: () => {}
            }
            CustomButtonWidget {
                objectName: "flatButton"
                text: "Voltar"
                color: "transparent"
                callback: () => {}
            }
            CustomButtonWidget {
                objectName: "disabledButton"
                text: "Nada"
            }
        }
    }
}
