#pragma once

#include "core/base_service.h"
#include "reports/report_filters.h"
#include "reports/report_models.h"

#include <QCoroTask>
#include <QUrlQuery>

// The backend's two reports. A failed request raises CustomException with
// the body's "message".
class ReportService : public BaseService
{
public:
    // "start_date" / "end_date": the moment in UTC, written as its
    // year-month-day.
    static QString wireDate(const QDateTime &moment);
    // The query of one page of the orders report.
    static QUrlQuery ordersQuery(const ReportFilters &filters, qint64 page);

    QCoro::Task<Report> getOrdersReport(ReportFilters filters, qint64 page);
    QCoro::Task<AnalyticReport> getAnalyticReport(QDateTime start, QDateTime end);
};
