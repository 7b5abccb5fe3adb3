/*
 * Checks how orders are read from the backend's JSON, how they compute amounts and descriptions,
 * and how they are written back out. Small builders make a minimal valid order as an object or as
 * raw text, and each test adds or breaks a few members of it. Table-driven tests come in pairs,
 * where a slot ending in _data fills named columns and its partner fetches them by the same names
 * and types. Two readers are exercised: Order::fromJson on a parsed object and Order::listFromJson
 * on raw bytes, the second measured against Qt's own parser and against a fixed order of failures.
 * Tests share no state, since each one builds its own values.
 */
#include "core/errors.h"
#include "orders/order.h"
#include "orders/order_view.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QSequentialIterable>
#include <QTest>

#include <limits>

namespace {

// Malformed text gives an empty object without complaint, because QJsonDocument::fromJson returns
// a null document. A typo in a fixture therefore shows up later, as a missing key.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// The smallest order the backend can send.
QJsonObject minimalOrder()
{
    return parse(R"({"display_id":"1042","status":"created","provider_created_at":"2026-03-05T12:00:00Z",
                     "order_type":"takeout","is_scheduled":false})");
}

// Works on its own copy, so the caller's object stays as it was. Insert replaces a member that is
// already there, and an Undefined value removes the key, which is how the rows named "absent" get
// an order without it.
QJsonObject withMember(QJsonObject json, const QString &key, const QJsonValue &value)
{
    json.insert(key, value);
    return json;
}

QJsonObject address()
{
    return parse(R"({"id":5,"customer_id":9,"street_name":"Rua A"})");
}

// Two units at 10.00, so the line costs 2000 cents before options; the totals in totalPrice_data
// build on that. The nested data member is there to be compared after a write.
QJsonObject productLine(const QJsonArray &options = {})
{
    QJsonObject line = parse(R"({"id":1,"product":{"id":7,"name":"X-Burguer","price":"10.00"},
                                 "quantity":2,"unit_price":"10.00","data":{"k":[1,"a"]}})");
    line.insert(QStringLiteral("options"), options);
    return line;
}

// The option's own price stays at 1.50 while unit_price varies. An option built with "2.00" adds
// 200 cents to the expected totals, not 150, so the two prices can be told apart.
QJsonObject optionLine(const char *unitPrice, int quantity, const QJsonArray &subOptions = {})
{
    QJsonObject line = parse(R"({"option":{"name":"Bacon","price":"1.50"}})");
    line.insert(QStringLiteral("quantity"), quantity);
    line.insert(QStringLiteral("unit_price"), QString::fromLatin1(unitPrice));
    line.insert(QStringLiteral("sub_options"), subOptions);
    return line;
}

// Every text a card value holds, its parts and lists included.
QStringList allTexts(const QVariant &value)
{
    // Compares the exact type instead of asking whether the value converts to text; numbers and
    // dates convert too and would otherwise be collected.
    if (value.metaType() == QMetaType::fromType<QString>()) {
        return {value.toString()};
    }
    QStringList texts;
    // A value with a meta-object is walked property by property, each read straight from the
    // variant's storage and searched in turn. Only declared properties are reached, so a text kept
    // in a plain member goes unseen.
    if (const QMetaObject *gadget = value.metaType().metaObject()) {
        for (int i = 0; i < gadget->propertyCount(); ++i) {
            texts += allTexts(gadget->property(i).readOnGadget(value.constData()));
        }
    } else if (value.canConvert<QSequentialIterable>()) {
        // Lists are opened entry by entry, which lets the recursion reach parts held inside lists.
        // A value that is neither text, gadget nor list adds nothing.
        for (const QVariant &entry : value.value<QSequentialIterable>()) {
            texts += allTexts(entry);
        }
    }
    return texts;
}

// The smallest order's text as the backend writes it, with more members.
QByteArray orderText(const QByteArray &extraMembers = {})
{
    // The literal stops before the closing brace so that extra members land inside the object.
    // They must start with a comma, and they follow the fixed members, so a key repeated there is
    // the later of the two.
    return R"({"display_id":"1042","status":"created","provider_created_at":"2026-03-05T12:00:00Z",)"
           R"("order_type":"takeout","is_scheduled":false)" +
           extraMembers + "}";
}

QByteArray listOf(const QByteArray &extraMembers)
{
    return "[" + orderText(extraMembers) + "]";
}

