/*
 * Leads a forgotten password through three steps: requestCode moves from Email to Code,
 * confirmCode on to Password, and changePassword signs the user in and returns to Email. m_email
 * and m_code are kept along the way because the last call sends both again. m_busy is shared by
 * the three coroutines, and one that finds it set ends without a request. Exceptions from the
 * backend calls end in showError, with the step left as it was.
 */
#include "password_reset_controller.h"

#include "accounts/current_user.h"
#include "accounts/password_reset_service.h"
#include "accounts/session_state.h"
#include "accounts/user_repository.h"
#include "core/navigation_port.h"
#include "qml_singletons.h"

PasswordResetController::PasswordResetController(std::unique_ptr<SecondTicker> ticker, QObject *parent)
    : BaseController(parent), m_ticker(std::move(ticker))
{
    // Nothing of a reset outlives the session that follows it.
    connect(&SessionEvents::instance(), &SessionEvents::sessionCleared, this,
            &PasswordResetController::reset);
}

PasswordResetController *PasswordResetController::create(QQmlEngine *engine, QJSEngine *)
{
    return QmlSingletons::take<PasswordResetController>(engine);
}

QString PasswordResetController::title() const
{
    switch (m_step) {
    case Step::Email:
        return QStringLiteral("Esqueceu sua senha?");
    case Step::Code:
        return QStringLiteral("Digite o código");
    case Step::Password:
        return QStringLiteral("Crie uma senha nova");
    }
    return {};
}

QString PasswordResetController::line() const
{
    switch (m_step) {
    case Step::Email:
        return QStringLiteral("Informe o e-mail da sua conta e enviaremos um código de 6 dígitos.");
    case Step::Code:
        return QStringLiteral("Enviamos um código de 6 dígitos para %1. Ele vale por 15 minutos.")
            .arg(m_email);
    case Step::Password:
        return QStringLiteral("Use pelo menos 8 caracteres.");
    }
    return {};
}

QString PasswordResetController::resendLabel() const
{
    return m_cooldown >= 1 ? QStringLiteral("Reenviar código em %1s").arg(m_cooldown)
                           : QStringLiteral("Reenviar código");
}

// Emits even when the step stays the same, as after a resend from Code, unlike the setters below.
void PasswordResetController::setStep(Step step)
{
    m_step = step;
    Q_EMIT stepChanged();
}

void PasswordResetController::setBusy(bool busy)
{
    if (m_busy != busy) {
        m_busy = busy;
        Q_EMIT busyChanged();
    }
}

void PasswordResetController::setCooldown(int seconds)
{
    if (m_cooldown != seconds) {
        m_cooldown = seconds;
        Q_EMIT cooldownChanged();
    }
}

void PasswordResetController::setCodeError(const QString &error)
{
    if (m_codeError != error) {
        m_codeError = error;
        Q_EMIT codeErrorChanged();
    }
}

void PasswordResetController::reset()
{
    // Stopped first, so that no later tick counts down from the zero set below.
    m_ticker->stop();
    m_email.clear();
    m_code.clear();
    setBusy(false);
    setCooldown(0);
    setCodeError(QString());
    setStep(Step::Email);
}

void PasswordResetController::startCooldown()
{
    setCooldown(kCooldownSeconds);
    // The tick that takes the count from 1 to 0 also stops the ticker, from inside its own
    // callback. From then on resendLabel drops the seconds and resend goes through.
    m_ticker->start([this] {
        setCooldown(m_cooldown - 1);
        if (m_cooldown <= 0) {
            m_ticker->stop();
        }
    });
}

void PasswordResetController::requestCodeFor(const QString &email)
{
    // QCoro runs a task at once up to its first suspension and lets it finish after the Task
    // object is gone, so dropping it here does not cancel the request.
    auto requesting = requestCode(email);
}

