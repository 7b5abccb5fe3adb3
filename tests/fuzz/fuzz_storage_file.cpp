#include "fuzz_input.h"
#include "storage/local_storage.h"

// The content of storage.json as found on disk.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)LocalStorage::parseFile(fuzzBytes(data, size));
    return 0;
}
