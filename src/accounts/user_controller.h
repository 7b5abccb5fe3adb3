#pragma once

#include "accounts/user.h"
#include "core/base_controller.h"

class UserController : public BaseController
{
    Q_OBJECT

public:
    using BaseController::BaseController;

    static inline const QString kValidating =
        QStringLiteral("Validando suas informações, por favor aguarde...");

    // Each answers whether it succeeded; failures are shown as toasts.
    QCoro::Task<bool> doLogin(QString email, QString password);
    QCoro::Task<bool> doRegister(User user);
    // Takes the pending token of the URL scheme ("token||options") and checks
    // it with the backend; only a good token replaces the session held now
    // (a refused one leaves it signed in, with the error toast). Answers
    // whether the token's user is now signed in. Does not navigate.
    QCoro::Task<bool> adoptPendingToken();
    // The token sign-in of a running desk: adoptPendingToken, then the home
    // screen (from the sign-in screen) or, when it replaced a session, the
    // splash again.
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
    static QCoro::Task<User> checkTokenFlow(QString token);
    static QCoro::Task<User> updateFlow(User user);
    static QCoro::Task<> signIn(User user);
};
