#pragma once

#include "core/base_controller.h"
#include "report_table_model.h"
#include "reports/report_file_port.h"
#include "reports/report_filters.h"
#include "reports/report_models.h"
#include "reports/report_pdf.h"
#include "reports/report_table.h"

#include <QCoroTask>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;

// What the two report pages read and call: the orders report fetched page
// after page into one list, its columns, totals and PDF export, and the
// analytic report. Kept while the desk runs, so that a page opened again
// shows the last result; signing out clears it.
class ReportController : public BaseController
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Reports)
    QML_SINGLETON

    Q_PROPERTY(ReportTableModel *orders READ orders CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY ordersChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY ordersChanged)
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)
    Q_PROPERTY(QStringList allColumns READ allColumns CONSTANT)
    Q_PROPERTY(QStringList hiddenColumns READ hiddenColumns NOTIFY columnsChanged)
    // The shown columns in order: label, width, maxLines, index (into a row's cells).
    Q_PROPERTY(QVariantList visibleColumns READ visibleColumns NOTIFY columnsChanged)
    Q_PROPERTY(int tableWidth READ tableWidth NOTIFY columnsChanged)
    // The totals row over the shown columns (the first cell spans three on screen).
    Q_PROPERTY(QStringList footer READ footer NOTIFY footerChanged)
    Q_PROPERTY(bool analyticLoading READ analyticLoading NOTIFY analyticChanged)
    Q_PROPERTY(bool hasAnalytic READ hasAnalytic NOTIFY analyticChanged)
    Q_PROPERTY(QVariantMap analytic READ analytic NOTIFY analyticChanged)

public:
    explicit ReportController(std::shared_ptr<ReportFilePort> files, QObject *parent = nullptr);
    ~ReportController() override;

    static ReportController *create(QQmlEngine *engine, QJSEngine *);
    // The two report pages in the page registry.
    static void registerPages();

    ReportTableModel *orders() { return &m_model; }
    const QList<OrderReport> &orderList() const { return m_model.orders(); }
    int count() const { return m_model.rowCount(); }
    bool hasMore() const { return m_hasMore; }
    bool exporting() const { return m_exporting; }
    QStringList allColumns() const { return ReportTable::allLabels(); }
    QStringList hiddenColumns() const { return m_hidden; }
    QVariantList visibleColumns() const;
    int tableWidth() const;
    QStringList footer() const;
    bool analyticLoading() const { return m_analyticLoading; }
    bool hasAnalytic() const { return m_analytic.has_value(); }
    QVariantMap analytic() const { return m_analyticView; }
    const std::optional<AnalyticReport> &analyticReport() const { return m_analytic; }

    // The filter choices: {value, label} in their fixed order.
    Q_INVOKABLE QVariantList statusOptions() const;
    Q_INVOKABLE QVariantList orderTypeOptions() const;
    // Figure cards and breakdown charts per row at that width.
    Q_INVOKABLE int cardsPerRow(qreal width) const;
    Q_INVOKABLE int chartsPerRow(qreal width) const;

    // The page's filters: start, end (dates), provider, status, orderType
    // (enum names, empty for none), customerId (none or below 1 for none)
    // and customerName.
    static ReportFilters filtersFrom(const QVariantMap &filters);

    // "Gerar relatório": nothing while a report is loading.
    Q_INVOKABLE void generate(const QVariantMap &filters);
    Q_INVOKABLE void exportPdf(const QVariantMap &filters);
    Q_INVOKABLE void generateAnalytic(const QDateTime &start, const QDateTime &end);
    Q_INVOKABLE void setColumnHidden(const QString &label, bool hidden);

    QCoro::Task<> doGetOrdersReport(ReportFilters filters, qint64 page = 0);
    QCoro::Task<> exportOrdersPdf(ReportFilters filters);
    QCoro::Task<> doGetAnalyticReport(QDateTime start, QDateTime end);

    // Back to the state of a fresh desk (sign-out).
    void reset();

    void setPdfAssets(const ReportPdf::Assets &assets) { m_pdfAssets = assets; }

Q_SIGNALS:
    void ordersChanged();
    void exportingChanged();
    void columnsChanged();
    void footerChanged();
    void analyticChanged();

private:
    void setHasMore(bool hasMore);
    void setExporting(bool exporting);
    void showFailure(const std::exception &error);

    std::shared_ptr<ReportFilePort> m_files;
    ReportTableModel m_model;
    ReportTable::Totals m_totals;
    bool m_hasMore = true;
    bool m_exporting = false;
    QStringList m_hidden = ReportTable::defaultHidden();
    bool m_analyticLoading = false;
    std::optional<AnalyticReport> m_analytic;
    QVariantMap m_analyticView;
    ReportPdf::Assets m_pdfAssets;
    // Bumped by reset(): an answer for an older generation is dropped.
    int m_generation = 0;
};
