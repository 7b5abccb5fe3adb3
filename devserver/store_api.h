#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTimeZone>

#include <optional>

class Database;
class Router;
struct ServerContext;

// The store's settings (identity, location, delivery, takeout, payment,
// notice), its images, coupons and schedules ("agendas"), and an address
// service that answers from a bundled list of Brazilian streets.
namespace store_api {
void createSchema(Database &db);
// Empties the store tables, keeping the schema.
void wipe(Database &db);
void registerRoutes(Router &router, ServerContext &context);
// The demo shop's settings, a coupon and a schedule.
void seedDemo(ServerContext &context, qint64 shopId);

// What the storefront's open/closed state follows: the saved hours of each
// order mode in the store's time zone. None while the store was never saved.
struct OpeningHours
{
    QTimeZone zone;
    QJsonArray delivery;               // {day_of_week, start_time, end_time}
    std::optional<QJsonArray> takeout; // none while takeout is off
};
std::optional<OpeningHours> openingHours(Database &db, qint64 shopId);

// Replaces saved weekly hours by one window a day per mode, as the
// development control sets them: {"delivery": {"open", "close"}, "takeout": …};
// an invalid window leaves the mode without hours, a missing takeout turns it off.
void setDailyHours(Database &db, qint64 shopId, const QJsonObject &windows);

// The activation summary the storefront status carries: "pendentes",
// "proximo", "aba" and "no_ar".
QJsonObject activationSummary(Database &db, qint64 shopId);
} // namespace store_api
