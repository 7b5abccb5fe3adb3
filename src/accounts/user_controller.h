#pragma once

#include "accounts/user.h"
#include "core/base_controller.h"

class UserController : public BaseController
{
    Q_OBJECT

public:
    using BaseController::BaseController;

    static UserController &instance();

    static inline const QString kValidating =
        QStringLiteral("Validando suas informações, por favor aguarde...");

    // Each answers whether it succeeded; failures are shown as toasts.
    QCoro::Task<bool> doLogin(QString email, QString password);
    QCoro::Task<bool> doRegister(User user);
    // Signs in with the pending token of the URL scheme ("token||options").
    QCoro::Task<bool> doLoginToken();
    // Passes a failure on to the caller after showing it.
    QCoro::Task<> doUpdateUser(User user);
    void nextScreen();

    // "abc||notaddprovider||x" gives {"abc", "notaddprovider"}.
    static std::pair<QString, QString> splitPendingToken(const QString &pending);

private:
    // The service calls behind the actions, handed to the controller pattern
    // through plain lambdas (see BaseController::perform).
    static QCoro::Task<> loginFlow(QString email, QString password);
    static QCoro::Task<> registerFlow(User user);
    static QCoro::Task<> loginTokenFlow(QString token);
    static QCoro::Task<User> updateFlow(User user);
    static QCoro::Task<> signIn(User user);
};
