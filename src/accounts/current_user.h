#pragma once

#include "accounts/user.h"
#include "core/observable.h"

#include <optional>

// The signed-in user of the process; none before sign-in and after sign-out.
Observable<std::optional<User>> &currentUser();

// Lets every backend service built from now on carry the API token of the
// current user while that user is authenticated.
void installSessionBearer();
