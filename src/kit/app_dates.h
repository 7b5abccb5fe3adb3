#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// How a period stands relative to now; resolved to a colour only at the edge so that
// logic and tests need no theme.
enum class PeriodColor
{
    Muted,
    Amber,
    Success,
    Danger
};

// Dates and times written in Brazilian Portuguese, 24-hour clock, local time.
namespace AppDates {

QString dateTimeToString(const QDateTime &t); // dd/MM/yyyy HH:mm
QString dateToString(const QDateTime &t);     // dd/MM/yyyy
QString dateToString(QDate date);             // dd/MM/yyyy
QString timeToString(const QDateTime &t);     // HH:mm

// "Hoje 18:00", "Hoje, 18:00 - 20:00", "Hoje, 18:00 - Amanhã 02:00", "05/03, 10:00 - 06/03 11:00";
// none when neither end is given.
std::optional<QString> formatPeriod(const std::optional<QDateTime> &start,
                                    const std::optional<QDateTime> &end,
                                    const QDateTime &now = QDateTime::currentDateTime());

PeriodColor getPeriodColor(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end,
                           const QDateTime &now = QDateTime::currentDateTime());

QColor periodColorValue(PeriodColor color, bool darkTheme);

} // namespace AppDates
