/*
 * Reads the store's JSON body into StoreSettings and writes opening hours, delivery areas and
 * payment methods back as JSON. StoreSettings::fromJson drives the read: it takes four required
 * nested objects first, then fills scalars, and passes list entries to the fromJson of the smaller
 * types. The field readers come from StoreJson, and nothing here catches what they throw, so one
 * faulty value ends the whole read. The remaining methods only derive answers from fields already
 * filled. Weekday keys and labels are two constant lists matched by position.
 */
#include "storefront/store_settings.h"

#include "storefront/store_json.h"

using namespace StoreJson;

namespace Weekdays {

// The order matters beyond display: name() uses a key's position here to pick its label, so both
// lists must keep the same order and length.
const QStringList &keys()
{
    // Built once on the first call, which is what makes returning a reference valid.
    static const QStringList days{QStringLiteral("monday"),    QStringLiteral("tuesday"),
                                  QStringLiteral("wednesday"), QStringLiteral("thursday"),
                                  QStringLiteral("friday"),    QStringLiteral("saturday"),
                                  QStringLiteral("sunday")};
    return days;
}

QString name(const QString &key)
{
    static const QStringList names{QStringLiteral("Segunda"), QStringLiteral("Terça"),
                                   QStringLiteral("Quarta"),  QStringLiteral("Quinta"),
                                   QStringLiteral("Sexta"),   QStringLiteral("Sábado"),
                                   QStringLiteral("Domingo")};
    // The match is exact and case-sensitive: "tuesday" is at index 1 and gives "Terça", while
    // "Tuesday" gives -1 and comes back unchanged.
    const qsizetype index = keys().indexOf(key);
    return index < 0 ? key : names.at(index);
}

QString shortName(const QString &key)
{
    // Cuts before lowering, so "Sábado" becomes "sáb". A key that is not a day is shortened too:
    // "holiday" gives "hol".
    return name(key).left(3).toLower();
}

} // namespace Weekdays

StoreHour StoreHour::fromJson(const QJsonObject &json)
{
    // Filled by position, so these three must stay in the order in which StoreHour declares its
    // members.
    return {requireText(json, QStringLiteral("day_of_week")), requireText(json, QStringLiteral("start_time")),
            requireText(json, QStringLiteral("end_time"))};
}

QJsonObject StoreHour::toJson() const
{
    return {{QStringLiteral("day_of_week"), dayOfWeek},
            {QStringLiteral("start_time"), startTime},
            {QStringLiteral("end_time"), endTime}};
}

bool StoreHour::crossesMidnight() const
{
    // Comparing texts gives clock order only for zero-padded times. "02:00" sorts before "18:00",
    // so 18:00 to 02:00 crosses; an unpadded "9:00" would sort after "18:00", and 9:00 to 18:00
    // would count as crossing as well.
    return !(endTime > startTime);
}

// An entry without a kind is read as a neighbourhood rule, and one without an active flag as
// active.
DeliveryArea DeliveryArea::fromJson(const QJsonObject &json)
{
    DeliveryArea area;
    area.kind = text(json, QStringLiteral("kind"), QStringLiteral("neighborhood"));
    area.maxDistanceKm = number(json, QStringLiteral("max_distance_km"));
    area.neighborhood = text(json, QStringLiteral("neighborhood"));
    area.city = text(json, QStringLiteral("city"));
    // A missing fee becomes 0, whereas a missing minimum order or delivery time stays without a
    // value, so "not set" remains distinct from zero.
    area.feeCents = integer(json, QStringLiteral("fee_cents"), 0);
    area.minOrderCents = integer(json, QStringLiteral("min_order_cents"));
    area.deliveryMinutes = integer(json, QStringLiteral("delivery_minutes"));
    area.active = boolean(json, QStringLiteral("active"), true);
    return area;
}

QJsonObject DeliveryArea::toJson() const
{
    // The kind is written exactly as held, so a kind that neither distanceBands() nor
    // neighborhoods() recognises is still sent back.
    return {{QStringLiteral("kind"), kind},
            {QStringLiteral("max_distance_km"), orNull(maxDistanceKm)},
            {QStringLiteral("neighborhood"), orNull(neighborhood)},
            {QStringLiteral("city"), orNull(city)},
            {QStringLiteral("fee_cents"), feeCents},
            {QStringLiteral("min_order_cents"), orNull(minOrderCents)},
            {QStringLiteral("delivery_minutes"), orNull(deliveryMinutes)},
            {QStringLiteral("active"), active}};
}

