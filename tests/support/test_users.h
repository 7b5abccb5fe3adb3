#pragma once

#include "accounts/user.h"

// The bearer every user built here holds.
inline constexpr const char *kTestUserToken = "backend-token";

// A signed-in user, as the backend gives one at sign-in: the shop's owner
// unless another role is given, with its permissions and connections.
inline User signedInUser(RoleEnum role = RoleEnum::user, QStringList permissions = {},
                         QList<Provider> providers = {})
{
    User user;
    user.id = 1;
    user.name = QStringLiteral("Ana Souza");
    user.email = QStringLiteral("ana@loja.com");
    user.role = role;
    user.permissions = std::move(permissions);
    user.providers = std::move(providers);
    user.apiToken = QString::fromLatin1(kTestUserToken);
    user.authenticated = true;
    return user;
}
