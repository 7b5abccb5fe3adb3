#include "fuzz_input.h"
#include "marketplaces/ifood/ifood_handshake_dispute.h"
#include "orders/event.h"

#include <exception>

// One polled iFood event, or a line of the events kept on disk (its "data"
// holds the event); a dispute event is read on as the dispute dialog reads it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonObject json = fuzzJson(data, size).object();
    Provider connection;
    connection.id = 7;
    connection.status = ProviderStatusEnum::active;
    for (const QJsonObject &candidate : {json, json.value(QStringLiteral("data")).toObject()}) {
        try {
            const std::optional<Event> event = Event::fromIfoodEvent(candidate, connection);
            if (event && event->type == EventTypeEnum::handshakeDispute) {
                (void)IfoodHandshakeDispute::fromIfood(event->data);
            }
        } catch (const std::exception &) {
        }
    }
    return 0;
}
