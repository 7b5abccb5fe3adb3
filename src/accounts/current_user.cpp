/*
 * Holds the process-wide user and derives the bearer token of backend services from it.
 */
#include "accounts/current_user.h"

#include "core/base_service.h"

Observable<std::optional<User>> &currentUser()
{
    static Observable<std::optional<User>> value;
    return value;
}

void installSessionBearer()
{
    // Looks the user up on each call, so a later sign-in or sign-out needs no second install.
    BaseService::setBearerSource([]() -> std::optional<QString> {
        const auto &user = currentUser().value();
        if (!user || !user->authenticated || !user->apiToken || user->apiToken->isEmpty()) {
            return std::nullopt;
        }
        return user->apiToken;
    });
}