void PasswordResetController::resend()
{
    // The cooldown is checked here alone; requestCode itself looks only at m_busy.
    if (m_cooldown > 0) {
        return;
    }
    setCodeError(QString());
    auto requesting = requestCode(m_email);
}

QCoro::Task<> PasswordResetController::requestCode(QString email)
{
    if (m_busy) {
        co_return;
    }
    // Stored before the request, because resend, confirmCode and changePassword all read the
    // address from here.
    m_email = email.trimmed();
    setBusy(true);
    try {
        PasswordResetService service;
        co_await service.forgot(m_email);
        setStep(Step::Code);
        // Reached only when the backend took the request: after a failure no cooldown starts.
        startCooldown();
    } catch (const std::exception &error) {
        showError(error);
    }
    setBusy(false);
}

QCoro::Task<bool> PasswordResetController::confirmCode(QString code)
{
    if (m_busy) {
        co_return false;
    }
    // Kept beyond this check, since changePassword sends the same code again with the new
    // password.
    m_code = code.trimmed();
    setBusy(true);
    bool accepted = false;
    try {
        PasswordResetService service;
        co_await service.verify(m_code, m_email);
        accepted = true;
        setStep(Step::Password);
    } catch (const std::exception &error) {
        showError(error);
    }
    setBusy(false);
    co_return accepted;
}

void PasswordResetController::submitCode(const QString &code)
{
    // A code of another length, such as "12345", gets its message here without a request.
    if (code.trimmed().size() != 6) {
        setCodeError(QStringLiteral("O código tem 6 dígitos."));
        return;
    }
    setCodeError(QString());
    auto checking = checkCode(code);
}

QCoro::Task<> PasswordResetController::checkCode(QString code)
{
    // If reset() runs during the wait, the step is back at Email by the time the answer arrives.
    // The comparison then keeps the refusal off a step that no longer asks for a code.
    const Step before = m_step;
    const bool accepted = co_await confirmCode(std::move(code));
    if (!accepted && m_step == before) {
        setCodeError(QStringLiteral("Código incorreto. Confira e digite de novo."));
        Q_EMIT codeRefused();
    }
}

QCoro::Task<bool> PasswordResetController::changePassword(QString password)
{
    if (m_busy) {
        co_return false;
    }
    setBusy(true);
    uiPort().openOverlay(QStringLiteral("Salvando sua nova senha..."));
    bool changed = false;
    try {
        PasswordResetService service;
        User user = co_await service.reset(m_code, m_email, password);
        co_await UserRepository().setUserData(user);
        // This is a copy, so the flag counts only once set() puts it back. Session bearers depend
        // on it: the token goes along only while the current user is authenticated.
        if (auto current = currentUser().value()) {
            current->authenticated = true;
            currentUser().set(current);
        }
        uiPort().closeOverlay();
        toasts.success(std::nullopt, QStringLiteral("Senha alterada. Bem-vindo de volta!"));
        // Clears the email and code only now, after the service has used them, and puts the step
        // back to Email before savePasswordFlow leaves for home.
        reset();
        changed = true;
    } catch (const std::exception &error) {
        // The overlay has to be closed on this path too, or it would stay over the error.
        uiPort().closeOverlay();
        showError(error);
    }
    setBusy(false);
    co_return changed;
}

void PasswordResetController::savePassword(const QString &password)
{
    auto saving = savePasswordFlow(password);
}

// Takes the password by value because the coroutine can outlive the caller's reference.
QCoro::Task<> PasswordResetController::savePasswordFlow(QString password)
{
    const bool changed = co_await changePassword(std::move(password));
    // Goes home only after a real change; a busy or failed attempt stays on the password step. The
    // hook may be unset, hence the test before the call.
    if (changed && navigationPort().toHomeAlone) {
        navigationPort().toHomeAlone();
    }
}

void PasswordResetController::backToLogin()
{
    if (navigationPort().back) {
        navigationPort().back();
    }
}
