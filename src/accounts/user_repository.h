#pragma once

#include "accounts/user.h"

#include <QCoroTask>

#include <optional>

class LocalStorage;

// Keeps the signed-in user under "user" and publishes it as currentUser().
class UserRepository
{
public:
    explicit UserRepository(LocalStorage *storage = nullptr);

    // The stored user, published but not yet authenticated. A stored value
    // that cannot be read counts as no user.
    QCoro::Task<std::optional<User>> getUserData() const;
    // With a user: stores it (keeping the token held when the new one has
    // none). With none: signs out locally and clears the session's state.
    QCoro::Task<> setUserData(std::optional<User> user) const;

private:
    LocalStorage &storage() const;
    LocalStorage *m_storage;
};

// The user's heartbeat: marks the connections this desk must poll. Errors
// are swallowed; the next tick tries again.
QCoro::Task<> userHeartbeat();
