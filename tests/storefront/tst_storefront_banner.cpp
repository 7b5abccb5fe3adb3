/*
 * Runs the storefront banner against a scripted HTTP server and a recording UI port, without a
 * GUI. A test puts a status into the shared storefront status, creates a banner that reads it, and
 * checks the texts; for an action it queues the server's answer first, presses, waits, and then
 * looks at the request, the shared status and the toasts. The cancel dialog is tested through the
 * order status change, with its answer queued in the UI port. The server and the signed-in user
 * last for the whole run, while recorded requests, the UI port and the shared status are renewed
 * before each test.
 */
#include "accounts/current_user.h"
#include "accounts/session_state.h"
#include "core/navigation_port.h"
#include "core/storefront_status.h"
#include "marketplaces/provider_registry.h"
#include "orders/orders_state.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "scripted_http_server.h"
#include "storefront_banner.h"
#include "storefront_cancel.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

StorefrontStatus statusOf(const QByteArray &text)
{
    return StorefrontStatus::fromJson(json(text));
}

// How the banner writes a moment: local time, "dd/MM/yyyy HH:mm".
QString shown(const char *iso)
{
    // The expected text goes through the machine's own time zone, as the banner's does, so the
    // rows hold wherever the tests run.
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate)
        .toLocalTime()
        .toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// These bodies serve both as starting statuses and as answers from the server, which lets a test
// compare the shared status with exactly what was answered.
const QByteArray kOpen = R"({"open":true,"no_ar":true})";
const QByteArray kOutsideHours =
    R"({"open":false,"no_ar":true,"reason":"outside_hours","reason_label":"Fora do horário"})";
const QByteArray kPaused = R"({"open":false,"no_ar":true,"reason":"paused"})";

// The answer to a status change is a whole order, already cancelled and without a provider's order
// id.
const QByteArray kStoredOrder =
    R"({"id":9,"display_id":"99","status":"cancelled","provider_order_id":null,
        "provider_created_at":"2026-12-14T11:58:00Z","order_type":"takeout","is_scheduled":false,
        "products":[]})";

} // namespace

// The storefront banner (what it shows for a status, its action and the requests behind it)
// and the storefront order's cancel dialog.
class TestStorefrontBanner : public QObject
{
    Q_OBJECT

private:
    ScriptedHttpServer m_server;
    // Replaced before each test, so toasts, dialogs and queued answers start empty and can be
    // counted from zero.
    std::unique_ptr<RecordingUiPort> m_ui;

