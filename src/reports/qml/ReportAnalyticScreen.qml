pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quintova.Kit
import Quintova.Reports

// The analytic report: the period, then the figures, the comparison with
// the previous period, the breakdowns, payment methods, best customers and
// the day and hour charts.
Item {
    id: screen

    readonly property date opened: new Date()
    property var startDate: new Date(opened.getTime() - 604800000)
    property var endDate: opened
    readonly property var view: Reports.analytic
    readonly property real contentWidth: scroll.availableWidth

    objectName: "reportAnalyticScreen"

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        Flow {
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
            Item {
                width: 170
                height: 62

                CustomButtonWidget {
                    objectName: "generateAnalyticButton"
                    anchors.bottom: parent.bottom
                    width: parent.width
                    text: Reports.analyticLoading ? "" : "Gerar Relatório"
                    content: Reports.analyticLoading ? ring : null
                    callback: () => {
                        if (!Reports.analyticLoading)
                            Reports.generateAnalytic(screen.startDate, screen.endDate);
                    }
                }
                Component {
                    id: ring

                    BusyIndicator {
                        implicitWidth: 24
                        implicitHeight: 24
                        running: true
                    }
                }
            }
        }

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: Reports.analyticLoading
            running: visible
        }
        EmptyStateCard {
            objectName: "analyticNotGenerated"
            Layout.fillWidth: true
            visible: !Reports.analyticLoading && !Reports.hasAnalytic
            icon: "assets/images/icons/chart-pie.png"
            title: "Gere o relatório analítico"
            message: "Defina os filtros e gere o relatório para visualizar as análises e métricas."
        }

        // Keeps the filters and the card at the top while there is no report.
        Item {
            Layout.fillHeight: true
            visible: !scroll.visible
        }
        ScrollView {
            id: scroll

            objectName: "analyticScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !Reports.analyticLoading && Reports.hasAnalytic
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                width: scroll.availableWidth
                spacing: 24

                // The headline figures.
                GridLayout {
                    objectName: "figureCards"
                    Layout.fillWidth: true
                    columns: Reports.cardsPerRow(screen.contentWidth)
                    columnSpacing: 12
                    rowSpacing: 12

                    Repeater {
                        model: screen.view.cards ?? []

                        FigureCard {
                            required property var modelData

                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            icon: modelData.icon
                            caption: modelData.caption
                            value: modelData.value
                        }
                    }
                }

                SectionCard {
                    objectName: "comparisonCard"
                    Layout.fillWidth: true
                    visible: screen.view.comparison !== undefined
                    title: "Comparação com Período Anterior"

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 24

                        Repeater {
                            model: screen.view.comparison ?? []

                            GrowthItem {
                                required property var modelData

                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                entry: modelData
                            }
                        }
                    }
                }

                GridLayout {
                    Layout.fillWidth: true
                    visible: (screen.view.charts ?? []).length > 0
                    columns: Reports.chartsPerRow(screen.contentWidth)
                    columnSpacing: 12
                    rowSpacing: 12

                    Repeater {
                        model: screen.view.charts ?? []

                        SectionCard {
                            id: chartCard

                            required property var modelData

                            objectName: "breakdown_" + modelData.title
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            title: modelData.title

                            BarEntries {
                                Layout.fillWidth: true
                                entries: chartCard.modelData.entries
                            }
                        }
                    }
                }

                GridLayout {
                    Layout.fillWidth: true
                    columns: screen.contentWidth > 1000 ? 2 : 1
                    columnSpacing: 12
                    rowSpacing: 24
                    visible: (screen.view.payments ?? []).length > 0 || (screen.view.customers ?? []).length > 0

                    SectionCard {
                        objectName: "paymentsCard"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        visible: (screen.view.payments ?? []).length > 0
                        title: "Por Forma de Pagamento"

                        BarEntries {
                            Layout.fillWidth: true
                            entries: screen.view.payments ?? []
                        }
                    }
                    SectionCard {
                        objectName: "topCustomersCard"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        visible: (screen.view.customers ?? []).length > 0
                        title: "Top Clientes"

                        TopCustomers {
                            Layout.fillWidth: true
                            customers: screen.view.customers ?? []
                        }
                    }
                }

                SectionCard {
                    objectName: "dailyCard"
                    Layout.fillWidth: true
                    visible: (screen.view.days ?? []).length > 0
                    title: "Evolução Diária"

                    ColumnChart {
                        Layout.fillWidth: true
                        bars: screen.view.days ?? []
                        barColor: "#2196F3"
                    }
                }
                SectionCard {
                    objectName: "hourlyCard"
                    Layout.fillWidth: true
                    visible: (screen.view.hours ?? []).length > 0
                    title: "Distribuição por Hora"

                    ColumnChart {
                        Layout.fillWidth: true
                        bars: screen.view.hours ?? []
                        barColor: "#FF9800"
                    }
                }
            }
        }
    }
}
