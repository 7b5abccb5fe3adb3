/*
 * Runs the team, role and password reset calls of a development server as the owner and as a
 * cashier, whose tokens are fetched once and shared by the tests. The helpers read the team and
 * the outbox afresh on each call, so they show what the preceding request changed. The tests
 * change that shared server and depend on their order: one gives the cashier a new role, and the
 * last resets the owner's password, which ends the session behind the owner token. A new test that
 * needs that token has to come before it.
 */
#include "devserver_fixture.h"

namespace {

// Builds a request body in one expression; if a key is given twice, the later value replaces the
// earlier one.
QJsonObject body(std::initializer_list<QPair<QString, QJsonValue>> members)
{
    QJsonObject object;
    for (const auto &[key, value] : members)
        object.insert(key, value);
    return object;
}

} // namespace

// Roles and the team on the reference backend, and the password reset's codes.
class TestDevserverTeam : public QObject
{
    Q_OBJECT
    DevServerFixture m_server;
    // Good until resetCodesAreSingleUseAndLimited() changes the owner's password, after which the
    // server answers it with 401.
    QString m_owner;
    // Stays the same token while the role behind it changes, which is how the tests see new
    // permissions reach an open session.
    QString m_cashier;

    // Asks the server each time instead of keeping a copy, so members added or removed show up at
    // once. If the answer holds no team, the result is an empty object and ids read from it become
    // 0.
    QJsonObject team()
    {
        const HttpResult result = m_server.call("GET", QStringLiteral("/api/teams"), QJsonValue(), m_owner);
        return result.object().value(QStringLiteral("data")).toArray().first().toObject();
    }

    // Returns 0 when nobody in the team has this e-mail, and the tests use that both ways: above 0
    // proves a person was added, 0 proves they were removed. The comparison is case-sensitive.
    qint64 memberId(const QString &email)
    {
        for (const QJsonValue &user : team().value(QStringLiteral("users")).toArray())
            if (user.toObject().value(QStringLiteral("email")).toString() == email)
                return user.toObject().value(QStringLiteral("id")).toInteger();
        return 0;
    }

    // Takes the first message in the outbox, so it relies on the newest being listed first: an
    // invited person has an invitation there before any code. With no messages it returns a null
    // string.
    QString latestCode(const QString &email)
    {
        const QJsonArray messages =
            m_server.call("GET", QStringLiteral("/dev/outbox?email=") + email).json().toArray();
        return messages.isEmpty() ? QString()
                                  : messages.first().toObject().value(QStringLiteral("code")).toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_owner = m_server.login(QStringLiteral("demo@quintova.dev"), QStringLiteral("quintova123"));
        m_cashier = m_server.login(QStringLiteral("caixa@quintova.dev"), QStringLiteral("caixa1234"));
        QVERIFY(!m_owner.isEmpty() && !m_cashier.isEmpty());
    }

