/*
 * Bridges QML to the plain C++ formatters. Values from QML arrive as QVariant and pass through
 * toDateTime() or toDate(), which reduce them to a local moment, a day or none. The formatting
 * itself is left to the kit's namespaces, and a missing result goes back as an empty string or an
 * invalid QVariant, which QML sees as undefined.
 */
#include "kit/qml/formats.h"

#include "kit/app_dates.h"
#include "kit/app_prices.h"
#include "kit/date_entry.h"
#include "kit/money.h"
#include "kit/money_entry.h"
#include "kit/phone_input_formatter.h"
#include "kit/qml/theme.h"
#include "kit/time_input_formatter.h"

#include <QQmlEngine>

Formats *Formats::create(QQmlEngine *engine, QJSEngine *)
{
    // Parented to the engine, so each engine has its own instance and deletes it.
    return new Formats(engine);
}

// The stored type decides the reading: a QDate becomes the start of that local day, a string must
// be ISO 8601, and anything else relies on QVariant's conversion. Null, undefined and unreadable
// values all give none.
std::optional<QDateTime> Formats::toDateTime(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    QDateTime moment;
    if (value.metaType() == QMetaType::fromType<QDate>())
        moment = value.toDate().startOfDay();
    else if (value.metaType() == QMetaType::fromType<QString>())
        moment = QDateTime::fromString(value.toString(), Qt::ISODate);
    else
        moment = value.toDateTime();
    if (!moment.isValid())
        return std::nullopt;
    return moment.toLocalTime();
}

std::optional<QDate> Formats::toDate(const QVariant &value)
{
    // A QDate is already a day and is returned without passing through a time.
    if (value.metaType() == QMetaType::fromType<QDate>())
        return value.toDate().isValid() ? std::optional(value.toDate()) : std::nullopt;
    // The day is the local one: 01:00 UTC on 12 March is 11 March at UTC-3.
    const auto moment = toDateTime(value);
    return moment ? std::optional(moment->date()) : std::nullopt;
}

QVariant Formats::fromDate(const QDate &date)
{
    // A QDate would reach JavaScript as midnight UTC, the day before west of Greenwich.
    return QVariant(date.startOfDay());
}

QString Formats::money(qint64 cents) const
{
    return Money::format(cents);
}

QVariant Formats::parseMoney(const QString &text) const
{
    const auto cents = Money::parse(text);
    // Zero cents is a real answer and stays 0; only unreadable text becomes undefined.
    return cents ? QVariant::fromValue(*cents) : QVariant();
}

QString Formats::price(double reais, bool compact) const
{
    return AppPrices::doubleToString(reais, compact);
}

QString Formats::moneyText(qint64 cents) const
{
    return MoneyEntry::text(cents);
}

QString Formats::moneyEdit(const QString &previous, const QString &edited) const
{
    return MoneyEntry::edit(previous, edited);
}

QString Formats::dateTime(const QVariant &moment) const
{
    const auto t = toDateTime(moment);
    return t ? AppDates::dateTimeToString(*t) : QString();
}

QString Formats::date(const QVariant &moment) const
{
    const auto day = toDate(moment);
    return day ? AppDates::dateToString(*day) : QString();
}

QString Formats::time(const QVariant &moment) const
{
    const auto t = toDateTime(moment);
    return t ? AppDates::timeToString(*t) : QString();
}

QString Formats::period(const QVariant &start, const QVariant &end) const
{
    // An unreadable end counts as not given. The current time is taken at each call, so "Hoje"
    // does not update by itself.
    return AppDates::formatPeriod(toDateTime(start), toDateTime(end)).value_or(QString());
}

QColor Formats::periodColor(const QVariant &start, const QVariant &end) const
{
    // The theme is read once here, and the returned colour does not follow later changes.
    return AppDates::periodColorValue(AppDates::getPeriodColor(toDateTime(start), toDateTime(end)),
                                      Theme::instance()->dark());
}

QString Formats::phone(const QString &text) const
{
    return PhoneInputFormatter::format(text);
}

QString Formats::timeInput(const QString &text) const
{
    return TimeInputFormatter::format(text);
}

QString Formats::dateInput(const QString &text) const
{
    return DateEntry::format(text);
}

QVariant Formats::parseDate(const QString &text) const
{
    const auto day = DateEntry::parse(text);
    return day ? fromDate(*day) : QVariant();
}

QString Formats::counter(int index, int total) const
{
    // Index 2 of 7 gives "3 / 7".
    return QStringLiteral("%1 / %2").arg(index + 1).arg(total);
}
