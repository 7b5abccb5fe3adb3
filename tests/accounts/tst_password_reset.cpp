/*
 * Tests PasswordResetController against a scripted HTTP server, a clock moved by hand and a
 * recording UI port, and CodeEntry with real waits and the application's clipboard. The server and
 * the storage are set up once, while init() renews the controller, the routes and the recorded
 * requests and toasts before each test. The controller tests walk the steps in order, from asking
 * for a code through confirming it to saving the password, and add the routes they need before the
 * call that uses them.
 */
#include "accounts/current_user.h"
#include "code_entry.h"
#include "core/navigation_port.h"
#include "password_reset_controller.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "scripted_http_server.h"
#include "storage/local_storage.h"
#include "test_users.h"
#include "unavailable_keyring.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A clock the test moves by hand, one second per tick.
class FakeTicker final : public SecondTicker
{
public:
    void start(std::function<void()> onTick) override { m_onTick = std::move(onTick); }
    // An empty callback is what running() reports as stopped.
    void stop() override { m_onTick = nullptr; }
    bool running() const { return bool(m_onTick); }
    void advance(int seconds)
    {
        // The callback is tested before every tick because a tick may stop the clock, as the last
        // one of the cooldown does; calling an empty std::function would throw.
        for (int i = 0; i < seconds && m_onTick; ++i)
            m_onTick();
    }

private:
    std::function<void()> m_onTick;
};

const QByteArray kResetUser =
    R"({"user":{"id":7,"name":"Ana Souza","email":"ana@loja.com","role":"user","api_token":"novo-token"}})";

} // namespace

