/*
 * Checks the account side of the server from outside: bearer checks, settings, login,
 * registration, heartbeat, storefront state, password reset and profile updates. One server is
 * started before the first test and shared by the rest, and Qt Test runs the slots in the order
 * they are declared, so data written by one test is still there for the next. Paths under /api are
 * what is being tested, while paths under /dev set up state or reveal values, such as reset codes,
 * that the test needs. Most checks compare a status code first and then single fields of the JSON
 * answer.
 */
#include "devserver_fixture.h"

class TestDevserverAccounts : public QObject
{
    Q_OBJECT
    DevServerFixture m_server;

private Q_SLOTS:
    // When this check fails, Qt Test skips the test functions, so none of them runs against a
    // server that is not there.
    void initTestCase() { QVERIFY(m_server.start()); }

    void protectedPathsNeedAValidBearer_data()
    {
        // Each row becomes one run of the function of the same name without _data. The method
        // belongs to the row because the paths answer to different ones.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("orders") << QByteArray("GET") << QStringLiteral("/api/orders");
        QTest::newRow("heartbeat") << QByteArray("POST") << QStringLiteral("/api/heartbeat");
        QTest::newRow("verify") << QByteArray("POST") << QStringLiteral("/api/user/verify");
        QTest::newRow("user") << QByteArray("PUT") << QStringLiteral("/api/user");
        QTest::newRow("providers") << QByteArray("GET") << QStringLiteral("/api/providers");
        QTest::newRow("customers") << QByteArray("GET") << QStringLiteral("/api/customers");
        QTest::newRow("balcao") << QByteArray("POST") << QStringLiteral("/api/balcao/link");
        QTest::newRow("pause") << QByteArray("POST") << QStringLiteral("/api/catalog/store/pause");
    }
    void protectedPathsNeedAValidBearer()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        // The empty token makes call() leave out the Authorization header, and the other one sends
        // a bearer the server never issued. Both have to end in 401 with a message, whatever the
        // path.
        for (const QString &token : {QString(), QStringLiteral("not-a-token")}) {
            const HttpResult result = m_server.call(method, path, QJsonObject(), token);
            QCOMPARE(result.status, 401);
            QVERIFY(result.object().value(QStringLiteral("message")).isString());
        }
    }

    void settingsAreOpenAndFlagOldVersions()
    {
        // %2B is an encoded plus sign, so the server reads version 0.1.0+1; a bare + in a query
        // may be taken for a space. No token is passed, which shows the path is open. This request
        // has to come before a latest version is set below, since it expects no update.
        HttpResult result =
            m_server.call("GET", QStringLiteral("/api/settings?platform=linux&version=0.1.0%2B1"));
        QCOMPARE(result.status, 200);
        QCOMPARE(result.object().value(QStringLiteral("update_available")).toBool(), false);
        QCOMPARE(
            m_server
                .call("POST", QStringLiteral("/dev/settings"),
                      QJsonObject{{QStringLiteral("latest_version"), QStringLiteral("1.2.0")},
                                  {QStringLiteral("update_url"), QStringLiteral("https://example.com/u")}})
                .status,
            204);
        // 1.1.9 is older than 1.2.0 because the middle number decides, 1 against 2, although 9 is
        // more than 0 in the last place. The build number after the plus does not change that.
        result = m_server.call("GET", QStringLiteral("/api/settings?platform=linux&version=1.1.9%2B7"));
        QCOMPARE(result.object().value(QStringLiteral("update_available")).toBool(), true);
        QCOMPARE(result.object().value(QStringLiteral("update_url")).toString(),
                 QStringLiteral("https://example.com/u"));
    }

    void loginWithPasswordAndWithOneTimeToken()
    {
        const HttpResult wrong =
            m_server.call("POST", QStringLiteral("/api/login"),
                          QJsonObject{{QStringLiteral("email"), QStringLiteral("demo@quintova.dev")},
                                      {QStringLiteral("password"), QStringLiteral("errada123")}});
        QCOMPARE(wrong.status, 401);
        QVERIFY(!wrong.object().value(QStringLiteral("message")).toString().isEmpty());

        const QString token = m_server.ownerToken();
        QCOMPARE(token.size(), 64); // 32 random bytes in hex

        // The control API hands out a token for the account without its password. The login below
        // sends only this token, with no email.
        const QString oneTime =
            m_server
                .call("POST", QStringLiteral("/dev/login-token"),
                      QJsonObject{{QStringLiteral("email"), QStringLiteral("demo@quintova.dev")}})
                .object()
                .value(QStringLiteral("token"))
                .toString();
        const QJsonObject byToken{{QStringLiteral("token"), oneTime}};
        const HttpResult first = m_server.call("POST", QStringLiteral("/api/login"), byToken);
        QCOMPARE(first.status, 200);
        const QJsonObject user = first.object().value(QStringLiteral("data")).toObject();
        QCOMPARE(user.value(QStringLiteral("email")).toString(), QStringLiteral("demo@quintova.dev"));
        QCOMPARE(user.value(QStringLiteral("role")).toString(), QStringLiteral("user"));
        // The heartbeat test expects the same 9 permissions for this account. Both numbers, and
        // the 6 connections, follow the demo seed and have to change along with it.
        QCOMPARE(user.value(QStringLiteral("permissions")).toArray().size(), 9);
        QCOMPARE(user.value(QStringLiteral("providers")).toArray().size(), 6);
        // The same body that signed in a moment ago is now refused, so a token is used up by its
        // first successful login.
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/login"), byToken).status, 401); // spent
    }

    void malformedAndOversizedBodiesAreRefused()
    {
        // The null QJsonValue makes call() send the raw bytes. This body breaks off after the
        // colon, so it does not parse at all.
        HttpResult result =
            m_server.call("POST", QStringLiteral("/api/login"), QJsonValue(), {}, "{\"email\":");
        QCOMPARE(result.status, 400);
        QVERIFY(result.object().contains(QStringLiteral("message")));
        // This one is valid JSON, but an array where the login needs an object, and it gets the
        // same 400.
        result = m_server.call("POST", QStringLiteral("/api/login"), QJsonValue(), {}, "[1,2]");
        QCOMPARE(result.status, 400);
        // 9 * 1024 * 1024 is 9,437,184 bytes, over the 8 MiB (8,388,608 bytes) that the server
        // takes. The size is judged before the content: these bytes are not JSON either, yet the
        // answer is 413 and not 400.
        result = m_server.call("POST", QStringLiteral("/api/register"), QJsonValue(), {},
                               QByteArray(9 * 1024 * 1024, 'x'));
        QCOMPARE(result.status, 413);
    }

    void registerCreatesAnOwnerOnce()
    {
        const QJsonObject body{{QStringLiteral("name"), QStringLiteral("Joana Prado")},
                               {QStringLiteral("email"), QStringLiteral("joana@example.com")},
                               {QStringLiteral("password"), QStringLiteral("segredo1")},
                               {QStringLiteral("role"), QStringLiteral("admin")}};
        const HttpResult created = m_server.call("POST", QStringLiteral("/api/register"), body);
        QCOMPARE(created.status, 201);
        const QJsonObject user = created.object().value(QStringLiteral("data")).toObject();
        QCOMPARE(user.value(QStringLiteral("role")).toString(), QStringLiteral("user")); // no self-promotion
        QVERIFY(!user.value(QStringLiteral("api_token")).toString().isEmpty());
        // Sending the same body again fails because the email is now taken.
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/register"), body).status, 422);
        // The copy gets an email not used before, so the five-character password is the only thing
        // left to refuse. With the first email the 422 could come from the duplicate instead.
        QJsonObject shortPassword = body;
        shortPassword[QStringLiteral("email")] = QStringLiteral("outro@example.com");
        shortPassword[QStringLiteral("password")] = QStringLiteral("12345");
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/register"), shortPassword).status, 422);
    }

    void heartbeatCarriesStorefrontPermissionsAndPolling()
    {
        const QString owner = m_server.ownerToken();
        const QJsonObject beat =
            m_server.call("POST", QStringLiteral("/api/heartbeat"), QJsonValue(), owner).object();
        QVERIFY(beat.value(QStringLiteral("storefront")).toObject().value(QStringLiteral("open")).isBool());
        QCOMPARE(beat.value(QStringLiteral("permissions")).toArray().size(), 9);
        const QJsonArray polling = beat.value(QStringLiteral("polling")).toArray();
        QCOMPARE(polling.size(), 1); // only the active iFood connection
        // The seeded ids are looked up by provider name, so the test does not depend on the order
        // in which the seed creates its connections.
        const QJsonObject demo = m_server.call("GET", QStringLiteral("/dev/demo")).object();
        QCOMPARE(
            polling.first().toInteger(),
            demo.value(QStringLiteral("providers")).toObject().value(QStringLiteral("ifood")).toInteger());

        const QString cashier =
            m_server.login(QStringLiteral("caixa@quintova.dev"), QStringLiteral("caixa1234"));
        const QJsonArray keys = m_server.call("POST", QStringLiteral("/api/heartbeat"), QJsonValue(), cashier)
                                    .object()
                                    .value(QStringLiteral("permissions"))
                                    .toArray();
        // The inner parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the commas of the list would split it into extra macro arguments. The comparison also
        // fixes the order of the keys.
        QCOMPARE(keys, (QJsonArray{QStringLiteral("orders.view"), QStringLiteral("orders.status"),
                                   QStringLiteral("orders.create"), QStringLiteral("catalog.view")}));
        // A cashier reads its shop's connections but cannot manage them.
        QCOMPARE(m_server.call("GET", QStringLiteral("/api/providers"), QJsonValue(), cashier).status, 200);
        // The answer is 403 and not 401, as the session is valid and only the permission is
        // lacking.
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/api/providers"),
                           QJsonObject{{QStringLiteral("provider"), QStringLiteral("ifood")}}, cashier)
                     .status,
                 403);
    }

    void storefrontPauseAndOpen()
    {
        const QString owner = m_server.ownerToken();
        // Hours that never open leave the storefront outside hours.
        QJsonObject status =
            m_server
                .call(
                    "POST", QStringLiteral("/dev/store"),
                    QJsonObject{{QStringLiteral("hours"),
                                 QJsonObject{{QStringLiteral("delivery"),
                                              QJsonObject{{QStringLiteral("open"), QStringLiteral("xx")}}}}}})
                .object();
        // Three states follow from here, each overriding the one before: closed by its hours,
        // opened by hand in spite of them, then paused by hand.
        QCOMPARE(status.value(QStringLiteral("reason")).toString(), QStringLiteral("outside_hours"));
        // Opening works although the hours set above still never match, so the manual choice
        // outranks the timetable.
        status =
            m_server.call("POST", QStringLiteral("/api/catalog/store/open"), QJsonObject(), owner).object();
        QCOMPARE(status.value(QStringLiteral("open")).toBool(), true);
        status = m_server
                     .call("POST", QStringLiteral("/api/catalog/store/pause"),
                           QJsonObject{{QStringLiteral("paused"), true}}, owner)
                     .object();
        QCOMPARE(status.value(QStringLiteral("open")).toBool(), false);
        QCOMPARE(status.value(QStringLiteral("reason")).toString(), QStringLiteral("paused"));
        // A string is not converted to a boolean, so the request is refused. The storefront is
        // still paused from the step above when the test ends.
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/api/catalog/store/pause"),
                           QJsonObject{{QStringLiteral("paused"), QStringLiteral("sim")}}, owner)
                     .status,
                 422);
    }

    void passwordResetWithCodeSignsInAndRevokesOldSessions()
    {
        // This account is used because its password changes here; the owner and cashier logins in
        // the other tests keep working.
        const QString email = QStringLiteral("outra@quintova.dev");
        const QString oldToken = m_server.login(email, QStringLiteral("outra1234"));
        QVERIFY(!oldToken.isEmpty());
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/api/password/forgot"),
                           QJsonObject{{QStringLiteral("email"), email}})
                     .status,
                 200);
        // Unknown addresses get the same answer.
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/api/password/forgot"),
                           QJsonObject{{QStringLiteral("email"), QStringLiteral("ninguem@example.com")}})
                     .status,
                 200);
        // The answer to the forgot request does not carry the code to the test, so it is read
        // through the control API.
        const QString code = m_server.call("GET", QStringLiteral("/dev/password-codes?email=") + email)
                                 .object()
                                 .value(QStringLiteral("code"))
                                 .toString();
        QCOMPARE(code.size(), 6);
        // A fixed wrong code could by chance be the right one. If the server drew 000000, the test
        // sends 111111 instead.
        const QString wrong =
            code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/api/password/verify"),
                           QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("code"), wrong}})
                     .status,
                 422);
        // The right code passes after one wrong try, so a single mistake does not cancel it.
        // Verifying does not spend it either, since the reset below sends the same code again.
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/api/password/verify"),
                           QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("code"), code}})
                     .status,
                 200);
        const HttpResult reset = m_server.call(
            "POST", QStringLiteral("/api/password/reset"),
            QJsonObject{{QStringLiteral("email"), email},
                        {QStringLiteral("code"), code},
                        {QStringLiteral("password"), QStringLiteral("novasenha9")},
                        {QStringLiteral("password_confirmation"), QStringLiteral("novasenha9")}});
        QCOMPARE(reset.status, 200);
        // The reset answer holds the user under "user", unlike the login answer, which uses
        // "data".
        const QString newToken = reset.object()
                                     .value(QStringLiteral("user"))
                                     .toObject()
                                     .value(QStringLiteral("api_token"))
                                     .toString();
        QVERIFY(!newToken.isEmpty());
        // The token from before the reset is refused although nobody signed it out, while the one
        // that came with the reset answer works.
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/user/verify"), QJsonValue(), oldToken).status,
                 401);
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/user/verify"), QJsonValue(), newToken).status,
                 200);
        QVERIFY(!m_server.login(email, QStringLiteral("novasenha9")).isEmpty());
    }

    void userUpdateKeepsRoleAndChecksCourierToken()
    {
        const QString cashier =
            m_server.login(QStringLiteral("caixa@quintova.dev"), QStringLiteral("caixa1234"));
        // The role in the body is ignored rather than refused: the request succeeds, the name
        // changes and the role stays cashier.
        const HttpResult result = m_server.call(
            "PUT", QStringLiteral("/api/user"),
            QJsonObject{{QStringLiteral("name"), QStringLiteral("Rodrigo A.")},
                        {QStringLiteral("role"), QStringLiteral("admin")},
                        {QStringLiteral("entregas_expressas_token"), QStringLiteral("desconhecido")}},
            cashier);
        QCOMPARE(result.status, 200);
        const QJsonObject user = result.object().value(QStringLiteral("data")).toObject();
        QCOMPARE(user.value(QStringLiteral("role")).toString(), QStringLiteral("cashier"));
        QCOMPARE(user.value(QStringLiteral("name")).toString(), QStringLiteral("Rodrigo A."));
        // An unknown courier token does not fail the update either. It only leaves the courier
        // service inactive, so a caller has to read this flag and not just the status.
        QCOMPARE(user.value(QStringLiteral("entregas_expressas_active")).toBool(), false);
    }
};

QTEST_GUILESS_MAIN(TestDevserverAccounts)
#include "tst_devserver_accounts.moc"
