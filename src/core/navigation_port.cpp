/*
 * Holds the one process-wide port, created on first call with empty functions.
 */
#include "core/navigation_port.h"

NavigationPort &navigationPort()
{
    static NavigationPort port;
    return port;
}
