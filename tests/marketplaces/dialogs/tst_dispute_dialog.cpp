/*
 * Exercises the dispute dialog model, the cancellation reason helpers and loader, and the evidence
 * image provider against a scripted local HTTP server and a recording UI port. One-time setup
 * points the iFood address at that server and fixes the clock; before each test the recorded
 * requests, the UI port and the order queue are renewed. A typical test builds an event, opens a
 * model on order 7, queues the reply and the dialog answer, and only then triggers the action. It
 * then waits for a signal and compares the requests, dialogs, toasts and queue state left behind.
 */
#include "accounts/current_user.h"
#include "cancellation_reasons.h"
#include "cancellation_reasons_loader.h"
#include "core/app_config.h"
#include "dispute_dialog_model.h"
#include "dispute_fixture.h"
#include "evidence_images.h"
#include "orders/orders_state.h"
#include "recording_ui_port.h"
#include "scripted_http_server.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

namespace {

using DisputeFixture::disputeEvent;
using DisputeFixture::item;
using DisputeFixture::kNow;

// The disputed order and the evidence images share this connection, so both expect the same bearer
// token, conn-token, in the requests they cause.
Provider connection()
{
    return DisputeFixture::ifoodConnection();
}

// The three ids serve different checks: 7 is looked up in the queue, 77 appears in button and
// dialog titles, and if-77 goes into iFood request paths.
Order disputedOrder()
{
    Order order;
    order.id = 7;
    order.displayId = "77";
    order.providerOrderId = "if-77";
    order.provider = connection();
    order.status = OrderStatusEnum::confirmed;
    ProductOrder line;
    line.product.providerProductId = "p-1";
    line.product.name = "X-Burguer";
    line.quantity = 2;
    OptionOrder option;
    option.option.providerOptionId = "o-1";
    option.option.name = "Bacon extra";
    line.options = {option};
    // The line is copied into the list here, so its product and options have to be filled in
    // first.
    order.products = {line};
    return order;
}

// Published after the disputed order so that order 7 does not start out last. Without it, the
// check that answering moves order 7 to the end would pass trivially.
Order otherOrder()
{
    Order order;
    order.id = 8;
    order.displayId = "88";
    return order;
}

// Encodes a real 4 by 3 PNG, because the image provider has to receive something decodable for its
// error string to stay empty.
QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save writes to the device it is given, so the buffer must be open for writing
    // beforehand.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Answers every request with a redirect to one address, noting the authorization it got.
class RedirectingServer : public QTcpServer
{
public:
    explicit RedirectingServer(QUrl target) : m_target(std::move(target))
    {
        // The pending socket is a child of the server and goes away with it. The inner connection
        // uses the socket as its context, so it ends when the socket is destroyed.
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // TCP may deliver the request head in several pieces, so data is gathered until
                // the blank line that ends the headers. The buffer is shared by all connections,
                // which requires requests to come one at a time.
                m_buffer += socket->readAll();
                if (!m_buffer.contains("\r\n\r\n"))
                    return;
                QByteArray authorization;
                for (const QByteArray &line : m_buffer.split('\n')) {
                    if (line.toLower().startsWith("authorization:"))
                        authorization = line.mid(line.indexOf(':') + 1).trimmed();
                }
                // An entry is added even when the header is absent, as an empty value, so the list
                // length equals the number of requests answered.
                authorizations.append(authorization);
                m_buffer.clear();
                socket->write("HTTP/1.1 302 Found\r\nLocation: " + m_target.toEncoded() +
                              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                // Closing is graceful: Qt sends the bytes still waiting to be written before the
                // socket disconnects.
                socket->disconnectFromHost();
            });
        });
    }

    // Trimmed header values in order of arrival. Trimming also removes the carriage return left by
    // splitting on line feeds.
    QList<QByteArray> authorizations;

private:
    QUrl m_target;
    QByteArray m_buffer;
};

} // namespace

