#pragma once

#include "accounts/user.h"
#include "core/base_service.h"

#include <QList>

class UserService : public BaseService
{
public:
    using BaseService::BaseService;

    QCoro::Task<User> login(QString email, QString password);
    // The one-time token form, handed over by the URL scheme.
    QCoro::Task<User> loginToken(QString token);
    QCoro::Task<User> registerUser(User user);
    // None when the backend answers 401: the session is no longer valid.
    QCoro::Task<std::optional<User>> verify();
    QCoro::Task<User> update(User user);
    // Ends the session of the token this service carries on the backend.
    QCoro::Task<> logout();
    // Publishes the storefront status and the permissions the backend sends;
    // answers the ids of the connections this desk must poll.
    QCoro::Task<QList<qint64>> heartbeat();
    // A new realtime token for the signed-in user (POST "realtime/token");
    // none when the backend offers none (it answers 404 or no token).
    QCoro::Task<std::optional<RealtimeToken>> realtimeToken();
};
