/*
 * Runs a desk without a window against a real backend process, to check how a signed-in session
 * takes on a role that was changed elsewhere. Setup starts the server, points the configuration at
 * it, builds the desk and then registers the storage, because the later steps build on the earlier
 * ones. The cashier signs in through the desk itself, while the owner's changes go out with a
 * separate token. Outcomes are read from application-wide state and from the recording port.
 */
#include "accounts/current_user.h"
#include "accounts/user_controller.h"
#include "accounts/user_repository.h"
#include "backend_fixture.h"
#include "desk_context.h"
#include "orders/orders_state.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "shell/app_settings.h"
#include "shell/navigator.h"
#include "shell/shell_bridge.h"
#include "storage/local_storage.h"
#include "team/funcao_service.h"
#include "team/team_service.h"
#include "unavailable_keyring.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A service that speaks for the owner, whoever is signed in on this desk.
BaseService::Options asOwner()
{
    BaseService::Options options;
    options.addBearer = false;
    return options;
}

} // namespace

// The demo cashier is signed in on this desk, on the orders page. The owner
// (from another desk) moves the cashier to a role without the orders: at the
// next heartbeat the page goes, and the desk says why.
class TestTeamRoleChange : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so this one would go last, after the server and the
    // storage; cleanupTestCase() therefore resets it first.
    std::unique_ptr<DeskParts> m_desk;
    BackendFixture m_server;
    QTemporaryDir m_dir;
    std::unique_ptr<LocalStorage> m_storage;
    RecordingUiPort m_ui;
    // The complete header value, "Bearer " included, filled once in initTestCase() and read by
    // owner().
    QByteArray m_ownerBearer;

    // Makes a new service per call. The test uses it as a temporary, which lives until the end of
    // the full expression and so outlasts the runTask() around its request.
    template<class Service> std::unique_ptr<Service> owner()
    {
        auto service = std::make_unique<Service>(asOwner());
        service->setHeader("authorization", m_ownerBearer);
        return service;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_server.start(QStringLiteral(QUINTOVA_DEVSERVER_BIN))) {
            QSKIP("the reference backend is not built");
        }
        m_server.pointAppConfig();
        m_desk = std::make_unique<DeskParts>(AppConfig::current());
        bindNavigationPort(m_desk->navigator);
        installSessionBearer();
        m_storage = std::make_unique<LocalStorage>(std::make_unique<UnavailableKeyring>(),
                                                   m_dir.filePath("app/storage.json"));
        // setInstance() gets a raw pointer while m_storage keeps the ownership, so cleanup sets it
        // back to null before the member dies.
        LocalStorage::setInstance(m_storage.get());
        const QJsonObject owner =
            m_server.post("/api/login", QJsonObject{{"email", BackendFixture::kOwnerEmail},
                                                    {"password", BackendFixture::kOwnerPassword}});
        m_ownerBearer = "Bearer " + owner.value("data").toObject().value("api_token").toString().toUtf8();
    }

    void cleanupTestCase()
    {
        m_desk.reset();
        LocalStorage::setInstance(nullptr);
        m_server.stop();
    }

    void cashierLosesTheOrdersPageAtTheNextHeartbeat()
    {
        ShellBridge &shell = m_desk->shell;
        QVERIFY(runTask(
            m_desk->users.doLogin(QStringLiteral("caixa@quintova.dev"), QStringLiteral("caixa1234"))));
        AppSettings::onHomeScreen().set(true);
        AppSettings::currentScreen().set(PagesEnum::orders);
        QVERIFY(AppSettings::podeAcessar(PagesEnum::orders));

        Funcao kitchen;
        kitchen.name = QStringLiteral("Cozinha");
        kitchen.permissions = {QStringLiteral("catalog.view")};
        const Funcao created = runTask(owner<FuncaoService>()->createFuncao(kitchen));
        const QList<Team> teams = runTask(owner<TeamService>()->getTeams());
        // Guards first() below, which must not be called on an empty list.
        QCOMPARE(teams.size(), qsizetype(1));
        const qint64 cashierId = currentUser().value()->id;
        const Team changed =
            runTask(owner<TeamService>()->updateMemberRole(teams.first().id, cashierId, created.id));
        QCOMPARE(changed.roleName(created.id), std::optional<QString>(QStringLiteral("Cozinha")));

        // Nothing changes on this desk before its heartbeat. A new order's
        // pop-up is open meanwhile.
        QVERIFY(AppSettings::podeAcessar(PagesEnum::orders));
        newOrderPopupOpen().set(true);
        runTask(userHeartbeat());
        QCOMPARE(m_ui.dismissals, 1);

        QCOMPARE(currentUser().value()->permissions, QStringList{QStringLiteral("catalog.view")});
        QVERIFY(!AppSettings::podeAcessar(PagesEnum::orders));
        QCOMPARE(AppSettings::currentScreen().value(), AppSettings::landingPage());
        // Without this, a landing page that was still the orders page would satisfy the line
        // above.
        QVERIFY(AppSettings::currentScreen().value() != PagesEnum::orders);
        QVERIFY(!m_ui.toasts.isEmpty());
        QCOMPARE(m_ui.toasts.last().title, std::optional<QString>(QStringLiteral("Sua função mudou")));
        QVERIFY(m_ui.toasts.last().description->contains(QStringLiteral("\"Pedidos\"")));
        // A label that must be gone is paired with one that must be there, so an empty side bar
        // cannot pass.
        QStringList labels;
        for (const auto &row : shell.sideBar()->rows())
            labels << row.label;
        QVERIFY(!labels.contains(QStringLiteral("Pedidos")));
        QVERIFY(labels.contains(QStringLiteral("Cardápio")));

        // A heartbeat with the same permissions moves nothing.
        const int toasts = int(m_ui.toasts.size());
        runTask(userHeartbeat());
        // The count is compared rather than the last title, since a repeated toast would carry the
        // same title.
        QCOMPARE(int(m_ui.toasts.size()), toasts);
    }
};

QTEST_MAIN(TestTeamRoleChange)
#include "tst_team_role_change.moc"
