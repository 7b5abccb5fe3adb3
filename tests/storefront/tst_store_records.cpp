/*
 * Checks the store settings side without a GUI: JSON bodies are parsed into records, and the tests
 * compare the texts derived from them, the results of editing opening hours, the field error
 * messages and the JSON maps built for saving. Table-driven cases come in pairs, where a slot
 * ending in _data fills the rows and the slot of the same name runs once per row. The test class
 * has no members, so each test builds its own values and none depends on another having run.
 * Helpers at the top parse fixture text and turn hours into short strings that are easy to
 * compare.
 */
#include "core/errors.h"
#include "core/storefront_status.h"
#include "storefront/places.h"
#include "storefront/store_form.h"
#include "storefront/store_offers.h"
#include "storefront/store_settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// A typing mistake in a fixture aborts the run here. Otherwise it would turn into an empty object,
// and the tests that expect a broken body to be refused would pass for the wrong reason.
QJsonObject json(const QByteArray &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (doc.isNull())
        qFatal("bad fixture: %s", text.constData());
    return doc.object();
}

// The smallest store body that reads.
QJsonObject storeBody(const QByteArray &extra = "")
{
    // The extra text is pasted just before the closing brace, so a non-empty value has to begin
    // with a comma. The empty sections matter: the refusal test removes some of these keys one at
    // a time and expects each removal to throw.
    return json(R"({"merchant":{"name":"Vila"},"profile":{},"channel":{},"takeout":{},
                    "hours":[],"delivery_areas":[],"payment_methods":[],"available_payment_methods":[])" +
                extra + "}");
}

StoreHour hour(const char *day, const char *start, const char *end)
{
    return {QString::fromLatin1(day), QString::fromLatin1(start), QString::fromLatin1(end)};
}

// Flattens the map in its own iteration order, giving for example "monday
// 11:00-15:00,18:00-22:00". The day comes from the map key, not from the dayOfWeek inside each
// hour, so that field needs its own check.
QStringList dayTexts(const HoursMap &map)
{
    QStringList out;
    for (const auto &[day, hours] : map) {
        QStringList parts;
        for (const StoreHour &h : hours)
            parts.append(h.startTime + "-" + h.endTime);
        out.append(day + " " + parts.join(","));
    }
    return out;
}

} // namespace

