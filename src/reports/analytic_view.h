#pragma once

#include "reports/report_models.h"

#include <QColor>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The analytic report as the page draws it: texts, bar lengths, shares and
// colours worked out here, so that the page only lays them out.
namespace AnalyticView {

// "+3.46%" for a growth of 0 or more, "-3.46%" below.
QString growthText(double growth);
// The bar colour of a label: one of eight, by a hash of the label.
QColor barColor(const QString &label);
// How many figure cards and breakdown charts go on one row.
int cardsPerRow(qreal width);
int chartsPerRow(qreal width);

// Labels of the backend's names; a name that matches none is kept.
QString statusLabel(const QString &wireName);
QString orderTypeLabel(const QString &name);
QString providerLabel(const QString &name);

// The whole page's content: "cards", "comparison" (absent without one),
// "charts" (breakdowns with entries), "payments", "customers", "days",
// "hours".
QVariantMap build(const AnalyticReport &report);

// Parts, for the page's tests.
QVariantList breakdownEntries(const QList<AnalyticBreakdown> &entries, QString (*label)(const QString &));
QVariantList paymentEntries(const QList<AnalyticByPaymentMethod> &entries);

} // namespace AnalyticView
