#include "fuzz_input.h"
#include "platform/realtime_client.h"

// One text frame from the realtime socket.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)RealtimeFrame::parse(QString::fromUtf8(fuzzBytes(data, size)));
    return 0;
}
