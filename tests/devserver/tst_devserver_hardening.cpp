/*
 * Checks the limits the server puts on its callers: how long sessions last, how often a login or
 * reset code may be tried, what each permission opens, and which sizes, numbers and content types
 * are taken. Tests share one server and the owner session opened in initTestCase(), except where a
 * test needs its own start options, environment or seed data and starts a second server. Requests
 * go through the fixture where a status and body are enough, and through a raw socket where the
 * head itself matters. Several tests first provoke a refusal and then read the state back, to show
 * that nothing was changed.
 */
#include "devserver_fixture.h"

#include <QTcpSocket>

namespace {
// These pairs have to match the accounts of the demo seed the fixture asks for; the owner's pair
// is also written out in the fixture's ownerToken().
const QString ownerEmail = QStringLiteral("demo@quintova.dev");
const QString ownerPassword = QStringLiteral("quintova123");
const QString cashierEmail = QStringLiteral("caixa@quintova.dev");
const QString cashierPassword = QStringLiteral("caixa1234");

// A JWT is three base64url parts joined by dots: index 0 is the header and 1 the claims. The
// signature is not checked here. A token without that part, or one that does not decode to an
// object, gives an empty object, so the comparisons on it fail.
QJsonObject jwtPart(const QString &token, int index)
{
    return QJsonDocument::fromJson(
               QByteArray::fromBase64(token.section(QLatin1Char('.'), index, index).toLatin1(),
                                      QByteArray::Base64UrlEncoding))
        .object();
}

// Sends raw bytes and gives the status of the answer's status line (0: none within the wait).
int rawStatus(quint16 port, const QByteArray &request, int waitMs = 5000)
{
    // A plain socket can send what QNetworkAccessManager would not, such as a length with no body
    // behind it or a head that never ends.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000))
        return 0;
    socket.write(request);
    QByteArray answer;
    // waitMs limits each wait for more data, not the whole exchange. The loop ends at the first
    // line break, so the rest of the answer is not needed.
    while (!answer.contains("\r\n") && socket.waitForReadyRead(waitMs))
        answer += socket.readAll();
    // From "HTTP/1.1 413 ..." the split at spaces gives 413 at index 1. An empty answer has no
    // index 1, and value() then gives an empty array that converts to 0.
    return answer.split(' ').value(1).toInt();
}
} // namespace

class TestDevserverHardening : public QObject
{
    Q_OBJECT
    DevServerFixture m_server;
    // This session is used throughout the class, so a test that signs out has to do it with a
    // token of its own.
    QString m_owner;
    QJsonObject m_demo;

    qint64 providerId(const QString &name) const
    {
        // A name the demo data does not have gives 0.
        return m_demo.value(QStringLiteral("providers")).toObject().value(name).toInteger();
    }
    // Sets the cashier's permissions and then signs in, so the token returned belongs to a session
    // begun under the new list. The list stays in force on the server until the next call, and an
    // empty string means that one of the two steps failed.
    QString cashierWith(const QStringList &permissions)
    {
        const HttpResult set = m_server.call(
            "POST", QStringLiteral("/dev/permissions"),
            QJsonObject{{QStringLiteral("email"), cashierEmail},
                        {QStringLiteral("permissions"), QJsonArray::fromStringList(permissions)}});
        return set.status == 200 ? m_server.login(cashierEmail, cashierPassword) : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_owner = m_server.ownerToken();
        QVERIFY(!m_owner.isEmpty());
        // Read once, as the connections of the shared server keep their ids; the test that deletes
        // one uses another server.
        m_demo = m_server.call("GET", QStringLiteral("/dev/demo")).object();
    }

