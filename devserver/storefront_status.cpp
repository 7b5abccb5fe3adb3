/*
 * Works out whether a shop's storefront is open at this moment, for each order mode, from its
 * hours, a manual pause and an opening by hand. status reads the shop's row, takes the weekly
 * hours from store_api or else the daily windows in the row, and turns either into Interval lists,
 * so openUntil and nextOpening deal with one form. A pause beats an opening by hand, which beats
 * the hours. The two POST routes update the row that createDefaultStore inserted and then answer
 * with status, so the reply shows the new state.
 */
#include "storefront_status.h"

#include "database.h"
#include "router.h"
#include "server_context.h"
#include "store_api.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QTime>

#include <cmath>

namespace storefront {
namespace {
// The order matters: index plus one must equal QDate::dayOfWeek(), where Monday is 1 and Sunday 7.
const QStringList kDays{QStringLiteral("monday"),   QStringLiteral("tuesday"), QStringLiteral("wednesday"),
                        QStringLiteral("thursday"), QStringLiteral("friday"),  QStringLiteral("saturday"),
                        QStringLiteral("sunday")};

// 10080 minutes. The pause route checks against it and quotes it in its error text.
constexpr int maxPauseMinutes = 7 * 24 * 60;

// One opening interval; a close not after the open runs into the next day.
struct Interval
{
    int weekday = 0; // 1 Monday … 7 Sunday; 0 every day
    QTime open;
    QTime close;
};

// One window with weekday 0, or an empty list when either time is missing or not a valid HH:mm;
// "24:00", for one, is not. A mode with an empty list can still be opened by hand.
QList<Interval> everyDay(const QJsonObject &mode)
{
    const Interval window{
        0, QTime::fromString(mode.value(QStringLiteral("open")).toString(), QStringLiteral("HH:mm")),
        QTime::fromString(mode.value(QStringLiteral("close")).toString(), QStringLiteral("HH:mm"))};
    if (!window.open.isValid() || !window.close.isValid())
        return {};
    return {window};
}

// An entry with an unknown day or a bad time is dropped on its own; the others still count.
QList<Interval> weekly(const QJsonArray &hours)
{
    QList<Interval> out;
    for (const QJsonValue &value : hours) {
        const QJsonObject hour = value.toObject();
        const Interval interval{
            int(kDays.indexOf(hour.value(QStringLiteral("day_of_week")).toString())) + 1,
            QTime::fromString(hour.value(QStringLiteral("start_time")).toString(), QStringLiteral("HH:mm")),
            QTime::fromString(hour.value(QStringLiteral("end_time")).toString(), QStringLiteral("HH:mm"))};
        // An unknown day name has index -1 and so becomes weekday 0, which would mean every day;
        // the check for more than 0 keeps it out.
        if (interval.weekday > 0 && interval.open.isValid() && interval.close.isValid())
            out.append(interval);
    }
    return out;
}

// The stretch of an interval that starts on a given day.
QPair<QDateTime, QDateTime> stretch(const Interval &interval, const QDate &day, const QTimeZone &zone)
{
    const QDateTime from(day, interval.open, zone);
    QDateTime to(day, interval.close, zone);
    // Friday 18:00 to 02:00 ends on Saturday at 02:00. Equal times, such as 00:00 to 00:00, make a
    // stretch that ends at the same time a day later.
    if (interval.close <= interval.open)
        to = to.addDays(1);
    return {from, to};
}

bool onDay(const Interval &interval, const QDate &day)
{
    return interval.weekday == 0 || interval.weekday == day.dayOfWeek();
}

// Open now: the closing time of the stretch that holds now.
std::optional<QDateTime> openUntil(const QList<Interval> &intervals, const QDateTime &now)
{
    // Yesterday is tried too, because its stretch may run past midnight: on Saturday at 01:00,
    // Friday's 18:00 to 02:00 still holds. The start belongs to the stretch and the end does not,
    // so 11:00 to 23:00 is already closed at 23:00 sharp.
    for (const Interval &interval : intervals)
        for (const QDate &day : {now.date().addDays(-1), now.date()})
            if (onDay(interval, day)) {
                const auto [from, to] = stretch(interval, day, now.timeZone());
                if (from <= now && now < to)
                    return to;
            }
    return std::nullopt;
}

// The earliest start strictly after now, or none without intervals. The list need not be sorted,
// since each candidate is compared with the best so far.
std::optional<QDateTime> nextOpening(const QList<Interval> &intervals, const QDateTime &now)
{
    std::optional<QDateTime> best;
    // Eight days, today and the same weekday next week included: with one opening on Mondays at
    // 11:00, a Monday at 12:00 finds its answer only at ahead = 7.
    for (int ahead = 0; ahead <= 7; ++ahead) {
        const QDate day = now.date().addDays(ahead);
        for (const Interval &interval : intervals) {
            if (!onDay(interval, day))
                continue;
            const QDateTime from(day, interval.open, now.timeZone());
            if (from > now && (!best || from < *best))
                best = from;
        }
    }
    return best;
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

// Writes the hours in both places status can read. The settings in store_api win there once saved,
// so updating the row alone would leave such a shop on its old hours.
void setHours(Database &db, qint64 shopId, const QJsonObject &hours)
{
    db.exec(QStringLiteral("UPDATE stores SET hours = ? WHERE shop_id = ?"),
            {QString::fromUtf8(QJsonDocument(hours).toJson(QJsonDocument::Compact)), shopId});
    store_api::setDailyHours(db, shopId, hours);
}

QJsonObject status(Database &db, qint64 shopId)
{
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT hours, paused, paused_until, open_until FROM stores WHERE shop_id = ?"),
        {shopId});
    // A shop without a row is offline, and this short answer has neither "modalidades" nor
    // "activation".
    if (!query.next())
        return {{QStringLiteral("open"), false},
                {QStringLiteral("no_ar"), false},
                {QStringLiteral("reason"), QStringLiteral("offline")},
                {QStringLiteral("reason_label"), QStringLiteral("Cardápio fora do ar")}};
    const QJsonObject hours = QJsonDocument::fromJson(query.value(0).toString().toUtf8()).object();
    // Saved store settings carry weekly hours in the store's zone; before
    // that, each mode has one window every day.
    QList<QPair<QString, QList<Interval>>> modeHours;
    QTimeZone zone = QTimeZone::systemTimeZone();
    if (const auto saved = store_api::openingHours(db, shopId)) {
        zone = saved->zone;
        modeHours.append({QStringLiteral("delivery"), weekly(saved->delivery)});
        // A mode that is turned off is left out of the list, and so out of "modalidades", instead
        // of being shown as closed.
        if (saved->takeout)
            modeHours.append({QStringLiteral("takeout"), weekly(*saved->takeout)});
    } else {
        for (const QString &key : {QStringLiteral("delivery"), QStringLiteral("takeout")})
            if (hours.contains(key))
                modeHours.append({key, everyDay(hours.value(key).toObject())});
    }
    // Both the weekday and the clock are read from this value, so it must be in the store's zone:
    // 01:30 on Tuesday in UTC is 22:30 on Monday at UTC-3, and Monday's hours apply.
    const QDateTime now = QDateTime::currentDateTime().toTimeZone(zone);
    const QDateTime pausedUntil = QDateTime::fromString(query.value(2).toString(), Qt::ISODateWithMs);
    // A pause without a valid end lasts until it is lifted. One with an end lapses by comparison
    // alone; the row may still say paused = 1.
    const bool paused = query.value(1).toInt() == 1 && (!pausedUntil.isValid() || pausedUntil > now);
    const QDateTime openUntilByHand = QDateTime::fromString(query.value(3).toString(), Qt::ISODateWithMs);
    const bool openedByHand = openUntilByHand.isValid() && openUntilByHand > now;

    QJsonObject modes;
    bool anyOpen = false;
    QDateTime earliestOpening;
    QDateTime latestClosing;
    for (const auto &[key, intervals] : modeHours) {
        const auto closing = openUntil(intervals, now);
        // Opening by hand opens each listed mode, even one with no hours today.
        const bool open = !paused && (openedByHand || closing.has_value());
        QJsonObject mode{{QStringLiteral("aberta"), open}};
        const auto next = nextOpening(intervals, now);
        if (!open && next) {
            mode.insert(QStringLiteral("abre_em"), next->toString(QStringLiteral("HH:mm")));
            if (!earliestOpening.isValid() || *next < earliestOpening)
                earliestOpening = *next;
        }
        if (open) {
            anyOpen = true;
            // closing may be dereferenced here: a mode that is open, but not by hand, is open
            // because closing has a value.
            const QDateTime until = openedByHand ? openUntilByHand : *closing;
            if (!latestClosing.isValid() || until > latestClosing)
                latestClosing = until;
        }
        modes.insert(key, mode);
    }

    QJsonObject result{
        {QStringLiteral("open"), anyOpen},
        {QStringLiteral("no_ar"), true},
        {QStringLiteral("activation"), store_api::activationSummary(db, shopId)},
        {QStringLiteral("modalidades"), modes},
    };
    // The pause is named first, whatever the hours say. An open storefront gets no reason at all.
    if (paused) {
        result.insert(QStringLiteral("reason"), QStringLiteral("paused"));
        result.insert(QStringLiteral("reason_label"), QStringLiteral("Pausado manualmente"));
        if (pausedUntil.isValid())
            result.insert(QStringLiteral("paused_until"), iso(pausedUntil));
    } else if (!anyOpen) {
        result.insert(QStringLiteral("reason"), QStringLiteral("outside_hours"));
        result.insert(QStringLiteral("reason_label"), QStringLiteral("Fora do horário de funcionamento"));
    }
    // Under a pause the hours do not tell when the shop opens again, so no next opening is
    // promised, though each mode still has its "abre_em".
    if (!anyOpen && earliestOpening.isValid() && !paused)
        result.insert(QStringLiteral("next_opening_at"), iso(earliestOpening));
    // Only an opening by hand has an end of its own; the desk reads it as
    // "open outside the hours until".
    if (anyOpen && openedByHand && latestClosing.isValid())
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
            // 90 passes; 1.5, 0, 10081 and the string "90" are refused. After this check toInt()
            // cannot lose anything.
            if (!absent && (!given.isDouble() || given.toDouble() != std::floor(given.toDouble()) ||
                            given.toDouble() < 1 || given.toDouble() > maxPauseMinutes))
                throw HttpError(422,
                                QStringLiteral("A pausa deve ser de 1 a %1 minutos.").arg(maxPauseMinutes));
            const int minutes = absent ? 0 : given.toInt();
            // Null stands for a pause without end, and is also written when the pause is lifted,
            // where minutes have no effect.
            const QVariant until =
                paused.toBool() && minutes > 0
                    ? QVariant(iso(QDateTime::currentDateTime().addSecs(qint64(minutes) * 60)))
                    : QVariant();
            // Clearing open_until ends an opening by hand as well, so after the pause the hours
            // decide again.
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
            // The pause has to be cleared in the same update, as status would otherwise let it win
            // over the opening.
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