// The store records as the backend sends them, their derived texts, the
// hours editing rules, the field checks and the maps each section saves.
class TestStoreRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storeSettingsReading()
    {
        // The minimal body names no time zone, fee mode or domain, so the defaults appear; the
        // second argument is the domain used when the merchant brings none.
        const StoreSettings s = StoreSettings::fromJson(storeBody(), "cardapio.example");
        QCOMPARE(s.timezone, QString("America/Sao_Paulo"));
        QCOMPARE(s.deliveryFeeMode, QString("neighborhood"));
        QCOMPARE(s.storefrontDomain, QString("cardapio.example"));
        QVERIFY(!s.activation);

        // Numbers may arrive as text or as JSON numbers: the latitude "-23.5" and the distance
        // "3.5" are both read as values. A null for takeout's enabled is accepted too, whereas the
        // text "sim" is refused in the next test.
        const StoreSettings located = StoreSettings::fromJson(
            json(
                R"({"merchant":{"slug":"vila","storefront_domain":"loja.example"},"profile":{"latitude":"-23.5","longitude":-46.6,
                     "notice":"Feijoada","notice_active":false},
                     "channel":{"delivery_fee_mode":"distance"},"takeout":{"enabled":null},"hours":[],
                     "delivery_areas":[{"kind":"radius","max_distance_km":"3.5","fee_cents":500},{"neighborhood":"Centro"}],
                     "payment_methods":[],"available_payment_methods":[{"value":"cash","label":"Dinheiro"}]})"),
            "cardapio.example");
        QCOMPARE(located.latitude, std::optional(-23.5));
        // The merchant's own domain wins over the one passed in, and the slug goes in front of it
        // as a subdomain.
        QCOMPARE(located.storefrontUrl(), QString("https://vila.loja.example"));
        // A notice that still has its text but is no longer active counts as expired.
        QVERIFY(located.hasExpiredNotice());
        // One list of areas is split by kind: the "radius" entry becomes a distance band, and the
        // entry without a kind becomes a neighbourhood that is active by default.
        QCOMPARE(located.distanceBands().size(), 1);
        QCOMPARE(located.distanceBands()[0].maxDistanceKm, std::optional(3.5));
        QCOMPARE(located.neighborhoods()[0].neighborhood, std::optional<QString>("Centro"));
        QVERIFY(located.neighborhoods()[0].active);
    }

    // Each row damages a good body in one place, so a failure points to the one field whose check
    // is gone.
    void storeSettingsRefusesBrokenBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        const QByteArray good = QJsonDocument(storeBody()).toJson(QJsonDocument::Compact);
        // Builds a fresh body for every call, so removing one key does not carry over into the
        // next row.
        auto without = [&](const char *key) {
            QJsonObject o = storeBody();
            o.remove(QString::fromLatin1(key));
            return QJsonDocument(o).toJson(QJsonDocument::Compact);
        };
        QTest::newRow("no merchant") << without("merchant");
        QTest::newRow("no hours") << without("hours");
        QTest::newRow("no payment labels") << without("available_payment_methods");
        // The replaced text must match the compact JSON exactly, which is why the good body is
        // written without spaces. If it did not match, replace() would change nothing, the body
        // would stay valid and the row would fail because nothing is thrown. The copy is needed
        // because replace() edits in place.
        QTest::newRow("latitude not a number")
            << QByteArray(good).replace(R"("profile":{})", R"("profile":{"latitude":"perto"})");
        QTest::newRow("boolean as text")
            << QByteArray(good).replace(R"("takeout":{})", R"("takeout":{"enabled":"sim"})");
        // Entries inside the lists are checked as strictly as the top-level keys: an hour with a
        // day and a start but no end refuses the whole store.
        QTest::newRow("hour without end") << QByteArray(good).replace(
            R"("hours":[])", R"("hours":[{"day_of_week":"monday","start_time":"10:00"}])");
    }

    void storeSettingsRefusesBrokenBodies()
    {
        QFETCH(QByteArray, body);
        QVERIFY_THROWS_EXCEPTION(JsonParseError, StoreSettings::fromJson(json(body), "d"));
    }

    // A shift crosses midnight when its end is not later than its start. That makes 22:00 to 02:00
    // cross, 08:00 to 12:00 stay within the day, and equal times such as 10:00 to 10:00 count as
    // crossing.
    void crossesMidnight_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("crosses");
        QTest::newRow("late night") << "22:00"
                                    << "02:00" << true;
        QTest::newRow("morning") << "08:00"
                                 << "12:00" << false;
        QTest::newRow("same time") << "10:00"
                                   << "10:00" << true;
    }

    void crossesMidnight()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, crosses);
        // The extra parentheses are needed because the preprocessor would split the braced
        // initialiser at its commas and pass too many arguments to the macro.
        QCOMPARE((StoreHour{"monday", start, end}.crossesMidnight()), crosses);
    }

    void scheduleSummary_data()
    {
        QTest::addColumn<QList<StoreHour>>("hours");
        QTest::addColumn<QString>("resumo");
        // An empty list means no restriction at all, so it reads as every day, all day. Compare
        // the last row, where hours exist but none falls on a known day.
        QTest::newRow("no hours") << QList<StoreHour>() << "Todos os dias, o dia inteiro";
        // Neighbouring days with the same hours are joined into a range: the five weekdays at
        // 11:00–15:00 become "seg a sex", and Saturday, with other hours, starts a new group after
        // the dot.
        QTest::newRow("week and saturday")
            << QList<StoreHour>{hour("monday", "11:00", "15:00"),    hour("tuesday", "11:00", "15:00"),
                                hour("wednesday", "11:00", "15:00"), hour("thursday", "11:00", "15:00"),
                                hour("friday", "11:00", "15:00"),    hour("saturday", "18:00", "23:00")}
            << "seg a sex 11:00–15:00 · sáb 18:00–23:00";
        // Friday is given first but must be printed last, so the days follow the week and not the
        // input order. Thursday is missing, which ends the run at Wednesday even though Friday has
        // the same hours.
        QTest::newRow("a gap on thursday")
            << QList<StoreHour>{hour("friday", "12:00", "14:00"), hour("monday", "12:00", "14:00"),
                                hour("tuesday", "12:00", "14:00"), hour("wednesday", "12:00", "14:00")}
            << "seg a qua 12:00–14:00 · sex 12:00–14:00";
        QTest::newRow("two shifts") << QList<StoreHour>{hour("sunday", "11:00", "15:00"),
                                                        hour("sunday", "18:00", "23:00")}
                                    << "dom 11:00–15:00, 18:00–23:00";
        QTest::newRow("no known day")
            << QList<StoreHour>{hour("someday", "11:00", "15:00")} << "Nenhum dia marcado";
    }

    void scheduleSummary()
    {
        QFETCH(QList<StoreHour>, hours);
        QFETCH(QString, resumo);
        StoreAvailability a;
        a.hours = hours;
        QCOMPARE(a.resumo(), resumo);
    }

    void scheduleWriteFormAndUsage()
    {
        // Reading is lenient and writing tidies up: the name loses its outer blanks, the start
        // keeps only its date part, and the unreadable end "nunca" goes out as null.
        const StoreAvailability a = StoreAvailability::fromJson(
            json(R"({"id":4,"name":"  Almoço ","start_date":"2026-03-05T00:00:00","end_date":"nunca",
                     "hours":[{"day_of_week":"monday","start_time":"11:00","end_time":"15:00"}],
                     "used_by":{"items":2,"categories":1}})"));
        const QJsonObject form = a.toJson();
        QCOMPARE(form.value("name").toString(), QString("Almoço"));
        QCOMPARE(form.value("start_date").toString(), QString("2026-03-05"));
        QVERIFY(form.value("end_date").isNull());
        QCOMPARE(form.value("hours").toArray().size(), 1);
        // Each count picks its own singular or plural, hence "2 produtos" beside "1 categoria". A
        // schedule that nothing uses gives an empty line.
        QCOMPARE(a.usageLine(), QString("Em uso em 2 produtos e 1 categoria"));
        QCOMPARE(StoreAvailability().usageLine(), QString());
    }

    // The summary depends on the coupon type, while the details line joins the conditions that
    // apply with a dot. Bodies that leave out once_per_customer show no "1 por cliente", so a
    // missing flag reads as false, although a new draft starts with it true.
    void couponTexts_data()
    {
        QTest::addColumn<QByteArray>("coupon");
        QTest::addColumn<QString>("resumo");
        QTest::addColumn<QString>("details");
        QTest::newRow("percent with a cap")
            << QByteArray(R"({"type":"percent","percent":10,"max_discount_cents":2000})")
            << "10% até R$ 20,00"
            << "";
        QTest::newRow("percent") << QByteArray(R"({"type":"percent","percent":10})") << "10%"
                                 << "";
        QTest::newRow("fixed without value") << QByteArray(R"({"type":"fixed"})") << "R$ 0,00"
                                             << "";
        QTest::newRow("free delivery, first order, once")
            << QByteArray(
                   R"({"type":"free_delivery","first_order_only":true,"once_per_customer":true,"min_order_cents":3000})")
            << "Frete grátis"
            << "mín. R$ 30,00 · 1ª compra · 1 por cliente";
        // This body has no type and is still read as an amount of money. 123456 cents become "R$
        // 1234,56" without a thousands separator, and the end date is shown as day and month only.
        QTest::newRow("uses and end")
            << QByteArray(R"({"value_cents":123456,"uses":3,"max_uses":10,"ends_at":"2027-04-07"})")
            << "R$ 1234,56"
            << "3/10 usos · até 07/04";
    }

    void couponTexts()
    {
        QFETCH(QByteArray, coupon);
        QFETCH(QString, resumo);
        QFETCH(QString, details);
        const StoreCoupon c = StoreCoupon::fromJson(json(coupon));
        QCOMPARE(c.resumo(), resumo);
        QCOMPARE(c.detailsLine(), details);
    }

    void couponNumbers()
    {
        StoreCoupon c = StoreCoupon::fromJson(json(
            R"({"report":{"usos":1,"desconto_cents":500,"receita_cents":4500,"novos":1,"voltaram":1}})"));
        // Counts of one use the singular forms, and amounts are cents: 500 is shown as R$ 5,00 and
        // 4500 as R$ 45,00.
        QCOMPARE(c.numbersLine(),
                 QString("1 uso · R$ 5,00 em desconto · R$ 45,00 em vendas · 1 cliente novo"));
        QCOMPARE(c.returnedTag(), QString("1 voltou depois"));
        // Without uses the whole line disappears, even though the report still holds discount,
        // sales and new customers.
        c.report.usos = 0;
        QCOMPARE(c.numbersLine(), QString());
        // Text in place of the boolean leaves the coupon inactive without an exception, unlike the
        // store body, where takeout's enabled given as text throws.
        QVERIFY(!StoreCoupon::fromJson(json(R"({"active":"true"})")).active); // strict
    }

    void couponWriteForm()
    {
        CouponDraft draft;
        // A new coupon: fixed, active, once per customer, not first order only.
        QCOMPARE(draft.type, QString("fixed"));
        QVERIFY(draft.active && draft.oncePerCustomer && !draft.firstOrderOnly);

        // The draft deliberately holds leftovers from other coupon types: a value, a percentage
        // and a cap beside "free_delivery". The write form has to drop what the chosen type does
        // not use.
        draft.code = " BEMVINDO ";
        draft.type = "free_delivery";
        draft.valueCents = 500;
        draft.percent = "15";
        draft.maxDiscountCents = 1000;
        draft.endsAt = QDate(2027, 4, 7);
        draft.maxUses = "";
        QJsonObject form = draft.toJson();
        QCOMPARE(form.value("code").toString(), QString("BEMVINDO"));
        // isNull() is false for a missing key, because QJsonObject then returns an undefined
        // value. These checks therefore require each key to be present with an explicit null,
        // including the empty max_uses and the unset start date.
        for (const char *key : {"value_cents", "percent", "max_discount_cents", "max_uses", "starts_at"})
            QVERIFY2(form.value(key).isNull(), key);
        QCOMPARE(form.value("ends_at").toString(), QString("2027-04-07"));

        // toJson() leaves the draft's leftovers in place, so changing the type brings the
        // percentage and cap back while the fixed value becomes null. toInt() gives 0 for text, so
        // 15 also shows that the typed "15" is sent as a number.
        draft.type = "percent";
        form = draft.toJson();
        QCOMPARE(form.value("percent").toInt(), 15);
        QCOMPARE(form.value("max_discount_cents").toInt(), 1000);
        QVERIFY(form.value("value_cents").isNull());
    }

    void storefrontStatus_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("noAr");
        QTest::addColumn<QString>("unica");
        QTest::addColumn<QString>("falta");
        QTest::addColumn<QString>("titulo");
        // The on-air flag is accepted inside activation as well as at the top level, where the
        // next row has it.
        QTest::newRow("on the air by its activation")
            << QByteArray(R"({"open":true,"activation":{"no_ar":true}})") << true << ""
            << ""
            << "Recebendo pedidos";
        // With both modes listed and one closed, the open one is named in the title and the other
        // contributes its opening time.
        QTest::newRow("takeout opens later")
            << QByteArray(R"({"open":true,"no_ar":true,"modalidades":{"delivery":{"aberta":true},
                             "takeout":{"aberta":false,"abre_em":"18:00"}}})")
            << true << "delivery"
            << "Retirada abre 18:00"
            << "Recebendo só entrega";
        // A single listed mode has nothing to contrast with, so it is not reported as the only one
        // open and the title stays the general one.
        QTest::newRow("one mode only")
            << QByteArray(R"({"open":true,"modalidades":{"delivery":{"aberta":true}}})") << false << ""
            << ""
            << "Recebendo pedidos";
        QTest::newRow("closed, no_ar as text")
            << QByteArray(R"({"open":false,"no_ar":"true"})") << false << ""
            << ""
            << "Cardápio fechado";
    }

    void storefrontStatus()
    {
        QFETCH(QByteArray, status);
        QFETCH(bool, noAr);
        QFETCH(QString, unica);
        QFETCH(QString, falta);
        QFETCH(QString, titulo);
        const StorefrontStatus s = StorefrontStatus::fromJson(json(status));
        QCOMPARE(s.noAr, noAr);
        // An empty column stands for an unset optional; value_or() brings both to the same form
        // for the comparison.
        QCOMPARE(s.unicaAberta().value_or(QString()), unica);
        QCOMPARE(s.modalidadeQueFalta().value_or(QString()), falta);
        QCOMPARE(s.titulo(), titulo);
    }

    void activationAndSections()
    {
        // An unpublished store shows its activation even when no steps are listed.
        const Activation unpublished = Activation::fromJson(json(R"({"published":false,"steps":[]})"));
        QVERIFY(unpublished.shouldShow());
        // Only the last step carries done, and a missing done counts as pending, so three of the
        // four remain. Being published does not hide the activation while steps are open.
        Activation published = Activation::fromJson(
            json(R"({"published":true,"steps":[{"key":"nome","label":"Nome"},{"key":"link","label":"Link"},
                    {"key":"pagamento","label":"Pagamento"},{"key":"produtos","label":"Produtos","done":true}]})"));
        QVERIFY(published.shouldShow());
        QCOMPARE(SecoesDaLoja::subtitle(published), QString("Faltam 3 passos para o cardápio ir ao ar."));
        QVERIFY(SecoesDaLoja::hasPending(SecaoDaLoja::identidade, published));
        QVERIFY(SecoesDaLoja::hasPending(SecaoDaLoja::pagamento, published));
        QVERIFY(!SecoesDaLoja::hasPending(SecaoDaLoja::entrega, published));
        // The steps are changed in place, so shouldShow() and subtitle() must work from the
        // current steps and not from a result stored while parsing.
        for (ActivationStep &step : published.steps)
            step.done = true;
        QVERIFY(!published.shouldShow());
        QCOMPARE(SecoesDaLoja::subtitle(published), QString("Tudo configurado. O cardápio está no ar."));
        QCOMPARE(SecoesDaLoja::subtitle(std::nullopt), QString("Tudo configurado. O cardápio está no ar."));
        // Every step key the reference backend checks belongs to one section.
        QStringList owned;
        for (SecaoDaLoja section : SecoesDaLoja::all())
            owned += SecoesDaLoja::stepKeys(section);
        for (const char *key : {"nome", "link", "endereco", "horario", "entrega", "pagamento"})
            QVERIFY2(owned.contains(key), key);
    }

    void hoursEditing()
    {
        const HoursMap mondayOnly =
            HoursEdit::group({hour("monday", "11:00", "15:00"), hour("monday", "18:00", "22:00")});
        // Turning a day on copies the shifts of the nearest earlier open day: Tuesday is closed,
        // so Wednesday takes both of Monday's shifts.
        QCOMPARE(dayTexts(HoursEdit::turnOn(mondayOnly, "wednesday")),
                 (QStringList{"monday 11:00-15:00,18:00-22:00", "wednesday 11:00-15:00,18:00-22:00"}));
        // The copied hours must carry their new day, or Wednesday's shifts would still say monday.
        // The text comparison above cannot see this, since it prints the map key.
        QCOMPARE(HoursEdit::ofDay(HoursEdit::turnOn(mondayOnly, "wednesday"), "wednesday")[0].dayOfWeek,
                 QString("wednesday"));
        // Monday looks back to Sunday first, wrapping round the week.
        const HoursMap weekend =
            HoursEdit::group({hour("saturday", "10:00", "14:00"), hour("sunday", "09:00", "12:00")});
        // The new day is expected at the end, after saturday and sunday, so the map is sorted
        // neither by name nor by weekday.
        QCOMPARE(dayTexts(HoursEdit::turnOn(weekend, "monday")).last(), QString("monday 09:00-12:00"));
        // With no other day to copy from, the day opens with the default shift of 18:00 to 23:00.
        QCOMPARE(dayTexts(HoursEdit::turnOn({}, "monday")), QStringList{"monday 18:00-23:00"});

        // Repeating opens the closed weekend too, replacing what each day had.
        QList<StoreHour> week;
        for (const char *day : {"monday", "tuesday", "wednesday", "thursday", "friday"})
            week.append(hour(day, "08:00", "17:00"));
        // Index 2 is Wednesday. Its shorter day proves the replacement: after repeating Monday, it
        // must end at 17:00 again like the other six.
        week[2].endTime = "12:00";
        const HoursMap repeated = HoursEdit::repeat(HoursEdit::group(week), "monday");
        QCOMPARE(repeated.size(), 7);
        for (const auto &[day, hours] : repeated) {
            QCOMPARE(hours.size(), 1);
            QCOMPARE(hours[0].endTime, QString("17:00"));
            QCOMPARE(hours[0].dayOfWeek, day);
        }
        QVERIFY(HoursEdit::repeat(HoursEdit::group(week), "sunday") ==
                HoursEdit::group(week)); // closed: nothing

        // The two Monday shifts become three, with 18:00–22:00 still last; that is why two remain
        // once index 0 is removed below. On a closed day, addShift() starts from the same default
        // as turnOn().
        HoursMap shifts = HoursEdit::addShift(mondayOnly, "monday");
        QVERIFY(HoursEdit::ofDay(shifts, "monday").last() == hour("monday", "18:00", "22:00"));
        QVERIFY(HoursEdit::ofDay(HoursEdit::addShift({}, "friday"), "friday") ==
                QList<StoreHour>{hour("friday", "18:00", "23:00")});
        shifts = HoursEdit::removeShift(shifts, "monday", 0);
        QCOMPARE(HoursEdit::ofDay(shifts, "monday").size(), 2);
        // Turning off removes the day's entry itself. Leaving the key with an empty list would
        // make isEmpty() false.
        QVERIFY(HoursEdit::turnOff(shifts, "monday").isEmpty());

        // 18:00 to 02:00 crosses midnight; a start of 01:00 no longer does.
        HoursMap late = HoursEdit::group({hour("friday", "18:00", "02:00")});
        QVERIFY(HoursEdit::ofDay(late, "friday")[0].crossesMidnight());
        // The true selects the start time, so the shift becomes 01:00 to 02:00. Changing the end
        // instead would give 18:00 to 01:00, which still crosses midnight.
        late = HoursEdit::setTime(late, "friday", 0, true, "01:00");
        QVERIFY(!HoursEdit::ofDay(late, "friday")[0].crossesMidnight());
    }

    void fieldChecks()
    {
        // An invalid time returns the expected pattern as its message, and a valid one returns an
        // empty string. Hours stop at 23, minutes at 59, and the leading zero is required, so
        // "7:30" is refused while "09:05" passes.
        for (const char *bad : {"24:00", "7:30", "12:60", "", "1200"})
            QCOMPARE(timeFieldError(bad), QString("hh:mm"));
        for (const char *good : {"00:00", "23:59", "09:05"})
            QCOMPARE(timeFieldError(good), QString());
        QCOMPARE(brandColorError("#abc"), QString("Use o formato #RRGGBB"));
        QCOMPARE(brandColorError("1F2937"), QString("Use o formato #RRGGBB"));
        // A blank colour is allowed, unlike an empty time, so the brand colour is optional.
        QCOMPARE(brandColorError("  "), QString());
        QCOMPARE(brandColorError("#1f2937"), QString());
        // Accepted as typed, but the palette's swatch is marked only by its own spelling.
        QVERIFY(brandPalette().contains("#1F2937"));
        QVERIFY(!brandPalette().contains("#1f2937"));
    }

    void sectionMaps()
    {
        // The neighbourhood mode still sends the bands, and no courier fee.
        StoreSectionMaps::Delivery delivery;
        delivery.mode = "neighborhood";
        delivery.hours = {hour("monday", "11:00", "15:00")};
        delivery.preparation = "20";
        // Typed minutes that are not a number go out as null, while "20" in the preparation field
        // becomes the number 20.
        delivery.delivery = "abc";
        DeliveryArea kept;
        kept.feeCents = 700;
        kept.city = "Campinas";
        // The edited row carries the stored area, the typed name and the typed fee. The name is
        // trimmed and sent, an unreadable fee leaves the stored 700 cents in place, and untouched
        // values such as the city are kept.
        delivery.neighborhoods = {{kept, " Cambuí ", std::nullopt}};
        DeliveryArea band;
        band.kind = "radius";
        // Distances are typed with a decimal comma, so "2,5" must be sent as 2.5.
        delivery.bands = {{band, "2,5", 600}, {band, "longe", 900}};
        QJsonObject map = StoreSectionMaps::entrega(delivery);
        QCOMPARE(map.value("courier_extra_fee_cents").toInt(), 0);
        QCOMPARE(map.value("min_order_cents").toInt(), 0);
        QCOMPARE(map.value("preparation_minutes").toInt(), 20);
        QVERIFY(map.value("delivery_minutes").isNull());
        const QJsonArray areas = map.value("delivery_areas").toArray();
        // Both kinds share one list, neighbourhoods first: one neighbourhood and two bands make
        // three entries, and the index checks here rely on that order.
        QCOMPARE(areas.size(), 3);
        QCOMPARE(areas[0].toObject().value("neighborhood").toString(), QString("Cambuí"));
        QCOMPARE(areas[0].toObject().value("fee_cents").toInt(), 700); // unreadable field: kept
        QCOMPARE(areas[0].toObject().value("city").toString(), QString("Campinas"));
        QCOMPARE(areas[1].toObject().value("kind").toString(), QString("radius"));
        QCOMPARE(areas[1].toObject().value("max_distance_km").toDouble(), 2.5);
        QCOMPARE(areas[2].toObject().value("max_distance_km").toDouble(), 0.0);
        // An area that was not stored yet leaves the id out entirely, rather than sending null.
        // The count of eight keys pins the entry's shape, so adding a field to it means updating
        // this number.
        QVERIFY(!areas[0].toObject().contains("id"));
        QCOMPARE(areas[0].toObject().keys().size(), 8);

        // Takeout off: enabled false and minimum 0.
        map = StoreSectionMaps::retirada(false, 1500, "15", {});
        QCOMPARE(map.value("takeout").toObject().value("enabled").toBool(), false);
        QCOMPARE(map.value("takeout").toObject().value("min_order_cents").toInt(), 0);

        // The current date is passed in, so the expected deadlines do not change with the day the
        // test runs.
        const QDate today(2027, 1, 10);
        map = StoreSectionMaps::aviso(" Feijoada hoje ", true, QDate(today.year(), 3, 5), "18:30", today);
        QCOMPARE(map.value("notice").toString(), QString("Feijoada hoje"));
        QCOMPARE(map.value("notice_until").toString(), QString("2027-03-05 18:30"));
        // A notice without a chosen date ends today at the given time.
        map = StoreSectionMaps::aviso("Feijoada", true, std::nullopt, "23:59", today);
        QCOMPARE(map.value("notice_until").toString(), QString("2027-01-10 23:59"));
        // A text of blanks counts as no notice, which also drops the deadline. Switching the
        // notice off, as in the next call, drops the deadline even though the text is there.
        map = StoreSectionMaps::aviso("   ", true, QDate(2027, 3, 5), "18:30", today);
        QVERIFY(map.value("notice").isNull());
        QVERIFY(map.value("notice_until").isNull());
        map = StoreSectionMaps::aviso("Feijoada", false, QDate(2027, 3, 5), "18:30", today);
        QVERIFY(map.value("notice_until").isNull());

        // Without a confirmed place the typed address goes with the current point.
        map = StoreSectionMaps::local("America/Bahia", std::nullopt, -12.9, std::nullopt, " Rua Chile, 10 ");
        QCOMPARE(map.value("formatted_address").toString(), QString("Rua Chile, 10"));
        QCOMPARE(map.value("latitude").toDouble(), -12.9);
        // An unknown coordinate is sent as null, but address parts such as the street are left out
        // when no place was confirmed.
        QVERIFY(map.value("longitude").isNull());
        QVERIFY(!map.contains("street"));
        PlaceDetails place;
        place.street = "Rua Chile";
        place.latitude = -12.97;
        map = StoreSectionMaps::local("America/Bahia", place, std::nullopt, std::nullopt, "");
        QCOMPARE(map.value("street").toString(), QString("Rua Chile"));
        // Once a place is confirmed, an unset part such as the complement is present in the map as
        // null.
        QVERIFY(map.contains("complement") && map.value("complement").isNull());
        QCOMPARE(map.value("timezone").toString(), QString("America/Bahia"));

        StorePaymentMethod pix;
        pix.method = "pix_key";
        pix.instructions = "chave@loja.com";
        map = StoreSectionMaps::pagamento({pix});
        const QJsonObject sent = map.value("payment_methods").toArray()[0].toObject();
        QCOMPARE(sent.value("instructions").toString(), QString("chave@loja.com"));
        // The flag was not set on the record, so a new payment method is active by default.
        QCOMPARE(sent.value("active").toBool(), true);
    }

    void openingLine()
    {
        StoreSettings s = StoreSettings::fromJson(storeBody(), "d");
        // The leading :: is required, because this slot has the same name as the free function and
        // would hide it. The record then gains one field at a time, showing the precedence: no
        // hours, closed, next opening known, open.
        QCOMPARE(::openingLine(s),
                 QString("Sem horário cadastrado, o cardápio nunca abre. Preencha abaixo."));
        s.hours = {hour("monday", "11:00", "15:00")};
        QCOMPARE(::openingLine(s), QString("A loja está fechada."));
        s.nextOpeningAt = QDateTime(QDate(2026, 12, 17), QTime(11, 0)); // a Thursday
        QCOMPARE(::openingLine(s), QString("Fechada. Abre em Quinta às 11:00."));
        s.isOpen = true;
        QCOMPARE(::openingLine(s), QString("A loja está aceitando pedidos agora."));
    }

    void refineQuery()
    {
        PlaceDetails chosen;
        chosen.street = "Rua Coronel Quirino";
        chosen.neighborhood = "Cambuí";
        chosen.city = "Campinas";
        chosen.state = "SP";
        QCOMPARE(PlaceDetails::refineQuery(chosen, " 120 ", false),
                 QString("Rua Coronel Quirino, 120, Cambuí, Campinas, SP"));
        // The flag for an address without a number wins over a number that was typed, giving "s/n"
        // in place of 120.
        QCOMPARE(PlaceDetails::refineQuery(chosen, "120", true),
                 QString("Rua Coronel Quirino, s/n, Cambuí, Campinas, SP"));
        // Missing parts are skipped together with their comma, so neither the unset neighbourhood
        // nor the empty number leaves a gap.
        chosen.neighborhood.reset();
        QCOMPARE(PlaceDetails::refineQuery(chosen, "", false), QString("Rua Coronel Quirino, Campinas, SP"));
    }
};

// The Q_OBJECT class is defined in a .cpp, so its generated moc file has to be included below the
// class for the slots to be found.
QTEST_GUILESS_MAIN(TestStoreRecords)
#include "tst_store_records.moc"