// The dispute dialog's logic: what it shows, the countdown, the answers and the evidences'
// token.
class TestDisputeDialog : public QObject
{
    Q_OBJECT

private:
    ScriptedHttpServer m_server;
    // Created in init and destroyed in cleanup, so dialogs, toasts, events and queued answers do
    // not carry over between tests or data rows.
    std::unique_ptr<RecordingUiPort> m_ui;

    // Event and order id are set before start, so the model has both when the countdown begins.
    // The caller owns the model and must keep it alive while waiting for its signals.
    std::unique_ptr<DisputeDialogModel> opened(QVariantMap event)
    {
        auto model = std::make_unique<DisputeDialogModel>();
        model->setEvent(event);
        model->setOrderId(7);
        model->start();
        return model;
    }

    // Keeps only requests with a disputes path, so other backend traffic reaching the same server
    // does not disturb the counts. An empty result is how tests show that no answer was sent.
    QList<ScriptedHttpServer::Request> disputeRequests() const
    {
        QList<ScriptedHttpServer::Request> found;
        for (const auto &request : m_server.requests()) {
            if (request.path.contains("/disputes/"))
                found.append(request);
        }
        return found;
    }

private Q_SLOTS:
    // Runs once before all tests. The server is started before its base address is read for the
    // configuration.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.serveAsBackend();
        AppConfig config = AppConfig::current();
        // The trailing slash matters: relative addresses resolved against this one stay below
        // ifood/ instead of replacing that segment, which is why the expected paths begin with
        // /ifood/.
        config.ifoodUrl = m_server.baseUrl().resolved(QUrl("ifood/"));
        AppConfig::setCurrent(config);
        // Every call yields the same moment, so the time left depends only on the seconds given to
        // the event and not on how long the test run takes.
        DisputeDialogModel::setClock([] { return kNow; });
    }

    // Qt Test calls this before each test function and again before each data row, so request
    // counts start from zero every time.
    void init()
    {
        m_server.clearRequests();
        m_server.setDefaultReply({204, {}, "application/json", false});
        m_ui = std::make_unique<RecordingUiPort>();
        // The queue is replaced as a whole, which also undoes the sent mark and the reordering
        // left by an earlier answer.
        publishReplaceAll({disputedOrder(), otherOrder()});
    }

    void cleanup() { m_ui.reset(); }

    void countdown_data()
    {
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<QString>("text");

        // Five seconds are taken off the real deadline: 4 - 5 is below zero, so the dispute
        // already counts as expired although iFood's limit has not passed.
        QTest::newRow("4 s: inside the margin") << qint64(4) << true << "TEMPO EXPIRADO";
        QTest::newRow("already past") << qint64(-30) << true << "TEMPO EXPIRADO";
        // 600 - 5 = 595 seconds, which is 9 minutes and 55 seconds.
        QTest::newRow("10 min") << qint64(600) << false << "Tempo restante: 09:55";
        // 10800 - 5 = 10795 seconds, or 179 minutes and 55 seconds. Minutes run past 59 because
        // the text has no hours part.
        QTest::newRow("minutes not wrapped") << qint64(3 * 3600) << false << "Tempo restante: 179:55";
    }

    void countdown()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(bool, expired);
        QFETCH(QString, text);

        const auto model = opened(disputeEvent(secondsLeft));
        QCOMPARE(model->expired(), expired);
        QCOMPARE(model->remainingText(), text);
    }

    // Watches a live countdown from 7 - 5 = 2 seconds down to expiry. The installed clock returns
    // the same moment throughout, so the progress cannot come from reading that clock again.
    void countdownEndsFiveSecondsEarly()
    {
        const auto model = opened(disputeEvent(7));
        QCOMPARE(model->remainingText(), QString("Tempo restante: 00:02"));
        QSignalSpy ticks(model.get(), &DisputeDialogModel::countdownChanged);
        // Each 1500 ms limit leaves room for a single one-second step plus some delay.
        QTRY_COMPARE_WITH_TIMEOUT(model->remainingText(), QString("Tempo restante: 00:01"), 1500);
        QTRY_VERIFY_WITH_TIMEOUT(model->expired(), 1500);
        QCOMPARE(model->remainingText(), QString("TEMPO EXPIRADO"));
        // Expired is final: no further ticks.
        const int seen = ticks.size();
        // Longer than one second, so a timer that was still running would add an emission and
        // change the count.
        QTest::qWait(1200);
        QCOMPARE(ticks.size(), seen);
    }

    // An event without metadata has no usable deadline. The model must then be invalid and
    // expired, even though the event was built with 600 seconds left, so that it cannot be
    // answered.
    void unreadableDisputeOpensExpired()
    {
        QVariantMap event = disputeEvent(600);
        event.remove("metadata");
        const auto model = opened(event);
        QVERIFY(!model->valid());
        QVERIFY(model->expired());
    }

    void showsTheDisputeWithTheOrdersNames()
    {
        const auto model = opened(disputeEvent(600));
        QCOMPARE(model->actionLabel(), QString("Cancelamento"));
        QCOMPARE(model->message(), QString("Cliente desistiu do pedido"));
        QCOMPARE(model->orderButtonText(), QString("Ver detalhes do Pedido #77"));
        // The expected text is computed rather than written out because the model shows local
        // time, which depends on the machine's time zone.
        QCOMPARE(model->createdAtText(),
                 kNow.addSecs(-60).toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));

        const QList<DisputeItemRow> items = model->items();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].quantity, QString("2x"));
        QCOMPARE(items[0].name, QString("X-Burguer"));
        QCOMPARE(items[0].amount, QString("R$ 15,90"));
        // The second disputed item has no match among the order's products, so a fallback name is
        // shown while its reason still comes through.
        QCOMPARE(items[1].name, QString("Nome não encontrado"));
        QCOMPARE(items[1].reason, QString("Veio frio"));
        QCOMPARE(model->garnishItems().at(0).name, QString("Bacon extra"));

        // Two alternatives: four buttons, each 0.9 / 4 of the width.
        QCOMPARE(model->alternatives().size(), 2);
        QCOMPARE(model->alternatives()[0].label, QString("Reembolso"));
        QCOMPARE(model->alternatives()[1].label, QString("Atraso"));
        // Accept and reject take a button each beside the two alternatives, so each gets 0.9 / 4 =
        // 0.225 of the width.
        QCOMPARE(model->buttonWidthFactor(), 0.9 / 4);
    }

    // Unknown kinds give an empty label instead of the raw code, but an alternative still gets a
    // fallback icon.
    void labelsOfKinds()
    {
        QCOMPARE(DisputeTexts::actionLabel("PROPOSED_ADDITIONAL_TIME"),
                 QString("Adicional de tempo proposto"));
        QCOMPARE(DisputeTexts::actionLabel("SOMETHING_NEW"), QString());
        QCOMPARE(DisputeTexts::alternativeLabel("BENEFIT"), QString("Voucher/Desconto"));
        QCOMPARE(DisputeTexts::alternativeLabel("SOMETHING_NEW"), QString());
        QCOMPARE(DisputeTexts::alternativeIcon("SOMETHING_NEW"), QString("circle-alert.png"));
    }

    // Each row pairs one way of answering with the dialog it should open and the exact request it
    // should send. An invalid dialogAnswer means nothing is queued for the UI port.
    void answers_data()
    {
        QTest::addColumn<QString>("answer"); // accept, reject or the alternative's index
        QTest::addColumn<QStringList>("acceptReasons");
        QTest::addColumn<QVariant>("dialogAnswer");
        QTest::addColumn<QString>("dialog"); // empty: none is opened
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");

        // With no reasons offered by the event there is nothing to pick, so the request goes out
        // at once with an empty object as its body.
        QTest::newRow("accept without reasons asks nothing")
            << "accept" << QStringList() << QVariant() << QString()
            << QByteArray("/ifood/order/v1.0/disputes/d-1/accept") << QByteArray("{}");
        QTest::newRow("accept with a reason")
            << "accept" << QStringList{"OTHER_REASONS", "UNKNOWN_CODE"} << QVariant("OTHER_REASONS")
            << "ifoodAcceptCancellationReason" << QByteArray("/ifood/order/v1.0/disputes/d-1/accept")
            << QByteArray(R"({"reason":"OTHER_REASONS"})");
        QTest::newRow("reject") << "reject" << QStringList() << QVariant("Pedido já saiu")
                                << "ifoodRejectCancellationReason"
                                << QByteArray("/ifood/order/v1.0/disputes/d-1/reject")
                                << QByteArray(R"({"reason":"Pedido já saiu"})");
        // The offer is in cents and is sent as a string: 1234 becomes "1234". It lies below the
        // 2500 maximum that the dialog receives for this alternative.
        QTest::newRow("refund")
            << "0" << QStringList() << QVariant::fromValue(CancellationReasons::amountOffer(1234))
            << "ifoodCancellationAlternative"
            << QByteArray("/ifood/order/v1.0/disputes/d-1/alternatives/alt-1")
            << QByteArray(R"({"metadata":{"amount":{"currency":"BRL","value":"1234"}},"type":"REFUND"})");
        // Unlike the refund amount, the minutes are sent as a JSON number.
        QTest::newRow("extra time")
            << "1" << QStringList()
            << QVariant::fromValue(CancellationReasons::timeOffer(20, "HIGH_STORE_DEMAND"))
            << "ifoodCancellationAlternative"
            << QByteArray("/ifood/order/v1.0/disputes/d-1/alternatives/alt-2")
            << QByteArray(
                   R"({"metadata":{"additionalTimeInMinutes":20,"additionalTimeReason":"HIGH_STORE_DEMAND"},)"
                   R"("type":"ADDITIONAL_TIME"})");
    }

    void answers()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, acceptReasons);
        QFETCH(QVariant, dialogAnswer);
        QFETCH(QString, dialog);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);

        const auto model = opened(disputeEvent(600, acceptReasons));
        // The dialog answer and the server reply are both queued before the action, since the
        // model may ask for them as soon as it is triggered.
        if (dialogAnswer.isValid())
            m_ui->answers.append(dialogAnswer);
        m_server.enqueue(201, "");
        QSignalSpy answered(model.get(), &DisputeDialogModel::answered);
        QSignalSpy finished(model.get(), &DisputeDialogModel::answerFinished);

        if (answer == "accept")
            model->accept();
        else if (answer == "reject")
            model->reject();
        else
            model->chooseAlternative(answer.toInt());
        // The model must be busy as soon as the call returns, before any reply has been handled.
        QVERIFY(model->answering());
        // QSignalSpy::wait counts only emissions made after it is called, so this also requires
        // the answer to finish through the event loop and not inside the call above.
        QVERIFY(finished.wait(10000));

        if (dialog.isEmpty()) {
            QVERIFY(m_ui->dialogs.isEmpty());
        } else {
            QCOMPARE(m_ui->dialogs.size(), 1);
            QCOMPARE(m_ui->dialogs[0].name, dialog);
            QCOMPARE(m_ui->dialogs[0].args.value("title").toString(), QString("Motivo do cancelamento"));
        }
        // The dialog receives the event's codes untouched, including UNKNOWN_CODE. Dropping
        // unknown codes is left to CancellationReasons::offered.
        if (!acceptReasons.isEmpty())
            QCOMPARE(m_ui->dialogs[0].args.value("reasons").toStringList(), acceptReasons);
        if (answer == "0") {
            const QVariantMap alternative = m_ui->dialogs[0].args.value("alternative").toMap();
            QCOMPARE(alternative.value("type").toString(), QString("REFUND"));
            QCOMPARE(alternative.value("label").toString(), QString("Reembolso"));
            QCOMPARE(alternative.value("maxAmountCents").toLongLong(), 2500);
        }

        const auto sent = disputeRequests();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].path, path);
        QCOMPARE(sent[0].headers.value("authorization"), QByteArray("Bearer conn-token"));
        // The body is parsed and written again so that spacing and key order do not matter. Qt
        // writes object keys sorted, so the expected rows must list metadata before type.
        QCOMPARE(QJsonDocument::fromJson(sent[0].body).toJson(QJsonDocument::Compact), body);

        // The order was marked as sent and moved to the end before the answer went out.
        const Order last = ordersQueue().value().orders().constLast();
        QCOMPARE(last.id, std::optional<qint64>(7));
        QVERIFY(last.statusChangeSentAt.has_value());

        // The progress notice opens and closes exactly once, and nothing else is recorded around
        // it.
        QCOMPARE(m_ui->events, QStringList({"open:Respondendo a solicitação...", "close"}));
        QCOMPARE(m_ui->toasts.size(), 1);
        QCOMPARE(m_ui->toasts[0].kind, Toast::Kind::Success);
        QCOMPARE(m_ui->toasts[0].title, std::optional<QString>("Solicitação respondida com sucesso!"));
        QCOMPARE(answered.size(), 1);
        QVERIFY(!model->answering());
    }

    // No answer is queued here, which the UI port treats as a dismissal. Cancelling must leave no
    // trace: no request, no progress notice, no toast and no sent mark on the order.
    void dismissedReasonSendsNothing()
    {
        const auto model = opened(disputeEvent(600));
        QSignalSpy finished(model.get(), &DisputeDialogModel::answerFinished);
        model->reject(); // the dialog is dismissed
        // The signal may already have been emitted inside reject, and wait would miss that, so the
        // count is checked first.
        QVERIFY(finished.size() == 1 || finished.wait(2000));
        QCOMPARE(m_ui->dialogs.size(), 1);
        QVERIFY(disputeRequests().isEmpty());
        QVERIFY(m_ui->events.isEmpty());
        QVERIFY(m_ui->toasts.isEmpty());
        QVERIFY(!ordersQueue().value().getOrderById(7)->statusChangeSentAt);
        QVERIFY(!model->answering());
    }

    // The two signals differ here: answerFinished comes after success and failure alike, while
    // answered is emitted only on success and so must stay silent after the 409.
    void failedAnswerKeepsTheDialogOpen()
    {
        const auto model = opened(disputeEvent(600));
        m_server.enqueue(409, R"({"message":"Negociação encerrada"})");
        QSignalSpy answered(model.get(), &DisputeDialogModel::answered);
        QSignalSpy finished(model.get(), &DisputeDialogModel::answerFinished);
        model->accept();
        QVERIFY(finished.wait(5000));

        QCOMPARE(answered.size(), 0);
        // The progress notice has to close after a failure too, otherwise it would keep covering a
        // dialog that can still be answered.
        QCOMPARE(m_ui->events, QStringList({"open:Respondendo a solicitação...", "close"}));
        QCOMPARE(m_ui->toasts.size(), 1);
        QCOMPARE(m_ui->toasts[0].kind, Toast::Kind::Error);
        QCOMPARE(m_ui->toasts[0].title, std::optional<QString>("Erro ao tentar responder a solicitação!"));
        // It may be answered again.
        QVERIFY(!model->answering());
        QVERIFY(!model->expired());
    }

    void expiredDisputeTakesNoAnswer()
    {
        // Four seconds fall inside the five-second margin, so the model is expired from the start.
        const auto model = opened(disputeEvent(4));
        model->accept();
        // A request that is not sent gives no signal to wait for, so a short pause lets a wrongly
        // sent one arrive before the checks.
        QTest::qWait(50);
        QVERIFY(m_ui->dialogs.isEmpty());
        QVERIFY(disputeRequests().isEmpty());
    }

    // The card is opened with the internal id 7, while its title shows the display id 77 and the
    // provider.
    void orderDetailsOpenTheOrderCard()
    {
        const auto model = opened(disputeEvent(600));
        model->openOrderDetails();
        QTRY_COMPARE(m_ui->dialogs.size(), 1);
        QCOMPARE(m_ui->dialogs[0].name, QString("orderDetails"));
        QCOMPARE(m_ui->dialogs[0].args.value("orderId").toLongLong(), 7);
        QCOMPARE(m_ui->dialogs[0].args.value("title").toString(), QString("Pedido #77 via IFood"));
    }

    void reasonHelpers()
    {
        // Known codes in the table's order; others are not offered.
        QCOMPARE(CancellationReasons::offered({"OTHER_REASONS", "NEW_CODE", "LACK_OF_DRIVERS"}),
                 QStringList({"LACK_OF_DRIVERS", "OTHER_REASONS"}));
        // Empty text has its own message and is not reported as too short. The limit is inclusive:
        // four characters fail and five pass.
        QCOMPARE(CancellationReasons::checkText(""), std::optional<QString>("Campo obrigatório"));
        QCOMPARE(CancellationReasons::checkText("abcd"),
                 std::optional<QString>("Digite pelo menos 5 caracteres"));
        QCOMPARE(CancellationReasons::checkText("abcde"), std::nullopt);
        QCOMPARE(CancellationReasons::checkAmount(std::nullopt, 2500),
                 std::optional<QString>("Campo obrigatório"));
        // Amounts are in cents and the maximum is inclusive: 2501 against 2500 fails, while 2500
        // passes.
        QCOMPARE(CancellationReasons::checkAmount(2501, 2500),
                 std::optional<QString>("Valor máximo excedido"));
        QCOMPARE(CancellationReasons::checkAmount(2500, 2500), std::nullopt);
        // Without a maximum from iFood any value goes; iFood has the last word.
        QCOMPARE(CancellationReasons::checkAmount(999999, std::nullopt), std::nullopt);
        // The search ignores case and accents, word by word.
        QVERIFY(CancellationReasons::matchesSearch("Problemas de sistema na loja.", "SISTEMA loja"));
        // The search words appear in the opposite order in the text, so each word is looked for on
        // its own and not as one phrase.
        QVERIFY(CancellationReasons::matchesSearch("Entregador já está no endereço.", "endereco ja"));
        QVERIFY(!CancellationReasons::matchesSearch("Falta de entregadores.", "sistema"));
    }

    // Covers a success followed by a failure on the same loader, to show that old reasons do not
    // survive a failed reload.
    void ifoodReasonsLoadForTheOrder()
    {
        m_server.enqueue(200, R"([{"cancelCodeId":"501","description":"Problemas de sistema"}])");
        IfoodCancelReasonsLoader loader;
        loader.setOrderId(7);
        QSignalSpy loaded(&loader, &IfoodCancelReasonsLoader::loaded);
        loader.load();
        QVERIFY(loaded.wait(5000));
        // The path carries the provider's order id, if-77, which the loader has to find from the
        // internal id 7 it was given.
        QCOMPARE(m_server.requests().at(0).path,
                 QByteArray("/ifood/order/v1.0/orders/if-77/cancellationReasons"));
        QCOMPARE(loader.reasons().size(), 1);
        QCOMPARE(loader.reasons()[0].code, QString("501"));
        QCOMPARE(loader.reasons()[0].description, QString("Problemas de sistema"));

        // A failure leaves nothing to choose.
        m_server.enqueue(500, "{}");
        loader.load();
        // The loaded signal also follows a failed request, so it means that loading has ended, not
        // that there are reasons to show.
        QVERIFY(loaded.wait(5000));
        QVERIFY(loader.reasons().isEmpty());
        QVERIFY(!loader.loading());
    }

    // The token may go only where scheme, host and port all equal those of the API. Each refused
    // row breaks that match in a different way.
    void evidenceTokenOnlyForTheApiOrigin_data()
    {
        QTest::addColumn<QUrl>("image");
        QTest::addColumn<bool>("token");

        const QUrl base("https://merchant-api.example.com/");
        QTest::newRow("api host") << QUrl("https://merchant-api.example.com/evidences/1.jpg") << true;
        // Host names are case-insensitive, so this is the same origin.
        QTest::newRow("api host, other case") << QUrl("https://Merchant-API.example.com/e.jpg") << true;
        // 443 is the default port of https, so writing it out does not change the origin.
        QTest::newRow("default port written") << QUrl("https://merchant-api.example.com:443/e.jpg") << true;
        QTest::newRow("other host") << QUrl("https://cdn.example.net/e.jpg") << false;
        // The API's name is only the beginning of this host, so comparing by prefix would wrongly
        // accept it.
        QTest::newRow("look-alike host") << QUrl("https://merchant-api.example.com.evil.net/e.jpg") << false;
        QTest::newRow("plain http") << QUrl("http://merchant-api.example.com/e.jpg") << false;
        QTest::newRow("other port") << QUrl("https://merchant-api.example.com:8443/e.jpg") << false;
        // Everything before the @ is user info and the real host follows it, so the check must use
        // the parsed host and not the text of the address.
        QTest::newRow("user info trick") << QUrl("https://merchant-api.example.com@evil.net/e.jpg") << false;
    }

    void evidenceTokenOnlyForTheApiOrigin()
    {
        QFETCH(QUrl, image);
        QFETCH(bool, token);
        QCOMPARE(EvidenceImages::onApiOrigin(image, QUrl("https://merchant-api.example.com/")), token);
    }

    void evidenceImagesCarryTheTokenOnlyToIfood()
    {
        // A second server on another port stands for a third party; iFood's third answer
        // redirects there.
        ScriptedHttpServer elsewhere;
        QVERIFY(elsewhere.start());
        RedirectingServer redirecting(elsewhere.baseUrl().resolved(QUrl("moved.png")));
        // The port is assigned when listening starts, so this must come before serverPort is read
        // below.
        QVERIFY(redirecting.listen(QHostAddress::LocalHost));
        const QByteArray png = pngBytes();
        m_server.enqueue({200, png, "image/png", false});
        elsewhere.setDefaultReply({200, png, "image/png", false});

        AppConfig config = AppConfig::current();
        // The provider is given only an id and an address, so the connection that holds the token
        // has to be remembered before the first load.
        EvidenceImages::rememberConnection(connection());
        EvidenceImageProvider provider;
        const auto load = [&](const QUrl &url) {
            const QString source = EvidenceImages::source(5, url.toString());
            // The image engine hands a provider only the part after the scheme and provider name,
            // so the prefix is cut off here to call it the same way.
            const QString id = source.mid(QStringLiteral("image://ifoodevidence/").size());
            std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, QSize()));
            // The spy is attached before the event loop runs again, so a finish reported from
            // there is not missed. An empty return value means that the image loaded.
            QSignalSpy done(response.get(), &QQuickImageResponse::finished);
            if (!done.wait(5000))
                return QString("timeout");
            return response->errorString();
        };

        QCOMPARE(load(m_server.baseUrl().resolved(QUrl("ifood/evidences/1.png"))), QString());
        QCOMPARE(load(elsewhere.baseUrl().resolved(QUrl("evidences/2.png"))), QString());
        // Still one request after two loads, so the second image was fetched from the other server
        // directly.
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests()[0].headers.value("authorization"), QByteArray("Bearer conn-token"));
        QCOMPARE(elsewhere.requests().size(), 1);
        QVERIFY(!elsewhere.requests()[0].headers.contains("authorization"));

        // With the redirecting server as the iFood API, the token goes to it but not on to
        // where it points.
        config.ifoodUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(redirecting.serverPort()));
        const AppConfig previous = AppConfig::current();
        AppConfig::setCurrent(config);
        QCOMPARE(load(config.ifoodUrl.resolved(QUrl("evidences/3.png"))), QString());
        AppConfig::setCurrent(previous);
        QCOMPARE(redirecting.authorizations, QList<QByteArray>{"Bearer conn-token"});
        // The second request here is the redirect being followed: the image loads from the new
        // address, but the token is not passed along.
        QCOMPARE(elsewhere.requests().size(), 2);
        QCOMPARE(elsewhere.requests()[1].path, QByteArray("/moved.png"));
        QVERIFY(!elsewhere.requests()[1].headers.contains("authorization"));
    }
};

// Supplies main with an application object and runs the private slots as tests. Because the
// Q_OBJECT class is declared in a .cpp file, its moc output has to be included after it.
QTEST_MAIN(TestDisputeDialog)
#include "tst_dispute_dialog.moc"
