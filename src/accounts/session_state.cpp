/*
 * Holds the storefront status and the session events, each built on first use.
 */
#include "accounts/session_state.h"

Observable<std::optional<QJsonObject>> &storefrontStatusJson()
{
    static Observable<std::optional<QJsonObject>> value;
    return value;
}

SessionEvents &SessionEvents::instance()
{
    static SessionEvents events;
    return events;
}

void SessionEvents::endSession()
{
    // Raised first, so slots of the signal already see the new epoch.
    ++m_epoch;
    Q_EMIT sessionCleared();
}
