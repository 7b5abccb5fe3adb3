/*
 * Checks how roles and teams are read from JSON, sent to the backend, wrapped by the controller
 * and shown by the page. The services talk real HTTP to m_server, which answers by route, while
 * m_ui takes the toasts, overlays and dialogs. Both live through the whole run, so init clears
 * their records and signs the owner in again before each case. A case sets its routes before it
 * makes the calls that need them. Tasks are run to their end with runTask; page actions return
 * before their requests are done, so their results are awaited with QTRY_COMPARE.
 */
#include "accounts/current_user.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "scripted_http_server.h"
#include "team/funcao_service.h"
#include "team/team_controller.h"
#include "team/team_service.h"
#include "team_page.h"
#include "test_users.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// C requires B, B requires A and A requires nothing, so a change at one end has to travel through
// the middle to reach the other.
QList<PermissaoDisponivel> chain()
{
    auto offered = [](const char *key, std::optional<QString> requires_) {
        PermissaoDisponivel permission;
        permission.key = QString::fromLatin1(key);
        permission.requires_ = std::move(requires_);
        return permission;
    };
    return {offered("A", std::nullopt), offered("B", QStringLiteral("A")), offered("C", QStringLiteral("B"))};
}

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// The owner_id 1 is the id that signedInUser gives, so the default user owns this team. Rodrigo's
// role_id 2 is among the available roles; Bia has only a 99 inside "pivot", which matches none of
// them.
const QByteArray kTeam = R"({"id":3,"owner_id":1,"owner":{"name":"Carla"},
  "users":[{"id":7,"name":"Rodrigo Alves","email":"rod@loja.com","role":"cashier","role_id":2},
           {"id":8,"name":"Bia","email":"bia@loja.com","role":"cashier","pivot":{"role_id":99}}],
  "available_roles":[{"id":2,"name":"Caixa","permissions":["orders.view"],"members_count":1}]})";

} // namespace

// Roles, teams, their services and the team page's state.
class TestTeam : public QObject
{
    Q_OBJECT

private:
    ScriptedHttpServer m_server;
    // Registers itself as the UI port when it is built, which is why the controller and the page
    // are never handed it.
    RecordingUiPort m_ui;

    QStringList toastTitles() const
    {
        QStringList titles;
        // A toast without a title still adds an empty string, so positions here match those in
        // m_ui.toasts.
        for (const Toast &toast : m_ui.toasts)
            titles << toast.title.value_or(QString());
        return titles;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The server has to listen first, since serveAsBackend builds the API address from its
        // port. Address and bearer are then set once for all cases.
        QVERIFY(m_server.start());
        m_server.serveAsBackend();
        installSessionBearer();
    }

    void init()
    {
        currentUser().set(signedInUser());
        m_server.clearRequests();
        m_server.clearRoutes();
        // A request that no route matches now gets status 200 with an empty body, whatever an
        // earlier case had set.
        m_server.setDefaultReply({});
        m_ui.toasts.clear();
        m_ui.events.clear();
        m_ui.dialogs.clear();
        m_ui.answers.clear();
    }

    // Lists are compared with their order: a key switched on comes first and what it requires
    // follows, so C gives C, B, A. Switching B off also drops C, which requires it, but leaves A,
    // which does not.
    void alternarKeepsRequirementsWhole_data()
    {
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("on pulls what it needs") << QStringList{} << "C" << true << QStringList{"C", "B", "A"};
        QTest::newRow("off drops what needs it")
            << QStringList{"C", "B", "A"} << "A" << false << QStringList{};
        QTest::newRow("off in the middle") << QStringList{"C", "B", "A"} << "B" << false << QStringList{"A"};
        // Switching on a key that is already held adds nothing, not even the B and A it lacks.
        QTest::newRow("present stays, requirement missing or not")
            << QStringList{"C"} << "C" << true << QStringList{"C"};
        QTest::newRow("absent off changes nothing") << QStringList{"C"} << "A" << false << QStringList{"C"};
        QTest::newRow("unknown key is simply added") << QStringList{} << "x.y" << true << QStringList{"x.y"};
    }
    void alternarKeepsRequirementsWhole()
    {
        QFETCH(QStringList, start);
        QFETCH(QString, key);
        QFETCH(bool, on);
        QFETCH(QStringList, expected);
        Funcao funcao;
        funcao.permissions = start;
        funcao.alternar(key, on, chain());
        QCOMPARE(funcao.permissions, expected);
    }

