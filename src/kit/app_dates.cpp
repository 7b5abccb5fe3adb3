/*
 * Writes moments as local-time text and judges where now falls in a period. Each QDateTime is
 * converted with toLocalTime() before its day or hour is read, so the input may be in any time
 * zone. A period's colour is worked out in two steps: getPeriodColor() picks a state from the
 * times, and periodColorValue() turns it into a colour for the theme.
 */
#include "kit/app_dates.h"

namespace AppDates {

namespace {

QString dayName(const QDateTime &moment, const QDate &today)
{
    // `today` must be a local day as well, or the names would shift near midnight.
    const QDate day = moment.toLocalTime().date();
    if (day == today)
        return QStringLiteral("Hoje");
    if (day == today.addDays(1))
        return QStringLiteral("Amanhã");
    return day.toString(QStringLiteral("dd/MM"));
}

} // namespace

QString dateTimeToString(const QDateTime &t)
{
    return t.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString dateToString(const QDateTime &t)
{
    return t.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
}

QString dateToString(QDate date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString timeToString(const QDateTime &t)
{
    return t.toLocalTime().toString(QStringLiteral("HH:mm"));
}

std::optional<QString> formatPeriod(const std::optional<QDateTime> &start,
                                    const std::optional<QDateTime> &end, const QDateTime &now)
{
    const QDate today = now.toLocalTime().date();
    if (!start && !end)
        return std::nullopt;
    // A lone start and a lone end read the same: the day, a space and the time, with no comma.
    if (!start || !end) {
        const QDateTime &only = start ? *start : *end;
        return dayName(only, today) + QLatin1Char(' ') + timeToString(only);
    }
    // Days are compared in local time, so a period crossing only UTC midnight still names its day
    // once.
    if (start->toLocalTime().date() == end->toLocalTime().date())
        return dayName(*start, today) + QStringLiteral(", ") + timeToString(*start) + QStringLiteral(" - ") +
               timeToString(*end);
    return dayName(*start, today) + QStringLiteral(", ") + timeToString(*start) + QStringLiteral(" - ") +
           dayName(*end, today) + QLatin1Char(' ') + timeToString(*end);
}

PeriodColor getPeriodColor(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end,
                           const QDateTime &now)
{
    // The moment of `start` itself already counts as started, the moment of `end` as not yet over.
    if (start && now < *start)
        return PeriodColor::Success;
    if (end && now > *end)
        return PeriodColor::Danger;
    // For 18:00 to 20:00, 17:59 gives Success, 18:00 through 20:00 gives Amber and 20:01 gives
    // Danger. A period with no start is Amber until its end.
    if (end)
        return PeriodColor::Amber;
    // Started with no end given: Danger from the start onwards.
    if (start)
        return PeriodColor::Danger;
    return PeriodColor::Muted;
}

QColor periodColorValue(PeriodColor color, bool darkTheme)
{
    // Values of the application palette (muted text, success, danger); amber is its own
    // colour and the same in both themes.
    switch (color) {
    case PeriodColor::Muted:
        return darkTheme ? QColor(0x9A, 0x98, 0x99) : QColor(0x6B, 0x68, 0x69);
    case PeriodColor::Amber:
        return QColor(0xB2, 0x6A, 0x00);
    case PeriodColor::Success:
        return darkTheme ? QColor(0x4A, 0xDE, 0x80) : QColor(0x1B, 0x87, 0x3F);
    case PeriodColor::Danger:
        return darkTheme ? QColor(0xFF, 0x6B, 0x6B) : QColor(0xC6, 0x28, 0x28);
    }
    return {};
}

} // namespace AppDates