// The password reset's steps, its cooldown and the code entry.
class TestPasswordReset : public QObject
{
    Q_OBJECT

private:
    ScriptedHttpServer m_server;
    RecordingUiPort m_ui;
    QTemporaryDir m_dir;
    std::unique_ptr<LocalStorage> m_storage;
    // Not owned: it points into the ticker handed to m_controller and is renewed with it in
    // init().
    FakeTicker *m_ticker = nullptr;
    std::unique_ptr<PasswordResetController> m_controller;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_server.serveAsBackend();
        installSessionBearer();
        m_storage = std::make_unique<LocalStorage>(std::make_unique<UnavailableKeyring>(),
                                                   m_dir.filePath("app/storage.json"));
        LocalStorage::setInstance(m_storage.get());
    }

    // Runs before the members are destroyed, so the global instance does not outlive m_storage.
    void cleanupTestCase() { LocalStorage::setInstance(nullptr); }

    // Qt Test calls this before each test function and before each data row, so the rows of
    // codeChecks do not see one another's requests or step.
    void init()
    {
        auto ticker = std::make_unique<FakeTicker>();
        // Taken before the move below, which leaves the unique_ptr null.
        m_ticker = ticker.get();
        m_controller = std::make_unique<PasswordResetController>(std::move(ticker));
        m_server.clearRequests();
        m_server.clearRoutes();
        // The routes were just cleared, so asking for a code is the one request answered by
        // default here; verify and reset are routed by the tests that use them.
        m_server.route("POST", "/api/password/forgot", 200, R"({"message":"ok"})");
        m_ui.toasts.clear();
        m_ui.events.clear();
        currentUser().set(std::nullopt);
    }

    void cooldownCountsDownToTheResendButton()
    {
        QSignalSpy ticks(m_controller.get(), &PasswordResetController::cooldownChanged);
        // The blanks around the address are deliberate: email() is compared with the trimmed form.
        runTask(m_controller->requestCode(QStringLiteral("  ana@loja.com ")));
        QCOMPARE(m_controller->step(), PasswordResetController::Step::Code);
        QCOMPARE(m_controller->email(), QStringLiteral("ana@loja.com"));
        QCOMPARE(m_controller->resendLabel(), QStringLiteral("Reenviar código em 60s"));
        m_ticker->advance(1);
        QCOMPARE(m_controller->resendLabel(), QStringLiteral("Reenviar código em 59s"));
        // Pressing resend during the cooldown asks for nothing.
        m_controller->resend();
        QCOMPARE(m_server.countTo("/api/password/forgot"), 1);
        m_ticker->advance(58);
        QCOMPARE(m_controller->resendLabel(), QStringLiteral("Reenviar código em 1s"));
        m_ticker->advance(1);
        QCOMPARE(m_controller->cooldown(), 0);
        QCOMPARE(m_controller->resendLabel(), QStringLiteral("Reenviar código"));
        QVERIFY(!m_ticker->running());
        // One signal for the start at 60 and one for each of the 60 ticks (1 + 58 + 1) down to 0.
        QCOMPARE(ticks.size(), 61);

        // A new code restarts the 60 seconds; reset() stops the clock.
        m_controller->resend();
        // resend() is not awaited here, so the check retries while the event loop runs. The
        // request count below relies on the answer having arrived by then.
        QTRY_COMPARE(m_controller->cooldown(), 60);
        QCOMPARE(m_server.countTo("/api/password/forgot"), 2);
        m_controller->reset();
        QVERIFY(!m_ticker->running());
        QCOMPARE(m_controller->step(), PasswordResetController::Step::Email);
        QCOMPARE(m_controller->email(), QString());
    }

    void requestsCarryNoBearerAndRefusalsLeaveTheStep()
    {
        // Someone is signed in first, so that the missing authorization header below says
        // something: without a session there would be no bearer to leave out.
        currentUser().set(signedInUser());
        // Takes the place of the 200 answer that init() set for this address.
        m_server.route("POST", "/api/password/forgot", 422, R"({"message":"Informe um e-mail válido."})");
        runTask(m_controller->requestCode(QStringLiteral("x")));
        QCOMPARE(m_controller->step(), PasswordResetController::Step::Email);
        QCOMPARE(m_controller->cooldown(), 0);
        QVERIFY(!m_controller->busy());
        QCOMPARE(m_ui.toasts.last().description, std::optional<QString>("Informe um e-mail válido."));
        QVERIFY(!m_server.requests().last().headers.contains("authorization"));
        QVERIFY(m_ui.events.isEmpty()); // no waiting overlay for a code
    }

    void codeChecks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // How many verify requests should reach the server. The short code is turned down before
        // sending, so the 200 in its row is never served.
        QTest::addColumn<int>("verifies");
        QTest::newRow("short") << "12345" << 200 << "O código tem 6 dígitos." << 0;
        // The expected error is the controller's own text, not the message the server sends with
        // the 422.
        QTest::newRow("refused") << "123456" << 422 << "Código incorreto. Confira e digite de novo." << 1;
        QTest::newRow("accepted") << " 123456 " << 200 << "" << 1;
    }
    void codeChecks()
    {
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(int, verifies);
        m_server.route("POST", "/api/password/verify", status,
                       R"({"message":"Código inválido ou expirado."})");
        runTask(m_controller->requestCode(QStringLiteral("ana@loja.com")));
        QSignalSpy refused(m_controller.get(), &PasswordResetController::codeRefused);
        m_controller->submitCode(typed);
        // submitCode() is not awaited, so these checks retry until the answer is in. For the short
        // code nothing is sent.
        QTRY_VERIFY(!m_controller->busy());
        QTRY_COMPARE(m_server.countTo("/api/password/verify"), verifies);
        QTRY_COMPARE(m_controller->codeError(), error);
        // The signal belongs to the server's refusal alone: the short code sets an error text
        // without it.
        QCOMPARE(refused.size(), status == 422 ? 1 : 0);
        // The status alone does not decide: the short row has 200 but sends nothing, so it stays
        // at the Code step.
        QCOMPARE(m_controller->step(), status == 200 && verifies ? PasswordResetController::Step::Password
                                                                 : PasswordResetController::Step::Code);
        // Without a verify request the last one recorded would be the request for the code, whose
        // body is not what is checked here. The accepted row also shows that the blanks around the
        // digits are not sent.
        if (verifies) {
            QCOMPARE(
                QJsonDocument::fromJson(m_server.requests().last().body).object().value("code").toString(),
                QStringLiteral("123456"));
        }
    }

    void oneRequestAtATime()
    {
        runTask(m_controller->requestCode(QStringLiteral("ana@loja.com")));
        m_server.route("POST", "/api/password/verify", 200, "{}");
        // A QCoro task starts running when called, so the controller is busy before the task is
        // awaited. Holding it in first keeps the request open while the second call is made and
        // answered with false.
        auto first = m_controller->confirmCode(QStringLiteral("123456"));
        QVERIFY(m_controller->busy());
        QCOMPARE(runTask(m_controller->confirmCode(QStringLiteral("123456"))), false);
        QCOMPARE(runTask(std::move(first)), true);
        QCOMPARE(m_server.countTo("/api/password/verify"), 1);
    }

    void newPasswordSignsTheUserIn()
    {
        bool home = false;
        navigationPort().toHomeAlone = [&home] { home = true; };
        m_server.route("POST", "/api/password/verify", 200, "{}");
        m_server.route("POST", "/api/password/reset", 200, kResetUser);
        runTask(m_controller->requestCode(QStringLiteral("ana@loja.com")));
        // savePassword() is given the password alone, so the code found in the reset request below
        // must be the one kept from this step.
        QVERIFY(runTask(m_controller->confirmCode(QStringLiteral("654321"))));
        m_controller->savePassword(QStringLiteral("senha-nova-1"));
        // The checks after this one do not retry, so the user, the overlay, the toast and the step
        // must be settled once home is reached.
        QTRY_VERIFY(home);
        // The callback refers to a local variable and must not be called after this function
        // returns.
        navigationPort().toHomeAlone = nullptr;

        const QJsonObject sent = QJsonDocument::fromJson(m_server.requests().last().body).object();
        QCOMPARE(sent.value("code").toString(), QStringLiteral("654321"));
        QCOMPARE(sent.value("password_confirmation").toString(), QStringLiteral("senha-nova-1"));
        QVERIFY(currentUser().value() && currentUser().value()->authenticated);
        QCOMPARE(currentUser().value()->apiToken, std::optional<QString>("novo-token"));
        // Just one overlay pair for the whole walk: asking for the code and confirming it open
        // none.
        QCOMPARE(m_ui.events, (QStringList{"open:Salvando sua nova senha...", "close"}));
        QCOMPARE(m_ui.toasts.last().kind, Toast::Kind::Success);
        QCOMPARE(m_ui.toasts.last().description,
                 std::optional<QString>("Senha alterada. Bem-vindo de volta!"));
        QCOMPARE(m_controller->step(), PasswordResetController::Step::Email);
    }

    // Typing 6 digits submits 300 ms later; taking one back in time sends
    // nothing, and a new completion waits its own 300 ms.
    void codeEntrySubmitsAfterTheLastDigit()
    {
        CodeEntry entry;
        QSignalSpy submitted(&entry, &CodeEntry::submitted);
        // The letter is dropped, which leaves six digits and starts the wait.
        entry.setText(QStringLiteral("12a3456"));
        QCOMPARE(entry.text(), QStringLiteral("123456"));
        QVERIFY(entry.submitPending());
        entry.setText(QStringLiteral("12345"));
        QVERIFY(!entry.submitPending());
        // Waits 200 ms past the delay, so a submit that had not been cancelled would have shown
        // up.
        QTest::qWait(CodeEntry::kSubmitDelayMs + 200);
        QCOMPARE(submitted.size(), 0);

        entry.setText(QStringLiteral("123457"));
        // With a delay of 300 ms, 150 ms pass here and 200 ms below. That is 350 ms after 123457,
        // late enough for its own submit, but only 200 ms after 123456, so a count of 0 shows that
        // the wait started over.
        QTest::qWait(CodeEntry::kSubmitDelayMs / 2);
        entry.setText(QStringLiteral("123456")); // changed again: the wait starts over
        QTest::qWait(CodeEntry::kSubmitDelayMs / 2 + 50);
        QCOMPARE(submitted.size(), 0);
        QTRY_COMPARE(submitted.size(), 1);
        QCOMPARE(submitted.first().first().toString(), QStringLiteral("123456"));
    }

    void clipboardOffers_data()
    {
        QTest::addColumn<QString>("clipboard");
        // An empty offer means the clipboard text is not offered at all.
        QTest::addColumn<QString>("offer");
        QTest::newRow("six digits with blanks") << " 482913\n"
                                                << "482913";
        // Seven digits are not cut down to the first six.
        QTest::newRow("seven digits") << "4829131"
                                      << "";
        QTest::newRow("letters") << "48a913"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void clipboardOffers()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, offer);
        QGuiApplication::clipboard()->setText(clipboard);
        CodeEntry entry;
        entry.checkClipboard();
        QCOMPARE(entry.clipboardCode(), offer);
    }

    void pastingFillsTheEntryAndHidesTheOffer()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("482913"));
        CodeEntry entry;
        QSignalSpy submitted(&entry, &CodeEntry::submitted);
        entry.checkClipboard();
        QCOMPARE(entry.clipboardCode(), QStringLiteral("482913"));
        entry.paste();
        QCOMPARE(entry.text(), QStringLiteral("482913"));
        QCOMPARE(entry.clipboardCode(), QString());
        // A pasted code is submitted too, without another call, and is waited for here.
        QTRY_COMPARE(submitted.size(), 1);
        // The same code typed already is not offered again.
        entry.checkClipboard();
        // The clipboard still holds 482913, so the empty offer comes from the text already in the
        // entry.
        QCOMPARE(entry.clipboardCode(), QString());
    }
};

// QTEST_MAIN rather than the guiless variant, because the clipboard needs a QGuiApplication.
QTEST_MAIN(TestPasswordReset)
#include "tst_password_reset.moc"