    // The spy exists before the press, so the signal cannot be missed. The banner must be busy as
    // soon as press() returns and free again once actionFinished arrives. A failing QVERIFY leaves
    // only this helper; the calling test still runs on, though it is marked as failed.
    void pressAndWait(StorefrontBannerState &banner)
    {
        QSignalSpy finished(&banner, &StorefrontBannerState::actionFinished);
        banner.press();
        QVERIFY(banner.busy());
        QVERIFY(finished.wait(5000));
        QVERIFY(!banner.busy());
    }

private Q_SLOTS:
    // Qt Test calls this once before the other slots. The user and the bearer set here stay in
    // place, since init() does not touch them.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.serveAsBackend();
        User user;
        user.id = 1;
        user.name = "Bia";
        user.apiToken = "backend-token";
        user.authenticated = true;
        currentUser().set(user);
        installSessionBearer();
    }

    void init()
    {
        m_server.clearRequests();
        m_ui = std::make_unique<RecordingUiPort>();
        // The status is shared by the whole process, so without this reset a banner would start
        // with the previous test's status.
        storefrontStatus().set(std::nullopt);
    }

    void cleanup() { m_ui.reset(); }

    void content_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("text"); // the setup text, or the title
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("action");

        // While steps are pending the banner shows the setup text and offers no action. Off the
        // air it counts "passos"; on the air it counts "itens", and one gets the singular in both.
        QTest::newRow("not on the air, 2 steps")
            << QByteArray(R"({"open":false,"activation":{"pendentes":2,"no_ar":false}})")
            << "Seu cardápio ainda não está no ar. Faltam 2 passos."
            << ""
            << "";
        // No on-air flag is given at all, which counts as not on the air.
        QTest::newRow("not on the air, 1 step")
            << QByteArray(R"({"open":false,"activation":{"pendentes":1}})")
            << "Seu cardápio ainda não está no ar. Falta 1 passo."
            << ""
            << "";
        QTest::newRow("on the air inside activation, 1 item")
            << QByteArray(R"({"open":true,"activation":{"pendentes":1,"no_ar":true}})")
            << "Falta 1 item para completar sua loja."
            << ""
            << "";
        QTest::newRow("on the air, 3 items")
            << QByteArray(R"({"open":true,"no_ar":true,"activation":{"pendentes":3}})")
            << "Faltam 3 itens para completar sua loja."
            << ""
            << "";
        QTest::newRow("open") << kOpen << "Recebendo pedidos"
                              << ""
                              << "Fechar agora";
        // An open_until in the status means the store was opened outside its hours, and the detail
        // says until when.
        QTest::newRow("open outside hours until")
            << QByteArray(R"({"open":true,"no_ar":true,"open_until":"2026-12-14T23:30:00Z"})")
            << "Recebendo pedidos"
            << "Aberto fora do horário até " + shown("2026-12-14T23:30:00Z") << "Fechar agora";
        QTest::newRow("only delivery open, takeout opens later")
            << QByteArray(R"({"open":true,"no_ar":true,"modalidades":{
                   "delivery":{"aberta":true},"takeout":{"aberta":false,"abre_em":"18:00"}}})")
            << "Recebendo só entrega"
            << "Retirada abre 18:00"
            << "Fechar agora";
        QTest::newRow("only takeout open") << QByteArray(R"({"open":true,"modalidades":{
                   "delivery":{"aberta":false},"takeout":{"aberta":true}}})")
                                           << "Recebendo só retirada"
                                           << ""
                                           << "Fechar agora";
        // A mode that is not listed is not treated as closed, so one listed mode keeps the general
        // title, unlike the row above.
        QTest::newRow("one mode listed") << QByteArray(R"({"open":true,"modalidades":{
                   "delivery":{"aberta":true}}})")
                                         << "Recebendo pedidos"
                                         << ""
                                         << "Fechar agora";
        QTest::newRow("outside hours") << kOutsideHours << "Cardápio fechado"
                                       << "Fora do horário"
                                       << "Abrir agora";
        // A known next opening is joined to the reason's text by a dot; without a label from the
        // backend the text falls back to "Fechado".
        QTest::newRow("outside hours with next opening")
            << QByteArray(
                   R"({"open":false,"reason":"outside_hours","next_opening_at":"2026-12-15T11:00:00Z"})")
            << "Cardápio fechado"
            << "Fechado · abre " + shown("2026-12-15T11:00:00Z") << "Abrir agora";
        // A pause is lifted with "Reabrir", while a store outside its hours is opened with "Abrir
        // agora". The two labels lead to different requests.
        QTest::newRow("paused") << kPaused << "Cardápio fechado"
                                << "Fechado manualmente"
                                << "Reabrir";
        QTest::newRow("paused until")
            << QByteArray(R"({"open":false,"reason":"paused","paused_until":"2026-12-14T15:00:00Z"})")
            << "Cardápio fechado"
            << "Fechado até " + shown("2026-12-14T15:00:00Z") << "Reabrir";
        // There is no action while offline, because the store reopens by itself when the
        // connection returns.
        QTest::newRow("offline") << QByteArray(R"({"open":false,"reason":"offline"})") << "Cardápio fechado"
                                 << "Sem conexão com o servidor. O cardápio reabre sozinho quando voltar."
                                 << "";
        // A reason the banner does not know still shows the backend's label and next opening, but
        // offers no action, as no request fits it.
        QTest::newRow("other reason with its words")
            << QByteArray(R"({"open":false,"reason":"holiday","reason_label":"Feriado",
                   "next_opening_at":"2026-12-26T11:00:00Z"})")
            << "Cardápio fechado"
            << "Feriado · abre " + shown("2026-12-26T11:00:00Z") << "";
        QTest::newRow("other reason, nothing more")
            << QByteArray(R"({"open":false,"reason":"holiday"})") << "Cardápio fechado"
            << ""
            << "";
        // Only a JSON boolean opens the store. The text "true" counts as closed, and the reason
        // then decides the action.
        QTest::newRow("open given as text is not open")
            << QByteArray(R"({"open":"true","reason":"outside_hours"})") << "Cardápio fechado"
            << ""
            << "Abrir agora";
    }

    void content()
    {
        QFETCH(QByteArray, status);
        QFETCH(QString, text);
        QFETCH(QString, detail);
        QFETCH(QString, action);

        storefrontStatus().set(statusOf(status));
        StorefrontBannerState banner;
        QVERIFY(banner.shown());
        // The row's text column holds whichever of the two the banner shows; a banner in setup has
        // its own sentence instead of a title.
        QCOMPARE(banner.setup() ? banner.setupText() : banner.title(), text);
        QCOMPARE(banner.detail(), detail);
        QCOMPARE(banner.actionLabel(), action);
    }

    void nothingWithoutStatus()
    {
        StorefrontBannerState banner;
        QVERIFY(!banner.shown());
        // The same banner object must follow later changes of the shared status, both when one
        // appears and when it is taken away.
        storefrontStatus().set(statusOf(kOpen));
        QVERIFY(banner.shown());
        storefrontStatus().set(std::nullopt);
        QVERIFY(!banner.shown());
    }

    void setupLeadsToWhereTheStepIsDone()
    {
        std::optional<PagesEnum> asked;
        // The callback writes to a local variable through a reference but sits in a port that
        // outlives this test, so it is taken out again at the end.
        navigationPort().toPage = [&asked](PagesEnum page) { asked = page; };
        storefrontStatus().set(statusOf(
            R"({"open":false,"activation":{"pendentes":1,"proximo":"Cadastre um produto","aba":"produtos"}})"));
        StorefrontBannerState banner;
        QCOMPARE(banner.nextStepText(), QString("Próximo: Cadastre um produto"));
        banner.openSetup();
        // The "produtos" tab leads to the catalog page, while "entrega" below leads to the store
        // settings.
        QCOMPARE(asked, std::optional(PagesEnum::catalog));

        storefrontStatus().set(statusOf(R"({"open":false,"activation":{"pendentes":1,"aba":"entrega"}})"));
        // Without a "proximo" in the activation there is no next step to name, so the text is
        // empty.
        QCOMPARE(banner.nextStepText(), QString());
        banner.openSetup();
        QCOMPARE(asked, std::optional(PagesEnum::storeSettings));
        navigationPort().toPage = nullptr;
    }

    void actionSendsItsRequest_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("open now") << kOutsideHours << QByteArray("/api/catalog/store/open")
                                  << QByteArray("{}");
        // Closing and reopening share one path and differ only in the paused flag; opening outside
        // hours has its own path and an empty object as its body.
        QTest::newRow("close now") << kOpen << QByteArray("/api/catalog/store/pause")
                                   << QByteArray(R"({"paused":true})");
        QTest::newRow("reopen") << kPaused << QByteArray("/api/catalog/store/pause")
                                << QByteArray(R"({"paused":false})");
    }

    void actionSendsItsRequest()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);

        storefrontStatus().set(statusOf(status));
        StorefrontBannerState banner;
        // Picks the answer the action should lead to: opening or sending paused false ends open,
        // and sending paused true ends paused. It is queued before the press so that the server
        // has it ready.
        const QByteArray answered = path.endsWith("open") || body.contains("false") ? kOpen : kPaused;
        m_server.enqueue(200, answered);
        pressAndWait(banner);

        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests()[0].method, QByteArray("POST"));
        QCOMPARE(m_server.requests()[0].path, path);
        // Parsing and writing the body again removes differences in spacing, so only its content
        // is compared.
        QCOMPARE(QJsonDocument::fromJson(m_server.requests()[0].body).toJson(QJsonDocument::Compact), body);
        // The answered status is the shared one, and the banner shows it.
        QCOMPARE(storefrontStatus().value(), std::optional(statusOf(answered)));
        QCOMPARE(banner.actionLabel(), answered == kOpen ? QString("Fechar agora") : QString("Reabrir"));
        QVERIFY(m_ui->toasts.isEmpty());
    }

    void failedActionKeepsTheStatus()
    {
        storefrontStatus().set(statusOf(kOpen));
        StorefrontBannerState banner;
        // On a failed request the status stays as it was, so the button still offers to close, and
        // one error toast carries the server's message.
        m_server.enqueue(500, R"({"message":"Loja indisponível"})");
        pressAndWait(banner);

        QCOMPARE(storefrontStatus().value(), std::optional(statusOf(kOpen)));
        QCOMPARE(banner.actionLabel(), QString("Fechar agora"));
        QCOMPARE(m_ui->toasts.size(), 1);
        QCOMPARE(m_ui->toasts[0].kind, Toast::Kind::Error);
        QVERIFY(m_ui->toasts[0].description->contains("Loja indisponível"));
    }

    void busyBannerTakesOneAction()
    {
        storefrontStatus().set(statusOf(kOpen));
        StorefrontBannerState banner;
        m_server.enqueue(200, kPaused);
        QSignalSpy finished(&banner, &StorefrontBannerState::actionFinished);
        banner.press();
        // The second press comes while the first request is still running and must be ignored.
        // Only one answer is queued for the server.
        banner.press();
        QVERIFY(finished.wait(5000));
        // Leaves time for a wrongly sent second request to reach the server before the requests
        // are counted.
        QTest::qWait(100);
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(finished.size(), 1);
    }

    void bannerGoneBeforeTheAnswer()
    {
        storefrontStatus().set(statusOf(kOpen));
        m_server.enqueue(200, kPaused);
        {
            // The banner is destroyed right after the press, with the answer still on its way. The
            // request therefore must not depend on the banner's lifetime, and its result must
            // still reach the shared status.
            StorefrontBannerState banner;
            banner.press();
        }
        // No banner is left to send actionFinished, so the status is polled instead.
        QTRY_COMPARE(storefrontStatus().value(), std::optional(statusOf(kPaused)));
    }

    void cancelDialogAnswers()
    {
        // Cancelling needs no reason: an empty or blank text gives plain true, and a real reason
        // is trimmed and wrapped in a map.
        QCOMPARE(StorefrontCancel::answer(QString()), QVariant(true));
        QCOMPARE(StorefrontCancel::answer(" \n "), QVariant(true));
        QCOMPARE(StorefrontCancel::answer("  acabou o queijo "),
                 QVariant(QVariantMap{{"reason", QString("acabou o queijo")}}));

        Order order;
        order.id = 9;
        order.displayId = "99";
        // The title receives only the order's id, so the order must be published first for its
        // display number 99 to be found.
        publishReplaceAll({order});
        QCOMPARE(StorefrontCancel::title(9), QString("Cancelar o pedido #99?"));
    }

    void cancellingAStorefrontOrder_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QByteArray>("body");

        // A null answer and false both mean that the user did not cancel the order, so nothing may
        // be sent.
        QTest::newRow("dismissed") << QVariant() << false << QByteArray();
        QTest::newRow("back") << QVariant(false) << false << QByteArray();
        // The rows use the dialog's own answer(), so its result and the code that turns it into a
        // request are tested together.
        QTest::newRow("only blanks") << StorefrontCancel::answer("   ") << true
                                     << QByteArray(R"({"status":"cancelled"})");
        QTest::newRow("with a reason")
            << StorefrontCancel::answer(" acabou o queijo ") << true
            << QByteArray(R"({"cancellation_reason":"acabou o queijo","status":"cancelled"})");
    }

    void cancellingAStorefrontOrder()
    {
        QFETCH(QVariant, answer);
        QFETCH(bool, sent);
        QFETCH(QByteArray, body);

        Order order;
        order.id = 9;
        order.displayId = "99";
        order.status = OrderStatusEnum::confirmed;
        publishReplaceAll({order});
        // The dialog's answer and the server's answer are both queued before the change starts,
        // since it asks the user first and sends afterwards.
        m_ui->answers.append(answer);
        m_server.enqueue(200, kStoredOrder);

        // The task's result tells whether the change went through, so it must be false when the
        // user backs out.
        QCOMPARE(runTask(ProviderRegistry::changeStatus(order, OrderStatusEnum::cancelled)), sent);
        // The dialog is expected in every row, even where nothing is sent in the end.
        QCOMPARE(m_ui->dialogs.size(), 1);
        QCOMPARE(m_ui->dialogs[0].name, QString("storefrontCancel"));
        QCOMPARE(m_ui->dialogs[0].args.value("orderId").toLongLong(), 9);
        QVERIFY(m_ui->toasts.isEmpty());
        QCOMPARE(m_server.requests().size(), sent ? 1 : 0);
        if (sent) {
            QCOMPARE(m_server.requests()[0].path, QByteArray("/api/orders/9/status"));
            // QJsonObject writes its keys in sorted order, so cancellation_reason comes before
            // status whatever order the code added them in.
            QCOMPARE(QJsonDocument::fromJson(m_server.requests()[0].body).toJson(QJsonDocument::Compact),
                     body);
        }
    }
};

QTEST_GUILESS_MAIN(TestStorefrontBanner)
#include "tst_storefront_banner.moc"
