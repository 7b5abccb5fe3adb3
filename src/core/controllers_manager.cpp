#include "core/controllers_manager.h"

#include <QList>
#include <QPair>

namespace ControllersManager {

namespace {
QList<QPair<const void *, Callback>> &callbacks()
{
    static QList<QPair<const void *, Callback>> list;
    return list;
}
} // namespace

void registerReset(const void *key, Callback callback)
{
    for (const auto &entry : callbacks()) {
        if (entry.first == key) {
            return;
        }
    }
    callbacks().append({key, std::move(callback)});
}

void unregisterReset(const void *key)
{
    callbacks().removeIf([key](const auto &entry) { return entry.first == key; });
}

void resetAll()
{
    // Loops over a copy, so a callback that registers another leaves the iteration valid; the
    // newcomer waits for the next reset.
    const auto list = callbacks();
    for (const auto &entry : list) {
        entry.second();
    }
}

} // namespace ControllersManager
