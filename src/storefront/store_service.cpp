/*
 * Coroutines that call the catalog endpoints for the store, places, availabilities and coupons and
 * turn the replies into records. Each one awaits the response, checks the status, and only then
 * parses the body. Most pass an unexpected status to ensureStatus, but place search and geocoding
 * answer it with an empty result, and saveStore builds its own exception. Saves return the record
 * parsed from the reply, not the form that was sent. Arguments are taken by value, so the
 * coroutine keeps its own copies while it is suspended.
 */
#include "storefront/store_service.h"

#include "core/json_reader.h"
#include "core/json_writer.h"
#include "storefront/store_json.h"

#include <QJsonArray>

// The domain is handed to StoreSettings::fromJson by both getStore and saveStore. They read it
// after their co_await, so the service must outlive a running call.
StoreService::StoreService(QString defaultDomain) : m_defaultDomain(std::move(defaultDomain)) {}

QCoro::Task<StoreSettings> StoreService::getStore()
{
    const HttpResponse response = co_await get(QStringLiteral("catalog/store"));
    ensureStatus(response, {200});
    const QJsonObject body = JsonRead::object(response.requireJson(), QStringLiteral("store"));
    co_return StoreSettings::fromJson(body, m_defaultDomain);
}

std::optional<QString> StoreService::saveMessage(const HttpResponse &response)
{
    // Looks for the text to show for a failed save: first the body's own message, then its errors
    // value written out as JSON text. A body that is not an object, or has neither, gives none.
    const QJsonValue body = response.json();
    if (!body.isObject())
        return std::nullopt;
    if (const auto message = bodyMessage(response))
        return message;
    const QJsonValue errors = body.toObject().value(QStringLiteral("errors"));
    if (errors.isUndefined() || errors.isNull())
        return std::nullopt;
    return QString::fromUtf8(jsonText(errors));
}

QCoro::Task<StoreSettings> StoreService::saveStore(QJsonObject section, std::optional<PickedImage> logo,
                                                   std::optional<PickedImage> cover)
{
    HttpResponse response;
    // Files need a multipart body, where the section must be flattened into form fields; without
    // an image the section goes as it is. Both forms post to the same address, and either image
    // may be sent alone.
    if (logo || cover) {
        MultipartBody body;
        body.fields = flattenFormFields(section);
        if (logo)
            body.files.append({QStringLiteral("logo"), logo->fileName, logo->bytes});
        if (cover)
            body.files.append({QStringLiteral("cover"), cover->fileName, cover->bytes});
        response = co_await postMultipart(QStringLiteral("catalog/store"), body);
    } else {
        response = co_await post(QStringLiteral("catalog/store"), section);
    }
    // Only 200 counts as saved. The status is checked here and not with ensureStatus so that the
    // text found by saveMessage reaches the exception.
    if (response.status != 200)
        throw defaultException(saveMessage(response));
    const QJsonObject json = JsonRead::object(response.requireJson(), QStringLiteral("store"));
    co_return StoreSettings::fromJson(json, m_defaultDomain);
}

QCoro::Task<QList<PlaceSuggestion>> StoreService::searchPlaces(QString text, QString sessionToken)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), text);
    query.addQueryItem(QStringLiteral("session_token"), sessionToken);
    const HttpResponse response = co_await get(QStringLiteral("catalog/places/search"), query);
    QList<PlaceSuggestion> out;
    // A failed search looks the same to the caller as one without matches. This covers only the
    // status: a 200 reply without a results list still throws.
    if (response.status != 200)
        co_return out;
    const QJsonObject body = JsonRead::object(response.requireJson(), QStringLiteral("places"));
    for (const QJsonValue &value : StoreJson::list(body, QStringLiteral("results"), true))
        out.append(PlaceSuggestion::fromJson(StoreJson::element(value, QStringLiteral("results"))));
    co_return out;
}

// In contrast to searchPlaces, a status other than 200 is not turned into an empty result here.
QCoro::Task<PlaceDetails> StoreService::placeDetails(QString placeId, QString sessionToken)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("place_id"), placeId);
    query.addQueryItem(QStringLiteral("session_token"), sessionToken);
    const HttpResponse response = co_await get(QStringLiteral("catalog/places/details"), query);
    ensureStatus(response, {200});
    co_return PlaceDetails::fromJson(JsonRead::object(response.requireJson(), QStringLiteral("place")));
}

