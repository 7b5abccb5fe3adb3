#pragma once

#include "core/observable.h"
#include "storage/device.h"
#include "storage/setting.h"

// The shell's process-wide observable values.
Observable<Setting> &settings();
Observable<Device> &device();