    void recordsReadLeniently()
    {
        const Team team =
            Team::fromJson(json(R"({"id":1,"user_id":4,"users":[{"id":2,"name":"A","email":"a@b.c",
            "role":"cashier"}],"members":[],"owner":"Carla"})"));
        // The record has no name, so the default is used. Its owner is a plain text instead of an
        // object, which leaves ownerName unset rather than failing the read.
        QCOMPARE(team.name, QStringLiteral("Equipe"));
        QCOMPARE(int(team.members.size()), 1); // "users" wins over "members"
        QVERIFY(!team.ownerName);
        QVERIFY(team.availableRoles.isEmpty());
        QVERIFY(Team::fromJson(json(R"({"id":1,"owner_id":4,"users":null,"members":[]})")).members.isEmpty());
        // The owner's id is the one thing here that cannot be missing: "user_id" stood in for
        // "owner_id" in the first record, and this one has neither.
        QVERIFY_THROWS_EXCEPTION(JsonParseError, Team::fromJson(json(R"({"id":1,"users":[]})")));

        const Funcao funcao =
            Funcao::fromJson(json(R"({"id":5,"name":"Caixa","permissions":"x","members_count":null})"));
        QVERIFY(funcao.permissions.isEmpty());
        QCOMPARE(funcao.membersCount, 0);
        // The id 5 and the member count are left out, so only the name and the permissions are
        // written.
        QCOMPARE(QJsonDocument(funcao.toJson()).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"name":"Caixa","permissions":[]})"));

        // With nothing but a key, the label falls back to the key, the group is empty and no
        // requirement is set.
        const PermissaoDisponivel offered = PermissaoDisponivel::fromJson(json(R"({"key":"orders.view"})"));
        QCOMPARE(offered.label, QStringLiteral("orders.view"));
        QCOMPARE(offered.group, QString());
        QVERIFY(!offered.requires_);
    }

    void teamsListFromAnyBody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::newRow("object without data") << QByteArray(R"({"message":"ok"})") << 0;
        QTest::newRow("data null") << QByteArray(R"({"data":null})") << 0;
        QTest::newRow("array") << QByteArray("[" + kTeam + "]") << 1;
        QTest::newRow("data array") << QByteArray(R"({"data":[)" + kTeam + "]}") << 1;
        // Valid JSON that holds no list counts as no teams. An exception would come out of runTask
        // and fail the row.
        QTest::newRow("text") << QByteArray(R"("equipes")") << 0;
    }
    void teamsListFromAnyBody()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        m_server.route("GET", "/api/teams", 200, body);
        QCOMPARE(int(runTask(TeamService().getTeams()).size()), count);
    }

    void servicesSendTheirForms()
    {
        // Both lists arrive as null and have to be read as empty ones.
        m_server.route("GET", "/api/roles", 200, R"({"data":null,"available_permissions":null})");
        const FuncoesDaConta none = runTask(FuncaoService().getFuncoes());
        QVERIFY(none.data.isEmpty() && none.availablePermissions.isEmpty());

        // Created role read from the body itself when it has no "data".
        m_server.route("POST", "/api/roles", 201,
                       R"({"id":9,"name":"Cozinha","permissions":["catalog.view"]})");
        Funcao funcao;
        funcao.name = QStringLiteral("Cozinha");
        funcao.permissions = {QStringLiteral("catalog.view")};
        QCOMPARE(runTask(FuncaoService().createFuncao(funcao)).id, 9);
        // Compared as parsed objects, so the order of the keys and the spacing of the body do not
        // matter.
        QCOMPARE(QJsonDocument::fromJson(m_server.requests().last().body).object(),
                 json(R"({"name":"Cozinha","permissions":["catalog.view"]})"));

        m_server.route("POST", "/api/teams/3/members", 201, "{\"data\":" + kTeam + "}");
        User person;
        person.name = QStringLiteral("Bia");
        person.email = QStringLiteral("bia@loja.com");
        runTask(TeamService().addMember(3, person, 2));
        const QJsonObject sent = QJsonDocument::fromJson(m_server.requests().last().body).object();
        // No role was set on person, yet "cashier" is sent; the role_id is the last argument of
        // addMember.
        QCOMPARE(sent.value("role").toString(), QStringLiteral("cashier"));
        QCOMPARE(sent.value("role_id").toInt(), 2);
        QCOMPARE(m_server.requests().last().headers.value("authorization"),
                 QByteArray("Bearer backend-token"));

        m_server.route("DELETE", "/api/teams/3/members", 422,
                       R"({"message":"Esta pessoa não está na equipe."})");
        try {
            // The 422 has to surface as a CustomException that carries the "message" of the body.
            // QFAIL is reached only when nothing is thrown.
            runTask(TeamService().removeMemberFromTeam(3, 7));
            QFAIL("a refusal must raise");
        } catch (const CustomException &error) {
            QCOMPARE(error.message(), QStringLiteral("Esta pessoa não está na equipe."));
        }
        // The person to remove travels in the body of the DELETE, not in its path. The server
        // records a request before it answers, so a refused one can be read here too.
        QCOMPARE(QJsonDocument::fromJson(m_server.requests().last().body).object(), json(R"({"user_id":7})"));
    }

    void controllerWrapsEachCall()
    {
        TeamController controller;
        m_server.route("POST", "/api/roles", 201, R"({"data":{"id":9,"name":"Cozinha"}})");
        m_server.route("PUT", "/api/roles/9", 200, R"({"data":{"id":9,"name":"Cozinha 2"}})");
        m_server.route("DELETE", "/api/roles/9", 422, R"({"message":"Em uso."})");
        Funcao funcao;
        funcao.name = QStringLiteral("Cozinha");
        // The id decides the call: without one the role is created with POST, and with id 9 the
        // same method sends a PUT to /api/roles/9.
        QCOMPARE(runTask(controller.doSaveFuncao(funcao)).id, 9);
        funcao.id = 9;
        QCOMPARE(runTask(controller.doSaveFuncao(funcao)).name, QStringLiteral("Cozinha 2"));
        // A refusal does not throw out of the controller: it returns false, and the server's
        // message becomes the description of the error toast.
        QCOMPARE(runTask(controller.doDeleteFuncao(9)), false);
        // Each of the three calls opens its overlay and closes it before the next begins, the
        // refused one included.
        QCOMPARE(m_ui.events, (QStringList{"open:Criando função...", "close", "open:Salvando função...",
                                           "close", "open:Removendo função...", "close"}));
        QCOMPARE(toastTitles(), (QStringList{"Função criada!", "Função salva!",
                                             "Ocorreu um erro ao processar sua solicitação"}));
        QCOMPARE(m_ui.toasts.last().description, std::optional<QString>("Em uso."));
    }

    void pageTextsFollowTheRecords()
    {
        Funcao one;
        one.permissions = {QStringLiteral("a")};
        Funcao three;
        three.permissions = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        three.membersCount = 2;
        QCOMPARE(FuncaoTexts::permissions(one.permissions.size()) + " • " +
                     FuncaoTexts::people(one.membersCount),
                 QStringLiteral("1 permissão • ninguém usa"));
        QCOMPARE(FuncaoTexts::permissions(three.permissions.size()) + " • " +
                     FuncaoTexts::people(three.membersCount),
                 QStringLiteral("3 permissões • 2 pessoas"));
        QCOMPARE(FuncaoTexts::permissions(0), QStringLiteral("0 permissões"));

        Team team = Team::fromJson(QJsonDocument::fromJson(kTeam).object());
        // The second argument is the id of the person looking. The team belongs to 1, so 1 gets
        // the owner's text, while 2 reads whose team it is, or a general wording once the name is
        // gone.
        QCOMPARE(
            TeamPage::teamSubtitle(team, 1),
            QStringLiteral("Quem entra aqui enxerga os pedidos da loja. O que faz com eles é a função."));
        QCOMPARE(TeamPage::teamSubtitle(team, 2), QStringLiteral("Equipe de Carla"));
        team.ownerName.reset();
        QCOMPARE(TeamPage::teamSubtitle(team, 2), QStringLiteral("Equipe de outro lojista"));
        QCOMPARE(TeamPage::memberLine(team.members.at(0), team), QStringLiteral("rod@loja.com • Caixa"));
        QCOMPARE(TeamPage::memberLine(team.members.at(1), team), QStringLiteral("bia@loja.com • Sem função"));
    }

    // The team.manage permission does not make this user an owner: the people are loaded, the
    // roles are not asked for. A request for them would be counted even without a route.
    void cashierSeesPeopleButNoRoles()
    {
        currentUser().set(signedInUser(RoleEnum::cashier, {QStringLiteral("team.manage")}));
        m_server.route("GET", "/api/teams", 200, "{\"data\":[" + kTeam + "]}");
        TeamController controller;
        TeamPage page(&controller);
        QVERIFY(!page.isOwner());
        page.pageOpened();
        QTRY_COMPARE(int(page.teams().size()), 1);
        QCOMPARE(m_server.countTo("/api/roles"), 0);
    }

    void ownerLoadsBothAndRemovingTheLastMemberEmptiesTheSection()
    {
        m_server.route("GET", "/api/teams", 200, "{\"data\":[" + kTeam + "]}");
        m_server.route("GET", "/api/roles", 200,
                       R"({"data":[{"id":2,"name":"Caixa","permissions":["orders.view"],"members_count":0}],
                           "available_permissions":[{"key":"orders.view","group":"Pedidos"}]})");
        TeamController controller;
        TeamPage page(&controller);
        page.pageOpened();
        QTRY_COMPARE(int(page.roles().size()), 1);
        QTRY_COMPARE(int(page.teams().size()), 1);
        // The count of 0 comes from the answer to /api/roles; the same role inside kTeam says 1.
        QCOMPARE(page.roles().first().toMap().value("line").toString(),
                 QStringLiteral("1 permissão • ninguém usa"));

        m_server.route("DELETE", "/api/teams/3/members", 200,
                       R"({"data":{"id":3,"owner_id":1,"users":[],"available_roles":[]}})");
        // Has to be set before the removal starts, because the dialog takes its answer as it
        // opens; with an empty list it would count as dismissed.
        m_ui.answers = {QVariant(true)};
        page.removePerson(0, 0);
        // kTeam holds two people and one is removed, so 0 is reached by taking over the team from
        // the DELETE answer, whose "users" is empty.
        QTRY_COMPARE(int(page.teams().first().toMap().value("members").toList().size()), 0);
        QCOMPARE(m_ui.dialogs.first().args.value("title").toString(), QStringLiteral("Remover Rodrigo?"));
        QCOMPARE(toastTitles().last(), QStringLiteral("Membro removido da equipe!"));

        // Without roles, "Incluir pessoa" explains instead of opening the form.
        m_ui.dialogs.clear();
        // That answer also emptied the team's available_roles, although the role list loaded
        // earlier held Caixa.
        page.addPerson(0);
        QTRY_COMPARE(int(m_ui.dialogs.size()), 1);
        QCOMPARE(m_ui.dialogs.first().name, QStringLiteral("teamNotice"));
        QCOMPARE(m_ui.dialogs.first().args.value("title").toString(),
                 QStringLiteral("Crie uma função antes"));
    }

    void roleFormWorksOnACopy()
    {
        m_server.route("GET", "/api/teams", 200, "{\"data\":[]}");
        m_server.route("GET", "/api/roles", 200,
                       R"({"data":[{"id":2,"name":"Caixa","permissions":["orders.view"]}],
                           "available_permissions":[{"key":"orders.view","group":"Pedidos"},
                             {"key":"orders.status","group":"Pedidos","requires":"orders.view"},
                             {"key":"reports.view","group":"Gestão"}]})");
        TeamController controller;
        TeamPage page(&controller);
        page.pageOpened();
        QTRY_COMPARE(int(page.roles().size()), 1);
        page.editRole(0); // the dialog is dismissed at once by the recording port
        // Works on the form's copy, which outlives the dialog. Dropping orders.view empties it;
        // switching on orders.status then brings orders.view back as its requirement, behind it in
        // the list. The loaded record keeps its single permission.
        page.toggleFormPermission(QStringLiteral("orders.view"), false);
        page.toggleFormPermission(QStringLiteral("orders.status"), true);
        QCOMPARE(page.roleFormCopy().permissions, (QStringList{"orders.status", "orders.view"}));
        QCOMPARE(page.roleRecords().first().permissions, QStringList{"orders.view"});
        const QVariantList groups = page.roleFormGroups();
        // The three offered permissions fall into two groups: Pedidos with two, then Gestão with
        // one.
        QCOMPARE(int(groups.size()), 2);
        QCOMPARE(groups.at(0).toMap().value("name").toString(), QStringLiteral("Pedidos"));
        QCOMPARE(int(groups.at(1).toMap().value("permissions").toList().size()), 1);
    }

    void adminPassesEveryCheckWithNoKeys()
    {
        const User admin = signedInUser(RoleEnum::admin, {});
        for (Permissao permission : Permissoes::all())
            QVERIFY(admin.pode(permission));
        // The cashier has just as few keys and is refused, so it is the admin role that lets the
        // checks above pass.
        QVERIFY(!signedInUser(RoleEnum::cashier, {}).pode(Permissao::gerenciarEquipe));
    }
};

// The .moc file has to be included because the Q_OBJECT class is defined in this .cpp; without it
// the meta-object code would be missing at link time.
QTEST_MAIN(TestTeam)
#include "tst_team.moc"
