import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit

// Every kit control on one page, to look at (not part of the application).
ApplicationWindow {
    id: window

    width: 1000
    height: 720
    visible: true
    title: "Quintova kit"
    color: Theme.background

    ToastHost {}
    DialogHost {}
    LoadingOverlay {}

    FullscreenGallery {
        objectName: "galleryView"
        images: [String(Kit.assetUrl("assets/images/logo.png")), String(Kit.assetUrl("assets/images/logo-quintova.png")),
            String(Kit.assetUrl("assets/images/ajuda-anota-ai.png"))]
        initialIndex: 1
    }

    CustomScaffold {
        anchors.fill: parent
        floatingButton: CustomButtonWidget {
            text: "+ Novo pedido"
            callback: () => {}
        }
        body: Flickable {
            contentHeight: page.implicitHeight + 48

            GridLayout {
                id: page

                x: 24
                y: 24
                width: parent.width - 48
                columns: 2
                columnSpacing: 32
                rowSpacing: 16

                Text {
                    Layout.columnSpan: 2
                    text: "Componentes"
                    font: Theme.title
                    color: Theme.text
                }
                LabeledField {
                    Layout.fillWidth: true
                    label: "Nome do item"
                    helper: "Aparece no cardápio"

                    CustomTextFieldWidget {
                        hint: "Ex.: X-Salada"
                        check: text => Validators.required(text)
                        Component.onCompleted: validate()
                    }
                }
                LabeledField {
                    Layout.fillWidth: true
                    label: "Telefone"

                    CustomTextFieldWidget {
                        hint: "(00) 00000-0000"
                        text: "(11) 98765-4321"
                        formatter: edited => Formats.phone(edited)
                    }
                }
                LabeledField {
                    Layout.fillWidth: true
                    label: "Preço"

                    MoneyField {
                        initialCents: 123456
                    }
                }
                LabeledField {
                    Layout.fillWidth: true
                    label: "Preço promocional"

                    MoneyField {
                        required: true
                        initialCents: 0
                        Component.onCompleted: validate()
                    }
                }
                LabeledField {
                    Layout.fillWidth: true
                    label: "Senha (bloqueado)"

                    CustomTextFieldWidget {
                        text: "segredo"
                        password: true
                        enabled: false
                    }
                }
                LabeledField {
                    Layout.fillWidth: true
                    label: "Início"

                    CustomDatePickerWidget {
                        value: new Date(2024, 2, 12)
                    }
                }
                LabeledField {
                    Layout.fillWidth: true
                    label: "Categoria"

                    CustomSelectWidget {
                        id: select

                        options: ["Lanches", "Bebidas", "Sobremesas"]
                        value: "Bebidas"
                        clearable: true
                        onActivated: chosen => select.value = chosen
                    }
                }
                LabeledField {
                    Layout.fillWidth: true
                    label: "Forma de pagamento"

                    CustomSelectWidget {
                        options: ["Dinheiro", "Pix"]
                        thinBorder: true
                    }
                }
                RowLayout {
                    spacing: 24

                    SwitchWidget {
                        id: sound

                        value: true
                        label: "Som ativado"
                        onToggled: on => sound.value = on
                    }
                    SwitchWidget {
                        id: popup

                        label: "Pop-up"
                        onToggled: on => popup.value = on
                    }
                }
                CheckboxWidget {
                    id: check

                    Layout.fillWidth: true
                    value: true
                    label: "Imprimir automaticamente"
                    description: "Cada pedido aceito é impresso na impressora padrão."
                    onToggled: on => check.value = on
                }
                Flow {
                    Layout.columnSpan: 2
                    Layout.fillWidth: true
                    spacing: 12

                    CustomButtonWidget {
                        text: "Salvar"
                        callback: () => QmlUiPort.toastSuccess("Salvo", "O item foi salvo.")
                    }
                    CustomButtonWidget {
                        text: "Excluir"
                        color: Theme.danger
                        callback: () => {}
                    }
                    CustomButtonWidget {
                        text: "Amarelo"
                        color: "#FFEB3B"
                        callback: () => {}
                    }
                    CustomButtonWidget {
                        text: "Cancelar"
                        outlined: true
                        callback: () => {}
                    }
                    CustomButtonWidget {
                        text: "Sem ação"
                    }
                }
                CopyableLink {
                    Layout.columnSpan: 2
                    text: "https://loja.quintova.com.br/minha-loja"
                }
                CopyableLink {
                    text: "https://loja.quintova.com.br/x"
                    compact: true
                }
            }
        }
    }
}
