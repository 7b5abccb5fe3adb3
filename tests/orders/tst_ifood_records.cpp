/*
 * Checks how raw iFood JSON turns into events, cancel reasons and handshake disputes: which input
 * is read, which falls back to a default, which gives nothing, and which raises a JsonParseError
 * naming the key. The helpers build well-formed JSON and the cases then bend one part of it, so a
 * failure points at that part. In the table cases a _data slot fills rows, and Qt Test runs the
 * slot of the same name once for each row. The test class holds no fields, so the cases don't
 * depend on their order.
 */
#include "core/errors.h"
#include "marketplaces/ifood/ifood_cancel_reason.h"
#include "marketplaces/ifood/ifood_handshake_dispute.h"
#include "orders/event.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Malformed JSON, or a document that isn't an object, gives an empty object instead of an error. A
// typo in a literal therefore shows up as missing keys in the reader being tested.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

Provider connection()
{
    Provider p;
    p.id = 12;
    p.provider = ProviderEnum::ifood;
    p.status = ProviderStatusEnum::active;
    return p;
}

// The event has two nested levels, both called metadata. The outer one holds disputeId, action and
// the times; innerMetadata goes inside it and carries lists such as items and evidences. The
// alternatives belong to the outer level, beside disputeId.
QJsonObject dispute(const QJsonObject &innerMetadata, const QJsonArray &alternatives = {})
{
    QJsonObject metadata = parse(R"({"disputeId":"d-1","action":"CANCELLATION","message":"Demorou",
                                     "expiresAt":"2026-03-05T12:05:00Z","createdAt":"2026-03-05T12:00:00Z"})");
    metadata.insert("metadata", innerMetadata);
    // An empty list leaves the key out, so dispute({}) stands for an event with no alternatives
    // key at all.
    if (!alternatives.isEmpty()) {
        metadata.insert("alternatives", alternatives);
    }
    QJsonObject event = parse(R"({"id":"e-1","code":"HSD","orderId":"o-1"})");
    // insert stores a copy, so metadata has to be complete before this line.
    event.insert("metadata", metadata);
    return event;
}

QJsonObject item(const QJsonValue &amountValue)
{
    QJsonObject json = parse(R"({"id":"i-1","quantity":2,"index":0,"uniqueId":"u-1","reason":"Faltou"})");
    // An Undefined value leaves out the whole amount object. Without this check QJsonObject would
    // drop just the value and leave an amount holding only its currency, which is a different
    // case. Null is not Undefined, so it does go in as the value.
    if (!amountValue.isUndefined()) {
        json.insert("amount", QJsonObject{{"value", amountValue}, {"currency", "BRL"}});
    }
    return json;
}

// Catches JsonParseError alone; other exceptions escape to the test runner. If read succeeds, the
// returned text contains no quoted key, so a caller looking for one fails as it should.
template<class Read> QString failureText(Read read)
{
    try {
        read();
    } catch (const JsonParseError &error) {
        return error.text();
    }
    return QStringLiteral("(no failure)");
}

} // namespace

class TestIfoodRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eventCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<std::optional<EventTypeEnum>>("type");
        using Type = std::optional<EventTypeEnum>;
        // The value streamed into a row must have exactly the column's type, so the enumerator is
        // wrapped in the optional.
        QTest::newRow("PLC") << "PLC" << Type(EventTypeEnum::created);
        QTest::newRow("CFM") << "CFM" << Type(EventTypeEnum::confirmed);
        QTest::newRow("PRS") << "PRS" << Type(EventTypeEnum::finishingPreparation);
        QTest::newRow("RTP") << "RTP" << Type(EventTypeEnum::readyPickup);
        QTest::newRow("DSP") << "DSP" << Type(EventTypeEnum::dispatched);
        QTest::newRow("CON") << "CON" << Type(EventTypeEnum::concluded);
        QTest::newRow("CAN") << "CAN" << Type(EventTypeEnum::cancelled);
        QTest::newRow("HSD") << "HSD" << Type(EventTypeEnum::handshakeDispute);
        QTest::newRow("HSS") << "HSS" << Type(EventTypeEnum::handshakeSettlement);
        QTest::newRow("not followed") << "SPS" << Type();
        // Matching is case-sensitive: PLC gives created, plc gives an empty optional.
        QTest::newRow("lower case") << "plc" << Type();
    }

    void eventCodes()
    {
        QFETCH(QString, code);
        QFETCH(std::optional<EventTypeEnum>, type);
        QCOMPARE(EventTypes::fromIfoodEvent(code), type);
    }

    void eventTypeNamesAreWireNames()
    {
        QCOMPARE(EventTypes::name(EventTypeEnum::readyPickup), QStringLiteral("readyPickup"));
        QCOMPARE(EventTypes::name(EventTypeEnum::handshakeDispute), QStringLiteral("handshakeDispute"));
    }

    void eventFromIfood()
    {
        const QJsonObject json =
            parse(R"({"id":"e-1","code":"CFM","orderId":"o-1","createdAt":"2026-03-05T12:00:00.250Z",
                      "fullCode":"CONFIRMED","metadata":{"x":1}})");
        const auto event = Event::fromIfoodEvent(json, connection());
        QVERIFY(event);
        QCOMPARE(event->id, QStringLiteral("e-1"));
        QCOMPARE(event->orderId, QStringLiteral("o-1"));
        QCOMPARE(event->provider, connection());
        QCOMPARE(event->type, EventTypeEnum::confirmed);
        // data keeps the whole input, including fullCode and metadata, which none of the other
        // checked fields carry.
        QCOMPARE(event->data, json);
        // QDateTime equality compares the instant and not the time spec, so a UTC result would
        // pass here too. The next check is the one that requires local time.
        QCOMPARE(event->createdAt, QDateTime::fromString("2026-03-05T12:00:00.250Z", Qt::ISODateWithMs));
        QCOMPARE(event->createdAt.timeSpec(), Qt::LocalTime);
        QVERIFY(!event->handled);
        QCOMPARE(event->tries, 0);
    }

    void eventsGivingNothing_data()
    {
        QTest::addColumn<QByteArray>("json");
        // This event is complete apart from its code, so the code alone is why nothing comes back.
        QTest::newRow("code not followed") << QByteArray(R"({"id":"e","code":"KEEPALIVE","orderId":"o",
                                                             "createdAt":"2026-03-05T12:00:00Z"})");
        QTest::newRow("no order id") << QByteArray(
            R"({"id":"e","code":"PLC","createdAt":"2026-03-05T12:00:00Z"})");
        QTest::newRow("order id not a text")
            << QByteArray(R"({"id":"e","code":"PLC","orderId":5,"createdAt":"2026-03-05T12:00:00Z"})");
    }

    // A missing or non-text orderId gives no event and no exception, unlike a missing id or
    // createdAt, which raises.
    void eventsGivingNothing()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!Event::fromIfoodEvent(parse(json), connection()));
    }

    void eventTimeAndRequiredKeys()
    {
        // Passing the fallback time in lets the case compare it exactly: createdAt must be
        // present, but unreadable text such as "ontem" becomes this value.
        const QDateTime now = QDateTime::currentDateTime();
        const auto late = Event::fromIfoodEvent(
            parse(R"({"id":"e","code":"PLC","orderId":"o","createdAt":"ontem"})"), connection(), now);
        QCOMPARE(late->createdAt, now);

        // The quotes are part of the searched text, so a message about "orderId" can't pass for
        // one about "id". The unreadable createdAt is harmless here, as it would only fall back to
        // the current time.
        QVERIFY(failureText([] {
                    Event::fromIfoodEvent(parse(R"({"code":"PLC","orderId":"o","createdAt":"x"})"),
                                          connection());
                }).contains("\"id\""));
        QVERIFY(failureText([] {
                    Event::fromIfoodEvent(parse(R"({"id":"e","code":"PLC","orderId":"o"})"), connection());
                }).contains("\"createdAt\""));
        // A code of the wrong type raises, while a text code that isn't followed quietly gives
        // nothing.
        QVERIFY(failureText([] {
                    Event::fromIfoodEvent(parse(R"({"id":"e","code":7,"orderId":"o","createdAt":"x"})"),
                                          connection());
                }).contains("\"code\""));
    }

    void cancelReason()
    {
        const auto reasons = IfoodCancelReason::listFromIfood(QJsonDocument::fromJson(R"([
            {"cancelCodeId":"501","description":"Problemas de sistema"},
            {"cancelCodeId":"503","description":"Item esgotado"}])")
                                                                  .array());
        // QCOMPARE leaves the slot on failure, so at(1) below is not reached with a shorter list.
        QCOMPARE(reasons.size(), 2);
        // The keys differ by direction: cancelCodeId "503" is read but written as
        // cancellationCode, and description is written as reason.
        QCOMPARE(reasons.at(1).toIfoodJson(),
                 parse(R"({"cancellationCode":"503","reason":"Item esgotado"})"));
        QVERIFY(failureText([] {
                    IfoodCancelReason::fromIfood(parse(R"({"cancelCodeId":501,"description":"x"})"));
                }).contains("\"cancelCodeId\""));
    }

    void disputeReadsBothLevels()
    {
        QJsonObject inner;
        inner.insert("items", QJsonArray{item(1590)});
        inner.insert("garnishItems",
                     QJsonArray{parse(R"({"id":"g-1","quantity":1,"index":1,"parentUniqueId":"u-1",
                                                          "amount":{"value":"250"}})")});
        inner.insert("evidences", QJsonArray{QJsonObject{{"url", "https://img/1.jpg"}}});
        inner.insert("acceptCancellationReasons", QJsonArray{"Pedido atrasado", "Outro"});
        const QJsonArray alternatives{parse(R"({"id":"a-1","type":"ADDITIONAL_TIME",
            "metadata":{"allowedsAdditionalTimeInMinutes":[10,"20"],"allowedsAdditionalTimeReasons":["Chuva"]}})")};

        const IfoodHandshakeDispute d = IfoodHandshakeDispute::fromIfood(dispute(inner, alternatives));
        QCOMPARE(d.disputeId, QStringLiteral("d-1"));
        QCOMPARE(d.action, QStringLiteral("CANCELLATION"));
        QCOMPARE(d.message, QStringLiteral("Demorou"));
        QCOMPARE(d.expiresAt, QDateTime::fromString("2026-03-05T12:05:00Z", Qt::ISODate));
        QCOMPARE(d.items.size(), 1);
        QCOMPARE(d.items.first().quantity, 2);
        QCOMPARE(d.items.first().reason, QStringLiteral("Faltou"));
        // The amount arrives as the text "250" and is read as 250 cents, without scaling.
        QCOMPARE(d.garnishItems.first().amountCents, 250);
        QCOMPARE(d.evidences.first().url, QStringLiteral("https://img/1.jpg"));
        QCOMPARE(d.acceptCancellationReasons, QStringList({"Pedido atrasado", "Outro"}));
        // The list mixes the number 10 with the text "20"; both must come out as integers, in
        // order.
        QCOMPARE(d.alternatives.first().allowedsAdditionalTimeInMinutes, QList<qint64>({10, 20}));
        QCOMPARE(d.alternatives.first().allowedsAdditionalTimeReasons, QStringList({"Chuva"}));
        QVERIFY(!d.alternatives.first().maxAmountCents);

        // With the lists absent, reading still succeeds and each one is empty.
        const IfoodHandshakeDispute bare = IfoodHandshakeDispute::fromIfood(dispute({}));
        QVERIFY(bare.items.isEmpty() && bare.garnishItems.isEmpty() && bare.evidences.isEmpty());
        QVERIFY(bare.alternatives.isEmpty() && bare.acceptCancellationReasons.isEmpty());
    }

    void itemAmount_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("number") << QJsonValue(1590) << qint64(1590);
        QTest::newRow("numeric text") << QJsonValue("1590") << qint64(1590);
        // An item's amount always ends as a number: text that can't be read, null and a missing
        // amount all give 0.
        QTest::newRow("non-numeric text") << QJsonValue("quinze") << qint64(0);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << qint64(0);
        QTest::newRow("no amount") << QJsonValue(QJsonValue::Undefined) << qint64(0);
    }

    void itemAmount()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, cents);
        QCOMPARE(IfoodItem::fromIfood(item(value)).amountCents, cents);
    }

    void alternativeMaxAmount_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<std::optional<qint64>>("cents");
        using Cents = std::optional<qint64>;
        QTest::newRow("number") << QJsonValue(2500) << Cents(2500);
        QTest::newRow("text") << QJsonValue("2500") << Cents(2500);
        // "25.00" is neither rounded to 25 nor scaled to 2500. A maximum that can't be read stays
        // empty, so it can't be confused with a maximum of 0.
        QTest::newRow("not whole cents") << QJsonValue("25.00") << Cents();
        QTest::newRow("not a number") << QJsonValue("muito") << Cents();
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << Cents();
    }

    void alternativeMaxAmount()
    {
        QFETCH(QJsonValue, value);
        QFETCH(std::optional<qint64>, cents);
        QJsonObject json = parse(R"({"id":"a-1","type":"REFUND"})");
        if (!value.isUndefined()) {
            json.insert("maxAmount", QJsonObject{{"value", value}, {"currency", "BRL"}});
        }
        QCOMPARE(IfoodDisputeAlternative::fromIfood(json).maxAmountCents, cents);
    }

    void alternativeColour()
    {
        IfoodDisputeAlternative a;
        const QColor information(0xFF2563EBu);
        a.type = "REFUND";
        // REFUND hands back the colour passed in; the other two types ignore it and pick their own
        // shade by the first argument.
        QCOMPARE(a.color(true, information), information);
        a.type = "ADDITIONAL_TIME";
        QCOMPARE(a.color(false, information).rgba(), 0xFF1B873Fu);
        QCOMPARE(a.color(true, information).rgba(), 0xFF4ADE80u);
        a.type = "BENEFIT";
        QCOMPARE(a.color(false, information).rgba(), 0xFFC4441Fu);
        QCOMPARE(a.color(true, information).rgba(), 0xFFFF8A5Cu);
    }

    void disputeRequiredKeys_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("key");

        QJsonObject orderIdNumber = dispute({});
        orderIdNumber.insert("orderId", 5);
        QTest::newRow("order id as number") << orderIdNumber << "orderId";

        QJsonObject noMetadata = dispute({});
        noMetadata.remove("metadata");
        QTest::newRow("no metadata") << noMetadata << "metadata";

        QJsonObject badExpiry = dispute({});
        QJsonObject metadata = badExpiry.value("metadata").toObject();
        // An unreadable expiry raises, whereas an event's unreadable createdAt falls back to the
        // current time.
        metadata.insert("expiresAt", "logo");
        // toObject() returned a copy, so the changed metadata must be put back into the event.
        badExpiry.insert("metadata", metadata);
        QTest::newRow("expiry not a date") << badExpiry << "expiresAt";

        QJsonObject noDisputeId = dispute({});
        metadata = noDisputeId.value("metadata").toObject();
        metadata.remove("disputeId");
        noDisputeId.insert("metadata", metadata);
        QTest::newRow("no dispute id") << noDisputeId << "disputeId";

        QJsonObject noIndex = item(10);
        noIndex.remove("index");
        QTest::newRow("item without index") << dispute({{"items", QJsonArray{noIndex}}}) << "index";

        QJsonObject numericUniqueId = item(10);
        numericUniqueId.insert("uniqueId", 3);
        QTest::newRow("item unique id as number")
            << dispute({{"items", QJsonArray{numericUniqueId}}}) << "uniqueId";

        // A plain item has everything but parentUniqueId, which garnish items need and ordinary
        // items don't.
        QTest::newRow("garnish without parent")
            << dispute({{"garnishItems", QJsonArray{item(10)}}}) << "parentUniqueId";
        QTest::newRow("evidence without url") << dispute({{"evidences", QJsonArray{QJsonObject{}}}}) << "url";
        QTest::newRow("alternative type as number")
            << dispute({}, QJsonArray{parse(R"({"id":"a","type":1})")}) << "type";
    }

    void disputeRequiredKeys()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, key);
        const QString text = failureText([&json] { IfoodHandshakeDispute::fromIfood(json); });
        // On failure this prints the text received, which is "(no failure)" when the bad input was
        // accepted.
        QVERIFY2(text.contains(QLatin1Char('"') + key + QLatin1Char('"')), qPrintable(text));
    }
};

// QColor is a plain value type and needs no GUI application, so the guiless main is enough.
QTEST_GUILESS_MAIN(TestIfoodRecords)
#include "tst_ifood_records.moc"
