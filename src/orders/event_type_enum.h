#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace EventTypeNs {
Q_NAMESPACE

// What a marketplace event reports. The enum names go to the backend as the
// "status" of the order the event causes, so they are wire names.
enum class EventTypeEnum
{
    created,
    confirmed,
    // iFood's "preparation started": without it an iFood order would stay
    // confirmed on the desk, and could never be marked ready or dispatched.
    // Its name is also the order stage's, which the backend stores as such.
    finishingPreparation,
    readyPickup,
    dispatched,
    concluded,
    cancelled,
    // A cancellation negotiation opened by the marketplace: answered in a
    // dialog, not by an order update.
    handshakeDispute,
    handshakeSettlement
};
Q_ENUM_NS(EventTypeEnum)

} // namespace EventTypeNs

using EventTypeNs::EventTypeEnum;

namespace EventTypes {

QString name(EventTypeEnum type);
std::optional<EventTypeEnum> fromName(const QString &name);
// The type of an iFood event code ("PLC", "CFM", ...); none for codes the desk
// does not follow.
std::optional<EventTypeEnum> fromIfoodEvent(const QString &code);

} // namespace EventTypes
