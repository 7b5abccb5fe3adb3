#pragma once

#include <functional>

// Drops the shared screen controllers at sign-out, so that the next screen
// builds fresh ones (with fresh services and no previous user's token).
namespace ControllersManager {

using Callback = std::function<void()>;

// Appends the callback unless one with the same key is already registered.
void registerReset(const void *key, Callback callback);
// Drops the callback of that key (an object that registered itself and is
// going away, so that a later object at the same address can register).
void unregisterReset(const void *key);
// Calls every callback in registration order; the list is kept.
void resetAll();

} // namespace ControllersManager

// A lazily created shared controller that registers its own reset.
template<class T> T &sharedController()
{
    static T *instance = nullptr;
    if (!instance) {
        instance = new T();
        ControllersManager::registerReset(&instance, [] {
            T *old = instance;
            instance = nullptr;
            old->deleteLater();
        });
    }
    return *instance;
}
