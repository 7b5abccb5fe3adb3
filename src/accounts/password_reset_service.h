#pragma once

#include "accounts/user.h"
#include "core/base_service.h"

// The password reset on the backend. Whoever forgot the password has no
// session: no bearer goes with these calls.
class PasswordResetService : public BaseService
{
public:
    PasswordResetService();

    // Sends a 6-digit code to the address.
    QCoro::Task<> forgot(QString email);
    QCoro::Task<> verify(QString code, QString email);
    // Sets the new password; answers the signed-in user (with its API token).
    QCoro::Task<User> reset(QString code, QString email, QString password);
};
