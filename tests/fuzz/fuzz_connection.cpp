#include "core/provider.h"
#include "fuzz_input.h"

#include <exception>

// A marketplace connection as the backend sends it, then its reduced form.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const Provider connection = Provider::fromJson(fuzzJson(data, size).object());
        (void)connection.toJson();
    } catch (const std::exception &) {
    }
    return 0;
}
