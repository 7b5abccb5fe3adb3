/*
 * Runs StoreController and StorefrontService against a reference backend started once for the
 * whole class. Sections are saved as variant maps, and the tests then read back the controller's
 * settings, the recorded toasts and dialogs, or the storefront status. The controller and its UI
 * port are rebuilt for each test, but what the backend saved stays, so later tests see what
 * earlier ones left. Qt Test runs the slots in the order they are declared, and some checks lean
 * on that order.
 */
#include "accounts/current_user.h"
#include "backend_fixture.h"
#include "core/storefront_status.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "store_controller.h"
#include "storefront/store_service.h"
#include "storefront/storefront_service.h"
#include "test_users.h"

#include <QImage>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// Makes one row for each day, all with the same times. Nothing is validated, so a test can pass an
// hour such as "25:00" through to the backend.
QVariantList weekOf(const QStringList &days, const char *start, const char *end)
{
    QVariantList list;
    for (const QString &day : days)
        list.append(QVariantMap{{"day_of_week", day}, {"start_time", start}, {"end_time", end}});
    return list;
}

// Monday comes first, matching QDate::dayOfWeek(), where Monday is 1; the index is therefore
// dayOfWeek() - 1.
const QStringList kAllDays{"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};

} // namespace

// Each section of "Minha loja" against the reference backend: it sends only
// its own map, the backend keeps it and answers bad input with a message;
// coupons and schedules; the storefront's state following the saved hours.
class TestStoreBackend : public QObject
{
    Q_OBJECT

private:
    BackendFixture m_server;
    std::unique_ptr<StoreController> m_store;
    std::unique_ptr<RecordingUiPort> m_ui;

    // Turns the asynchronous save into a plain result: the second argument of saveFinished. False
    // stands for a refusal as well as for no signal within 10 seconds, so a test of a refusal
    // should also check the toast or dialog that explains it.
    bool save(const QString &section, const QVariantMap &values)
    {
        QSignalSpy finished(m_store.get(), &StoreController::saveFinished);
        m_store->saveSection(section, values);
        if (!finished.wait(10000))
            return false;
        return finished[0][1].toBool();
    }
    // Dereferences without a check; init has verified that the settings are loaded. Values to be
    // compared after a save are copied first, since this reference follows the controller's
    // current settings.
    const StoreSettings &settings() { return *m_store->storeSettings(); }
    QString lastToast()
    {
        // An empty string means either no toast or a last toast without a description.
        return m_ui->toasts.isEmpty() ? QString() : m_ui->toasts.last().description.value_or("");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so a missing backend does not count as a
        // failure.
        if (!m_server.start(QStringLiteral(QUINTOVA_DEVSERVER_BIN)))
            QSKIP("the reference backend is not built");
        m_server.pointAppConfig();
        int status = 0;
        const QJsonObject login = m_server.post(
            "/api/login",
            {{"email", BackendFixture::kOwnerEmail}, {"password", BackendFixture::kOwnerPassword}}, &status);
        QCOMPARE(status, 200);
        // The signed-in user carries the token from this login, and the user must be set before
        // the session bearer is installed and before init makes its first request.
        User user = signedInUser();
        user.apiToken = login.value("data").toObject().value("api_token").toString();
        QVERIFY(user.apiToken && !user.apiToken->isEmpty());
        currentUser().set(user);
        installSessionBearer();
    }

    void init()
    {
        // The port is created before the controller and released after it, so it is there for the
        // controller's whole life.
        m_ui = std::make_unique<RecordingUiPort>();
        m_store = std::make_unique<StoreController>(StoreController::Options{"cardapio.example", {}, {}});
        // Loads what the backend holds now, including changes saved by earlier tests.
        runTask(m_store->doGetStore());
        QVERIFY(m_store->storeSettings());
    }

    void cleanup()
    {
        m_store.reset();
        m_ui.reset();
    }

