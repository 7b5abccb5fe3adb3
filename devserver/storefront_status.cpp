#include "storefront_status.h"

#include "database.h"
#include "router.h"
#include "server_context.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QTime>

#include <cmath>

namespace storefront {
namespace {
constexpr int maxPauseMinutes = 7 * 24 * 60;

struct Window
{
    QTime open;
    QTime close;
};

Window windowOf(const QJsonObject &mode)
{
    return {QTime::fromString(mode.value(QStringLiteral("open")).toString(), QStringLiteral("HH:mm")),
            QTime::fromString(mode.value(QStringLiteral("close")).toString(), QStringLiteral("HH:mm"))};
}

bool inside(const Window &window, const QTime &now)
{
    if (!window.open.isValid() || !window.close.isValid())
        return false;
    if (window.open < window.close)
        return now >= window.open && now < window.close;
    return now >= window.open || now < window.close; // crosses midnight
}

QDateTime nextOpening(const Window &window, const QDateTime &now)
{
    QDateTime today(now.date(), window.open);
    return today > now ? today : today.addDays(1);
}

QDateTime closingAfter(const Window &window, const QDateTime &now)
{
    QDateTime today(now.date(), window.close);
    return today > now ? today : today.addDays(1);
}
} // namespace

void createDefaultStore(Database &db, qint64 shopId, const QString &name)
{
    const QJsonObject hours{
        {QStringLiteral("delivery"), QJsonObject{{QStringLiteral("open"), QStringLiteral("11:00")},
                                                 {QStringLiteral("close"), QStringLiteral("23:00")}}},
        {QStringLiteral("takeout"), QJsonObject{{QStringLiteral("open"), QStringLiteral("10:00")},
                                                {QStringLiteral("close"), QStringLiteral("22:00")}}},
    };
    db.exec(QStringLiteral("INSERT OR IGNORE INTO stores (shop_id, name, hours) VALUES (?, ?, ?)"),
            {shopId, name, QString::fromUtf8(QJsonDocument(hours).toJson(QJsonDocument::Compact))});
    setHours(db, shopId, hours);
}

void setHours(Database &db, qint64 shopId, const QJsonObject &hours)
{
    db.exec(QStringLiteral("UPDATE stores SET hours = ? WHERE shop_id = ?"),
            {QString::fromUtf8(QJsonDocument(hours).toJson(QJsonDocument::Compact)), shopId});
}

QJsonObject status(Database &db, qint64 shopId)
{
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT hours, paused, paused_until, open_until FROM stores WHERE shop_id = ?"),
        {shopId});
    if (!query.next())
        return {{QStringLiteral("open"), false},
                {QStringLiteral("no_ar"), false},
                {QStringLiteral("reason"), QStringLiteral("offline")},
                {QStringLiteral("reason_label"), QStringLiteral("Cardápio fora do ar")}};
    const QJsonObject hours = QJsonDocument::fromJson(query.value(0).toString().toUtf8()).object();
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime pausedUntil = QDateTime::fromString(query.value(2).toString(), Qt::ISODateWithMs);
    const bool paused = query.value(1).toInt() == 1 && (!pausedUntil.isValid() || pausedUntil > now);
    const QDateTime openUntil = QDateTime::fromString(query.value(3).toString(), Qt::ISODateWithMs);
    const bool openedByHand = openUntil.isValid() && openUntil > now;

    QJsonObject modes;
    bool anyOpen = false;
    QDateTime earliestOpening;
    QDateTime latestClosing;
    for (const QString &key : {QStringLiteral("delivery"), QStringLiteral("takeout")}) {
        if (!hours.contains(key))
            continue;
        const Window window = windowOf(hours.value(key).toObject());
        const bool open = !paused && (openedByHand || inside(window, now.time()));
        QJsonObject mode{{QStringLiteral("aberta"), open}};
        if (!open && window.open.isValid()) {
            const QDateTime next = nextOpening(window, now);
            mode.insert(QStringLiteral("abre_em"), window.open.toString(QStringLiteral("HH:mm")));
            if (!earliestOpening.isValid() || next < earliestOpening)
                earliestOpening = next;
        }
        if (open) {
            anyOpen = true;
            const QDateTime closing = openedByHand ? openUntil : closingAfter(window, now);
            if (!latestClosing.isValid() || closing > latestClosing)
                latestClosing = closing;
        }
        modes.insert(key, mode);
    }

