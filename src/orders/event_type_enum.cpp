/*
 * Maps event types to and from their enum names, and iFood's short codes to event types. Unknown
 * names and codes are meant to be skipped by callers, so the lookups answer an optional.
 */
#include "orders/event_type_enum.h"

#include "core/enum_names.h"

#include <array>
#include <utility>

namespace EventTypes {

QString name(EventTypeEnum type)
{
    return enumName(type);
}

std::optional<EventTypeEnum> fromName(const QString &name)
{
    return enumFromName<EventTypeEnum>(name);
}

std::optional<EventTypeEnum> fromIfoodEvent(const QString &code)
{
    // The count is part of the array type: a tenth code needs it raised, and removing one without
    // lowering it would leave a null entry.
    static constexpr std::array<std::pair<const char *, EventTypeEnum>, 9> kCodes{{
        {"PLC", EventTypeEnum::created},
        {"CFM", EventTypeEnum::confirmed},
        {"PRS", EventTypeEnum::finishingPreparation},
        {"RTP", EventTypeEnum::readyPickup},
        {"DSP", EventTypeEnum::dispatched},
        {"CON", EventTypeEnum::concluded},
        {"CAN", EventTypeEnum::cancelled},
        {"HSD", EventTypeEnum::handshakeDispute},
        {"HSS", EventTypeEnum::handshakeSettlement},
    }};
    for (const auto &[ifoodCode, type] : kCodes) {
        // Matches the whole code, case included: "plc" finds nothing.
        if (code == QLatin1String(ifoodCode)) {
            return type;
        }
    }
    return std::nullopt;
}

} // namespace EventTypes
