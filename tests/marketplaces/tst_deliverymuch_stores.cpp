/*
 * Follows Delivery Much store data from the JSON record, through the service's requests, up to the
 * list the stores dialog shows. The scripted server stands under "dm/" in the shared AppConfig,
 * and the dialog tests put a connection into the signed-in user before choosing it by its id.
 * Loading and changing go on after the call returns, so those tests wait with the QTRY macros
 * before they look at the list, the toasts or the request counts.
 */
#include "accounts/current_user.h"
#include "core/app_config.h"
#include "deliverymuch_stores.h"
#include "marketplaces/connectors/deliverymuch_service.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "scripted_http_server.h"
#include "test_users.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// The uuids under "companies" are the stores the dialog loads, one request for each. Id 12 is the
// one the tests pass to setConnectionId().
Provider deliveryMuch(QStringList companies)
{
    Provider provider;
    provider.id = 12;
    provider.provider = ProviderEnum::deliverymuch;
    provider.status = ProviderStatusEnum::active;
    provider.token = "dm-token";
    provider.tokenExpiration = QDateTime::currentDateTime().addSecs(3600);
    provider.authData.insert("companies", QJsonArray::fromStringList(companies));
    return provider;
}

// One time is a number and the other is text on purpose, so a store loaded through the server goes
// through both ways of reading a time.
QByteArray company(const QString &uuid, const QString &name)
{
    return QJsonDocument(QJsonObject{{"uuid", uuid},
                                     {"name", name},
                                     {"is_online", true},
                                     {"delivery_time", 40},
                                     {"pickup_time", "15"}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

// The Delivery Much stores: their records, the three requests with the
// connection's token, and the stores dialog's loading passes and changes.
class TestDeliveryMuchStores : public QObject
{
    Q_OBJECT

private:
    ScriptedHttpServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        AppConfig config = AppConfig::current();
        config.deliveryMuchUrl = m_server.baseUrl().resolved(QUrl("dm/"));
        AppConfig::setCurrent(config);
    }

    void init()
    {
        m_server.clearRoutes();
        m_server.clearRequests();
    }

    void companyRecord_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("delivery");
        QTest::addColumn<int>("pickup");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("hasCnpj");
        QTest::newRow("numbers")
            << QByteArray(
                   R"({"uuid":"a","name":"A","is_online":true,"delivery_time":30,"pickup_time":10,"cnpj":"12"})")
            << 30 << 10 << true << true;
        // Text that holds a number is read as one, so "45" gives 45, while "x" gives 0. A missing
        // is_online reads as false and a missing cnpj leaves the optional empty.
        QTest::newRow("times as text, no cnpj")
            << QByteArray(R"({"uuid":"a","name":"A","delivery_time":"45","pickup_time":"x"})") << 45 << 0
            << false << false;
        // An empty object is no error: the record comes back with zero times and offline.
        QTest::newRow("nothing") << QByteArray(R"({})") << 0 << 0 << false << false;
    }
    void companyRecord()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, delivery);
        QFETCH(int, pickup);
        QFETCH(bool, online);
        QFETCH(bool, hasCnpj);
        const DeliveryMuchCompany read =
            DeliveryMuchCompany::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(read.deliveryTime, delivery);
        QCOMPARE(read.pickupTime, pickup);
        QCOMPARE(read.isOnline, online);
        QCOMPARE(read.cnpj.has_value(), hasCnpj);
    }

    // Paths, bodies and the connection's token; 204 is the only success of a change.
    void storeRequests()
    {
        m_server.route("GET", "/dm/companies/u-1", 200, company("u-1", "Loja Centro"));
        // The load and the change of times share the path "/dm/companies/u-1" and differ by
        // method, so each has its own route.
        m_server.route("PATCH", "/dm/companies/u-1/offline", 204, {});
        m_server.route("PATCH", "/dm/companies/u-1", 204, {});
        ProviderDeliveryMuchService service;
        const DeliveryMuchCompany read = runTask(service.getCompany(deliveryMuch({"u-1"}), "u-1"));
        QCOMPARE(read.name, QStringLiteral("Loja Centro"));
        QCOMPARE(read.pickupTime, 15);
        // The flag picks the last part of the path: false asks for "/offline", true for "/online".
        // The state is not sent as a value in a body.
        runTask(service.changeCompanyStatus(deliveryMuch({"u-1"}), "u-1", false));
        runTask(service.changeCompanyTimes(deliveryMuch({"u-1"}), "u-1", 50, 20));
        const auto &requests = m_server.requests();
        QCOMPARE(requests.size(), 3);
        for (const auto &request : requests) {
            QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer dm-token"));
        }
        QCOMPARE(requests[1].method + " " + requests[1].path, QByteArray("PATCH /dm/companies/u-1/offline"));
        // The call gives the delivery time first and the pickup time second, 50 and 20. Comparing
        // by key catches the two being swapped.
        const QJsonObject times = QJsonDocument::fromJson(requests[2].body).object();
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        QCOMPARE(times, (QJsonObject{{"pickup_time", 20}, {"delivery_time", 50}}));

        m_server.route("PATCH", "/dm/companies/u-1/online", 200, "{}");
        QVERIFY_THROWS_EXCEPTION(CustomException,
                                 runTask(service.changeCompanyStatus(deliveryMuch({"u-1"}), "u-1", true)));
    }

    // A pass that loads some stores ends the loading look and tries the
    // others again; a pass that loads none keeps the placeholders and waits.
    void loadingPasses()
    {
        currentUser().set(signedInUser(RoleEnum::user, {}, {deliveryMuch({"u-1", "u-2"})}));
        m_server.route("GET", "/dm/companies/u-1", 200, company("u-1", "Loja Centro"));
        // The first pass gets 500 for u-2 and the second gets the store, so the list grows from
        // one to two.
        m_server.routeSequence("GET", "/dm/companies/u-2", {{500, "{}"}, {200, company("u-2", "Loja Sul")}});
        DeliveryMuchStores stores;
        // Set before setConnectionId(), which starts the loading. The delay also leaves time to
        // see the list with one store before the second pass adds the other.
        stores.setRetryDelay(100);
        stores.setConnectionId(12);
        QTRY_COMPARE(stores.stores().size(), 1);
        QVERIFY(!stores.loading());
        QTRY_COMPARE(stores.stores().size(), 2);
        // The second pass asked for the missing store alone; u-1 was not loaded again.
        QCOMPARE(m_server.countTo("/dm/companies/u-1"), 1);

        m_server.clearRequests();
        currentUser().set(signedInUser(RoleEnum::user, {}, {deliveryMuch({"u-3"})}));
        m_server.route("GET", "/dm/companies/u-3", 500, "{}");
        DeliveryMuchStores none;
        none.setRetryDelay(50);
        none.setConnectionId(12);
        // The wait is six times the retry delay of 50 ms, so a second pass would have shown up in
        // the count below.
        QTest::qWait(300);
        QVERIFY(none.loading());
        QCOMPARE(m_server.countTo("/dm/companies/u-3"), 1);
    }

    // Switching and saving: the card follows only what Delivery Much took,
    // each with its toast; a time that is no whole number of at least 1 sends nothing.
    void changesAndToasts()
    {
        // Not handed to the stores, yet it records their toasts, so it is created before them and
        // lives until the test ends.
        RecordingUiPort ui;
        currentUser().set(signedInUser(RoleEnum::user, {}, {deliveryMuch({"u-1"})}));
        m_server.route("GET", "/dm/companies/u-1", 200, company("u-1", "Loja Centro"));
        m_server.route("PATCH", "/dm/companies/u-1/offline", 204, {});
        m_server.route("PATCH", "/dm/companies/u-1", 500, R"({"message":"fora"})");
        DeliveryMuchStores stores;
        stores.setConnectionId(12);
        QTRY_COMPARE(stores.stores().size(), 1);

        stores.setOnline(0, false);
        // setOnline() returns before the answer arrives. Waiting for both the busy mark to clear
        // and the toast to appear keeps the checks below from reading a half-finished change.
        QTRY_VERIFY(!stores.stores()[0].toMap().value("busy").toBool() && ui.toasts.size() == 1);
        QCOMPARE(stores.stores()[0].toMap().value("isOnline").toBool(), false);
        QCOMPARE(ui.toasts[0].title.value_or(QString()), QStringLiteral("Loja alterada com sucesso!"));

        for (const QString bad : {QStringLiteral("0"), QStringLiteral(""), QStringLiteral("1.5")}) {
            QCOMPARE(DeliveryMuchStores::timeError(bad),
                     QStringLiteral("Informe um tempo válido em minutos"));
            // The bad value is the delivery time and the pickup time "10" is valid, so one bad
            // field is enough to refuse the whole save.
            QVERIFY(!stores.saveTimes(0, bad, "10"));
        }
        QVERIFY(DeliveryMuchStores::timeError("1").isEmpty());
        // True means that the times were accepted and sent, not that they were stored: the server
        // answers 500 and the failure comes later as the second toast.
        QVERIFY(stores.saveTimes(0, "55", "10"));
        QTRY_COMPARE(ui.toasts.size(), 2);
        QCOMPARE(ui.toasts[1].title.value_or(QString()),
                 QStringLiteral("Falha ao tentar alterar a loja, tente novamente"));
        // Still the 40 that was loaded, not the 55 that was refused.
        QCOMPARE(stores.stores()[0].toMap().value("deliveryTime").toInt(), 40);
        QCOMPARE(m_server.countTo("/dm/companies/u-1"), 2); // the load and the one valid save
    }
};

QTEST_GUILESS_MAIN(TestDeliveryMuchStores)
#include "tst_deliverymuch_stores.moc"