    QJsonObject result{
        {QStringLiteral("open"), anyOpen},
        {QStringLiteral("no_ar"), true},
        {QStringLiteral("activation"),
         QJsonObject{{QStringLiteral("pendentes"), 0}, {QStringLiteral("no_ar"), true}}},
        {QStringLiteral("modalidades"), modes},
    };
    if (paused) {
        result.insert(QStringLiteral("reason"), QStringLiteral("paused"));
        result.insert(QStringLiteral("reason_label"), QStringLiteral("Pausado manualmente"));
        if (pausedUntil.isValid())
            result.insert(QStringLiteral("paused_until"), iso(pausedUntil));
    } else if (!anyOpen) {
        result.insert(QStringLiteral("reason"), QStringLiteral("outside_hours"));
        result.insert(QStringLiteral("reason_label"), QStringLiteral("Fora do horário de funcionamento"));
    }
    if (!anyOpen && earliestOpening.isValid() && !paused)
        result.insert(QStringLiteral("next_opening_at"), iso(earliestOpening));
    if (anyOpen && latestClosing.isValid())
        result.insert(QStringLiteral("open_until"), iso(latestClosing));
    return result;
}

void registerRoutes(Router &router, ServerContext &context)
{
    Database &db = *context.db;
    router.add(
        QStringLiteral("POST"), QStringLiteral("/api/catalog/store/pause"), Access::Bearer,
        [&db](ApiRequest &request) {
            const QJsonObject body = request.jsonObject();
            const QJsonValue paused = body.value(QStringLiteral("paused"));
            if (!paused.isBool())
                throw HttpError(422, QStringLiteral("Informe se o cardápio deve ser pausado."));
            // A pause lasts at most a week; a bigger or broken number is refused, never wrapped around.
            const QJsonValue given = body.value(QStringLiteral("minutes"));
            const bool absent = given.isUndefined() || given.isNull();
            if (!absent && (!given.isDouble() || given.toDouble() != std::floor(given.toDouble()) ||
                            given.toDouble() < 1 || given.toDouble() > maxPauseMinutes))
                throw HttpError(422,
                                QStringLiteral("A pausa deve ser de 1 a %1 minutos.").arg(maxPauseMinutes));
            const int minutes = absent ? 0 : given.toInt();
            const QVariant until =
                paused.toBool() && minutes > 0
                    ? QVariant(iso(QDateTime::currentDateTime().addSecs(qint64(minutes) * 60)))
                    : QVariant();
            db.exec(
                QStringLiteral(
                    "UPDATE stores SET paused = ?, paused_until = ?, open_until = NULL WHERE shop_id = ?"),
                {paused.toBool() ? 1 : 0, until, request.user().shopId});
            return ApiReply::json(status(db, request.user().shopId));
        },
        QStringLiteral("store.edit"));
    router.add(
        QStringLiteral("POST"), QStringLiteral("/api/catalog/store/open"), Access::Bearer,
        [&db](ApiRequest &request) {
            // Opening by hand lasts until the end of the day.
            const QDateTime endOfDay(QDate::currentDate(), QTime(23, 59, 59));
            db.exec(
                QStringLiteral(
                    "UPDATE stores SET paused = 0, paused_until = NULL, open_until = ? WHERE shop_id = ?"),
                {iso(endOfDay), request.user().shopId});
            return ApiReply::json(status(db, request.user().shopId));
        },
        QStringLiteral("store.edit"));
    router.add(QStringLiteral("GET"), QStringLiteral("/api/catalog/store/status"), Access::Bearer,
               [&db](ApiRequest &request) { return ApiReply::json(status(db, request.user().shopId)); });
}
} // namespace storefront
