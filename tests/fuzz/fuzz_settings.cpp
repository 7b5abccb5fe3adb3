#include "fuzz_input.h"
#include "storage/setting.h"

// The settings as stored and as the backend's "settings" answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonObject json = fuzzJson(data, size).object();
    const Setting stored = Setting::fromJson(json);
    if (Setting::fromJson(QJsonDocument::fromJson(stored.toJson()).object()) != stored) {
        __builtin_trap(); // the stored form does not read back the same
    }
    (void)Setting::fromApiJson(json);
    return 0;
}
