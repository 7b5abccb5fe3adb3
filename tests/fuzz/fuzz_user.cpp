#include "accounts/user.h"
#include "fuzz_input.h"

#include <exception>

// The signed-in user as the backend answers it or the storage keeps it; the
// stored form must read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    User user;
    try {
        user = User::fromJson(fuzzJson(data, size).object());
    } catch (const std::exception &) {
        return 0;
    }
    if (user.id <= 0) {
        return 0; // a user still to be registered: its stored form has no id
    }
    const QJsonObject stored = QJsonDocument::fromJson(user.toJson()).object();
    try {
        (void)User::fromJson(stored);
    } catch (const std::exception &) {
        __builtin_trap(); // what the desk stored it cannot read again
    }
    return 0;
}
