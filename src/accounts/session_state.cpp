/*
 * Moves the epoch before signalling, so directly connected slots already read the new one.
 */
#include "accounts/session_state.h"

SessionEvents &SessionEvents::instance()
{
    static SessionEvents events;
    return events;
}

void SessionEvents::endSession()
{
    ++m_epoch;
    Q_EMIT sessionCleared();
}
