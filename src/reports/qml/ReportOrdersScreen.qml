pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Connections
import Quintova.Kit
import Quintova.Orders
import Quintova.Reports

// The orders report: the filters, then nothing generated yet, nothing found,
// or the table with its export and column choice.
Item {
    id: screen

    // The filters belong to the page and start again each time it opens.
    readonly property date opened: new Date()
    property var startDate: new Date(opened.getTime() - 604800000)
    property var endDate: opened
    property string provider: ""
    property var customer: null
    property string status: ""
    property string orderType: ""
    readonly property bool generated: Reports.loading || Reports.count > 0 || !Reports.hasMore

    function filters(): var {
        return {
            start: startDate,
            end: endDate,
            provider: provider,
            customerId: customer ? customer.id : 0,
            customerName: customer ? customer.name : "",
            status: status,
            orderType: orderType
        };
    }
    function labelOf(options: var, value: string): string {
        for (let i = 0; i < options.length; ++i) {
            if (options[i].value === value)
                return options[i].label;
        }
        return "";
    }

    objectName: "reportOrdersScreen"

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        Flow {
            id: filterRow

            Layout.fillWidth: true
            spacing: 12

            LabeledField {
                width: 190
                label: "Data de Início"

                CustomDatePickerWidget {
                    objectName: "startDate"
                    value: screen.startDate
                    minimumDate: new Date(2025, 0, 1)
                    maximumDate: screen.endDate
                    onPicked: day => {
                        if (day)
                            screen.startDate = day;
                    }
                }
            }
            LabeledField {
                width: 190
                label: "Data de Fim"

                CustomDatePickerWidget {
                    objectName: "endDate"
                    value: screen.endDate
                    maximumDate: new Date()
                    onPicked: day => {
                        if (day)
                            screen.endDate = day;
                    }
                }
            }
            LabeledField {
                width: 240
                label: "Integração"

                ProviderSelectWidget {
                    objectName: "providerFilter"
                    value: screen.provider === "" ? undefined : screen.provider
                    hint: "Todas as Integrações"
                    optional: true
                    shrink: true
                    onActivated: value => screen.provider = value === undefined || value === null ? "" : value
                }
            }
            LabeledField {
                width: 250
                label: "Cliente"

                CustomerSearchDropdown {
                    objectName: "customerFilter"
                    customer: screen.customer
                    provider: screen.provider
                    onActivated: chosen => screen.customer = chosen === undefined ? null : chosen
                }
            }
            LabeledField {
                width: 200
                label: "Status do Pedido"

                CustomSelectWidget {
                    objectName: "statusFilter"
                    options: ["", ...Array.from(Reports.statusOptions(), option => option.value)]
                    value: screen.status
                    labelOf: value => value === "" ? "Todos" : screen.labelOf(Reports.statusOptions(), value)
                    onActivated: value => screen.status = value === undefined ? "" : value
                }
            }
            LabeledField {
                width: 170
                label: "Tipo de Pedido"

                CustomSelectWidget {
                    objectName: "typeFilter"
                    options: ["", ...Array.from(Reports.orderTypeOptions(), option => option.value)]
                    value: screen.orderType
                    labelOf: value => value === "" ? "Todos" : screen.labelOf(Reports.orderTypeOptions(), value)
                    onActivated: value => screen.orderType = value === undefined ? "" : value
                }
            }
            Item {
                width: 170
                height: 62

                CustomButtonWidget {
                    objectName: "generateButton"
                    anchors.bottom: parent.bottom
                    width: parent.width
                    text: Reports.loading ? "" : "Gerar relatório"
                    callback: () => {
                        if (!Reports.loading)
                            Reports.generate(screen.filters());
                    }
                    content: Reports.loading ? spinner : null
                }
                Component {
                    id: spinner

                    BusyIndicator {
                        implicitWidth: 24
                        implicitHeight: 24
                        running: true
                    }
                }
            }
        }

        EmptyStateCard {
            objectName: "reportNotGenerated"
            Layout.fillWidth: true
            visible: !screen.generated
            icon: "assets/images/icons/search.png"
            title: "Gere o relatório"
            message: "Defina os filtros e gere o relatório para visualizar os pedidos."
        }
        EmptyStateCard {
            objectName: "reportNothingFound"
            Layout.fillWidth: true
            visible: !Reports.loading && Reports.count === 0 && !Reports.hasMore
            icon: "assets/images/icons/shopping-bag.png"
            title: "Nenhum pedido encontrado"
            message: "Não foram encontrados pedidos para os filtros selecionados.\nTente ajustar os critérios de busca."
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: Reports.tableWidth + 2
            visible: Reports.count > 0
            spacing: 8

            Item {
                Layout.fillWidth: true
            }
            CustomButtonWidget {
                objectName: "exportButton"
                text: Reports.exporting ? "Exportando..." : "Exportar"
                iconSource: Kit.assetUrl("assets/images/icons/receipt.png")
                outlined: true
                callback: Reports.exporting ? null : () => Reports.exportPdf(screen.filters())
            }
            CustomButtonWidget {
                id: columnsButton

                objectName: "columnsButton"
                text: "Colunas"
                outlined: true
                callback: () => {
                    if (columnsMenu.opened)
                        columnsMenu.close();
                    else
                        columnsMenu.open();
                }

                Popup {
                    id: columnsMenu

                    objectName: "columnsMenu"

                    DialogName {
                        popup: columnsMenu
                        name: "Colunas"
                    }
                    y: columnsButton.height + 4
                    x: columnsButton.width - width
                    padding: 8
                    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

                    background: Rectangle {
                        radius: Theme.radiusSm
                        color: Theme.surface
                        border.color: Theme.border
                    }

                    contentItem: Column {
                        spacing: 2

                        Repeater {
                            model: Reports.allColumns

                            CheckboxWidget {
                                required property string modelData

                                objectName: "column_" + modelData
                                width: 180
                                label: modelData
                                value: !Array.from(Reports.hiddenColumns).includes(modelData)
                                opacity: value ? 1 : 0.5
                                onToggled: checked => Reports.setColumnHidden(modelData, !checked)
                            }
                        }
                    }
                }
            }
        }

        ReportTable {
            objectName: "reportTable"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: Reports.tableWidth + 2
            visible: screen.generated && (Reports.loading || Reports.count > 0)
        }
        Item {
            Layout.fillHeight: true
            visible: !screen.generated || (!Reports.loading && Reports.count === 0)
        }
    }
}