    // The user data carries a realtime token for the user's own channel, renewed through its own path.
    void userDataCarriesARealtimeToken()
    {
        const QJsonObject signedIn = m_server.signIn(ownerEmail, ownerPassword);
        const qint64 userId = signedIn.value(QStringLiteral("id")).toInteger();
        const QString apiToken = signedIn.value(QStringLiteral("api_token")).toString();
        // Four ways to get a realtime token, which all have to carry the same claims. The first
        // three answers wrap the user in "data", which is removed here or in signIn(), while the
        // last has the token fields at its top level.
        const QList<QJsonObject> answers{
            signedIn,
            m_server.call("POST", QStringLiteral("/api/user/verify"), QJsonValue(), apiToken)
                .object()
                .value(QStringLiteral("data"))
                .toObject(),
            m_server.call("GET", QStringLiteral("/api/user"), QJsonValue(), apiToken)
                .object()
                .value(QStringLiteral("data"))
                .toObject(),
            m_server.call("POST", QStringLiteral("/api/realtime/token"), QJsonValue(), apiToken).object()};
        for (const QJsonObject &answer : answers) {
            const QString token = answer.value(QStringLiteral("realtime_token")).toString();
            QCOMPARE(jwtPart(token, 0).value(QStringLiteral("alg")).toString(), QStringLiteral("HS256"));
            const QJsonObject claims = jwtPart(token, 1);
            // The subject is the id as text, and the only channel is built from it: user 5 gets
            // "5" and orders-5. One more channel in the list would fail the comparison.
            QCOMPARE(claims.value(QStringLiteral("sub")).toString(), QString::number(userId));
            QCOMPARE(claims.value(QStringLiteral("role")).toString(), QStringLiteral("authenticated"));
            QCOMPARE(claims.value(QStringLiteral("channels")).toArray(),
                     QJsonArray{QStringLiteral("orders-%1").arg(userId)});
            const QDateTime expires = QDateTime::fromString(
                answer.value(QStringLiteral("realtime_token_expires_at")).toString(), Qt::ISODateWithMs);
            // The expiry is told twice, as a date beside the token and as seconds in the claim.
            // toSecsSinceEpoch() drops the milliseconds, so both have to name the same second.
            QCOMPARE(expires.toSecsSinceEpoch(), claims.value(QStringLiteral("exp")).toInteger());
            // Tokens last 900 seconds. The time left can only shrink while the answers are
            // gathered, so the lower bound allows about 100 seconds for a slow machine, and more
            // than 900 would mean a longer life.
            const qint64 left = QDateTime::currentDateTimeUtc().secsTo(expires);
            QVERIFY2(left > 800 && left <= 900, qPrintable(QString::number(left)));
        }
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/realtime/token")).status, 401);
    }

