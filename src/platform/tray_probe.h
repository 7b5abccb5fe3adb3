#pragma once

#include <QCoroTask>

// Whether a system tray host (a StatusNotifierWatcher) runs in the session:
// asks the session bus through "gdbus".
QCoro::Task<bool> probeTray();