    void identityWithImages()
    {
        // The directory and its file vanish at the end of the scope, so it must outlive the save
        // that uploads the logo.
        QTemporaryDir dir;
        QImage logo(64, 64, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        const QString path = dir.filePath("logo.png");
        QVERIFY(logo.save(path));
        const QList<StoreHour> hoursBefore = settings().hours;
        // The name is padded with spaces and comes back trimmed, and the empty whatsapp comes back
        // unset. The slug is sent as it already stands, which keeps the link question from
        // appearing.
        QVERIFY(save("identidade", {{"name", " Cantina da Vila "},
                                    {"slug", settings().slug.value_or("")},
                                    {"description", "Massas frescas"},
                                    {"brandColor", "#15803D"},
                                    {"phone", "(19) 3232-4455"},
                                    {"whatsapp", ""},
                                    {"logoFile", QUrl::fromLocalFile(path).toString()}}));
        QCOMPARE(settings().name, QString("Cantina da Vila"));
        QCOMPARE(settings().brandColor, std::optional<QString>("#15803D"));
        QVERIFY(!settings().whatsapp);
        QVERIFY(settings().hours == hoursBefore); // another section's data untouched
        QVERIFY(m_ui->dialogs.isEmpty());         // the link did not change: no question

        // The picked logo is stored and served back.
        QVERIFY(settings().logoUrl);
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(*settings().logoUrl)));
        QVERIFY(QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000));
        QImage served;
        // Decoding the bytes and comparing the size shows that the address serves a real image,
        // not merely that some reply came.
        QVERIFY(served.loadFromData(reply->readAll()));
        QCOMPARE(served.size(), QSize(64, 64));
        delete reply;
    }

    void changingTheLinkAsksFirst()
    {
        const QString slug = *settings().slug;
        // Answers are queued before the save because the dialog takes its answer while the save
        // runs. False declines the change.
        m_ui->answers.append(false);
        QVERIFY(!save("identidade", {{"name", settings().name}, {"slug", "outro-link"}}));
        QCOMPARE(m_ui->dialogs.size(), 1);
        QCOMPARE(m_ui->dialogs[0].args.value("title").toString(), QString("Trocar o endereço do cardápio"));
        // Reads the store again, so the comparison is with what the backend holds and not with the
        // controller's earlier copy.
        runTask(m_store->doGetStore());
        QCOMPARE(*settings().slug, slug);

        m_ui->answers.append(true);
        QVERIFY(save("identidade", {{"name", settings().name}, {"slug", "outro-link"}}));
        QCOMPARE(*settings().slug, QString("outro-link"));
        // Changing the link back is a change too, so it needs its own yes. Restoring it leaves the
        // original link for the tests that follow.
        m_ui->answers.append(true);
        QVERIFY(save("identidade", {{"name", settings().name}, {"slug", slug}}));
    }

    // Qt Test pairs this table with the test of the same name and runs that test once per row,
    // with init and cleanup around each. The columns are fetched by these names and types, so both
    // places must change together.
    void badInputIsRefusedWithTheBackendsMessage_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "identidade" << QVariantMap{{"name", "  "}} << "Informe o nome da loja.";
        QTest::newRow("link with capitals")
            << "identidade" << QVariantMap{{"name", "Vila"}, {"slug", "Minha Loja"}}
            << "O link precisa ter de 3 a 40 letras minúsculas, números ou hífens, sem hífen nas pontas.";
        // An active pix_key row without instructions is the refused case; the valid save further
        // down carries the key in that field.
        QTest::newRow("pix without key")
            << "pagamento"
            << QVariantMap{{"payments", QVariantList{QVariantMap{{"method", "pix_key"}, {"active", true}}}}}
            << "Informe a chave Pix que o cliente vai copiar.";
        // The distance is sent as text, and "0" is refused: the lower bound itself is not a valid
        // distance.
        QTest::newRow("band without distance")
            << "entrega"
            << QVariantMap{{"mode", "distance"},
                           {"bands", QVariantList{QVariantMap{{"area", QVariantMap{{"kind", "radius"}}},
                                                              {"distance", "0"}}}}}
            << "Cada faixa precisa de uma distância entre 0 e 100 km.";
        // The start is valid and only "25:00" is wrong. The message names the day, so "friday" has
        // to come back as "sexta".
        QTest::newRow("hour out of range")
            << "retirada" << QVariantMap{{"enabled", true}, {"hours", weekOf({"friday"}, "18:00", "25:00")}}
            << "Horário inválido na sexta (de retirada). Use hh:mm.";
    }

    void badInputIsRefusedWithTheBackendsMessage()
    {
        QFETCH(QString, section);
        QFETCH(QVariantMap, values);
        QFETCH(QString, message);
        // The row that sends another link may raise the link question, and this yes lets it reach
        // the backend. An answer nobody asks for goes away with the port in cleanup.
        m_ui->answers.append(true);
        QVERIFY(!save(section, values));
        QCOMPARE(lastToast(), message);
        QCOMPARE(m_ui->toasts.last().title,
                 std::optional<QString>("Ocorreu um erro ao processar sua solicitação"));
    }

    void locationFromTheAddressSearch()
    {
        // The same token goes with the search and with the details request that follows it.
        const QString token = m_store->newSessionToken();
        const QList<PlaceSuggestion> found = runTask(m_store->doSearchPlaces("rua oscar freire", token));
        QVERIFY(!found.isEmpty());
        QVERIFY(found[0].description.startsWith("Rua Oscar Freire - Jardim Paulista, São Paulo - SP"));
        const auto street = runTask(m_store->doPlaceDetails(found[0].placeId, token));
        QVERIFY(street);
        QVERIFY(!street->hasNumber);
        QVERIFY(!street->isPrecise());
        // The picker's refine: a number the street has is placed along it.
        auto geocoded = runTask(m_store->doGeocode(PlaceDetails::refineQuery(*street, "500", false)));
        QVERIFY(geocoded);
        QCOMPARE(geocoded->precision, std::optional<QString>("RANGE_INTERPOLATED"));
        QVERIFY(geocoded->hasNumber);
        // An address that cannot be found gives an empty result and not an approximate point.
        QVERIFY(!runTask(m_store->doGeocode("Rua que não existe, 10, Lugar Nenhum")));
        // A street without numbers is only ever the street's middle.
        const auto square = runTask(m_store->doGeocode("Praça da Sé, s/n, Sé, São Paulo, SP"));
        QVERIFY(square);
        QCOMPARE(square->precision, std::optional<QString>("GEOMETRIC_CENTER"));

        // The point, precision and formatted text come from the geocoder, while the street parts
        // come from the chosen suggestion and the number and complement are the user's. The saved
        // settings must then show the geocoder's text and latitude.
        PlaceDetails chosen = *geocoded;
        chosen.street = street->street;
        chosen.neighborhood = street->neighborhood;
        chosen.city = street->city;
        chosen.state = street->state;
        chosen.number = "500";
        chosen.complement = "loja 2";
        QVariantMap confirmed = chosen.toAddressFields().toVariantMap();
        confirmed.insert("has_number", true);
        confirmed.insert("precision", "RANGE_INTERPOLATED");
        QVERIFY(save("local", {{"timezone", "America/Sao_Paulo"}, {"confirmed", confirmed}}));
        QCOMPARE(settings().formattedAddress, geocoded->formattedAddress);
        QCOMPARE(settings().latitude, geocoded->latitude);

        // Without the search, the typed text goes with the current point.
        QVERIFY(save("local", {{"timezone", "America/Bahia"},
                               {"latitude", *settings().latitude},
                               {"longitude", *settings().longitude},
                               {"formattedAddress", "Rua Chile, 20 - Centro, Salvador"}}));
        QCOMPARE(settings().formattedAddress, std::optional<QString>("Rua Chile, 20 - Centro, Salvador"));
        QCOMPARE(settings().timezone, QString("America/Bahia"));
        // Puts the time zone back, because the opening-hours test below reads its dates in
        // America/Sao_Paulo. The typed address stays as saved.
        QVERIFY(save("local", {{"timezone", "America/Sao_Paulo"},
                               {"latitude", *settings().latitude},
                               {"longitude", *settings().longitude},
                               {"formattedAddress", *settings().formattedAddress}}));
    }

    void deliveryTakeoutPaymentAndNotice()
    {
        // Counted before the save and checked to be above zero below; otherwise an empty list
        // afterwards would prove nothing.
        const qsizetype neighborhoods = settings().neighborhoods().size();
        // One save covers several conversions: 18:00 to 02:00 ends before it starts and so crosses
        // midnight, "4,5" with a decimal comma becomes 4.5 km, "30" becomes 30 minutes, and an
        // empty delivery time becomes unset. Money is in whole cents, so 2500 is R$ 25,00.
        QVERIFY(save("entrega", {{"hours", weekOf({"monday", "friday"}, "18:00", "02:00")},
                                 {"mode", "distance"},
                                 {"minOrderCents", 2500},
                                 {"preparation", "30"},
                                 {"delivery", ""},
                                 {"acceptsScheduling", true},
                                 {"bands", QVariantList{QVariantMap{{"area", QVariantMap{{"kind", "radius"}}},
                                                                    {"distance", "4,5"},
                                                                    {"feeCents", 900}}}}}));
        QCOMPARE(settings().deliveryFeeMode, QString("distance"));
        QCOMPARE(settings().hours.size(), 2);
        QVERIFY(settings().hours[0].crossesMidnight());
        QCOMPARE(settings().distanceBands().size(), 1);
        QCOMPARE(settings().distanceBands()[0].maxDistanceKm, std::optional(4.5));
        QCOMPARE(settings().neighborhoods().size(), 0); // the rows sent are the whole list
        QVERIFY(neighborhoods > 0);
        QCOMPARE(settings().minOrderCents, 2500);
        QCOMPARE(settings().preparationMinutes, std::optional<qint64>(30));
        QVERIFY(!settings().deliveryMinutes);
        QVERIFY(settings().acceptsScheduling);

        // Takeout is switched off with a minimum of 1000 cents, and the minimum comes back as 0.
        // The backend keeps takeout off from here on, and the opening-hours test counts on that.
        QVERIFY(save(
            "retirada",
            {{"enabled", false}, {"minOrderCents", 1000}, {"preparation", "10"}, {"hours", QVariantList()}}));
        QVERIFY(!settings().takeoutEnabled);
        QCOMPARE(settings().takeoutMinOrderCents, 0);

        QVERIFY(save("pagamento",
                     {{"payments", QVariantList{QVariantMap{{"method", "pix_key"},
                                                            {"instructions", "pix@vila.com"},
                                                            {"active", true}},
                                                QVariantMap{{"method", "cash"}, {"active", true}}}}}));
        QCOMPARE(settings().paymentMethods.size(), 2);
        QCOMPARE(settings().paymentMethods[0].instructions, std::optional<QString>("pix@vila.com"));

        // An end date one day ahead keeps the notice running whatever the hour at which the test
        // is run.
        const QDate tomorrow = QDate::currentDate().addDays(1);
        QVERIFY(
            save("aviso",
                 {{"notice", "Feijoada sábado"}, {"until", true}, {"date", tomorrow}, {"time", "18:30"}}));
        QCOMPARE(settings().notice, std::optional<QString>("Feijoada sábado"));
        QVERIFY(settings().noticeActive);
        QVERIFY(settings().noticeUntil);
        // The end is sent again, but with an empty text both the notice and its end are dropped.
        QVERIFY(save("aviso", {{"notice", ""}, {"until", true}, {"date", tomorrow}, {"time", "18:30"}}));
        QVERIFY(!settings().hasNotice());
        QVERIFY(!settings().noticeUntil);
    }

    void storefrontFollowsTheSavedHours()
    {
        // Open round the clock on every day: a start equal to its end runs 24 hours.
        QVERIFY(save("entrega", {{"hours", weekOf(kAllDays, "00:00", "00:00")}, {"mode", "neighborhood"}}));
        QVERIFY(settings().isOpen);
        StorefrontService service;
        // Asking not to pause is used here to get the current status from the backend; the same
        // call repeats after the hours change.
        StorefrontStatus status = runTask(service.pause(false));
        QVERIFY(status.open);
        // One entry is left only because the delivery test, declared earlier, saved takeout as
        // disabled. Run alone against a backend with takeout on, this count would differ.
        QCOMPARE(status.modalidades.size(), 1); // takeout is off
        // Open by its hours, not by hand: no end of an opening by hand, which
        // the banner would call "Aberto fora do horário até …".
        QVERIFY(!status.openUntil);

        // Only the day after tomorrow: closed, opening then.
        const QString later = kAllDays.at(QDate::currentDate().addDays(2).dayOfWeek() - 1);
        QVERIFY(save("entrega", {{"hours", weekOf({later}, "11:00", "15:00")}, {"mode", "neighborhood"}}));
        QVERIFY(!settings().isOpen);
        QVERIFY(settings().nextOpeningAt);
        // An instant has a calendar date only in some time zone, so it is converted to the shop's
        // before the day is compared.
        QCOMPARE(settings().nextOpeningAt->toTimeZone(QTimeZone("America/Sao_Paulo")).date(),
                 QDate::currentDate().addDays(2));
        status = runTask(service.pause(false));
        QVERIFY(!status.open);
        QVERIFY(status.foraDoHorario());
        // The service call also updates the shared storefront status, so other readers see the
        // same value as the caller.
        QCOMPARE(storefrontStatus().value(), std::optional(status));
        // "Abrir agora" outside the hours: open by hand until the day's end.
        status = runTask(service.openNow());
        QVERIFY(status.open);
        QVERIFY(status.openUntil);
    }

    void couponsAndSchedules()
    {
        runTask(m_store->doGetCoupons());
        QVERIFY(!m_store->couponsView().isEmpty());
        QVERIFY(m_store->couponTypes().size() == 3);
        // Counts are compared with this starting value, so the test does not depend on how many
        // coupons the backend already holds.
        const qsizetype coupons = m_store->coupons().size();

        CouponDraft draft;
        draft.code = "VOLTA15";
        draft.type = "percent";
        // The percentage is text and the cap is in cents: 1500 reads as "R$ 15,00" in the summary.
        // At 15%, an order of R$ 100,00 just reaches that cap.
        draft.percent = "15";
        draft.maxDiscountCents = 1500;
        // With no identifier the save creates a coupon. The new one is expected at the end of the
        // list, where the checks and the delete below look for it.
        QVERIFY(runTask(m_store->doSaveCoupon(draft.toJson(), std::nullopt)));
        QCOMPARE(m_store->coupons().size(), coupons + 1);
        QCOMPARE(m_store->coupons().last().resumo(), QString("15% até R$ 15,00"));
        QCOMPARE(m_ui->toasts.last().title, std::optional<QString>("Cupom criado!"));

        // The same code again is refused with the backend's words, and nothing changes.
        draft.code = "volta15";
        QVERIFY(!runTask(m_store->doSaveCoupon(draft.toJson(), std::nullopt)));
        QCOMPARE(lastToast(), QString("Já existe um cupom com o código volta15."));
        QCOMPARE(m_store->coupons().size(), coupons + 1);

        QVERIFY(runTask(m_store->doDeleteCoupon(m_store->coupons().last())));
        QCOMPARE(m_store->coupons().size(), coupons);
        QVERIFY(!runTask(m_store->doDeleteCoupon(StoreCoupon()))); // no identifier: nothing sent

        runTask(m_store->doGetAvailabilities());
        const qsizetype schedules = m_store->availabilityList().size();
        StoreAvailability lunch;
        lunch.name = "Café da manhã";
        // Two neighbouring days with equal times fold into a single range, "sáb a dom
        // 07:00–10:00".
        lunch.hours = {{"saturday", "07:00", "10:00"}, {"sunday", "07:00", "10:00"}};
        // With a valid date and a null time, QDateTime takes midnight. No end date is set, which
        // the summary shows as "a sem prazo".
        lunch.startDate = QDateTime(QDate(2027, 1, 1), QTime());
        QVERIFY(runTask(m_store->doSaveAvailability(lunch.toJson(), std::nullopt)));
        QCOMPARE(m_store->availabilityList().size(), schedules + 1);
        // A copy, not a reference, because the saves and the delete below can replace the list
        // while the identifier is still needed.
        const StoreAvailability saved = m_store->availabilityList().last();
        QCOMPARE(saved.resumo(), QString("sáb a dom 07:00–10:00"));
        QCOMPARE(
            m_store->availabilitySummary(*saved.id),
            QString(
                "sáb a dom 07:00–10:00 · 01/01 a sem prazo. Fora disso, sai do cardápio e volta sozinho."));

        lunch.name = " ";
        // Passing the saved identifier makes this an edit of the existing schedule. The blank name
        // gets it refused, and the schedule is still there to be deleted next.
        QVERIFY(!runTask(m_store->doSaveAvailability(lunch.toJson(), saved.id)));
        QCOMPARE(lastToast(), QString("Informe o nome da agenda."));
        QVERIFY(runTask(m_store->doDeleteAvailability(saved)));
        QCOMPARE(m_store->availabilityList().size(), schedules);
    }
};

QTEST_MAIN(TestStoreBackend)
#include "tst_store_backend.moc"