    void signOutEndsTheSessionAndSessionsExpire()
    {
        // A session made for this test, so that signing out does not end m_owner, which is checked
        // below.
        const QString token = m_server.ownerToken();
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/user/verify"), QJsonValue(), token).status, 200);
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/logout"), QJsonValue(), token).status, 204);
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/user/verify"), QJsonValue(), token).status, 401);
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/realtime/token"), QJsonValue(), token).status,
                 401);
        // Other sessions of the account go on.
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/user/verify"), QJsonValue(), m_owner).status,
                 200);

        // The lifetime is a start option, so it takes a second server; on the shared one, m_owner
        // would expire as well.
        DevServerFixture shortLived;
        QVERIFY(shortLived.start({QStringLiteral("--api-token-seconds"), QStringLiteral("2")}));
        const QString brief = shortLived.ownerToken();
        QCOMPARE(shortLived.call("GET", QStringLiteral("/api/user"), QJsonValue(), brief).status, 200);
        // Three seconds are longer than the two the token lasts. The request before the wait shows
        // that the token did work at first, so the 401 after it comes from its age.
        QTest::qWait(3000);
        QCOMPARE(shortLived.call("GET", QStringLiteral("/api/user"), QJsonValue(), brief).status, 401);
    }

    void signInIsThrottled()
    {
        // Failures are counted for this account, which no other test uses, so the lockout does not
        // reach the owner or the cashier.
        const QJsonObject account{{QStringLiteral("name"), QStringLiteral("Conta Alvo")},
                                  {QStringLiteral("email"), QStringLiteral("alvo@example.com")},
                                  {QStringLiteral("password"), QStringLiteral("certa123")}};
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/register"), account).status, 201);
        // login() gives an empty string when refused, so this makes five failed tries, errada0 to
        // errada4.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(m_server.login(QStringLiteral("alvo@example.com"), QStringLiteral("errada%1").arg(i)),
                     QString());
        const HttpResult refused =
            m_server.call("POST", QStringLiteral("/api/login"),
                          QJsonObject{{QStringLiteral("email"), QStringLiteral("ALVO@example.com")},
                                      {QStringLiteral("password"), QStringLiteral("certa123")}});
        QCOMPARE(refused.status, 429); // even the right password, in any case of the address
        // The fixture reads no headers; the raw answer shows Retry-After.
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
        QVERIFY(socket.waitForConnected(5000));
        // The lower-case address is refused too, so both spellings share one count.
        const QByteArray body = R"({"email":"alvo@example.com","password":"certa123"})";
        socket.write(
            "POST /api/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QByteArray answer;
        // Reads up to the blank line that ends the head, as the header looked for may come in a
        // later piece than the status line.
        while (!answer.contains("\r\n\r\n") && socket.waitForReadyRead(5000))
            answer += socket.readAll();
        QVERIFY2(answer.startsWith("HTTP/1.1 429"), answer.constData());
        const qsizetype at = answer.toLower().indexOf("retry-after:");
        QVERIFY(at > 0);
        // The name with its colon is 12 characters long. With "Retry-After: 900" starting at 100,
        // the line ends at 116, so mid(112, 4) gives " 900", which trims to 900.
        const int wait = answer.mid(at + 12, answer.indexOf("\r\n", at) - at - 12).trimmed().toInt();
        QVERIFY2(wait > 0 && wait <= 900, answer.constData());
        // Another account signs in as usual.
        QVERIFY(!m_server.ownerToken().isEmpty());
        // Clearing the counts stands in for the wait. The same password then works, so the refusal
        // came from the throttle and not from the account.
        QCOMPARE(m_server.call("DELETE", QStringLiteral("/dev/throttle")).status, 204);
        QVERIFY(!m_server.login(QStringLiteral("alvo@example.com"), QStringLiteral("certa123")).isEmpty());
    }

    void resetCodesAreThrottledAndKeepTheirTries()
    {
        const QString email = QStringLiteral("outra@quintova.dev");
        const QJsonObject forgot{{QStringLiteral("email"), email}};
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/password/forgot"), forgot).status, 200);
        // One request is allowed and the next is refused at once, so the test has to clear the
        // throttle each time it wants another code.
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/password/forgot"), forgot).status, 429);
        // Unknown addresses are counted alike, so the answer tells nothing.
        const QJsonObject unknown{{QStringLiteral("email"), QStringLiteral("ninguem@example.com")}};
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/password/forgot"), unknown).status, 200);
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/password/forgot"), unknown).status, 429);

        // Asks the server anew at each call, so it follows along when a code is replaced.
        auto code = [&] {
            return m_server.call("GET", QStringLiteral("/dev/password-codes?email=") + email)
                .object()
                .value(QStringLiteral("code"))
                .toString();
        };
        auto verify = [&](const QString &given) {
            return m_server
                .call("POST", QStringLiteral("/api/password/verify"),
                      QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("code"), given}})
                .status;
        };
        auto wrong = [](const QString &right) {
            return right == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
        };
        // Four wrong tries are one fewer than the limit, which leaves exactly one for the code
        // that follows.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(verify(wrong(code())), 422);
        // A new code (once the request limit allows) keeps the four wrong tries of the one it replaces.
        QCOMPARE(m_server.call("DELETE", QStringLiteral("/dev/throttle")).status, 204);
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/password/forgot"), forgot).status, 200);
        // The fifth wrong try, counted over both codes, still gets the ordinary 422. If a new code
        // started from zero, the right code in the next line would pass.
        QCOMPARE(verify(wrong(code())), 422);
        QCOMPARE(verify(code()), 429); // tries spent: even the right code waits
        // Asking again while the tries are spent changes nothing.
        const QString spent = code();
        // Clearing the throttle lifts the limit on requests but not the count of wrong tries,
        // which belongs to the code. So the request is accepted with 200, the code stays the same
        // and is still refused.
        QCOMPARE(m_server.call("DELETE", QStringLiteral("/dev/throttle")).status, 204);
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/password/forgot"), forgot).status, 200);
        QCOMPARE(code(), spent);
        QCOMPARE(verify(spent), 429);
    }

    void permissionsAreChecked_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path"); // {order} and {connection} are filled in
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        // The rows are built before any order exists, so the ids are placeholders; the test
        // function puts in the real ones.
        const QJsonObject stage{
            {QStringLiteral("data"), QJsonObject{{QStringLiteral("id"), QStringLiteral("{order}")}}},
            {QStringLiteral("provider_id"), QStringLiteral("{connection}")},
            {QStringLiteral("status"), QStringLiteral("confirmed")}};
        const QStringList view{QStringLiteral("orders.view")};
        const QStringList viewAndStatus{QStringLiteral("orders.view"), QStringLiteral("orders.status")};
        // An odd value that is easy to recognise, so the test can look for it in the connections
        // afterwards.
        const QJsonObject tokens{{QStringLiteral("token"), QStringLiteral("roubado")},
                                 {QStringLiteral("refresh_token"), QStringLiteral("roubado")}};
        QTest::newRow("stage change without orders.status")
            << view << QByteArray("POST") << "/api/orders" << stage << 403;
        QTest::newRow("stage change with orders.status")
            << viewAndStatus << QByteArray("POST") << "/api/orders" << stage << 200;
        QTest::newRow("customers without orders.view")
            << QStringList{QStringLiteral("catalog.view")} << QByteArray("GET") << "/api/customers"
            << QJsonObject() << 403;
        QTest::newRow("customers with orders.view")
            << view << QByteArray("GET") << "/api/customers" << QJsonObject() << 200;
        QTest::newRow("connection tokens without providers.manage")
            << viewAndStatus << QByteArray("PATCH") << "/api/providers/{connection}" << tokens << 403;
    }
    void permissionsAreChecked()
    {
        QFETCH(QStringList, permissions);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        // Each row gets an order of its own, so a stage changed by one row cannot make another
        // pass or fail.
        const HttpResult placed =
            m_server.call("POST", QStringLiteral("/dev/orders"),
                          QJsonObject{{QStringLiteral("provider"), QStringLiteral("anotaai")}});
        QCOMPARE(placed.status, 201);
        const qint64 order = placed.object().value(QStringLiteral("id")).toInteger();
        const qint64 connection = providerId(QStringLiteral("anotaai"));
        path.replace(QStringLiteral("{order}"), QString::number(order));
        path.replace(QStringLiteral("{connection}"), QString::number(connection));
        // Only the stage change has "data". Its ids are set again as numbers, because replacing
        // text inside the strings would send them as strings.
        if (body.contains(QStringLiteral("data"))) {
            body[QStringLiteral("data")] = QJsonObject{{QStringLiteral("id"), order}};
            body[QStringLiteral("provider_id")] = connection;
        }
        // Signs in anew for the row, as each row needs a different set of permissions.
        const QString cashier = cashierWith(permissions);
        QVERIFY(!cashier.isEmpty());
        QCOMPARE(m_server.call(method, path, body, cashier).status, status);

        // A refused change left everything as it was.
        const QJsonArray orders =
            m_server.call("GET", QStringLiteral("/api/orders"), QJsonValue(), m_owner).json().toArray();
        for (const QJsonValue &listed : orders) {
            // Only the accepted stage change should show confirmed. The customers row also ends in
            // 200 but changes no order, which is why the path is tested along with the status; in
            // the other rows the order stays created.
            if (listed[QStringLiteral("id")].toInteger() == order)
                QCOMPARE(listed[QStringLiteral("status")].toString(),
                         status == 200 && path == QLatin1String("/api/orders") ? QStringLiteral("confirmed")
                                                                               : QStringLiteral("created"));
        }
        const QJsonArray connections =
            m_server.call("GET", QStringLiteral("/api/providers"), QJsonValue(), m_owner).json().toArray();
        // The value from the refused PATCH must not show up in any connection, so a 403 sent after
        // the change was stored would be caught.
        for (const QJsonValue &listed : connections)
            QVERIFY(listed[QStringLiteral("token")].toString() != QLatin1String("roubado"));
    }

    void numbersAreBounded_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        const QString customers = QStringLiteral("/api/customers?");
        const QString pause = QStringLiteral("/api/catalog/store/pause");
        // The largest 32-bit int parses without error, so it takes a range check to refuse it:
        // multiplied by a page size it would no longer fit.
        QTest::newRow("last int page")
            << QByteArray("GET") << customers + "page=2147483647" << QJsonObject() << 422;
        // Twenty digits do not fit in 64 bits, where the largest unsigned value is
        // 18446744073709551615, so this has to be caught while parsing.
        QTest::newRow("page past 64 bits")
            << QByteArray("GET") << customers + "page=99999999999999999999" << QJsonObject() << 422;
        QTest::newRow("page 0") << QByteArray("GET") << customers + "page=0" << QJsonObject() << 422;
        QTest::newRow("page not a number")
            << QByteArray("GET") << customers + "page=dois" << QJsonObject() << 422;
        QTest::newRow("per_page 1000")
            << QByteArray("GET") << customers + "per_page=1000" << QJsonObject() << 422;
        // The accepted row shows that the refusals come from the values and not from the
        // parameters themselves.
        QTest::newRow("page 2") << QByteArray("GET") << customers + "page=2&per_page=1" << QJsonObject()
                                << 200;
        // Takes a QJsonValue so that the rows can send a whole number, a fraction or a string in
        // the same field.
        auto paused = [](const QJsonValue &minutes) {
            return QJsonObject{{QStringLiteral("paused"), true}, {QStringLiteral("minutes"), minutes}};
        };
        // 40,000,000 minutes are 2,400,000,000 seconds, more than a 32-bit int holds.
        QTest::newRow("pause 40,000,000 minutes") << QByteArray("POST") << pause << paused(40000000) << 422;
        QTest::newRow("pause -5 minutes") << QByteArray("POST") << pause << paused(-5) << 422;
        QTest::newRow("pause 1.5 minutes") << QByteArray("POST") << pause << paused(1.5) << 422;
        QTest::newRow("pause \"30\" minutes")
            << QByteArray("POST") << pause << paused(QStringLiteral("30")) << 422;
        // 7 * 24 * 60 is 10,080 minutes, and this is still accepted.
        QTest::newRow("pause a week") << QByteArray("POST") << pause << paused(7 * 24 * 60) << 200;
    }
    void numbersAreBounded()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        // Ends a pause left by an earlier row or test, since otherwise a refused pause could look
        // as if it had been applied.
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/api/catalog/store/pause"),
                           QJsonObject{{QStringLiteral("paused"), false}}, m_owner)
                     .status,
                 200);
        const HttpResult result = m_server.call(method, path, body, m_owner);
        QCOMPARE(result.status, status);
        if (path.contains(QLatin1String("pause"))) {
            const QJsonObject store =
                m_server.call("GET", QStringLiteral("/api/catalog/store/status"), QJsonValue(), m_owner)
                    .object();
            // Refused: not paused. Accepted: paused until a moment a week ahead.
            QCOMPARE(store.value(QStringLiteral("reason")).toString() == QLatin1String("paused"),
                     status == 200);
            // daysTo() compares dates, and a week ahead gives 7, so 6 leaves some room. A missing
            // or unreadable date makes it return 0, which fails the check as well.
            if (status == 200)
                QVERIFY(QDateTime::currentDateTimeUtc().daysTo(QDateTime::fromString(
                            store.value(QStringLiteral("paused_until")).toString(), Qt::ISODateWithMs)) >= 6);
        }
    }

    // The answer comes from the head alone: nothing waits for, or buffers, a body that is too big.
    void oversizedRequestsAreRefusedFromTheirHead_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        // The blank line that ends a head is left out, so that each row can add its own header
        // first.
        const QByteArray start = "POST /api/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n";
        // Only one byte of the announced 1,073,741,824 follows. A server that waited for the rest
        // would send nothing in time, and rawStatus() would give 0.
        QTest::newRow("1 GiB announced") << start + "Content-Length: 1073741824\r\n\r\n{" << 413;
        // 8 * 1024 * 1024 is 8,388,608, so this is the smallest length over the limit.
        QTest::newRow("8 MiB + 1 announced") << start + "Content-Length: 8388609\r\n\r\n" << 413;
        // A chunked body does not say its size in advance, so it is refused for lacking a length,
        // before the first chunk is complete.
        QTest::newRow("chunked body") << start + "Transfer-Encoding: chunked\r\n\r\n5\r\n" << 411;
        // The header line has no end, so the server has to give up on size alone: 70 * 1024 is
        // 71,680 bytes of filler.
        QTest::newRow("head of 70 KiB") << start + "X-Filler: " + QByteArray(70 * 1024, 'a') << 431;
        // The counterpart that gets through the size checks: the body is read, and the login then
        // refuses it for its missing fields.
        QTest::newRow("small body") << start + "Content-Length: 2\r\n\r\n{}" << 422;
    }
    void oversizedRequestsAreRefusedFromTheirHead()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QCOMPARE(rawStatus(m_server.port(), request), status);
    }

    // Only JSON bodies reach the control API: a page elsewhere cannot post a form to it unasked.
    void controlApiTakesOnlyJson_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");
        QTest::newRow("form") << QByteArray("application/x-www-form-urlencoded") << 415;
        QTest::newRow("multipart") << QByteArray("multipart/form-data; boundary=x") << 415;
        QTest::newRow("text") << QByteArray("text/plain") << 415;
        QTest::newRow("none") << QByteArray() << 415;
        QTest::newRow("json") << QByteArray("application/json") << 201;
        QTest::newRow("json with charset") << QByteArray("application/json; charset=utf-8") << 201;
    }
    void controlApiTakesOnlyJson()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(int, status);
        // Orders from earlier rows and tests are still on the server, so the test compares with
        // the count before and not with a fixed number.
        const int before = m_server.call("GET", QStringLiteral("/dev/orders")).json().toArray().size();
        // Every row sends the same body, {}, so the content type alone decides between 201 and
        // 415.
        QCOMPARE(
            m_server.call("POST", QStringLiteral("/dev/orders"), QJsonValue(), {}, "{}", contentType).status,
            status);
        // The list is counted again because the status alone would not show an order that was
        // created in spite of the refusal.
        QCOMPARE(m_server.call("GET", QStringLiteral("/dev/orders")).json().toArray().size(),
                 before + (status == 201 ? 1 : 0));
    }

    void disputeSurvivesARefusedAnswer()
    {
        const QJsonObject ifood = m_server.signIn(ownerEmail, ownerPassword);
        QString token;
        // The dispute calls below go to the iFood paths, which take the connection's own token and
        // not the user's API token. The user data lists it with the connection.
        for (const QJsonValue &provider : ifood.value(QStringLiteral("providers")).toArray()) {
            if (provider[QStringLiteral("provider")].toString() == QLatin1String("ifood"))
                token = provider[QStringLiteral("token")].toString();
        }
        QVERIFY(!token.isEmpty());
        const HttpResult placed =
            m_server.call("POST", QStringLiteral("/dev/orders"),
                          QJsonObject{{QStringLiteral("provider"), QStringLiteral("ifood")},
                                      {QStringLiteral("status"), QStringLiteral("dispatched")}});
        QCOMPARE(placed.status, 201);
        // The event names the order just placed, and its answer carries the id of the dispute,
        // from which the paths below are built.
        const HttpResult pushed = m_server.call(
            "POST", QStringLiteral("/dev/ifood/events"),
            QJsonObject{{QStringLiteral("code"), QStringLiteral("HSD")},
                        {QStringLiteral("order_id"), placed.object().value(QStringLiteral("id"))}});
        QCOMPARE(pushed.status, 201);
        const QString dispute =
            QStringLiteral("/ifood/order/v1.0/disputes/%1/")
                .arg(pushed.object()[QStringLiteral("metadata")][QStringLiteral("disputeId")].toString());
        // The alternative in this path does not exist, so the answer is refused. The dispute must
        // stay open after it, which the accept further down depends on.
        QCOMPARE(m_server
                     .call("POST", dispute + QStringLiteral("alternatives/desconhecida"),
                           QJsonObject{{QStringLiteral("type"), QStringLiteral("REFUND")}}, token)
                     .status,
                 400);
        // An empty body is not enough to reject, though it is enough to accept in the next line.
        QCOMPARE(m_server.call("POST", dispute + QStringLiteral("reject"), QJsonObject(), token).status, 400);
        // This succeeds only if neither refusal above settled the dispute. The second accept gets
        // 409, because the dispute is closed by then.
        QCOMPARE(m_server.call("POST", dispute + QStringLiteral("accept"), QJsonObject(), token).status, 201);
        QCOMPARE(m_server.call("POST", dispute + QStringLiteral("accept"), QJsonObject(), token).status, 409);
    }

    // Deleting the connection ends its tokens: a refresh does not bring it back, and its access token is
    // refused. Runs on a server of its own, as it removes the demo connection.
    void deletedIfoodConnectionStaysDeleted()
    {
        // The backend takes the iFood client pair from its environment, which it inherits from here.
        qputenv("QUINTOVA_IFOOD_CLIENT_ID", "teste-cliente");
        // A child process gets its environment when it starts, so both variables have to be set
        // before server.start(). The shared server is already running and does not see them.
        qputenv("QUINTOVA_IFOOD_CLIENT_SECRET", "teste-segredo");
        DevServerFixture server;
        QVERIFY(server.start());
        const QJsonObject owner = server.signIn(ownerEmail, ownerPassword);
        const QString apiToken = owner.value(QStringLiteral("api_token")).toString();
        QJsonObject ifood;
        for (const QJsonValue &provider : owner.value(QStringLiteral("providers")).toArray()) {
            if (provider[QStringLiteral("provider")].toString() == QLatin1String("ifood"))
                ifood = provider.toObject();
        }
        // The client pair has to match the two variables set above. The body is a form and not
        // JSON, so it goes out through rawBody with its own content type.
        const QByteArray refresh =
            "grantType=refresh_token&clientId=teste-cliente&clientSecret=teste-segredo&"
            "refreshToken=" +
            ifood.value(QStringLiteral("refresh_token")).toString().toUtf8();
        auto refreshed = [&] {
            return server.call("POST", QStringLiteral("/ifood/authentication/v1.0/oauth/token"), QJsonValue(),
                               {}, refresh, "application/x-www-form-urlencoded");
        };
        // The refresh has to work while the connection exists; otherwise the 401 after the
        // deletion would prove nothing.
        const HttpResult before = refreshed();
        QCOMPARE(before.status, 200);
        const QString access = before.object().value(QStringLiteral("accessToken")).toString();
        const QString polling = QStringLiteral("/ifood/events/v1.0/events:polling");
        // Only the token matters here, so any answer but 401 will do, whether or not there are
        // events to fetch.
        QVERIFY(server.call("GET", polling, QJsonValue(), access).status != 401);

        // The deletion is made by the user, with the API token, while the tokens being tested
        // belong to the connection.
        QCOMPARE(
            server
                .call("DELETE",
                      QStringLiteral("/api/providers/%1").arg(ifood.value(QStringLiteral("id")).toInteger()),
                      QJsonValue(), apiToken)
                .status,
            200);
        // The access token was issued just before and is refused straight after the deletion, so
        // it is not left to run out by itself.
        QCOMPARE(server.call("GET", polling, QJsonValue(), access).status, 401);
        QCOMPARE(refreshed().status, 401);
        const QJsonArray left =
            server.call("GET", QStringLiteral("/api/providers"), QJsonValue(), apiToken).json().toArray();
        // The failed refresh must not have created the connection anew, so the list is read after
        // it.
        for (const QJsonValue &provider : left)
            QVERIFY(provider[QStringLiteral("provider")].toString() != QLatin1String("ifood"));
        // The variables belong to the test process, and a server started later would inherit them.
        qunsetenv("QUINTOVA_IFOOD_CLIENT_ID");
        qunsetenv("QUINTOVA_IFOOD_CLIENT_SECRET");
    }
};

QTEST_GUILESS_MAIN(TestDevserverHardening)
#include "tst_devserver_hardening.moc"
