/*
 * Checks how users and their marketplace connections are read from the backend's JSON and written
 * back, and which permissions a role gives. Most tests parse a literal, build a User with
 * fromJson() and compare its fields or its written form, with no server or storage involved. The
 * bearer test is the one that works on process-wide state, the current user, and it leaves that
 * empty at its end.
 */
#include "accounts/current_user.h"
#include "accounts/user.h"
#include "core/base_service.h"
#include "core/errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Text that is not valid JSON gives an empty object, not an error here. A slip in a literal thus
// shows up later, when User::fromJson() throws over a required key.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestUser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void permissionsByRole_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("permissions");

        // The order counts, as QCOMPARE on lists compares item by item.
        const QStringList all{"orders.view",  "orders.status",    "orders.create",
                              "catalog.view", "catalog.edit",     "store.edit",
                              "reports.view", "providers.manage", "team.manage"};
        QTest::newRow("cashier without list")
            << QByteArray(R"({"id":2,"name":"Ana","email":"a@b.c","role":"cashier"})")
            << QStringList{"orders.view", "orders.status", "orders.create"};
        // A null list is treated like a missing one, so the owner gets every permission of the
        // role.
        QTest::newRow("owner without list")
            << QByteArray(R"({"id":1,"name":"Bia","email":"b@b.c","role":"user","permissions":null})") << all;
        QTest::newRow("admin without list")
            << QByteArray(R"({"id":1,"name":"Bia","email":"b@b.c","role":"admin"})") << all;
        // A list that is present replaces the defaults, even for a cashier. Unknown keys are kept,
        // and the number 3 becomes the text "3" instead of making the whole user unreadable.
        QTest::newRow("list kept as text, unknown keys too")
            << QByteArray(R"({"id":2,"name":"Ana","email":"a@b.c","role":"cashier","permissions":["x.y",3]})")
            << QStringList{"x.y", "3"};
    }

    void permissionsByRole()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, permissions);
        QCOMPARE(User::fromJson(QJsonDocument::fromJson(json).object()).permissions, permissions);
    }

    void pode()
    {
        User cashier = User::fromJson(parse(R"({"id":2,"name":"Ana","email":"a","role":"cashier"})"));
        QVERIFY(cashier.pode(Permissao::alterarStatus));
        QVERIFY(!cashier.pode(Permissao::verRelatorios));
        // The defaults are filled in when the user is read, not when pode() asks, so emptying the
        // list takes away even the orders.
        cashier.permissions = {};
        QVERIFY(!cashier.pode(Permissao::verPedidos));
        // For the owner the role decides: the list is empty, and managing the team is still
        // allowed.
        User owner =
            User::fromJson(parse(R"({"id":1,"name":"Bia","email":"b","role":"user","permissions":[]})"));
        QVERIFY(owner.pode(Permissao::gerenciarEquipe));
    }

    void requiredMembersNameTheKey_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("no id") << QByteArray(R"({"name":"A","email":"a","role":"user"})") << "id";
        // The id must be a JSON number; the text "1" is refused, not converted.
        QTest::newRow("id as text") << QByteArray(R"({"id":"1","name":"A","email":"a","role":"user"})")
                                    << "id";
        // For a required member, null is as bad as missing.
        QTest::newRow("name null") << QByteArray(R"({"id":1,"name":null,"email":"a","role":"user"})")
                                   << "name";
        QTest::newRow("unknown role")
            << QByteArray(R"({"id":1,"name":"A","email":"a","role":"owner"})") << "role";
        // One bad connection makes the whole user fail. The message then quotes the unknown
        // provider name, "x", and not the name of a key.
        QTest::newRow("bad connection")
            << QByteArray(
                   R"({"id":1,"name":"A","email":"a","role":"user","providers":[{"id":3,"provider":"x","status":"active"}]})")
            << "x";
    }

    void requiredMembersNameTheKey()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        try {
            User::fromJson(QJsonDocument::fromJson(json).object());
            // Reached only if nothing was thrown; it fails the row and returns.
            QFAIL("read");
        } catch (const JsonParseError &error) {
            // Looks for the key with its quotes, so that a short one such as "id" is not found by
            // chance inside another word. On failure the full message is printed.
            QVERIFY2(error.text().contains("\"" + key + "\""), qPrintable(error.text()));
        }
    }

    // Fixes the written form byte by byte, so the order of the members counts too.
    void writtenForm()
    {
        User user = User::fromJson(parse(R"({"id":0,"name":"Ana Maria","email":"a@b.c","role":"cashier",
            "api_token":"tok","device_token":"dev","pivot":{"role_id":4},"providers":null,
            "entregas_expressas_active":null})"));
        // Comes from role_id inside the pivot object; it is not part of the written form below.
        QCOMPARE(user.funcaoId, std::optional<qint64>(4));
        QVERIFY(user.providers.isEmpty());
        QVERIFY(!user.entregasExpressasActive);
        QCOMPARE(user.getFirstName(), QString("Ana"));
        user.password = "segredo1";
        // What is left out matters as much as what is there: the id 0 is not written, while the
        // missing express token is written as null and the null flag as false. The permissions are
        // the cashier's defaults, filled in on reading.
        QCOMPARE(user.toJson(),
                 QByteArray(
                     R"({"name":"Ana Maria","email":"a@b.c","device_token":"dev","password":"segredo1",)"
                     R"("api_token":"tok","entregas_expressas_active":false,"entregas_expressas_token":null,)"
                     R"("role":"cashier","permissions":["orders.view","orders.status","orders.create"]})"));

        // The stored form reads back to the same user, less what is never read.
        user.id = 9;
        // The id had to be set first: 0 is not written, and reading requires one. The password is
        // written but not read back, so it does not come back with the stored user.
        User stored = User::fromJson(parse(user.toJson()));
        QVERIFY(!stored.password);
        QCOMPARE(stored.apiToken, user.apiToken);
        QCOMPARE(stored.permissions, user.permissions);
    }

    void realtimeToken_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QString>("token");     // empty: none
        QTest::addColumn<QDateTime>("expires"); // invalid: none
        // The same moment that the rows below write in four ways: 14:40 UTC, 11:40 at -03:00, and
        // the seconds as a number and as text.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1797000000, Qt::UTC);
        QTest::newRow("absent") << QByteArray() << QString() << QDateTime();
        QTest::newRow("empty token") << QByteArray(R"(,"realtime_token":"")") << QString() << QDateTime();
        QTest::newRow("iso")
            << QByteArray(R"(,"realtime_token":"j","realtime_token_expires_at":"2026-12-11T14:40:00Z")")
            << "j" << at;
        QTest::newRow("iso with offset")
            << QByteArray(R"(,"realtime_token":"j","realtime_token_expires_at":"2026-12-11T11:40:00-03:00")")
            << "j" << at;
        QTest::newRow("epoch seconds")
            << QByteArray(R"(,"realtime_token":"j","realtime_token_expires_at":1797000000)") << "j" << at;
        QTest::newRow("epoch as text")
            << QByteArray(R"(,"realtime_token":"j","realtime_token_expires_at":"1797000000")") << "j" << at;
        QTest::newRow("no expiry") << QByteArray(R"(,"realtime_token":"j","realtime_token_expires_at":null)")
                                   << "j" << QDateTime();
        // Far too big for any date. A bad expiry costs only the expiry: the token is kept, as in
        // the rows with a list or with "soon".
        QTest::newRow("absurd number")
            << QByteArray(R"(,"realtime_token":"j","realtime_token_expires_at":1e300)") << "j" << QDateTime();
        // Without a usable token there is no realtime part at all, and still no error, as the
        // member is optional.
        QTest::newRow("token not a text") << QByteArray(R"(,"realtime_token":5)") << QString() << QDateTime();
        QTest::newRow("expiry a list")
            << QByteArray(R"(,"realtime_token":"j","realtime_token_expires_at":[])") << "j" << QDateTime();
        QTest::newRow("not a date") << QByteArray(
                                           R"(,"realtime_token":"j","realtime_token_expires_at":"soon")")
                                    << "j" << QDateTime();
    }

    void realtimeToken()
    {
        QFETCH(QByteArray, members);
        QFETCH(QString, token);
        QFETCH(QDateTime, expires);
        // The members of the row bring their own leading comma, so an empty row still gives valid
        // JSON.
        const User user =
            User::fromJson(parse(R"({"id":1,"name":"Bia","email":"b@b.c","role":"user")" + members + "}"));
        if (token.isEmpty()) {
            QVERIFY(!user.realtime);
            return;
        }
        QVERIFY(user.realtime);
        QCOMPARE(user.realtime->token, token);
        // A missing expiry becomes an invalid QDateTime, which is what the rows use for "none".
        QCOMPARE(user.realtime->expiresAt.value_or(QDateTime()), expires);
        // Short-lived: never stored with the user, never sent back.
        QVERIFY(!user.toJson().contains("realtime"));
    }

    void connections()
    {
        const User user = User::fromJson(parse(R"({"id":1,"name":"Bia","email":"b","role":"user","providers":[
            {"id":5,"provider":"ifood","status":"active","token":"t","token_expires_at":"2026-12-14T15:00:00-03:00",
             "refresh_token":"r","should_poll":true,"auth_data":{"code":"AB12"}},
            {"id":6,"provider":"deliverymuch","status":"expired"}]})"));
        QCOMPARE(user.providers.size(), 2);
        // True because of the second connection; one expired is enough.
        QVERIFY(user.hasExpiredProviders());
        const Provider &ifood = user.providers[0];
        QVERIFY(ifood.shouldPoll);
        QCOMPARE(ifood.authData.value("code").toString(), QString("AB12"));
        // The status, should_poll and auth_data are read but not written. The expiry is written in
        // UTC with milliseconds: 15:00 at -03:00 becomes 18:00Z.
        QCOMPARE(ifood.toJson(), (QJsonObject{{"id", 5},
                                              {"provider", "ifood"},
                                              {"token", "t"},
                                              {"token_expires_at", "2026-12-14T18:00:00.000Z"},
                                              {"refresh_token", "r"}}));
        // This one gives only the required members, so the others take their defaults: no polling
        // and empty auth data.
        const Provider &dm = user.providers[1];
        QVERIFY(dm.authData.isEmpty());
        QVERIFY(!dm.shouldPoll);

        // A connection not yet saved has no id and no tokens, and these are left out instead of
        // being written as null. The form adds its own flag, add_to_teams, beside the provider's
        // members.
        Provider fresh;
        fresh.provider = ProviderEnum::anotaai;
        QCOMPARE((ProviderForm{fresh, true}.toJson()),
                 (QJsonObject{{"provider", "anotaai"}, {"add_to_teams", true}}));
    }

    // Follows the header through three states of the user: restored, confirmed and signed out.
    // Only the confirmed one sends the token.
    void bearerFollowsTheAuthenticatedUser()
    {
        installSessionBearer();
        User user =
            User::fromJson(parse(R"({"id":1,"name":"Bia","email":"b","role":"user","api_token":"tok"})"));
        currentUser().set(user);
        QVERIFY(BaseService().header("authorization").isEmpty()); // restored from storage, not yet confirmed
        user.authenticated = true;
        currentUser().set(user);
        QCOMPARE(BaseService().header("authorization"), QByteArray("Bearer tok"));
        // Also leaves no user behind for the tests that follow.
        currentUser().set(std::nullopt);
        QVERIFY(BaseService().header("authorization").isEmpty());
    }

    void marketplaceList()
    {
        const auto list = Providers::conectaveis();
        // The storefront is a known provider, with a name and a label, but not one of the six that
        // can be connected.
        QCOMPARE(list.size(), 6);
        QVERIFY(!list.contains(ProviderEnum::storefront));
        QCOMPARE(Providers::name(ProviderEnum::deliverymuch), QString("deliverymuch"));
        QCOMPARE(Providers::fromName("storefront"), ProviderEnum::storefront);
        // Names are matched with their case: "ifood" is read in the connections test, "IFood" is
        // refused with an error.
        QVERIFY_THROWS_EXCEPTION(JsonParseError, Providers::fromName("IFood"));
        QCOMPARE(Providers::label(ProviderEnum::storefront), QString("Cardápio"));
        QCOMPARE(Providers::badge(ProviderStatusEnum::expired), QString("Expirada"));
        QCOMPARE(Providers::color(ProviderStatusEnum::pending, true), QColor(0xFFB26A00));
    }
};

// No display is needed: the test handles QColor as a plain value and opens no window.
QTEST_GUILESS_MAIN(TestUser)
#include "tst_user.moc"
