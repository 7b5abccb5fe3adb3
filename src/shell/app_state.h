#pragma once

#include "core/observable.h"
#include "shell/device.h"
#include "shell/setting.h"

// The shell's process-wide observable values.
Observable<Setting> &settings();
Observable<Device> &device();