    void onlyTheOwnerManagesRolesAndPeople_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("list roles") << QByteArray("GET") << QStringLiteral("/api/roles");
        QTest::newRow("create role") << QByteArray("POST") << QStringLiteral("/api/roles");
        QTest::newRow("edit role") << QByteArray("PUT") << QStringLiteral("/api/roles/1");
        QTest::newRow("delete role") << QByteArray("DELETE") << QStringLiteral("/api/roles/1");
        QTest::newRow("add person") << QByteArray("POST") << QStringLiteral("/api/teams/1/members");
        QTest::newRow("change role") << QByteArray("PUT") << QStringLiteral("/api/teams/1/members");
        QTest::newRow("remove person") << QByteArray("DELETE") << QStringLiteral("/api/teams/1/members");
        QTest::newRow("see team without team.manage") << QByteArray("GET") << QStringLiteral("/api/teams");
    }
    void onlyTheOwnerManagesRolesAndPeople()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        // One body serves all the rows, carrying the fields of role and member requests together.
        // The cashier must get 403 whichever path is called, rather than a complaint about a
        // missing field.
        const QJsonObject request =
            body({{QStringLiteral("name"), QStringLiteral("Gerente")},
                  {QStringLiteral("permissions"), QJsonArray{QStringLiteral("team.manage")}},
                  {QStringLiteral("user_id"), 2},
                  {QStringLiteral("role_id"), 1}});
        QCOMPARE(m_server.call(method, path, request, m_cashier).status, 403);
    }

    // The demo cashier's desk sees its new role at its next heartbeat, and a
    // role in use cannot be deleted.
    void aMembersPermissionsFollowTheRoleAtOnce()
    {
        const HttpResult created =
            m_server.call("POST", QStringLiteral("/api/roles"),
                          body({{QStringLiteral("name"), QStringLiteral("Cozinha")},
                                // Editing the catalog needs seeing it: the backend adds what is required.
                                {QStringLiteral("permissions"), QJsonArray{QStringLiteral("catalog.edit")}}}),
                          m_owner);
        QCOMPARE(created.status, 201);
        const QJsonObject role = created.object().value(QStringLiteral("data")).toObject();
        // JSON arrays compare in order, so this fixes the sequence as well as the content: the one
        // permission sent comes back with catalog.view after it.
        QCOMPARE(role.value(QStringLiteral("permissions")).toArray(),
                 (QJsonArray{QStringLiteral("catalog.edit"), QStringLiteral("catalog.view")}));
        // Nobody holds the role yet; giving it to the cashier below is what later makes the
        // deletion fail.
        QCOMPARE(role.value(QStringLiteral("members_count")).toInt(), 0);

        const qint64 teamId = team().value(QStringLiteral("id")).toInteger();
        const qint64 cashierId = memberId(QStringLiteral("caixa@quintova.dev"));
        // Stops here if the cashier was not found, before an id of 0 goes into the role change.
        QVERIFY(cashierId > 0);
        const HttpResult changed =
            m_server.call("PUT", QStringLiteral("/api/teams/%1/members").arg(teamId),
                          body({{QStringLiteral("user_id"), cashierId},
                                {QStringLiteral("role_id"), role.value(QStringLiteral("id"))}}),
                          m_owner);
        QCOMPARE(changed.status, 200);

        // Uses the token from initTestCase(), with no new sign-in, so the permissions must be
        // looked up from the current role and not frozen at login.
        const HttpResult beat =
            m_server.call("POST", QStringLiteral("/api/heartbeat"), QJsonValue(), m_cashier);
        QCOMPARE(beat.object().value(QStringLiteral("permissions")).toArray(),
                 (QJsonArray{QStringLiteral("catalog.edit"), QStringLiteral("catalog.view")}));
        // The new role has catalog permissions only, so the orders are closed to the same session
        // from now on.
        QCOMPARE(m_server.call("GET", QStringLiteral("/api/orders"), QJsonValue(), m_cashier).status, 403);

        const QString rolePath =
            QStringLiteral("/api/roles/%1").arg(role.value(QStringLiteral("id")).toInteger());
        const HttpResult refused = m_server.call("DELETE", rolePath, QJsonValue(), m_owner);
        QCOMPARE(refused.status, 422);
        // The refusal has to say how many people hold the role: the count was 0 at creation and is
        // 1 since the cashier received it.
        QVERIFY(refused.object()
                    .value(QStringLiteral("message"))
                    .toString()
                    .contains(QStringLiteral("1 pessoa")));

        // Another shop's role is not this owner's to give.
        const QString other =
            m_server.login(QStringLiteral("outra@quintova.dev"), QStringLiteral("outra1234"));
        if (!other.isEmpty()) {
            // The role is still in use, so its own shop would get 422; 404 shows that another
            // shop's owner cannot even learn that it exists.
            QCOMPARE(m_server.call("DELETE", rolePath, QJsonValue(), other).status, 404);
        }
    }

    void addingAPersonSendsAnInvitationAndRemovingEndsTheirSessions()
    {
        const qint64 teamId = team().value(QStringLiteral("id")).toInteger();
        // Any role the team offers will do here, so the first one is taken.
        const qint64 roleId = team()
                                  .value(QStringLiteral("available_roles"))
                                  .toArray()
                                  .first()
                                  .toObject()
                                  .value("id")
                                  .toInteger();
        const QString email = QStringLiteral("bia@quintova.dev");
        // The request also asks for "admin" in its "role" field; the sign-in further down must
        // still come back as "cashier", so that field cannot raise anyone's rank.
        const HttpResult added = m_server.call("POST", QStringLiteral("/api/teams/%1/members").arg(teamId),
                                               body({{QStringLiteral("name"), QStringLiteral("Bia Lima")},
                                                     {QStringLiteral("email"), email},
                                                     {QStringLiteral("role"), QStringLiteral("admin")},
                                                     {QStringLiteral("role_id"), roleId}}),
                                               m_owner);
        QCOMPARE(added.status, 201);
        const QJsonArray invitation =
            m_server.call("GET", QStringLiteral("/dev/outbox?email=") + email).json().toArray();
        // The address is new to this server, so the invitation must be its only message; this has
        // to be checked before the reset adds another.
        QCOMPARE(invitation.size(), 1);
        // No password was sent with the new member, so the invitation must point to the
        // forgotten-password option as the way in.
        QVERIFY(invitation.first().toObject().value("body").toString().contains(
            QStringLiteral("Esqueci minha senha")));
        const qint64 bia = memberId(email);
        QVERIFY(bia > 0);

        // Taken e-mails are refused; the owner is nobody's member.
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/api/teams/%1/members").arg(teamId),
                           body({{QStringLiteral("name"), QStringLiteral("Outra")},
                                 {QStringLiteral("email"), QStringLiteral("demo@quintova.dev")},
                                 {QStringLiteral("role_id"), roleId}}),
                           m_owner)
                     .status,
                 422);

        // She sets her password through the reset and signs in as a member.
        QCOMPARE(
            m_server.call("POST", QStringLiteral("/api/password/forgot"), body({{"email", email}})).status,
            200);
        // Read only after the reset was requested, so that the newest message is the one with the
        // code and not the invitation.
        const QString code = latestCode(email);
        QCOMPARE(code.size(), 6);
        const HttpResult reset = m_server.call("POST", QStringLiteral("/api/password/reset"),
                                               body({{"email", email},
                                                     {"code", code},
                                                     {"password", "senha-bia-1"},
                                                     {"password_confirmation", "senha-bia-1"}}));
        QCOMPARE(reset.status, 200);
        const QJsonObject user = reset.object().value(QStringLiteral("user")).toObject();
        QCOMPARE(user.value(QStringLiteral("role")).toString(), QStringLiteral("cashier"));
        // The reset itself signs her in, so its answer already carries a token; it is kept to test
        // the session after her removal.
        const QString token = user.value(QStringLiteral("api_token")).toString();

        // The path names the team and the person goes in the body, unlike roles, which are deleted
        // by the id in their path.
        const HttpResult removed =
            m_server.call("DELETE", QStringLiteral("/api/teams/%1/members").arg(teamId),
                          body({{QStringLiteral("user_id"), bia}}), m_owner);
        QCOMPARE(removed.status, 200);
        QCOMPARE(memberId(email), 0);
        // 401 and not 403: the session itself is gone, not merely some of its rights.
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/user/verify"), QJsonValue(), token).status, 401);
    }

    // A code is spent by its use, by too many wrong tries, and a new one
    // waits a minute.
    void resetCodesAreSingleUseAndLimited()
    {
        const QString email = QStringLiteral("caixa@quintova.dev");
        QCOMPARE(
            m_server.call("POST", QStringLiteral("/api/password/forgot"), body({{"email", email}})).status,
            200);
        // Asked again at once, so the minute's wait is still running. The refused request must
        // leave the first code as the newest, since it is read just below.
        QCOMPARE(
            m_server.call("POST", QStringLiteral("/api/password/forgot"), body({{"email", email}})).status,
            429);
        const QString code = latestCode(email);
        // Makes sure the guess is wrong whatever code was drawn: 000000 is tried, unless that is
        // the code itself, and then 111111.
        const QString wrong =
            code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
        // Each of the five wrong tries still gets the ordinary 422; the limit shows only from the
        // sixth call on, even with the right code.
        for (int attempt = 0; attempt < 5; ++attempt) {
            QCOMPARE(m_server
                         .call("POST", QStringLiteral("/api/password/verify"),
                               body({{"email", email}, {"code", wrong}}))
                         .status,
                     422);
        }
        // Five wrong tries spent it: the right code no longer opens anything
        // (429 until it expires).
        QCOMPARE(m_server
                     .call("POST", QStringLiteral("/api/password/verify"),
                           body({{"email", email}, {"code", code}}))
                     .status,
                 429);

        // A second account, because the cashier's code is spent and its wait has not passed. The
        // 200 also shows that the wait counts per address and not for the whole server.
        const QString email2 = QStringLiteral("demo@quintova.dev");
        QCOMPARE(
            m_server.call("POST", QStringLiteral("/api/password/forgot"), body({{"email", email2}})).status,
            200);
        const QString code2 = latestCode(email2);
        const QJsonObject change = body({{"email", email2},
                                         {"code", code2},
                                         {"password", "nova-senha-1"},
                                         {"password_confirmation", "nova-senha-1"}});
        // The same request is sent twice: the first changes the password and spends the code, so
        // the second gets 422 though nothing in it differs. The code goes straight to the reset,
        // with no verify call before it.
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/password/reset"), change).status, 200);
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/password/reset"), change).status, 422);
        // The owner's earlier session ended with the old password.
        QCOMPARE(m_server.call("POST", QStringLiteral("/api/user/verify"), QJsonValue(), m_owner).status,
                 401);
    }
};

// Runs the tests on a QCoreApplication, so no display is needed; the .moc include below is
// required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestDevserverTeam)
#include "tst_devserver_team.moc"