StorePaymentMethod StorePaymentMethod::fromJson(const QJsonObject &json)
{
    StorePaymentMethod method;
    // The method key is the one required field; label and instructions may be absent.
    method.method = requireText(json, QStringLiteral("method"));
    method.label = text(json, QStringLiteral("label"));
    method.instructions = text(json, QStringLiteral("instructions"));
    method.active = boolean(json, QStringLiteral("active"), true);
    return method;
}

QJsonObject StorePaymentMethod::toJson() const
{
    return {{QStringLiteral("method"), method},
            {QStringLiteral("label"), orNull(label)},
            {QStringLiteral("instructions"), orNull(instructions)},
            {QStringLiteral("active"), active}};
}

Activation Activation::fromJson(const QJsonObject &json)
{
    Activation activation;
    activation.published = boolean(json, QStringLiteral("published"), false);
    activation.canPublish = boolean(json, QStringLiteral("can_publish"), false);
    integer(json, QStringLiteral("done_count"), 0); // checked, not kept
    integer(json, QStringLiteral("total"), 0);
    // The list itself is required, but it may be empty, and then nothing is pending.
    for (const QJsonValue &value : list(json, QStringLiteral("steps"), true)) {
        const QJsonObject step = element(value, QStringLiteral("steps"));
        // A step without a "done" flag counts as not done, so it shows up in pending().
        activation.steps.append({requireText(step, QStringLiteral("key")),
                                 requireText(step, QStringLiteral("label")),
                                 boolean(step, QStringLiteral("done"), false)});
    }
    return activation;
}

// Returns copies in the backend's order.
QList<ActivationStep> Activation::pending() const
{
    QList<ActivationStep> out;
    for (const ActivationStep &step : steps)
        if (!step.done)
            out.append(step);
    return out;
}

bool Activation::publishedIncomplete() const
{
    return published && !pending().isEmpty();
}

bool Activation::shouldShow() const
{
    // An unpublished store shows this even with no step pending; a published one only while a step
    // is open. Published with 0 pending gives false, published with 1 pending gives true.
    return published ? publishedIncomplete() : true;
}

namespace {

// Keeps the backend's order and any repeated values, since the result is a list of pairs and not a
// keyed map.
LabelledValues labelled(const QJsonObject &json, const QString &key, bool required)
{
    LabelledValues out;
    for (const QJsonValue &value : list(json, key, required)) {
        const QJsonObject entry = element(value, key);
        out.append(
            {requireText(entry, QStringLiteral("value")), requireText(entry, QStringLiteral("label"))});
    }
    return out;
}

// Serves both the store's own hours and the takeout hours; "required" passes on whether the list
// may be absent.
QList<StoreHour> hoursOf(const QJsonObject &json, const QString &key, bool required)
{
    QList<StoreHour> out;
    for (const QJsonValue &value : list(json, key, required))
        out.append(StoreHour::fromJson(element(value, key)));
    return out;
}

} // namespace

