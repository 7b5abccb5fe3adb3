#pragma once

#include "core/provider.h"
#include "orders/customer.h"
#include "orders/order_status_enum.h"
#include "orders/order_type_enum.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One order of the orders report: the order in a reduced form. Amounts are
// held in centavos, so that a month of totals adds up to the centavo.
struct OrderReport
{
    std::optional<qint64> id;
    QString displayId;
    QString providerOrderId;
    std::optional<QString> merchantName;
    Provider provider;
    OrderStatusEnum status = OrderStatusEnum::concluded;
    Customer customer;
    qint64 benefits = 0;
    qint64 subTotal = 0;
    qint64 deliveryFee = 0;
    qint64 additionalFees = 0;
    qint64 total = 0;
    std::optional<QString> paymentMethodDescription;
    QDateTime providerCreatedAt; // local time
    OrderTypeEnum orderType = OrderTypeEnum::takeout;

    // `now` stands in for a creation time that does not parse (30 s before it).
    static OrderReport fromJson(const QJsonObject &json, const QDateTime &now = QDateTime::currentDateTime());
    QJsonObject toJson() const;
};

// One page of the orders report; the controller reads its rows.
struct Report
{
    QJsonArray data;
    qint64 currentPage = 0;
    bool hasNextPage = false;

    static Report fromJson(const QJsonObject &json);
};

// A decimal amount as the report sends it (text or number) in centavos,
// rounded half away from zero; none when it is absent or not a number.
std::optional<qint64> reportCents(const QJsonValue &value);

struct AnalyticSummary
{
    qint64 totalOrders = 0;
    double totalRevenue = 0;
    double averageTicket = 0;
    double totalDeliveryFees = 0;
    double totalBenefits = 0;
    double totalAdditionalFees = 0;
};

// One entry of a breakdown: "status", "order_type", "provider" or
// "payment_method" as the backend names it.
struct AnalyticBreakdown
{
    QString name;
    qint64 count = 0;
    double revenue = 0;
    double percentage = 0;
};
using AnalyticByStatus = AnalyticBreakdown;
using AnalyticByOrderType = AnalyticBreakdown;
using AnalyticByProvider = AnalyticBreakdown;
using AnalyticByPaymentMethod = AnalyticBreakdown;

struct AnalyticDailyEvolution
{
    QString date;
    qint64 ordersCount = 0;
    double revenue = 0;
    double averageTicket = 0;
};

struct AnalyticHourlyDistribution
{
    qint64 hour = 0;
    qint64 ordersCount = 0;
    double revenue = 0;
};

struct AnalyticTopCustomer
{
    QString customerName;
    qint64 ordersCount = 0;
    double totalRevenue = 0;
    double averageTicket = 0;
    std::optional<QString> provider;
};

struct AnalyticPerformanceMetrics
{
    double cancellationRate = 0;
};

struct AnalyticPreviousPeriod
{
    qint64 totalOrders = 0;
    double totalRevenue = 0;
    double growthOrders = 0;
    double growthRevenue = 0;
};

struct AnalyticComparison
{
    AnalyticPreviousPeriod previousPeriod;
};

struct AnalyticReport
{
    AnalyticSummary summary;
    QList<AnalyticByStatus> byStatus;
    QList<AnalyticByOrderType> byOrderType;
    QList<AnalyticByProvider> byProvider;
    QList<AnalyticByPaymentMethod> byPaymentMethod;
    QList<AnalyticDailyEvolution> dailyEvolution;
    QList<AnalyticHourlyDistribution> hourlyDistribution;
    QList<AnalyticTopCustomer> topCustomers;
    AnalyticPerformanceMetrics performanceMetrics;
    std::optional<AnalyticComparison> comparison;

    static AnalyticReport fromJson(const QJsonObject &json);
};