// One wording covers a missing key and a key of the wrong type. For "status" and "um texto" it
// gives: Campo "status" ausente ou inválido (esperado um texto). The accented text is why the
// expected part is decoded as UTF-8.
QString brokenKey(const char *key, const char *expected)
{
    return QStringLiteral("Campo \"%1\" ausente ou inválido (esperado %2)")
        .arg(QLatin1String(key), QString::fromUtf8(expected));
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot named like a test plus _data first to
// fill its table. Renaming one of a pair without the other leaves the test with no rows to fetch.
class TestOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Reading and writing use different spellings: "ready_pickup" comes in and "readyPickup" goes
    // out. The written form is not accepted as input, so reading it back gives concluded, as any
    // unknown or empty status does here.
    void status_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<OrderStatusEnum>("status");
        QTest::addColumn<QString>("written");
        QTest::newRow("created") << "created" << OrderStatusEnum::created << "created";
        QTest::newRow("ready_pickup") << "ready_pickup" << OrderStatusEnum::readyPickup << "readyPickup";
        QTest::newRow("finishing_preparation")
            << "finishing_preparation" << OrderStatusEnum::finishingPreparation << "finishingPreparation";
        QTest::newRow("cancelled") << "cancelled" << OrderStatusEnum::cancelled << "cancelled";
        QTest::newRow("unknown stage") << "on_the_way" << OrderStatusEnum::concluded << "concluded";
        QTest::newRow("enum name is not a wire name")
            << "readyPickup" << OrderStatusEnum::concluded << "concluded";
        QTest::newRow("empty") << "" << OrderStatusEnum::concluded << "concluded";
    }

    void status()
    {
        QFETCH(QString, wire);
        QFETCH(OrderStatusEnum, status);
        QFETCH(QString, written);
        // The status is replaced in an otherwise valid order, so no other key can influence the
        // outcome.
        const Order order = Order::fromJson(withMember(minimalOrder(), "status", wire));
        QCOMPARE(order.status, status);
        QCOMPARE(order.toJson().value("status").toString(), written);
    }

    void stageTable()
    {
        const QList<OrderStatusEnum> all = OrderStatuses::all();
        // The count is fixed on purpose of the round trip below: a new stage must be added here
        // knowingly, and a stage dropped from all() would otherwise just escape the loop.
        QCOMPARE(all.size(), 8);
        for (const OrderStatusEnum status : all) {
            // Each stage's API name must lead back to the same stage. A misspelt name would not.
            QCOMPARE(OrderStatuses::fromName(OrderStatuses::apiValue(status)), status);
        }
        // The same stage has two texts, one naming the state and one naming the action that leads
        // to it, so the two functions cannot stand in for each other.
        QCOMPARE(OrderStatuses::label(OrderStatusEnum::readyPickup), QStringLiteral("Aguardando Retirada"));
        QCOMPARE(OrderStatuses::actionLabel(OrderStatusEnum::readyPickup),
                 QStringLiteral("Pronto P/ Coleta"));
        QCOMPARE(OrderStatuses::label(OrderStatusEnum::concluded), QStringLiteral("Concluído"));
        // The value is laid out as alpha, red, green, blue; the leading FF requires an opaque
        // colour.
        QCOMPARE(OrderStatuses::color(OrderStatusEnum::cancelled).rgba(), 0xFFC62828u);
        QCOMPARE(OrderStatuses::color(OrderStatusEnum::created).rgba(), 0xFF0277BDu);
    }

    // A known name decides alone, even against an address: dine_in with an address stays dine_in.
    // Only an unknown or empty name looks at the address, giving delivery when there is one and
    // takeout when there is none.
    void orderType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hasAddress");
        QTest::addColumn<OrderTypeEnum>("type");
        QTest::newRow("delivery") << "delivery" << false << OrderTypeEnum::delivery;
        QTest::newRow("dine_in") << "dine_in" << true << OrderTypeEnum::dine_in;
        QTest::newRow("indoor") << "indoor" << false << OrderTypeEnum::indoor;
        QTest::newRow("unknown with address") << "DELIVERY" << true << OrderTypeEnum::delivery;
        QTest::newRow("unknown without address") << "pickup" << false << OrderTypeEnum::takeout;
        QTest::newRow("empty with address") << "" << true << OrderTypeEnum::delivery;
    }

    void orderType()
    {
        QFETCH(QString, name);
        QFETCH(bool, hasAddress);
        QFETCH(OrderTypeEnum, type);
        QJsonObject json = withMember(minimalOrder(), "order_type", name);
        // The address must be a complete one, since an address lacking a required key would fail
        // the read before the type could be compared.
        if (hasAddress) {
            json.insert("delivery_address", address());
        }
        QCOMPARE(Order::fromJson(json).orderType, type);
        QCOMPARE(OrderTypes::label(OrderTypeEnum::indoor), QStringLiteral("Área interna"));
    }

    // The current time is passed in, so the fallback for an unreadable creation time can be
    // compared exactly.
    void creationTime()
    {
        const QDateTime now = QDateTime::fromString("2026-03-05T15:00:00-03:00", Qt::ISODate);
        const Order parsed = Order::fromJson(minimalOrder(), now);
        QCOMPARE(parsed.providerCreatedAt, QDateTime::fromString("2026-03-05T12:00:00Z", Qt::ISODate));
        // Comparing two QDateTime values compares instants, not time zones, so the conversion to
        // local time needs a check of its own.
        QCOMPARE(parsed.providerCreatedAt.timeSpec(), Qt::LocalTime);

        // Text that is no date does not fail the read; the creation time becomes thirty seconds
        // before now, here 14:59:30 at offset -03:00. A value that is not text at all does fail,
        // as requiredKeyFailureNamesTheKey_data shows.
        const Order unparsable =
            Order::fromJson(withMember(minimalOrder(), "provider_created_at", "ontem à noite"), now);
        QCOMPARE(unparsable.providerCreatedAt, now.addSecs(-30));
    }

    // The usual forms are read without QDateTime's parser; every form reads as it does.
    void creationTimeForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("moment"); // invalid: unparsable
        // Qt's parser supplies the expected moment, with milliseconds accepted. Texts with an
        // offset compare equal to their UTC form because only the instant counts.
        const auto utc = [](const char *text) { return QDateTime::fromString(text, Qt::ISODateWithMs); };
        QTest::newRow("UTC") << "2026-03-05T12:00:00Z" << utc("2026-03-05T12:00:00Z");
        QTest::newRow("UTC with milliseconds")
            << "2026-03-05T12:00:00.123Z" << utc("2026-03-05T12:00:00.123Z");
        // A single fraction digit means tenths, so .5 is 500 milliseconds and not 5.
        QTest::newRow("one fraction digit") << "2026-03-05T12:00:00.5Z" << utc("2026-03-05T12:00:00.500Z");
        QTest::newRow("offset") << "2026-03-05T09:00:00-03:00" << utc("2026-03-05T12:00:00Z");
        // Hour 24 is accepted as midnight of the following day, while hour 25 below is refused.
        QTest::newRow("end of day") << "2026-03-05T24:00:00Z" << utc("2026-03-06T00:00:00Z");
        QTest::newRow("space for T") << "2026-03-05 12:00:00Z" << utc("2026-03-05T12:00:00Z");
        // Without a zone the text means local time, so the expected value is built from parts in
        // local time and the row holds on a machine in any zone.
        QTest::newRow("local time") << "2026-03-05T12:00:00"
                                    << QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::LocalTime);
        // An invalid QDateTime marks the text as unparsable; the test then expects the fallback
        // for the creation time and no value for the preparation time.
        QTest::newRow("no such day") << "2026-02-30T12:00:00Z" << QDateTime();
        QTest::newRow("no such hour") << "2026-03-05T25:00:00Z" << QDateTime();
        QTest::newRow("letters for digits") << "2026-03-0xT12:00:00Z" << QDateTime();
    }

    void creationTimeForms()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, moment);
        const QDateTime now = QDateTime::fromString("2026-03-05T15:00:00-03:00", Qt::ISODate);
        const Order order = Order::fromJson(withMember(minimalOrder(), "provider_created_at", text), now);
        // The same text is tried on two keys because they fail differently: the required creation
        // time falls back to now minus thirty seconds, the optional preparation time becomes
        // empty.
        QCOMPARE(order.providerCreatedAt, moment.isValid() ? moment : now.addSecs(-30));
        QCOMPARE(order.providerCreatedAt.timeSpec(), Qt::LocalTime);
        const Order scheduled = Order::fromJson(withMember(minimalOrder(), "prepare_at", text));
        QCOMPARE(scheduled.prepareAt, moment.isValid() ? std::optional<QDateTime>(moment) : std::nullopt);
    }

    // An unreadable optional date neither fails the order nor gets a made-up value, and it leaves
    // its neighbours alone. The readable one, 18:00 at -03:00, equals 21:00 UTC.
    void optionalDatesReadAsAbsentWhenUnparsable()
    {
        QJsonObject json = minimalOrder();
        json.insert("prepare_at", "amanhã");
        json.insert("schedule_start_at", "2026-03-05T18:00:00-03:00");
        const Order order = Order::fromJson(json);
        QVERIFY(!order.prepareAt);
        QCOMPARE(order.scheduleStartAt, QDateTime::fromString("2026-03-05T21:00:00Z", Qt::ISODate));
    }

    // The count is read through its text form, which explains the fractions: 7.5 is no whole
    // number and gives 0, but 123456.7 becomes "123457" at six significant digits and is then read
    // as a whole number.
    void ordersCount_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("count");
        QTest::newRow("number") << QJsonValue(7) << qint64(7);
        QTest::newRow("text") << QJsonValue("7") << qint64(7);
        QTest::newRow("non-numeric text") << QJsonValue("sete") << qint64(0);
        QTest::newRow("fraction") << QJsonValue(7.5) << qint64(0);
        QTest::newRow("text with blanks") << QJsonValue(" 7 ") << qint64(7);
        // Nineteen digits exceed what a double holds exactly, so this row fails if the text ever
        // passes through floating point.
        QTest::newRow("nineteen digits") << QJsonValue("1234567890123456789") << qint64(1234567890123456789);
        // A fraction's text form has six significant digits.
        QTest::newRow("fraction past six digits") << QJsonValue(123456.7) << qint64(123457);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << qint64(0);
        // Inserting Undefined removes the key, so this row tests an order without orders_count,
        // whereas the row above tests an explicit null.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << qint64(0);
    }

    void ordersCount()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, count);
        QCOMPARE(Order::fromJson(withMember(minimalOrder(), "orders_count", value)).ordersCount, count);
    }

    // Amounts are compared in whole cents. The two columns differ only on unreadable input, where
    // the total is 0 and troco is empty. A fraction given as a number goes through six significant
    // digits: 1234567.5 becomes 1234570, or 123457000 cents.
    void money_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<std::optional<qint64>>("troco");
        using Cents = std::optional<qint64>;
        QTest::newRow("number") << QJsonValue(12.5) << qint64(1250) << Cents(1250);
        QTest::newRow("decimal text") << QJsonValue("12.50") << qint64(1250) << Cents(1250);
        // In doubles 0.29 times 100 is slightly below 29, so cutting off the fraction would give
        // 28.
        QTest::newRow("no binary rounding") << QJsonValue("0.29") << qint64(29) << Cents(29);
        // The double nearest to 1.005 lies just below it and would round to 100 cents. Expecting
        // 101 requires rounding on the decimal digits.
        QTest::newRow("third decimal rounds") << QJsonValue("1.005") << qint64(101) << Cents(101);
        QTest::newRow("negative") << QJsonValue("-3.5") << qint64(-350) << Cents(-350);
        QTest::newRow("whole text") << QJsonValue("50") << qint64(5000) << Cents(5000);
        QTest::newRow("comma is not a decimal point") << QJsonValue("12,50") << qint64(0) << Cents();
        QTest::newRow("text with blanks") << QJsonValue(" 12.5 ") << qint64(1250) << Cents(1250);
        QTest::newRow("exponent text") << QJsonValue("1e2") << qint64(10000) << Cents(10000);
        QTest::newRow("non-ASCII digits")
            << QJsonValue(QString::fromUtf8("١٢")) << qint64(1200) << Cents(1200);
        // Fifteen digits are the most a whole JSON number may have here. One more, in the next
        // row, counts as unreadable and gives 0 instead of a larger amount.
        QTest::newRow("fifteen-digit number")
            << QJsonValue(qint64(999999999999999)) << qint64(99999999999999900) << Cents(99999999999999900);
        QTest::newRow("sixteen-digit number") << QJsonValue(qint64(1000000000000000)) << qint64(0) << Cents();
        // A fraction's text form has six significant digits.
        QTest::newRow("fraction past six digits")
            << QJsonValue(1234567.5) << qint64(123457000) << Cents(123457000);
        QTest::newRow("not a number") << QJsonValue("abc") << qint64(0) << Cents();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << qint64(0) << Cents();
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << qint64(0) << Cents();
    }

    // One value is written under both keys, so each row shows the plain amount and the optional
    // amount side by side.
    void money()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, total);
        QFETCH(std::optional<qint64>, troco);
        QJsonObject json = minimalOrder();
        json.insert("total", value);
        json.insert("troco", value);
        const Order order = Order::fromJson(json);
        QCOMPARE(order.totalCents, total);
        QCOMPARE(order.trocoCents, troco);
        // The sub-total is never set in these orders, so it must stay 0 whatever the total holds.
        QCOMPARE(order.subTotalCents, 0);
    }

    // A line's price is read from unit_price in cents but written under price as a decimal number,
    // so 1000 cents go out as 10.0.
    void lineMoneyFromTextGoesOutAsNumberUnderPrice()
    {
        QJsonObject json = minimalOrder();
        QJsonObject line = productLine();
        // The key must be a text but need not be an amount: this one reads as 0, while a JSON
        // number under the same key fails the whole order.
        line.insert("unit_price", "not money");
        json.insert("products", QJsonArray{line});
        const Order order = Order::fromJson(json);
        QCOMPARE(order.products.first().unitPriceCents, 0);
        QCOMPARE(order.products.first().product.priceCents, 1000);

        const QJsonObject written = order.toJson().value("products").toArray().first().toObject();
        QCOMPARE(written.value("price"), QJsonValue(0.0));
        QVERIFY(!written.contains("unit_price"));
        QCOMPARE(written.value("product").toObject().value("price"), QJsonValue(10.0));
        // The data member comes back exactly as it was read, nested list included.
        QCOMPARE(written.value("data"), QJsonValue(parse(R"({"k":[1,"a"]})")));
    }

    // Options and sub-options are added once per product unit and the sum is multiplied by the
    // product's quantity only. Their own quantities have no effect.
    void totalPrice_data()
    {
        QTest::addColumn<QJsonArray>("options");
        QTest::addColumn<qint64>("total");
        QTest::newRow("no options") << QJsonArray{} << qint64(2000);
        // Two units of 1000 plus 150 make 2300. Counting the option three times would give 2900.
        QTest::newRow("option quantity does not count") << QJsonArray{optionLine("1.50", 3)} << qint64(2300);
        // The sub-option's quantity of 4 is ignored as well: 2 times 1400 makes 2800 cents.
        QTest::newRow("sub-options per product unit")
            << QJsonArray{optionLine("1.50", 3,
                                     QJsonArray{parse(R"({"sub_option":{"name":"Cheddar","price":"0.50"},
                                                                      "quantity":4,"unit_price":"0.50"})")}),
                          optionLine("2.00", 1)}
            << qint64(2 * (1000 + 150 + 50 + 200));
    }

    void totalPrice()
    {
        QFETCH(QJsonArray, options);
        QFETCH(qint64, total);
        QCOMPARE(ProductOrder::fromJson(productLine(options)).totalPriceCents(), total);
    }

    // Results that do not fit stop at the largest qint64 or at its negative. The lower bound is
    // -max and not the type's minimum, which is one further down, so a price equal to the minimum
    // also comes out as -max.
    void amountsBeyondSixtyFourBitsSaturate_data()
    {
        const qint64 max = std::numeric_limits<qint64>::max();
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<qint64>("unitPrice");
        QTest::addColumn<qint64>("optionPrice");
        QTest::addColumn<qint64>("total");
        // 2^62 times 10 is far beyond 2^63 - 1; wrapping multiplication would give an unrelated
        // number.
        QTest::newRow("quantity times price") << (qint64(1) << 62) << qint64(10) << qint64(0) << max;
        // Here the addition overflows already, before the quantity is applied, so saturating only
        // the multiplication would not be enough.
        QTest::newRow("price plus extras") << qint64(2) << max << qint64(1) << max;
        QTest::newRow("negative quantity") << qint64(-3) << max << qint64(0) << -max;
        QTest::newRow("most negative price")
            << qint64(1) << std::numeric_limits<qint64>::min() << qint64(0) << -max;
        // An ordinary case beside the extremes: 3 times 2050 is 6150. The second 1000 is the
        // sub-option, which the test prices like the product.
        QTest::newRow("fits") << qint64(3) << qint64(1000) << qint64(50) << qint64(3 * (1000 + 50 + 1000));
    }

    void amountsBeyondSixtyFourBitsSaturate()
    {
        QFETCH(qint64, quantity);
        QFETCH(qint64, unitPrice);
        QFETCH(qint64, optionPrice);
        QFETCH(qint64, total);
        // The line is filled in directly, without JSON, so the limits of the money reader do not
        // interfere with these amounts.
        ProductOrder line;
        line.product.name = "X";
        line.quantity = quantity;
        line.unitPriceCents = unitPrice;
        OptionOrder option;
        // Option and sub-option take the row's quantity too, which would distort the "fits" total
        // if it were counted for them.
        option.quantity = quantity;
        option.unitPriceCents = optionPrice;
        SubOptionOrder sub;
        sub.quantity = quantity;
        sub.unitPriceCents = unitPrice;
        option.subOptions = {sub};
        line.options = {option};
        // An option price of 0 means a line without options. Clearing the list also drops the
        // sub-option, which would otherwise add the unit price a second time.
        if (optionPrice == 0) {
            line.options.clear();
        }
        QCOMPARE(line.totalPriceCents(), total);

        // The card's lines show the saturated amounts, never a wrapped sign.
        Order order;
        order.id = 1;
        order.products = {line};
        const OrderView::Detail detail = OrderView::detail(order, QDateTime::currentDateTime(), false);
        const QString shown = allTexts(QVariant::fromValue(detail)).join(u'\n');
        // Makes sure that amounts were found at all; with no text collected, the check for minus
        // signs below would pass without testing anything.
        QVERIFY(shown.contains("R$"));
        if (total > 0) {
            // Looks for the minus on either side of the currency sign, so the check does not
            // depend on how negative amounts are formatted.
            QVERIFY2(!shown.contains("-R$") && !shown.contains("R$ -"), qPrintable(shown));
        }
        for (const OrderView::OptionLine &entry : OrderView::optionLines(line)) {
            // A minus is accepted only in the row options of a negative total.
            QVERIFY(!entry.price.contains(QLatin1Char('-')) || total < 0);
        }
    }

    // An order goes out with far fewer keys than it came in with: merchant, observation and totals
    // are dropped, and the provider object shrinks to its id.
    void reducedWriteForm()
    {
        QJsonObject json = minimalOrder();
        json.insert("id", 31);
        json.insert("provider_order_id", "ifood-77");
        json.insert("merchant_name", "Bar do Zé");
        json.insert("provider", parse(R"({"id":4,"provider":"ifood","status":"active","token":"t"})"));
        json.insert("products", QJsonArray{productLine()});
        json.insert("observation", "sem cebola");

        Order order = Order::fromJson(json);
        // QJsonObject returns its keys sorted, so the expected list must be in alphabetical order.
        QCOMPARE(order.toJson().keys(),
                 QStringList({"id", "products", "provider_id", "provider_order_id", "status"}));
        QCOMPARE(order.toJson().value("provider_id"), QJsonValue(4));
        QCOMPARE(order.toJson().value("id"), QJsonValue(31));

        // The reason for cancelling is written only once it is set; the key list above shows it
        // absent before.
        order.cancellationReason = QStringLiteral("Cliente desistiu");
        QCOMPARE(order.toJson().value("cancellation_reason"), QJsonValue("Cliente desistiu"));

        const QJsonObject storefront = Order::fromJson(minimalOrder()).toJson();
        // A missing key would read as Undefined, which differs from Null. These two comparisons
        // therefore require the keys to be present and hold null when the order has neither
        // provider nor id.
        QCOMPARE(storefront.value("provider_id"), QJsonValue(QJsonValue::Null));
        QCOMPARE(storefront.value("id"), QJsonValue(QJsonValue::Null));
        QVERIFY(!storefront.contains("cancellation_reason"));
    }

    // A missing customer and a null one both become the default customer. A customer object that
    // is present must carry a name, or the read fails.
    void customer()
    {
        QCOMPARE(Order::fromJson(minimalOrder()).customer.name, QStringLiteral("Consumidor"));
        QCOMPARE(Order::fromJson(withMember(minimalOrder(), "customer", QJsonValue::Null)).customer,
                 Customer::consumidor());
        const Customer customer =
            Order::fromJson(withMember(minimalOrder(), "customer", parse(R"({"name":"Ana","phone":"0800"})")))
                .customer;
        QCOMPARE(customer.name, QStringLiteral("Ana"));
        QCOMPARE(customer.phone, QStringLiteral("0800"));
        // Unlike the order, the customer writes its full set of keys, with null for what it does
        // not know.
        QCOMPARE(customer.toJson().keys().size(), 8);
        QCOMPARE(customer.toJson().value("provider"), QJsonValue(QJsonValue::Null));
    }

    // Other types are taken as no answer, not converted and not treated as an error. The required
    // is_scheduled is stricter: a text there fails the order.
    void canChangeStatusOnlyFromBoolean_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("false") << QJsonValue(false) << std::optional<bool>(false);
        QTest::newRow("true") << QJsonValue(true) << std::optional<bool>(true);
        QTest::newRow("text") << QJsonValue("true") << std::optional<bool>();
        QTest::newRow("number") << QJsonValue(1) << std::optional<bool>();
    }

    void canChangeStatusOnlyFromBoolean()
    {
        QFETCH(QJsonValue, value);
        QFETCH(std::optional<bool>, expected);
        QCOMPARE(Order::fromJson(withMember(minimalOrder(), "can_change_status", value)).canChangeStatus,
                 expected);
    }

    // Each row breaks a single key of a valid order, so the key named in the message can only be
    // that one. Keys inside products, options, the address or the customer are reported by their
    // own name, without a path.
    void requiredKeyFailureNamesTheKey_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("key");
        QJsonObject noDisplayId = minimalOrder();
        noDisplayId.remove("display_id");
        QTest::newRow("no display_id") << noDisplayId << "display_id";
        QTest::newRow("status as number") << withMember(minimalOrder(), "status", 3) << "status";
        QTest::newRow("is_scheduled as text")
            << withMember(minimalOrder(), "is_scheduled", "false") << "is_scheduled";
        // Null is a wrong type and fails, although an unknown or empty text under this key is
        // accepted and resolved by the address.
        QTest::newRow("order_type null")
            << withMember(minimalOrder(), "order_type", QJsonValue::Null) << "order_type";
        QTest::newRow("provider_created_at as number")
            << withMember(minimalOrder(), "provider_created_at", 1700000000) << "provider_created_at";
        QJsonObject textQuantity = productLine();
        textQuantity.insert("quantity", "2");
        QTest::newRow("quantity as text")
            << withMember(minimalOrder(), "products", QJsonArray{textQuantity}) << "quantity";
        QJsonObject numberPrice = productLine();
        numberPrice.insert("unit_price", 10);
        QTest::newRow("unit_price as number")
            << withMember(minimalOrder(), "products", QJsonArray{numberPrice}) << "unit_price";
        QTest::newRow("option without name")
            << withMember(minimalOrder(), "products",
                          QJsonArray{productLine(QJsonArray{
                              parse(R"({"option":{"price":"1"},"quantity":1,"unit_price":"1"})")})})
            << "name";
        QTest::newRow("products not a list") << withMember(minimalOrder(), "products", "x") << "products";
        QTest::newRow("address without customer_id")
            << withMember(minimalOrder(), "delivery_address", parse(R"({"id":1,"street_name":"Rua A"})"))
            << "customer_id";
        QTest::newRow("customer without name")
            << withMember(minimalOrder(), "customer", parse(R"({"phone":"1"})")) << "name";
    }

    void requiredKeyFailureNamesTheKey()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, key);
        try {
            Order::fromJson(json);
            QFAIL("the read should fail");
        } catch (const JsonParseError &error) {
            // The quotes are part of the search, so "name" is not satisfied by a message about
            // "street_name".
            QVERIFY2(error.text().contains(QLatin1Char('"') + key + QLatin1Char('"')),
                     qPrintable(error.text()));
        }
    }

    // The backend's list is read straight from its bytes. Whatever the text's
    // form (key order, repeated keys, escapes, blanks, the extras Qt's parser
    // takes), the orders are those of the document Qt reads from it; a body Qt
    // refuses is refused as not JSON.
    void listReadsTheDocumentQtReads_data()
    {
        // Rows give only the input. The expected result, orders or refusal, is worked out by the
        // test from Qt's reading of the same bytes, so a row's name is a description and is not
        // itself checked.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("one order") << listOf("");
        QTest::newRow("several orders")
            << "[" + orderText(R"(,"id":1)") + "," + orderText(R"(,"id":2)") + "]";
        QTest::newRow("empty list") << QByteArray("[]");
        QTest::newRow("keys in another order") << QByteArray(
            R"([{"is_scheduled":true,"products":[{"unit_price":"2","quantity":1,"product":{"price":"2",
                              "name":"P"}}],"order_type":"delivery","provider_created_at":"2026-03-05T12:00:00Z",
                              "status":"confirmed","display_id":"7"}])");
        // A broken value that is repeated later does no harm: status is 3 first and "confirmed"
        // last, and only the last is judged. The customer and provider objects are likewise undone
        // by the null after them.
        QTest::newRow("repeated keys, the last counts")
            << listOf(R"(,"status":3,"status":"confirmed","customer":{"name":"Ana"},"customer":null,
                         "display_id":5,"display_id":"9","total":"1","total":2.5,"provider":{"id":1},"provider":null)");
        QTest::newRow("escaped texts and keys")
            << listOf(",\"observation\":\"linha\\nnova \\\"aspas\\\" \\\\ \\/ \\u00e7 "
                      "\\ud83c\\udf55\",\"\\u0074otal\":\"\\u0031\\u0032.50\","
                      "\"customer\":{\"name\":\"Jo\\u00e3o\",\"phone\":\"\\u0033\\u0031\"},\"pickup_code\":"
                      "\"\\u0000x\"");
        QTest::newRow("escaped keys inside escaped keys")
            << listOf(",\"\\u0070roducts\":[{\"\\u0070roduct\":{\"n\\u0061me\":\"P\",\"\\u0070rice\":\"1\"},"
                      "\"quantity\":1,"
                      "\"unit_price\":\"1\",\"\\u006fptions\":[{\"\\u006fption\":{\"name\":\"O\",\"price\":"
                      "\"1\"},\"quantity\":1,\"unit_price\":\"1\"}]}]");
        QTest::newRow("blanks between everything") << QByteArray(
            " \r\n[ \t{ \"display_id\" : \"1\" ,\n\"status\"\t:\"created\" , \"provider_created_at\" : "
            "\"2026-03-05T12:00:00Z\" ,\"order_type\" : \"takeout\" , \"is_scheduled\" : false , "
            "\"products\" : [ ] , \"total\" : 12.5 } ]\r\n");
        QTest::newRow("nulls") << listOf(
            R"(,"customer":null,"delivery_address":null,"provider":null,"troco":null,"orders_count":null,
                         "total":null,"observation":null,"can_change_status":null,"entregas_expressas_data":null,
                         "products":[{"product":{"name":"P","price":"1"},"quantity":1,"unit_price":"1","data":null,
                         "options":[{"option":{"name":"O","price":"1"},"group":null,"quantity":1,"unit_price":"1",
                         "sub_options":null}]}])");
        QTest::newRow("numbers as texts and texts as numbers")
            << listOf(R"(,"total":"65.50","sub_total":58,"delivery_fee":"7.5","troco":100,"orders_count":"3",
                         "delivery_address":{"id":1,"customer_id":2,"street_name":"R","latitude":"-19.92",
                         "longitude":-43.25,"street_number":12})");
        QTest::newRow("unknown keys holding anything") << listOf(
            ",\"extra\":{\"a\":[{\"b\":[1,-2.5e3,true,null,\"x\\\"}\"]}]},\"more\":[[[]]],\"x\":\"{[\"");
        // Here 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. Opaque
        // members must keep values as Qt keeps them, including the last of the repeated k keys.
        QTest::newRow("opaque values as Qt reads them") << listOf(
            R"(,"customer":{"name":"A","data":"texto"},"entregas_expressas_data":{"big":9007199254740993,
                         "one":1.0,"list":[1,"a",{"b":null}]},"products":[{"product":{"name":"P","price":"1"},
                         "quantity":1,"unit_price":"1","data":{"k":-0.0,"k":2},"options":[{"option":{"name":"O",
                         "price":"1","data":5},"quantity":1,"unit_price":"1","data":[1e2]}]}])");
        // Together with the row of 1100 brackets, this one brackets Qt's nesting limit from below;
        // the list and the order add two levels of their own.
        QTest::newRow("deep nesting Qt takes")
            << listOf(",\"x\":" + QByteArray(900, '[') + QByteArray(900, ']'));
        // Both numbers are too small for a double's normal range but are not zero, unlike -1e-400
        // further down, which is below anything a double can hold.
        QTest::newRow("number near zero") << listOf(R"(,"x":1e-310,"total":4.9e-324)");
        QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + listOf("");
        QTest::newRow("numbers Qt takes beyond the grammar") << listOf(R"(,"total":65.,"x":.5)");
        QTest::newRow("raw control character in a text") << listOf(",\"observation\":\"a\tb\"");
        QTest::newRow("unknown escape") << listOf(R"(,"observation":"\x")");
        QTest::newRow("number beyond a double") << listOf(R"(,"x":1e400)");
        QTest::newRow("number below a double") << listOf(R"(,"x":-1e-400)");
        QTest::newRow("nesting beyond Qt's limit")
            << listOf(",\"x\":" + QByteArray(1100, '[') + QByteArray(1100, ']'));
        // Removes the closing bracket, leaving a complete order in a list that never ends.
        QTest::newRow("cut short") << listOf("").chopped(1);
        QTest::newRow("text after the list") << listOf("") + " x";
        QTest::newRow("a lone value") << QByteArray("5");
        QTest::newRow("empty body") << QByteArray();
        // The byte C3 announces a two-byte character, but 28 cannot be its second byte.
        QTest::newRow("invalid UTF-8") << listOf(",\"observation\":\"\xC3\x28\"");
    }

    void listReadsTheDocumentQtReads()
    {
        QFETCH(QByteArray, body);
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        // When Qt refuses the body, the list reader must refuse it with the syntax error in
        // particular, not with the error used for broken keys.
        if (error.error != QJsonParseError::NoError) {
            QVERIFY_THROWS_EXCEPTION(JsonSyntaxError, Order::listFromJson(body));
            return;
        }
        QList<Order> expected;
        // A document that is not a list yields an empty array here, so rows accepted by Qt should
        // hold a list of valid orders.
        for (const QJsonValue &value : document.array()) {
            expected.append(Order::fromJson(value.toObject()));
        }
        const QList<Order> orders = Order::listFromJson(body);
        // Compares the sizes first, since a mismatch ends the test before the loop can index past
        // the shorter list.
        QCOMPARE(orders.size(), expected.size());
        for (qsizetype i = 0; i < orders.size(); ++i) {
            QVERIFY2(orders.at(i) == expected.at(i), qPrintable(QString::number(i)));
        }
    }

    // The rules judge an order's keys in one order, whatever order the text
    // has them in; the first broken order fails the list, and a body that is
    // not JSON fails as such whatever its orders hold.
    void listFailsAsItsFirstRule_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message"); // empty: not JSON
        QTest::newRow("an object for a list")
            << QByteArray(R"({"orders":[]})") << "Lista de pedidos inválida";
        // An element has no key of its own, so the failure is reported under the name "orders".
        QTest::newRow("an element that is not an order")
            << "[" + orderText() + ",5]" << brokenKey("orders", "um objeto");
        // The text has products first, then customer, then status, and all three are broken.
        // Status is the one reported, so its rule comes before the other two.
        QTest::newRow("an earlier key fails first, wherever it stands")
            << listOf(R"(,"products":"x","customer":7,"status":3)") << brokenKey("status", "um texto");
        QTest::newRow("a missing key fails before a broken one")
            << QByteArray(
                   R"([{"is_scheduled":"no","status":"created","provider_created_at":"2026-03-05T12:00:00Z",
                              "order_type":"takeout"}])")
            << brokenKey("display_id", "um texto");
        QTest::newRow("a repeated key fails by its last value")
            << listOf(R"(,"is_scheduled":"no")") << brokenKey("is_scheduled", "um booleano");
        // The product is judged before the line's own keys: its missing name wins over the text
        // quantity and the numeric unit_price.
        QTest::newRow("inside a line, the same")
            << listOf(R"(,"products":[{"unit_price":1,"quantity":"1","product":{"price":"1"}}])")
            << brokenKey("name", "um texto");
        // With the product in order, quantity comes next and is reported ahead of the equally
        // broken unit_price. A fraction such as 1.5 does not pass as a whole number.
        QTest::newRow("a line's quantity that is not a whole number")
            << listOf(R"(,"products":[{"unit_price":1,"quantity":1.5,"product":{"name":"P","price":"1"}}])")
            << brokenKey("quantity", "um número inteiro");
        // The message shows the decoded key, products, and not its escaped spelling. The first
        // line is valid; the 5 after it is what fails.
        QTest::newRow("an escaped key names itself")
            << listOf(",\"\\u0070roducts\":[{\"\\u0070roduct\":{\"n\\u0061me\":\"P\",\"price\":\"1\"},"
                      "\"quantity\":1,\"unit_price\":\"1\"},5]")
            << brokenKey("products", "um objeto");
        QTest::newRow("the first broken order")
            << "[" + orderText(R"(,"customer":{})") + "," + orderText(R"(,"status":1)") + "]"
            << brokenKey("name", "um texto");
        // The broken status alone would be reported by key, but the unfinished object after it
        // makes the body invalid JSON, and that takes precedence. A rule failure can thus be
        // reported only once the whole body is known to be JSON.
        QTest::newRow("not JSON after a broken order")
            << "[" + orderText(R"(,"status":1)") + ",{]" << QString();
        // An unknown marketplace fails the read, in contrast to an unknown status or order type,
        // which fall back to a default.
        QTest::newRow("a marketplace the desk does not know")
            << listOf(R"(,"provider":{"id":1,"provider":"outro","status":"active"})")
            << "Marketplace desconhecido: \"outro\"";
    }

    void listFailsAsItsFirstRule()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        try {
            Order::listFromJson(body);
            QFAIL("the read should fail");
        } catch (const JsonSyntaxError &) {
            // Only rows with an empty message may end here; a row expecting a rule failure must
            // not be answered with a syntax error.
            QVERIFY2(message.isEmpty(), "failed as not JSON");
        } catch (const JsonParseError &error) {
            QCOMPARE(error.text(), message);
        }
    }

    // Waiting needs three things at once: the order is scheduled, its preparation time is still
    // ahead, and its status is created or confirmed among those tried. Each false row takes away
    // one of them.
    void aguardandoPreparo_data()
    {
        QTest::addColumn<bool>("scheduled");
        QTest::addColumn<int>("prepareInSecs"); // 0: no preparation time
        QTest::addColumn<OrderStatusEnum>("status");
        QTest::addColumn<bool>("waiting");
        QTest::newRow("created, preparation to come") << true << 600 << OrderStatusEnum::created << true;
        QTest::newRow("confirmed, preparation to come") << true << 600 << OrderStatusEnum::confirmed << true;
        QTest::newRow("already in preparation")
            << true << 600 << OrderStatusEnum::finishingPreparation << false;
        QTest::newRow("preparation time passed") << true << -60 << OrderStatusEnum::confirmed << false;
        QTest::newRow("no preparation time") << true << 0 << OrderStatusEnum::created << false;
        QTest::newRow("not scheduled") << false << 600 << OrderStatusEnum::created << false;
    }

    void aguardandoPreparo()
    {
        QFETCH(bool, scheduled);
        QFETCH(int, prepareInSecs);
        QFETCH(OrderStatusEnum, status);
        QFETCH(bool, waiting);
        // One reading of the clock serves both the preparation time and the question, so the
        // distance between them is exact however slowly the test runs.
        const QDateTime now = QDateTime::currentDateTime();
        Order order;
        order.isScheduled = scheduled;
        order.status = status;
        // Zero leaves the preparation time unset, so the table cannot express a preparation due at
        // this very moment.
        if (prepareInSecs != 0) {
            order.prepareAt = now.addSecs(prepareInSecs);
        }
        QCOMPARE(order.aguardandoPreparo(now), waiting);
    }

    void addressDescription_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("description");
        // The comma and the dash are written even when number and neighbourhood are missing, which
        // leaves the blanks and the trailing dash seen here. Complement and reference bring their
        // own dash and vanish completely when absent.
        QTest::newRow("street only") << QByteArray(R"({"id":1,"customer_id":2,"street_name":"Rua A"})")
                                     << "Rua A,  - ";
        QTest::newRow("number and neighbourhood")
            << QByteArray(R"({"id":1,"customer_id":2,"street_name":"Rua A","street_number":"12",
                              "neighborhood":"Centro"})")
            << "Rua A, 12 - Centro";
        QTest::newRow("complement and reference")
            << QByteArray(R"({"id":1,"customer_id":2,"street_name":"Rua A","street_number":"12",
                              "neighborhood":"Centro","complement":"Apto 3","reference":"Perto da praça"})")
            << "Rua A, 12 - Centro - Apto 3 - Perto da praça";
        QTest::newRow("reference without complement")
            << QByteArray(R"({"id":1,"customer_id":2,"street_name":"Rua A","street_number":"12",
                              "neighborhood":"Centro","reference":"Fundos"})")
            << "Rua A, 12 - Centro - Fundos";
    }

    void addressDescription()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, description);
        QCOMPARE(DeliveryAddress::fromJson(parse(json)).description(), description);
    }

    // Coordinates are accepted as text or as numbers. Text that is no number leaves the coordinate
    // empty without failing the address.
    void coordinates()
    {
        const DeliveryAddress a = DeliveryAddress::fromJson(parse(
            R"({"id":1,"customer_id":2,"street_name":"Rua A","latitude":"-19.92","longitude":"perto"})"));
        QCOMPARE(a.latitude, -19.92);
        QVERIFY(!a.longitude);
        const QJsonObject written = a.toJson();
        // The address writes its full set of keys even when few were given, and an unknown
        // coordinate goes out as null.
        QCOMPARE(written.keys().size(), 15);
        QCOMPARE(written.value("latitude"), QJsonValue(-19.92));
        QCOMPARE(written.value("longitude"), QJsonValue(QJsonValue::Null));

        const DeliveryAddress numbers = DeliveryAddress::fromJson(
            parse(R"({"id":1,"customer_id":2,"street_name":"Rua A","latitude":-19.5,"longitude":-43.25})"));
        QCOMPARE(numbers.longitude, -43.25);
    }
};

// Runs without a GUI application object. The moc file has to be included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOrder)
#include "tst_order.moc"
