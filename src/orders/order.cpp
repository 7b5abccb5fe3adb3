/*
 * Turns the backend's JSON into Order values and writes the reduced form that goes back. A list
 * body is walked once with a cursor, and each element goes through Order::read; a single
 * QJsonObject is first turned into text and takes the same path, so both follow the same rules.
 * Order::read gathers members in whatever order they come, then checks the required ones, and only
 * then derives the values that depend on several members. Broken JSON and broken order rules
 * travel as different exceptions, and only the first leads to a second attempt through Qt's
 * parser.
 */
#include "orders/order.h"

#include "orders/order_json.h"

#include <QJsonDocument>

#include <algorithm>

using namespace JsonRecord;
using namespace OrderJson;

namespace {

// Unknown stages never fail a read: they are over as far as the desk knows.
OrderStatusEnum readStatus(const QString &name)
{
    return OrderStatuses::fromName(name).value_or(OrderStatusEnum::concluded);
}

std::optional<DeliveryAddress> readAddress(JsonCursor &in, QByteArrayView key)
{
    // A null must still be consumed with readLiteral, or the cursor would stay on it when the next
    // member is read.
    if (in.peek() == JsonCursor::Kind::Null) {
        in.readLiteral();
        return std::nullopt;
    }
    return DeliveryAddress::read(in, key);
}

// The value's text form as a whole number; 0 when it is not one.
qint64 readCount(JsonCursor &in)
{
    const JsonCursor::Mark start = in.mark();
    const JsonCursor::Kind kind = in.peek();
    // The two fast paths cover whole numbers and strings of digits; whatever they turn down is
    // read again through textForm.
    if (kind == JsonCursor::Kind::Number) {
        const JsonCursor::Number number = in.readNumber();
        if (number.whole) {
            return *number.whole;
        }
    } else if (kind == JsonCursor::Kind::String) {
        bool plain = false;
        const QByteArrayView raw = in.readPlainString(plain);
        // The limit of 18 digits keeps the value inside qint64, whose largest value has 19. The
        // empty text is excluded by name because all_of is true for an empty range.
        if (plain && !raw.isEmpty() && raw.size() <= 18 &&
            std::all_of(raw.begin(), raw.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return raw.toLongLong();
        }
    }
    // The attempts above may have consumed the value, so the cursor returns to its start before
    // the slower reading.
    in.rewind(start);
    bool counted = false;
    const qint64 count = textForm(in).toLongLong(&counted);
    return counted ? count : 0;
}

Customer readCustomer(JsonCursor &in, QByteArrayView key)
{
    // A null gives the same customer as a missing key, since the field's default is also
    // consumidor().
    if (in.peek() == JsonCursor::Kind::Null) {
        in.readLiteral();
        return Customer::consumidor();
    }
    return Customer::read(in, key);
}

// The orders of a list, each read whole; the first one that breaks a rule
// fails the list, once the rest of the text is known to be JSON (a body that
// is not JSON fails as such, whatever its orders hold).
QList<Order> readList(QByteArrayView text, const QDateTime &now)
{
    JsonCursor in(text, JsonCursor::kQtLimits);
    switch (in.peek()) {
    case JsonCursor::Kind::Array:
        break;
    case JsonCursor::Kind::Object:
        // The object is read to its end before it is refused, so text that is not JSON is reported
        // as a syntax error and not as a wrong kind of list.
        in.skipValue();
        in.finish();
        throw JsonParseError(QStringLiteral("Lista de pedidos inválida"));
    default:
        in.fail("esperado um objeto ou uma lista");
    }
    QList<Order> orders;
    std::optional<JsonParseError> fault;
    for (JsonCursor::Elements elements(in); elements.next();) {
        // After the first fault the remaining elements are still parsed, only not kept, so a
        // syntax error further on takes precedence over the fault.
        if (fault) {
            in.skipValue();
            continue;
        }
        const JsonCursor::Mark start = in.mark();
        try {
            if (in.peek() != JsonCursor::Kind::Object) {
                fail("orders", "um objeto");
            }
            // The append happens only once read has returned, so a half-read order never enters
            // the list.
            orders.append(Order::read(in, now));
        } catch (const JsonSyntaxError &) {
            // This handler has to stand before the JsonParseError one: a syntax error must leave
            // at once and reach the fallback in listFromJson, not be stored as an order's fault.
            throw;
        } catch (const JsonParseError &error) {
            fault = error;
            // The failure may have left the cursor anywhere inside the element. Going back to its
            // start and skipping it whole puts the loop at the next element.
            in.rewind(start);
            in.skipValue();
        }
    }
    in.finish();
    // Thrown only after finish, so text left over behind the list is reported first.
    if (fault) {
        throw *fault;
    }
    return orders;
}

} // namespace

Order Order::fromJson(const QJsonObject &json, const QDateTime &now)
{
    return readWhole(textOf(json), [&now](JsonCursor &in) { return read(in, now); });
}

QList<Order> Order::listFromJson(QByteArrayView body, const QDateTime &now)
{
    try {
        return readList(body, now);
    } catch (const JsonSyntaxError &) {
        // Qt's parser takes a few texts beyond the JSON grammar (a byte order
        // mark, "1.", raw control characters in texts): what it takes is
        // read from its own writing of it.
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(body.toByteArray(), &error);
        if (error.error != QJsonParseError::NoError) {
            // Rethrows the cursor's own syntax error, not Qt's, when Qt refuses the body too. An
            // order that breaks a rule never gets here, as only JsonSyntaxError is caught.
            throw;
        }
        return readList(document.toJson(QJsonDocument::Compact), now);
    }
}

Order Order::read(JsonCursor &in, const QDateTime &now)
{
    Order o;
    // These flags exist because the fields have usable defaults (an empty displayId, the created
    // status), which cannot show that the key was absent. order_type and is_scheduled use
    // optionals for the same purpose.
    bool hasDisplayId = false;
    bool hasStatus = false;
    bool hasCreatedAt = false;
    std::optional<QDateTime> createdAt;
    std::optional<QString> orderType;
    std::optional<bool> isScheduled;
    Members members(in, "orders");
    for (QByteArrayView key; members.next(key);) {
        if (isKey(key, "id")) {
            o.id = optInt(in);
        } else if (isKey(key, "display_id")) {
            hasDisplayId = true;
            members.check(0, [&] { o.displayId = requireString(in, "display_id"); });
        } else if (isKey(key, "provider_order_id")) {
            o.providerOrderId = optString(in);
        } else if (isKey(key, "merchant_name")) {
            o.merchantName = optString(in);
        } else if (isKey(key, "provider")) {
            members.check(1, [&] {
                // Clearing first keeps nothing from an earlier occurrence of the key. A value that
                // is not an object is skipped without failing and leaves the order with no
                // provider.
                o.provider.reset();
                if (in.peek() == JsonCursor::Kind::Object) {
                    o.provider = Provider::read(in, "provider");
                } else {
                    in.skipValue();
                }
            });
        } else if (isKey(key, "status")) {
            hasStatus = true;
            members.check(2, [&] { o.status = readStatus(requireString(in, "status")); });
        } else if (isKey(key, "products")) {
            members.check(3, [&] {
                o.products = list<ProductOrder>(in, "products", [&](JsonCursor &element) {
                    return ProductOrder::read(element, "products");
                });
            });
        } else if (isKey(key, "customer")) {
            members.check(4, [&] { o.customer = readCustomer(in, "customer"); });
        } else if (isKey(key, "benefits")) {
            o.benefitsCents = cents(in);
        } else if (isKey(key, "sub_total")) {
            o.subTotalCents = cents(in);
        } else if (isKey(key, "delivery_fee")) {
            o.deliveryFeeCents = cents(in);
        } else if (isKey(key, "additional_fees")) {
            o.additionalFeesCents = cents(in);
        } else if (isKey(key, "total")) {
            o.totalCents = cents(in);
        } else if (isKey(key, "troco")) {
            o.trocoCents = optCents(in);
        } else if (isKey(key, "payment_method_description")) {
            o.paymentMethodDescription = optString(in);
        } else if (isKey(key, "benefit_description")) {
            o.benefitDescription = optString(in);
        } else if (isKey(key, "observation")) {
            o.observation = optString(in);
        } else if (isKey(key, "cancellation_reason")) {
            o.cancellationReason = optString(in);
        } else if (isKey(key, "pickup_code")) {
            o.pickupCode = optString(in);
        } else if (isKey(key, "provider_created_at")) {
            hasCreatedAt = true;
            // A value that is not a string breaks the rule, while a string that is no valid date
            // leaves createdAt empty and gets a substitute after the loop.
            members.check(5, [&] {
                if (in.peek() != JsonCursor::Kind::String) {
                    fail("provider_created_at", "um texto");
                }
                createdAt = dateTime(in);
            });
        } else if (isKey(key, "delivery_address")) {
            members.check(6, [&] { o.deliveryAddress = readAddress(in, "delivery_address"); });
        } else if (isKey(key, "order_type")) {
            // Emptied before the check, so a later bad value cannot hide behind an earlier good
            // one.
            orderType.reset();
            members.check(7, [&] { orderType = requireString(in, "order_type"); });
        } else if (isKey(key, "is_scheduled")) {
            isScheduled.reset();
            members.check(8, [&] { isScheduled = requireBool(in, "is_scheduled"); });
        } else if (isKey(key, "schedule_start_at")) {
            o.scheduleStartAt = optLocalDateTime(in);
        } else if (isKey(key, "prepare_at")) {
            o.prepareAt = optLocalDateTime(in);
        } else if (isKey(key, "schedule_end_at")) {
            o.scheduleEndAt = optLocalDateTime(in);
        } else if (isKey(key, "confirmable_until")) {
            o.confirmableUntil = optLocalDateTime(in);
        } else if (isKey(key, "orders_count")) {
            o.ordersCount = readCount(in);
        } else if (isKey(key, "entregas_expressas_data")) {
            o.entregasExpressasData = optObject(in);
        } else if (isKey(key, "can_change_status")) {
            o.canChangeStatus = optBool(in);
        } else {
            // Unknown members are tolerated, but their value must be consumed to reach the next
            // key.
            in.skipValue();
        }
    }
    // Presence can be judged only after the loop, as the keys come in any order. Each number
    // repeats the one given to check for the same key.
    members.require(hasDisplayId, 0, "display_id", "um texto");
    members.require(hasStatus, 2, "status", "um texto");
    members.require(hasCreatedAt, 5, "provider_created_at", "um texto");
    members.require(orderType.has_value(), 7, "order_type", "um texto");
    members.require(isScheduled.has_value(), 8, "is_scheduled", "um booleano");
    members.finish();

    if (createdAt) {
        o.providerCreatedAt = createdAt->toLocalTime();
    } else {
        // An unreadable creation time becomes 30 seconds before the moment of reading: with now at
        // 12:00:00 the order counts as created at 11:59:30. The clock stands in when now is not
        // valid.
        o.providerCreatedAt = (now.isValid() ? now : QDateTime::currentDateTime()).toLocalTime().addSecs(-30);
    }
    // Must wait until the loop is over, because delivery_address may follow order_type in the
    // text. An unknown type counts as delivery when there is an address and as takeout otherwise.
    // The dereference relies on the checks above having thrown when the type was missing.
    o.orderType = OrderTypes::fromName(*orderType)
                      .value_or(o.deliveryAddress ? OrderTypeEnum::delivery : OrderTypeEnum::takeout);
    o.isScheduled = *isScheduled;
    return o;
}

QJsonObject Order::toJson() const
{
    // This form cannot be read back with fromJson, as it lacks required members such as
    // display_id.
    QJsonObject json{
        {QStringLiteral("id"), nullable(id)},
        {QStringLiteral("provider_order_id"), nullable(providerOrderId)},
        {QStringLiteral("provider_id"), provider ? QJsonValue(provider->id) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("status"), OrderStatuses::name(status)},
        {QStringLiteral("products"), writeList(products, [](const ProductOrder &p) { return p.toJson(); })},
    };
    // Left out when there is no reason, unlike the ids above, which are written as null.
    if (cancellationReason) {
        json.insert(QStringLiteral("cancellation_reason"), *cancellationReason);
    }
    return json;
}

bool Order::aguardandoPreparo(const QDateTime &now) const
{
    // The comparison is strict: with prepareAt at 18:00 the order waits at 17:59 and no longer at
    // 18:00. Once past confirmed, it does not count as waiting whatever its time.
    return isScheduled && prepareAt && *prepareAt > now &&
           (status == OrderStatusEnum::created || status == OrderStatusEnum::confirmed);
}
