#pragma once

#include "core/base_controller.h"
#include "second_ticker.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

// The password reset's three steps: the e-mail that gets a code, the code,
// and the new password, after which the user is signed in. One request at a
// time; a new code may be asked for 60 seconds after the last one.
class PasswordResetController : public BaseController
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PasswordReset)
    QML_SINGLETON

    Q_PROPERTY(Step step READ step NOTIFY stepChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(int cooldown READ cooldown NOTIFY cooldownChanged)
    Q_PROPERTY(QString email READ email NOTIFY stepChanged)
    Q_PROPERTY(QString title READ title NOTIFY stepChanged)
    Q_PROPERTY(QString line READ line NOTIFY stepChanged)
    // "Reenviar código em {s}s" while the cooldown runs, else "Reenviar código".
    Q_PROPERTY(QString resendLabel READ resendLabel NOTIFY cooldownChanged)
    Q_PROPERTY(QString codeError READ codeError NOTIFY codeErrorChanged)

public:
    enum class Step
    {
        Email,
        Code,
        Password
    };
    Q_ENUM(Step)

    static constexpr int kCooldownSeconds = 60;

    // Not default-constructible, so that QML takes the object from create().
    explicit PasswordResetController(std::unique_ptr<SecondTicker> ticker, QObject *parent = nullptr);
    static PasswordResetController *create(QQmlEngine *engine, QJSEngine *);

    Step step() const { return m_step; }
    bool busy() const { return m_busy; }
    int cooldown() const { return m_cooldown; }
    QString email() const { return m_email; }
    QString code() const { return m_code; }
    QString title() const;
    QString line() const;
    QString resendLabel() const;
    QString codeError() const { return m_codeError; }

    // Back to the first step with nothing kept; the screen calls it whenever
    // it opens.
    Q_INVOKABLE void reset();
    // The e-mail step's button, and the resend button of the code step
    // (which takes the stored e-mail).
    Q_INVOKABLE void requestCodeFor(const QString &email);
    Q_INVOKABLE void resend();
    // A complete code from the code entry: checked for its 6 digits, then
    // with the backend; codeRefused when the backend refuses it.
    Q_INVOKABLE void submitCode(const QString &code);
    // "Salvar e entrar": on success the home screen replaces every screen.
    Q_INVOKABLE void savePassword(const QString &password);
    // "Voltar para o login".
    Q_INVOKABLE void backToLogin();

    QCoro::Task<> requestCode(QString email);
    // False at once while busy.
    QCoro::Task<bool> confirmCode(QString code);
    QCoro::Task<bool> changePassword(QString password);

Q_SIGNALS:
    void stepChanged();
    void busyChanged();
    void cooldownChanged();
    void codeErrorChanged();
    // The entry should be emptied.
    void codeRefused();

private:
    void setStep(Step step);
    void setBusy(bool busy);
    void setCooldown(int seconds);
    void setCodeError(const QString &error);
    void startCooldown();
    QCoro::Task<> checkCode(QString code);
    QCoro::Task<> savePasswordFlow(QString password);

    std::unique_ptr<SecondTicker> m_ticker;
    Step m_step = Step::Email;
    bool m_busy = false;
    int m_cooldown = 0;
    QString m_email;
    QString m_code;
    QString m_codeError;
};