StoreSettings StoreSettings::fromJson(const QJsonObject &json, const QString &defaultDomain)
{
    // These four come first, so a body lacking one fails before any field is read. The result is
    // built in a local, and a failure never hands out half-filled settings.
    const QJsonObject merchant = requireObject(json, QStringLiteral("merchant"));
    const QJsonObject profile = requireObject(json, QStringLiteral("profile"));
    const QJsonObject channel = requireObject(json, QStringLiteral("channel"));
    const QJsonObject takeout = requireObject(json, QStringLiteral("takeout"));

    StoreSettings s;
    s.name = text(merchant, QStringLiteral("name"), QString());
    // Stays optional, unlike the name, which falls back to an empty text; storefrontUrl() relies
    // on this to tell that there is no link name.
    s.slug = text(merchant, QStringLiteral("slug"));
    s.storefrontDomain = text(merchant, QStringLiteral("storefront_domain"), defaultDomain);
    s.timezone = text(merchant, QStringLiteral("timezone"), QStringLiteral("America/Sao_Paulo"));

    s.description = text(profile, QStringLiteral("description"));
    s.notice = text(profile, QStringLiteral("notice"));
    s.noticeUntil = dateTime(profile, QStringLiteral("notice_until"));
    s.noticeActive = strictTrue(profile, QStringLiteral("notice_active"));
    s.brandColor = text(profile, QStringLiteral("brand_color"));
    s.logoUrl = text(profile, QStringLiteral("logo_url"));
    s.coverUrl = text(profile, QStringLiteral("cover_url"));
    s.phone = text(profile, QStringLiteral("phone"));
    s.whatsapp = text(profile, QStringLiteral("whatsapp"));
    s.latitude = number(profile, QStringLiteral("latitude"));
    s.longitude = number(profile, QStringLiteral("longitude"));
    s.formattedAddress = text(profile, QStringLiteral("formatted_address"));

    // Not required, unlike the available payment methods read at the end.
    s.availableTimezones = labelled(json, QStringLiteral("available_timezones"), false);

    s.minOrderCents = integer(channel, QStringLiteral("min_order_cents"), 0);
    // Has no default, so an unset preparation time is not mistaken for 0 minutes.
    s.preparationMinutes = integer(channel, QStringLiteral("preparation_minutes"));
    s.acceptsScheduling = strictTrue(channel, QStringLiteral("accepts_scheduling"));
    s.deliveryMinutes = integer(channel, QStringLiteral("delivery_minutes"));
    s.deliveryFeeMode = text(channel, QStringLiteral("delivery_fee_mode"), QStringLiteral("neighborhood"));
    s.courierExtraFeeCents = integer(channel, QStringLiteral("courier_extra_fee_cents"), 0);

    s.courierAvailable = boolean(json, QStringLiteral("courier_available"), false);
    s.mapsAvailable = boolean(json, QStringLiteral("maps_available"), false);
    const QJsonValue activation = json.value(QStringLiteral("activation"));
    // Without this object the optional stays empty, which callers can tell apart from an
    // activation that has no steps.
    if (!missing(activation))
        s.activation = Activation::fromJson(element(activation, QStringLiteral("activation")));

    s.takeoutEnabled = boolean(takeout, QStringLiteral("enabled"), false);
    s.takeoutMinOrderCents = integer(takeout, QStringLiteral("min_order_cents"), 0);
    s.takeoutPreparationMinutes = integer(takeout, QStringLiteral("preparation_minutes"));
    // Takeout hours may be left out, while the store's own hours below must be present.
    s.takeoutHours = hoursOf(takeout, QStringLiteral("hours"), false);

    s.hours = hoursOf(json, QStringLiteral("hours"), true);
    for (const QJsonValue &value : list(json, QStringLiteral("delivery_areas"), true))
        s.deliveryAreas.append(DeliveryArea::fromJson(element(value, QStringLiteral("delivery_areas"))));
    for (const QJsonValue &value : list(json, QStringLiteral("payment_methods"), true))
        s.paymentMethods.append(
            StorePaymentMethod::fromJson(element(value, QStringLiteral("payment_methods"))));
    s.isOpen = boolean(json, QStringLiteral("is_open"), false);
    s.nextOpeningAt = dateTime(json, QStringLiteral("next_opening_at"));
    s.availablePaymentMethods = labelled(json, QStringLiteral("available_payment_methods"), true);
    return s;
}

// Keeps the backend's order without sorting by distance, and includes inactive areas. An area of
// any other kind appears neither here nor in neighborhoods().
QList<DeliveryArea> StoreSettings::distanceBands() const
{
    QList<DeliveryArea> out;
    for (const DeliveryArea &area : deliveryAreas)
        if (area.kind == QLatin1String("radius"))
            out.append(area);
    return out;
}

QList<DeliveryArea> StoreSettings::neighborhoods() const
{
    QList<DeliveryArea> out;
    for (const DeliveryArea &area : deliveryAreas)
        if (area.kind == QLatin1String("neighborhood"))
            out.append(area);
    return out;
}

bool StoreSettings::hasNotice() const
{
    // An empty text counts as no notice, the same as a missing one.
    return notice && !notice->isEmpty();
}

bool StoreSettings::hasExpiredNotice() const
{
    // Goes by the backend's flag and not by comparing noticeUntil with the local clock, so a
    // notice whose flag is false counts as expired even without an end time.
    return hasNotice() && !noticeActive;
}

QString StoreSettings::storefrontUrl() const
{
    if (!slug || slug->isEmpty())
        return {};
    // Passing both values in one arg() call replaces them in a single pass, so a "%2" inside the
    // slug would stay as text.
    return QStringLiteral("https://%1.%2").arg(*slug, storefrontDomain);
}
