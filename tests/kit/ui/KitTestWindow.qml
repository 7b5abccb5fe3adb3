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

    TintedIcon {
        objectName: "tintedIcon"
        x: 680
        y: 480
        width: 96
        height: 96
        asset: "assets/images/icons/clock.png"
        color: "#1b873f"
    }

    CustomScaffold {
        objectName: "scaffold"
        x: 0
        y: 0
        width: 150
        height: 150
        showSideBar: true
        body: Item {
            objectName: "scaffoldBody"
        }
    }

    FullscreenGallery {
        objectName: "gallery"
        images: []
        initialIndex: 1
    }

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

            CustomTextFieldWidget {
                objectName: "phone"
                width: 180
                hint: "(00) 00000-0000"
                formatter: edited => Formats.phone(edited)
                check: text => Validators.minLength(text, 14)
            }
            CustomTextFieldWidget {
                objectName: "notes"
                width: 120
                lines: 3
            }
            CustomTextFieldWidget {
                objectName: "locked"
                width: 100
                text: "fixo"
                enabled: false
            }
        }
        CustomSelectWidget {
            id: select

            objectName: "select"
            width: parent.width
            options: ["Lanches", "Bebidas"]
            value: "Bebidas"
            clearable: true
            onActivated: chosen => select.value = chosen
        }
        Row {
            spacing: 16

            SwitchWidget {
                objectName: "switch"
                label: "Som"
            }
            CheckboxWidget {
                objectName: "checkbox"
                value: true
                label: "Imprimir"
            }
            CopyableLink {
                objectName: "link"
                text: "https://loja.example/abc"
                compact: true
            }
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
