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
