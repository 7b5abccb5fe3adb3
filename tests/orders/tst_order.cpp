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

QJsonObject withMember(QJsonObject json, const QString &key, const QJsonValue &value)
{
    json.insert(key, value);
    return json;
}

QJsonObject address()
{
    return parse(R"({"id":5,"customer_id":9,"street_name":"Rua A"})");
}

QJsonObject productLine(const QJsonArray &options = {})
{
    QJsonObject line = parse(R"({"id":1,"product":{"id":7,"name":"X-Burguer","price":"10.00"},
                                 "quantity":2,"unit_price":"10.00","data":{"k":[1,"a"]}})");
    line.insert(QStringLiteral("options"), options);
    return line;
}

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
    if (value.metaType() == QMetaType::fromType<QString>()) {
        return {value.toString()};
    }
    QStringList texts;
    if (const QMetaObject *gadget = value.metaType().metaObject()) {
        for (int i = 0; i < gadget->propertyCount(); ++i) {
            texts += allTexts(gadget->property(i).readOnGadget(value.constData()));
        }
    } else if (value.canConvert<QSequentialIterable>()) {
        for (const QVariant &entry : value.value<QSequentialIterable>()) {
            texts += allTexts(entry);
        }
    }
    return texts;
}

} // namespace

class TestOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        const Order order = Order::fromJson(withMember(minimalOrder(), "status", wire));
        QCOMPARE(order.status, status);
        QCOMPARE(order.toJson().value("status").toString(), written);
    }

    void stageTable()
    {
        const QList<OrderStatusEnum> all = OrderStatuses::all();
        QCOMPARE(all.size(), 8);
        for (const OrderStatusEnum status : all) {
            QCOMPARE(OrderStatuses::fromName(OrderStatuses::apiValue(status)), status);
        }
        QCOMPARE(OrderStatuses::label(OrderStatusEnum::readyPickup), QStringLiteral("Aguardando Retirada"));
        QCOMPARE(OrderStatuses::actionLabel(OrderStatusEnum::readyPickup),
                 QStringLiteral("Pronto P/ Coleta"));
        QCOMPARE(OrderStatuses::label(OrderStatusEnum::concluded), QStringLiteral("Concluído"));
        QCOMPARE(OrderStatuses::color(OrderStatusEnum::cancelled).rgba(), 0xFFC62828u);
        QCOMPARE(OrderStatuses::color(OrderStatusEnum::created).rgba(), 0xFF0277BDu);
    }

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
        if (hasAddress) {
            json.insert("delivery_address", address());
        }
        QCOMPARE(Order::fromJson(json).orderType, type);
        QCOMPARE(OrderTypes::label(OrderTypeEnum::indoor), QStringLiteral("Área interna"));
    }

    void creationTime()
    {
        const QDateTime now = QDateTime::fromString("2026-03-05T15:00:00-03:00", Qt::ISODate);
        const Order parsed = Order::fromJson(minimalOrder(), now);
        QCOMPARE(parsed.providerCreatedAt, QDateTime::fromString("2026-03-05T12:00:00Z", Qt::ISODate));
        QCOMPARE(parsed.providerCreatedAt.timeSpec(), Qt::LocalTime);

        const Order unparsable =
            Order::fromJson(withMember(minimalOrder(), "provider_created_at", "ontem à noite"), now);
        QCOMPARE(unparsable.providerCreatedAt, now.addSecs(-30));
    }

    void optionalDatesReadAsAbsentWhenUnparsable()
    {
        QJsonObject json = minimalOrder();
        json.insert("prepare_at", "amanhã");
        json.insert("schedule_start_at", "2026-03-05T18:00:00-03:00");
        const Order order = Order::fromJson(json);
        QVERIFY(!order.prepareAt);
        QCOMPARE(order.scheduleStartAt, QDateTime::fromString("2026-03-05T21:00:00Z", Qt::ISODate));
    }

    void ordersCount_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("count");
        QTest::newRow("number") << QJsonValue(7) << qint64(7);
        QTest::newRow("text") << QJsonValue("7") << qint64(7);
        QTest::newRow("non-numeric text") << QJsonValue("sete") << qint64(0);
        QTest::newRow("fraction") << QJsonValue(7.5) << qint64(0);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << qint64(0);
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << qint64(0);
    }

    void ordersCount()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, count);
        QCOMPARE(Order::fromJson(withMember(minimalOrder(), "orders_count", value)).ordersCount, count);
    }

    void money_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<std::optional<qint64>>("troco");
        using Cents = std::optional<qint64>;
        QTest::newRow("number") << QJsonValue(12.5) << qint64(1250) << Cents(1250);
        QTest::newRow("decimal text") << QJsonValue("12.50") << qint64(1250) << Cents(1250);
        QTest::newRow("no binary rounding") << QJsonValue("0.29") << qint64(29) << Cents(29);
        QTest::newRow("third decimal rounds") << QJsonValue("1.005") << qint64(101) << Cents(101);
        QTest::newRow("negative") << QJsonValue("-3.5") << qint64(-350) << Cents(-350);
        QTest::newRow("whole text") << QJsonValue("50") << qint64(5000) << Cents(5000);
        QTest::newRow("comma is not a decimal point") << QJsonValue("12,50") << qint64(0) << Cents();
        QTest::newRow("not a number") << QJsonValue("abc") << qint64(0) << Cents();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << qint64(0) << Cents();
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << qint64(0) << Cents();
    }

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
        QCOMPARE(order.subTotalCents, 0);
    }

    void lineMoneyFromTextGoesOutAsNumberUnderPrice()
    {
        QJsonObject json = minimalOrder();
        QJsonObject line = productLine();
        line.insert("unit_price", "not money");
        json.insert("products", QJsonArray{line});
        const Order order = Order::fromJson(json);
        QCOMPARE(order.products.first().unitPriceCents, 0);
        QCOMPARE(order.products.first().product.priceCents, 1000);

        const QJsonObject written = order.toJson().value("products").toArray().first().toObject();
        QCOMPARE(written.value("price"), QJsonValue(0.0));
        QVERIFY(!written.contains("unit_price"));
        QCOMPARE(written.value("product").toObject().value("price"), QJsonValue(10.0));
        QCOMPARE(written.value("data"), QJsonValue(parse(R"({"k":[1,"a"]})")));
    }

    void totalPrice_data()
    {
        QTest::addColumn<QJsonArray>("options");
        QTest::addColumn<qint64>("total");
        QTest::newRow("no options") << QJsonArray{} << qint64(2000);
        QTest::newRow("option quantity does not count") << QJsonArray{optionLine("1.50", 3)} << qint64(2300);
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

    void amountsBeyondSixtyFourBitsSaturate_data()
    {
        const qint64 max = std::numeric_limits<qint64>::max();
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<qint64>("unitPrice");
        QTest::addColumn<qint64>("optionPrice");
        QTest::addColumn<qint64>("total");
        QTest::newRow("quantity times price") << (qint64(1) << 62) << qint64(10) << qint64(0) << max;
        QTest::newRow("price plus extras") << qint64(2) << max << qint64(1) << max;
        QTest::newRow("negative quantity") << qint64(-3) << max << qint64(0) << -max;
        QTest::newRow("most negative price")
            << qint64(1) << std::numeric_limits<qint64>::min() << qint64(0) << -max;
        QTest::newRow("fits") << qint64(3) << qint64(1000) << qint64(50) << qint64(3 * (1000 + 50 + 1000));
    }

    void amountsBeyondSixtyFourBitsSaturate()
    {
        QFETCH(qint64, quantity);
        QFETCH(qint64, unitPrice);
        QFETCH(qint64, optionPrice);
        QFETCH(qint64, total);
        ProductOrder line;
        line.product.name = "X";
        line.quantity = quantity;
        line.unitPriceCents = unitPrice;
        OptionOrder option;
        option.quantity = quantity;
        option.unitPriceCents = optionPrice;
        SubOptionOrder sub;
        sub.quantity = quantity;
        sub.unitPriceCents = unitPrice;
        option.subOptions = {sub};
        line.options = {option};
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
        QVERIFY(shown.contains("R$"));
        if (total > 0) {
            QVERIFY2(!shown.contains("-R$") && !shown.contains("R$ -"), qPrintable(shown));
        }
        for (const OrderView::OptionLine &entry : OrderView::optionLines(line)) {
            QVERIFY(!entry.price.contains(QLatin1Char('-')) || total < 0);
        }
    }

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
        QCOMPARE(order.toJson().keys(),
                 QStringList({"id", "products", "provider_id", "provider_order_id", "status"}));
        QCOMPARE(order.toJson().value("provider_id"), QJsonValue(4));
        QCOMPARE(order.toJson().value("id"), QJsonValue(31));

        order.cancellationReason = QStringLiteral("Cliente desistiu");
        QCOMPARE(order.toJson().value("cancellation_reason"), QJsonValue("Cliente desistiu"));

        const QJsonObject storefront = Order::fromJson(minimalOrder()).toJson();
        QCOMPARE(storefront.value("provider_id"), QJsonValue(QJsonValue::Null));
        QCOMPARE(storefront.value("id"), QJsonValue(QJsonValue::Null));
        QVERIFY(!storefront.contains("cancellation_reason"));
    }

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
        QCOMPARE(customer.toJson().keys().size(), 8);
        QCOMPARE(customer.toJson().value("provider"), QJsonValue(QJsonValue::Null));
    }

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
            QVERIFY2(error.text().contains(QLatin1Char('"') + key + QLatin1Char('"')),
                     qPrintable(error.text()));
        }
    }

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
        const QDateTime now = QDateTime::currentDateTime();
        Order order;
        order.isScheduled = scheduled;
        order.status = status;
        if (prepareInSecs != 0) {
            order.prepareAt = now.addSecs(prepareInSecs);
        }
        QCOMPARE(order.aguardandoPreparo(now), waiting);
    }

    void addressDescription_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("description");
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

    void coordinates()
    {
        const DeliveryAddress a = DeliveryAddress::fromJson(parse(
            R"({"id":1,"customer_id":2,"street_name":"Rua A","latitude":"-19.92","longitude":"perto"})"));
        QCOMPARE(a.latitude, -19.92);
        QVERIFY(!a.longitude);
        const QJsonObject written = a.toJson();
        QCOMPARE(written.keys().size(), 15);
        QCOMPARE(written.value("latitude"), QJsonValue(-19.92));
        QCOMPARE(written.value("longitude"), QJsonValue(QJsonValue::Null));

        const DeliveryAddress numbers = DeliveryAddress::fromJson(
            parse(R"({"id":1,"customer_id":2,"street_name":"Rua A","latitude":-19.5,"longitude":-43.25})"));
        QCOMPARE(numbers.longitude, -43.25);
    }
};

QTEST_GUILESS_MAIN(TestOrder)
#include "tst_order.moc"
