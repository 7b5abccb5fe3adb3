/*
 * Turns orders from two sources, iFood's order detail and the desk's own order form, into the one
 * normalised JSON shape. Both paths check the fields they cannot do without and throw an HTTP 422
 * error when one is absent, while other gaps become null, zero or a default. Unit prices come out
 * as texts with two decimals and order amounts as numbers. The iFood path takes the amounts it is
 * given and keeps the source objects under "data"; the desk path works out its totals from the
 * lines.
 */
#include "order_normalizer.h"

#include "http_types.h"
#include "order_factory.h"

#include <QDateTime>
#include <QJsonArray>

namespace order_normalizer {
namespace {
using order_factory::money;

// Accepts a JSON number or a text holding one, so 12.5 and "12.50" both give 12.5. Everything
// else, such as a missing key, null, or "12,50" with a comma, silently becomes 0 and raises no
// error.
double number(const QJsonValue &value)
{
    // Numbers need their own branch because toString() on a numeric JSON value returns an empty
    // text instead of converting it.
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double parsed = value.toString().toDouble(&ok);
    return ok ? parsed : 0.0;
}

// Gives optional fields one form for "no value": missing keys, empty texts, booleans, objects and
// arrays all become null.
QJsonValue textOrNull(const QJsonValue &value)
{
    if (value.isString() && !value.toString().isEmpty())
        return value;
    // Ids and similar fields may arrive as numbers. Fifteen significant digits keep 12345678 as
    // "12345678", where the default precision of six would turn it into exponent notation.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return QJsonValue();
}

// Throws when the condition fails, so the conversion stops there and the caller receives no
// partial order. The text in `what` ends up in the error message.
void require(bool condition, const QString &what)
{
    if (!condition)
        throw HttpError(422, QStringLiteral("Pedido inválido: %1.").arg(what));
}

// Converts the third level of an item: the customizations inside an option. A quantity that is
// missing, not a number or not whole counts as 1, while an explicit 0 stays 0. The price is
// written both in the inner object and on the entry, and the source object is kept in both.
QJsonArray ifoodSubOptions(const QJsonArray &customizations)
{
    QJsonArray list;
    for (const QJsonValue &value : customizations) {
        const QJsonObject c = value.toObject();
        list.append(QJsonObject{
            {QStringLiteral("sub_option"),
             QJsonObject{
                 {QStringLiteral("provider_sub_option_id"), textOrNull(c.value(QStringLiteral("id")))},
                 {QStringLiteral("name"), c.value(QStringLiteral("name")).toString()},
                 {QStringLiteral("price"), money(number(c.value(QStringLiteral("unitPrice"))))},
                 {QStringLiteral("data"), c}}},
            {QStringLiteral("quantity"), c.value(QStringLiteral("quantity")).toInt(1)},
            {QStringLiteral("unit_price"), money(number(c.value(QStringLiteral("unitPrice"))))},
            {QStringLiteral("data"), c},
        });
    }
    return list;
}

// Converts the options of an item and, through ifoodSubOptions, the customizations nested in each.
// An option without customizations gets an empty list, since toArray() on a missing key yields an
// empty array.
QJsonArray ifoodOptions(const QJsonArray &options)
{
    QJsonArray list;
    for (const QJsonValue &value : options) {
        const QJsonObject o = value.toObject();
        list.append(QJsonObject{
            {QStringLiteral("option"),
             QJsonObject{{QStringLiteral("provider_option_id"), textOrNull(o.value(QStringLiteral("id")))},
                         {QStringLiteral("name"), o.value(QStringLiteral("name")).toString()},
                         {QStringLiteral("price"), money(number(o.value(QStringLiteral("unitPrice"))))},
                         {QStringLiteral("data"), o}}},
            {QStringLiteral("group"),
             o.contains(QStringLiteral("groupName"))
                 ? QJsonValue(
                       QJsonObject{{QStringLiteral("name"), o.value(QStringLiteral("groupName")).toString()}})
                 : QJsonValue()},
            {QStringLiteral("quantity"), o.value(QStringLiteral("quantity")).toInt(1)},
            {QStringLiteral("unit_price"), money(number(o.value(QStringLiteral("unitPrice"))))},
            {QStringLiteral("data"), o},
            {QStringLiteral("sub_options"),
             ifoodSubOptions(o.value(QStringLiteral("customizations")).toArray())},
        });
    }
    return list;
}

// Any type not listed here, an empty or missing one included, falls through to delivery.
QString ifoodOrderType(const QString &type)
{
    if (type == QLatin1String("TAKEOUT"))
        return QStringLiteral("takeout");
    if (type == QLatin1String("INDOOR") || type == QLatin1String("DINE_IN"))
        return QStringLiteral("dine_in");
    return QStringLiteral("delivery");
}
} // namespace

// The three required fields are checked before any conversion. The checks look at the JSON type
// alone, so an empty items array is accepted and gives an order without products.
QJsonObject fromIfood(const QJsonObject &detail)
{
    require(detail.value(QStringLiteral("id")).isString(), QStringLiteral("\"id\" ausente"));
    require(detail.value(QStringLiteral("displayId")).isString(), QStringLiteral("\"displayId\" ausente"));
    require(detail.value(QStringLiteral("items")).isArray(), QStringLiteral("\"items\" ausente"));

    QJsonArray products;
    for (const QJsonValue &value : detail.value(QStringLiteral("items")).toArray()) {
        const QJsonObject item = value.toObject();
        // An entry that is not an object has become an empty object by now, so it fails here too
        // and rejects the whole order.
        require(item.value(QStringLiteral("name")).isString(), QStringLiteral("item sem nome"));
        products.append(QJsonObject{
            {QStringLiteral("product"),
             QJsonObject{{QStringLiteral("provider_product_id"),
                          textOrNull(item.value(QStringLiteral("externalCode")))},
                         {QStringLiteral("name"), item.value(QStringLiteral("name")).toString()},
                         {QStringLiteral("price"), money(number(item.value(QStringLiteral("unitPrice"))))},
                         {QStringLiteral("image_url"), textOrNull(item.value(QStringLiteral("imageUrl")))}}},
            {QStringLiteral("quantity"), item.value(QStringLiteral("quantity")).toInt(1)},
            {QStringLiteral("unit_price"), money(number(item.value(QStringLiteral("unitPrice"))))},
            {QStringLiteral("observation"), textOrNull(item.value(QStringLiteral("observations")))},
            {QStringLiteral("size"), QJsonValue()},
            {QStringLiteral("options"), ifoodOptions(item.value(QStringLiteral("options")).toArray())},
            {QStringLiteral("data"), item},
        });
    }

    // A missing section reads as an empty object, so the lookups below need no checks of their own
    // and end in the null, zero or default of each field.
    const QJsonObject customer = detail.value(QStringLiteral("customer")).toObject();
    const QJsonObject phone = customer.value(QStringLiteral("phone")).toObject();
    const QJsonObject total = detail.value(QStringLiteral("total")).toObject();
    const QJsonObject delivery = detail.value(QStringLiteral("delivery")).toObject();
    const QJsonObject takeout = detail.value(QStringLiteral("takeout")).toObject();
    const QJsonObject schedule = detail.value(QStringLiteral("schedule")).toObject();
    // A missing or unreadable creation time gives an invalid date, which later makes
    // "confirmable_until" null. A valid one of 12:00 gives 12:08.
    const QDateTime created =
        QDateTime::fromString(detail.value(QStringLiteral("createdAt")).toString(), Qt::ISODateWithMs);

    QStringList methods;
    // Starts as null and stays so unless a payment method states an amount for change.
    QJsonValue change;
    for (const QJsonValue &value :
         detail.value(QStringLiteral("payments")).toObject().value(QStringLiteral("methods")).toArray()) {
        const QJsonObject method = value.toObject();
        // The card brand is appended when there is one, so method "CREDIT" with brand "VISA" reads
        // "CREDIT - VISA". Several methods are later joined with commas.
        QString text = method.value(QStringLiteral("method")).toString();
        const QString brand =
            method.value(QStringLiteral("card")).toObject().value(QStringLiteral("brand")).toString();
        if (!brand.isEmpty())
            text += QStringLiteral(" - ") + brand;
        methods << text;
        // Tests that the key is present, not its value, so an amount of 0 is kept as 0 and does
        // not turn into null. If several methods carry the key, the last one wins.
        if (method.value(QStringLiteral("cash")).toObject().contains(QStringLiteral("changeFor")))
            change =
                number(method.value(QStringLiteral("cash")).toObject().value(QStringLiteral("changeFor")));
    }
    QStringList benefitTexts;
    // The fallback text applies when the description is missing or not a text. Each benefit
    // therefore adds one entry, and the joined text is null only when there are no benefits.
    for (const QJsonValue &value : detail.value(QStringLiteral("benefits")).toArray())
        benefitTexts << value.toObject()
                            .value(QStringLiteral("description"))
                            .toString(QStringLiteral("Desconto iFood"));

    // The amounts are copied from iFood's total section, not summed from the products, so they may
    // differ from the lines. For the pickup code, the takeout section is consulted only if the
    // delivery section lacks the key; a null code there counts as present and gives null. The
    // customer name falls back to "Consumidor" when it is missing, but an empty name stays empty.
    QJsonObject order{
        {QStringLiteral("provider_order_id"), detail.value(QStringLiteral("id")).toString()},
        {QStringLiteral("display_id"), detail.value(QStringLiteral("displayId")).toString()},
        {QStringLiteral("merchant_name"),
         textOrNull(detail.value(QStringLiteral("merchant")).toObject().value(QStringLiteral("name")))},
        {QStringLiteral("products"), products},
        {QStringLiteral("customer"),
         QJsonObject{
             {QStringLiteral("name"),
              customer.value(QStringLiteral("name")).toString(QStringLiteral("Consumidor"))},
             {QStringLiteral("phone"), textOrNull(phone.value(QStringLiteral("number")))},
             {QStringLiteral("phone_localizer"), textOrNull(phone.value(QStringLiteral("localizer")))},
             {QStringLiteral("document"), textOrNull(customer.value(QStringLiteral("documentNumber")))},
             {QStringLiteral("provider_customer_id"), customer.value(QStringLiteral("id")).toString()},
             {QStringLiteral("data"), customer}}},
        {QStringLiteral("benefits"), number(total.value(QStringLiteral("benefits")))},
        {QStringLiteral("sub_total"), number(total.value(QStringLiteral("subTotal")))},
        {QStringLiteral("delivery_fee"), number(total.value(QStringLiteral("deliveryFee")))},
        {QStringLiteral("additional_fees"), number(total.value(QStringLiteral("additionalFees")))},
        {QStringLiteral("total"), number(total.value(QStringLiteral("orderAmount")))},
        {QStringLiteral("troco"), change},
        {QStringLiteral("payment_method_description"),
         methods.isEmpty() ? QJsonValue() : QJsonValue(methods.join(QStringLiteral(", ")))},
        {QStringLiteral("benefit_description"),
         benefitTexts.isEmpty() ? QJsonValue() : QJsonValue(benefitTexts.join(QStringLiteral(", ")))},
        {QStringLiteral("observation"), textOrNull(detail.value(QStringLiteral("extraInfo")))},
        {QStringLiteral("pickup_code"), textOrNull(delivery.value(QStringLiteral("pickupCode")).isUndefined()
                                                       ? takeout.value(QStringLiteral("pickupCode"))
                                                       : delivery.value(QStringLiteral("pickupCode")))},
        {QStringLiteral("provider_created_at"), detail.value(QStringLiteral("createdAt")).toString()},
        {QStringLiteral("order_type"), ifoodOrderType(detail.value(QStringLiteral("orderType")).toString())},
        {QStringLiteral("is_scheduled"),
         detail.value(QStringLiteral("orderTiming")).toString() == QLatin1String("SCHEDULED")},
        {QStringLiteral("schedule_start_at"),
         textOrNull(schedule.value(QStringLiteral("deliveryDateTimeStart")))},
        {QStringLiteral("schedule_end_at"),
         textOrNull(schedule.value(QStringLiteral("deliveryDateTimeEnd")))},
        {QStringLiteral("prepare_at"), textOrNull(detail.value(QStringLiteral("preparationStartDateTime")))},
        {QStringLiteral("confirmable_until"),
         created.isValid() ? QJsonValue(created.addSecs(8 * 60).toString(Qt::ISODateWithMs)) : QJsonValue()},
    };
    const QJsonObject address = delivery.value(QStringLiteral("deliveryAddress")).toObject();
    // Without address data the key is left out, not set to null.
    if (!address.isEmpty()) {
        // Coordinates are passed on as they are. A missing latitude or longitude is an undefined
        // value, which a JSON object drops on insertion, so its key is absent while the other
        // missing address parts are null.
        const QJsonObject coordinates = address.value(QStringLiteral("coordinates")).toObject();
        order.insert(
            QStringLiteral("delivery_address"),
            QJsonObject{
                {QStringLiteral("street_name"), address.value(QStringLiteral("streetName")).toString()},
                {QStringLiteral("street_number"), textOrNull(address.value(QStringLiteral("streetNumber")))},
                {QStringLiteral("neighborhood"), textOrNull(address.value(QStringLiteral("neighborhood")))},
                {QStringLiteral("formatted_address"),
                 textOrNull(address.value(QStringLiteral("formattedAddress")))},
                {QStringLiteral("complement"), textOrNull(address.value(QStringLiteral("complement")))},
                {QStringLiteral("postal_code"), textOrNull(address.value(QStringLiteral("postalCode")))},
                {QStringLiteral("city"), textOrNull(address.value(QStringLiteral("city")))},
                {QStringLiteral("state"), textOrNull(address.value(QStringLiteral("state")))},
                {QStringLiteral("country"), textOrNull(address.value(QStringLiteral("country")))},
                {QStringLiteral("reference"), textOrNull(address.value(QStringLiteral("reference")))},
                {QStringLiteral("latitude"), coordinates.value(QStringLiteral("latitude"))},
                {QStringLiteral("longitude"), coordinates.value(QStringLiteral("longitude"))}});
    }
    return order;
}

// Unlike the iFood path, this one edits copies of the desk's lines, so keys it does not touch
// survive. At each of the three levels the same step is repeated: format the inner price, then
// move the outer "price" to "unit_price".
QJsonObject fromDesk(const QJsonObject &order)
{
    QJsonArray products;
    for (const QJsonValue &value : order.value(QStringLiteral("products")).toArray()) {
        QJsonObject line = value.toObject();
        // JSON values are copies, so every changed inner object has to be inserted back into its
        // parent, from the innermost level outwards, or the change is lost.
        QJsonObject product = line.value(QStringLiteral("product")).toObject();
        require(product.value(QStringLiteral("name")).isString(), QStringLiteral("produto sem nome"));
        product.insert(QStringLiteral("price"), money(number(product.value(QStringLiteral("price")))));
        line.insert(QStringLiteral("product"), product);
        // take() removes "price" as it reads it, leaving one price key on the line: 12.5 becomes
        // "unit_price": "12.50". Any "unit_price" already sent is overwritten, and a line without
        // a price gets "0.00".
        line.insert(QStringLiteral("unit_price"), money(number(line.take(QStringLiteral("price")))));
        QJsonArray options;
        for (const QJsonValue &optionValue : line.value(QStringLiteral("options")).toArray()) {
            QJsonObject option = optionValue.toObject();
            QJsonObject inner = option.value(QStringLiteral("option")).toObject();
            inner.insert(QStringLiteral("price"), money(number(inner.value(QStringLiteral("price")))));
            option.insert(QStringLiteral("option"), inner);
            option.insert(QStringLiteral("unit_price"), money(number(option.take(QStringLiteral("price")))));
            QJsonArray subOptions;
            for (const QJsonValue &subValue : option.value(QStringLiteral("sub_options")).toArray()) {
                QJsonObject sub = subValue.toObject();
                QJsonObject subInner = sub.value(QStringLiteral("sub_option")).toObject();
                subInner.insert(QStringLiteral("price"),
                                money(number(subInner.value(QStringLiteral("price")))));
                sub.insert(QStringLiteral("sub_option"), subInner);
                sub.insert(QStringLiteral("unit_price"), money(number(sub.take(QStringLiteral("price")))));
                subOptions.append(sub);
            }
            // Written back even when empty, so every option has a "sub_options" array.
            option.insert(QStringLiteral("sub_options"), subOptions);
            options.append(option);
        }
        line.insert(QStringLiteral("options"), options);
        products.append(line);
    }
    double subTotal = 0;
    // Sums the prices after formatting, so the total matches the two-decimal texts on the lines.
    // Two units at "12.50" and one at "4.00" give 29. A line without a whole-number quantity
    // counts as one unit.
    for (const QJsonValue &line : products)
        subTotal += number(line[QStringLiteral("unit_price")]) * line[QStringLiteral("quantity")].toInt(1);
    // A new object, so top-level keys of the input that are not named here are dropped. The total
    // equals the subtotal because no fee or discount is read. Desk orders are always immediate
    // takeout, created at the present UTC time whatever the input says.
    QJsonObject normalised{
        {QStringLiteral("provider_order_id"), textOrNull(order.value(QStringLiteral("provider_order_id")))},
        {QStringLiteral("products"), products},
        {QStringLiteral("customer"), order.value(QStringLiteral("customer")).toObject()},
        {QStringLiteral("sub_total"), subTotal},
        {QStringLiteral("total"), subTotal},
        {QStringLiteral("provider_created_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("order_type"), QStringLiteral("takeout")},
        {QStringLiteral("is_scheduled"), false},
    };
    // Copied only when it is a text; otherwise the key stays absent.
    if (order.value(QStringLiteral("cancellation_reason")).isString())
        normalised.insert(QStringLiteral("cancellation_reason"),
                          order.value(QStringLiteral("cancellation_reason")));
    return normalised;
}
} // namespace order_normalizer