QCoro::Task<std::optional<PlaceDetails>> StoreService::geocode(QString address)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("address"), address);
    const HttpResponse response = co_await get(QStringLiteral("catalog/places/geocode"), query);
    // None means the lookup got another status than 200; a 200 reply that cannot be read still
    // throws.
    if (response.status != 200)
        co_return std::nullopt;
    PlaceDetails details =
        PlaceDetails::fromJson(JsonRead::object(response.requireJson(), QStringLiteral("place")));
    // Set after parsing so that it replaces whatever fromJson put there; every geocoded place is
    // reported as having a number.
    details.hasNumber = true;
    co_return details;
}

QCoro::Task<QList<StoreAvailability>> StoreService::getAvailabilities()
{
    const HttpResponse response = co_await get(QStringLiteral("catalog/availabilities"));
    ensureStatus(response, {200});
    const QJsonObject body = JsonRead::object(response.requireJson(), QStringLiteral("availabilities"));
    QList<StoreAvailability> out;
    // The list is required, and a single malformed entry fails the whole call; no partial list is
    // returned.
    for (const QJsonValue &value : StoreJson::list(body, QStringLiteral("availabilities"), true))
        out.append(StoreAvailability::fromJson(StoreJson::element(value, QStringLiteral("availabilities"))));
    co_return out;
}

QCoro::Task<StoreAvailability> StoreService::saveAvailability(QJsonObject form, std::optional<qint64> id)
{
    HttpResponse response;
    // An id means update with PUT, no id means create with POST. The test is for presence, so an
    // id of 0 also updates. Both 200 and 201 are accepted whichever request was made.
    if (id)
        response = co_await put(QStringLiteral("catalog/availabilities/%1").arg(*id), form);
    else
        response = co_await post(QStringLiteral("catalog/availabilities"), form);
    ensureStatus(response, {200, 201});
    co_return StoreAvailability::fromJson(
        JsonRead::object(response.requireJson(), QStringLiteral("availability")));
}

QCoro::Task<> StoreService::deleteAvailability(qint64 id)
{
    const HttpResponse response =
        co_await deleteResource(QStringLiteral("catalog/availabilities/%1").arg(id));
    // Only the status is checked; the reply's body is not read.
    ensureStatus(response, {200});
}

// The first part holds the coupons and the second the value and label of each available type, both
// in the order of the reply.
QCoro::Task<QPair<QList<StoreCoupon>, LabelledValues>> StoreService::getCoupons()
{
    const HttpResponse response = co_await get(QStringLiteral("catalog/coupons"));
    ensureStatus(response, {200});
    const QJsonObject body = JsonRead::object(response.requireJson(), QStringLiteral("coupons"));
    QPair<QList<StoreCoupon>, LabelledValues> out;
    for (const QJsonValue &value : StoreJson::list(body, QStringLiteral("coupons"), true))
        out.first.append(StoreCoupon::fromJson(StoreJson::element(value, QStringLiteral("coupons"))));
    // Unlike coupons, this list may be absent or null and then leaves the second part empty. An
    // entry that is present must have both value and label as texts, or the whole call fails.
    for (const QJsonValue &value : StoreJson::list(body, QStringLiteral("available_types"), false)) {
        const QJsonObject type = StoreJson::element(value, QStringLiteral("available_types"));
        out.second.append({StoreJson::requireText(type, QStringLiteral("value")),
                           StoreJson::requireText(type, QStringLiteral("label"))});
    }
    co_return out;
}

QCoro::Task<StoreCoupon> StoreService::saveCoupon(QJsonObject form, std::optional<qint64> id)
{
    HttpResponse response;
    // Same choice as in saveAvailability: PUT to the existing coupon when an id is given,
    // otherwise POST to create one.
    if (id)
        response = co_await put(QStringLiteral("catalog/coupons/%1").arg(*id), form);
    else
        response = co_await post(QStringLiteral("catalog/coupons"), form);
    ensureStatus(response, {200, 201});
    co_return StoreCoupon::fromJson(JsonRead::object(response.requireJson(), QStringLiteral("coupon")));
}

QCoro::Task<> StoreService::deleteCoupon(qint64 id)
{
    const HttpResponse response = co_await deleteResource(QStringLiteral("catalog/coupons/%1").arg(id));
    ensureStatus(response, {200});
}
