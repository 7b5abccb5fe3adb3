#include "fuzz_input.h"
#include "marketplaces/ifood/ifood_cancel_reason.h"
#include "marketplaces/ifood/ifood_handshake_dispute.h"

#include <exception>

// A dispute as its event carries it, and iFood's list of cancellation reasons.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = fuzzJson(data, size);
    try {
        if (doc.isArray()) {
            (void)IfoodCancelReason::listFromIfood(doc.array());
        } else {
            (void)IfoodHandshakeDispute::fromIfood(doc.object());
        }
    } catch (const std::exception &) {
    }
    return 0;
}
