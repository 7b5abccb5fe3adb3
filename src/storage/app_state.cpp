/*
 * Holds each value in a function-local static, built on first use.
 */
#include "storage/app_state.h"

Observable<Setting> &settings()
{
    static Observable<Setting> value;
    return value;
}

Observable<Device> &device()
{
    static Observable<Device> value;
    return value;
}
