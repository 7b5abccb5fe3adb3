/*
 * Reads availabilities and coupons from JSON, writes their forms back, and builds the short
 * Portuguese lines that describe them. Reading goes through the StoreJson helpers, so a badly
 * typed field usually fails the whole record. Writing leaves out what is only read, such as ids,
 * usage counts and the coupon report. Amounts stay in integer cents throughout and become text
 * only in storeReais, while dates are written as plain calendar days by calendarDate.
 */
#include "storefront/store_offers.h"

#include "storefront/store_json.h"

#include <QJsonArray>

using namespace StoreJson;

QString storeReais(qint64 cents)
{
    // The sign is split off first so that division and remainder work on a positive amount.
    // Without this, -5 cents would lose its sign in the reais part, as -5 / 100 is 0; here it
    // gives "R$ -0,05". The cents are padded to two digits, so 1205 gives "R$ 12,05".
    const bool negative = cents < 0;
    const qint64 magnitude = negative ? -cents : cents;
    return QStringLiteral("R$ %1%2,%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QJsonValue calendarDate(const std::optional<QDate> &date)
{
    // An invalid date is treated like none, so it goes out as null and not as an empty text.
    if (!date || !date->isValid())
        return QJsonValue::Null;
    return date->toString(QStringLiteral("yyyy-MM-dd"));
}

namespace {

std::optional<QDate> dayOf(const std::optional<QDateTime> &moment)
{
    // Takes the day in the moment's own time zone, without converting; the time of day is dropped.
    return moment ? std::optional(moment->date()) : std::nullopt;
}

QString plural(qint64 n, const char *one, const char *many)
{
    // Only exactly 1 takes the singular, so 0 reads as plural. The words are decoded as UTF-8.
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

} // namespace

StoreAvailability StoreAvailability::fromJson(const QJsonObject &json)
{
    StoreAvailability a;
    a.id = integer(json, QStringLiteral("id"));
    a.name = text(json, QStringLiteral("name"), QString());
    a.startDate = dateTime(json, QStringLiteral("start_date"));
    a.endDate = dateTime(json, QStringLiteral("end_date"));
    for (const QJsonValue &value : list(json, QStringLiteral("hours"), false))
        a.hours.append(StoreHour::fromJson(element(value, QStringLiteral("hours"))));
    // used_by may be absent or null, and then both counts keep their 0. When present it must be an
    // object.
    const QJsonValue usedBy = json.value(QStringLiteral("used_by"));
    if (!missing(usedBy)) {
        const QJsonObject used = element(usedBy, QStringLiteral("used_by"));
        a.usedByItems = integer(used, QStringLiteral("items"), 0);
        a.usedByCategories = integer(used, QStringLiteral("categories"), 0);
    }
    return a;
}

QJsonObject StoreAvailability::toJson() const
{
    // This local hides StoreJson::list for the rest of the method. Empty hours are sent as an
    // empty array, not left out.
    QJsonArray list;
    for (const StoreHour &hour : hours)
        list.append(hour.toJson());
    return {{QStringLiteral("name"), name.trimmed()},
            {QStringLiteral("start_date"), calendarDate(dayOf(startDate))},
            {QStringLiteral("end_date"), calendarDate(dayOf(endDate))},
            {QStringLiteral("hours"), list}};
}

QString StoreAvailability::resumo() const
{
    // No hours at all means no weekly limit, which differs from hours that match no known weekday;
    // those end in "Nenhum dia marcado" below.
    if (hours.isEmpty())
        return QStringLiteral("Todos os dias, o dia inteiro");
    QStringList texts;
    bool any = false;
    // Each weekday gets one entry in texts, empty when it has no hours, so that texts and
    // Weekdays::keys() share the same index. Hours with an unknown day name are skipped. Within a
    // day the intervals keep the order they have in hours.
    for (const QString &day : Weekdays::keys()) {
        QStringList intervals;
        for (const StoreHour &hour : hours)
            if (hour.dayOfWeek == day)
                intervals.append(hour.startTime + QStringLiteral("–") + hour.endTime);
        any = any || !intervals.isEmpty();
        texts.append(intervals.join(QStringLiteral(", ")));
    }
    if (!any)
        return QStringLiteral("Nenhum dia marcado");
    QStringList groups;
    const QStringList &days = Weekdays::keys();
    for (int i = 0; i < days.size();) {
        if (texts[i].isEmpty()) {
            ++i;
            continue;
        }
        int last = i;
        // Extends the run while the next day has exactly the same text. If days 0 to 4 all read
        // "11:00–15:00", last stops at 4, one group covers them and i resumes at 5. Days with the
        // same intervals in another order do not merge, and a run does not wrap from the last day
        // to the first.
        while (last + 1 < days.size() && texts[last + 1] == texts[i])
            ++last;
        QString group = Weekdays::shortName(days[i]);
        if (last > i)
            group += QStringLiteral(" a ") + Weekdays::shortName(days[last]);
        groups.append(group + QLatin1Char(' ') + texts[i]);
        i = last + 1;
    }
    return groups.join(QStringLiteral(" · "));
}

QString StoreAvailability::usageLine() const
{
    QStringList parts;
    if (usedByItems > 0)
        parts.append(plural(usedByItems, "produto", "produtos"));
    if (usedByCategories > 0)
        parts.append(plural(usedByCategories, "categoria", "categorias"));
    return parts.isEmpty() ? QString() : QStringLiteral("Em uso em ") + parts.join(QStringLiteral(" e "));
}

StoreCoupon StoreCoupon::fromJson(const QJsonObject &json)
{
    StoreCoupon c;
    c.id = integer(json, QStringLiteral("id"));
    c.code = text(json, QStringLiteral("code"), QString());
    // A coupon without a type is read as a fixed amount.
    c.type = text(json, QStringLiteral("type"), QStringLiteral("fixed"));
    c.valueCents = integer(json, QStringLiteral("value_cents"));
    c.percent = integer(json, QStringLiteral("percent"));
    c.maxDiscountCents = integer(json, QStringLiteral("max_discount_cents"));
    c.minOrderCents = integer(json, QStringLiteral("min_order_cents"));
    c.startsAt = dateTime(json, QStringLiteral("starts_at"));
    c.endsAt = dateTime(json, QStringLiteral("ends_at"));
    c.maxUses = integer(json, QStringLiteral("max_uses"));
    // The three flags read as false when absent or of a wrong type, so a coupon counts as active
    // only on an explicit true.
    c.oncePerCustomer = strictTrue(json, QStringLiteral("once_per_customer"));
    c.firstOrderOnly = strictTrue(json, QStringLiteral("first_order_only"));
    c.active = strictTrue(json, QStringLiteral("active"));
    c.uses = integer(json, QStringLiteral("uses"), 0);
    const QJsonValue report = json.value(QStringLiteral("report"));
    if (!missing(report)) {
        const QJsonObject r = element(report, QStringLiteral("report"));
        // The values are matched to CouponReport by position, so their order must follow its field
        // order. All are qint64, and a swap would still compile.
        c.report = {integer(r, QStringLiteral("usos"), 0), integer(r, QStringLiteral("desconto_cents"), 0),
                    integer(r, QStringLiteral("receita_cents"), 0), integer(r, QStringLiteral("novos"), 0),
                    integer(r, QStringLiteral("voltaram"), 0)};
    }
    return c;
}

bool StoreCoupon::ehPercentual() const
{
    return type == QLatin1String("percent");
}

bool StoreCoupon::ehFreteGratis() const
{
    return type == QLatin1String("free_delivery");
}

QString StoreCoupon::resumo() const
{
    // A type that is neither free delivery nor percent falls through to the fixed amount at the
    // end, the same rule CouponDraft::toJson uses.
    if (ehFreteGratis())
        return QStringLiteral("Frete grátis");
    if (ehPercentual()) {
        QString text = QStringLiteral("%1%").arg(percent.value_or(0));
        // The cap is shown whenever it is present: 10 percent with a cap of 2000 cents gives "10%
        // até R$ 20,00".
        if (maxDiscountCents)
            text += QStringLiteral(" até ") + storeReais(*maxDiscountCents);
        return text;
    }
    return storeReais(valueCents.value_or(0));
}

QString StoreCoupon::detailsLine() const
{
    QStringList parts;
    // A minimum of 0 counts as no minimum. The test also ensures the optional holds a value before
    // it is read below.
    if (minOrderCents.value_or(0) > 0)
        parts.append(QStringLiteral("mín. ") + storeReais(*minOrderCents));
    if (firstOrderOnly)
        parts.append(QStringLiteral("1ª compra"));
    if (oncePerCustomer)
        parts.append(QStringLiteral("1 por cliente"));
    // Tests presence, not size, so a limit of 0 is still shown, as "0/0 usos" for an unused
    // coupon.
    if (maxUses)
        parts.append(QStringLiteral("%1/%2 usos").arg(uses).arg(*maxUses));
    if (endsAt)
        parts.append(QStringLiteral("até ") + endsAt->toString(QStringLiteral("dd/MM")));
    return parts.join(QStringLiteral(" · "));
}

QString StoreCoupon::numbersLine() const
{
    // Relies on the report's count, not on the uses field that detailsLine shows; the two are read
    // from separate keys.
    if (report.usos <= 0)
        return {};
    QStringList parts{plural(report.usos, "uso", "usos"),
                      storeReais(report.descontoCents) + QStringLiteral(" em desconto"),
                      storeReais(report.receitaCents) + QStringLiteral(" em vendas")};
    if (report.novos > 0)
        parts.append(plural(report.novos, "cliente novo", "clientes novos"));
    return parts.join(QStringLiteral(" · "));
}

QString StoreCoupon::returnedTag() const
{
    // A count of 0 still gives a text, "0 voltaram depois".
    return report.voltaram == 1 ? QStringLiteral("1 voltou depois")
                                : QStringLiteral("%1 voltaram depois").arg(report.voltaram);
}

QJsonObject CouponDraft::toJson() const
{
    const bool isPercent = type == QLatin1String("percent");
    // Any type other than percent and free delivery counts as fixed and sends value_cents.
    const bool isFixed = !isPercent && type != QLatin1String("free_delivery");
    bool percentOk = false;
    // An empty or non-integer text leaves percentOk false and is sent as null, not as 0: " 10 "
    // gives 10, while "10,5" gives null. The usage limit below follows the same rule.
    const qint64 percentValue = percent.trimmed().toLongLong(&percentOk);
    bool usesOk = false;
    const qint64 uses = maxUses.trimmed().toLongLong(&usesOk);
    return {{QStringLiteral("code"), code.trimmed()},
            {QStringLiteral("type"), type},
            {QStringLiteral("value_cents"), isFixed ? orNull(valueCents) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("percent"),
             isPercent && percentOk ? QJsonValue(percentValue) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("max_discount_cents"),
             isPercent ? orNull(maxDiscountCents) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("min_order_cents"), orNull(minOrderCents)},
            {QStringLiteral("starts_at"), calendarDate(startsAt)},
            {QStringLiteral("ends_at"), calendarDate(endsAt)},
            {QStringLiteral("max_uses"), usesOk ? QJsonValue(uses) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("once_per_customer"), oncePerCustomer},
            {QStringLiteral("first_order_only"), firstOrderOnly},
            {QStringLiteral("active"), active}};
}
