#pragma once

#include "core/observable.h"

#include <QCoroTask>
#include <QObject>

class LocalStorage;

namespace ThemeNs {
Q_NAMESPACE
enum class ThemeMode
{
    system,
    light,
    dark
};
Q_ENUM_NS(ThemeMode)
} // namespace ThemeNs

using ThemeNs::ThemeMode;

// The theme the user chose; starts as system.
Observable<ThemeMode> &themeMode();

// Keeps the theme mode under "theme_mode" as its name.
class ThemeRepository
{
public:
    explicit ThemeRepository(LocalStorage *storage = nullptr);

    // "light" and "dark" as such; anything else, absent or unreadable: system.
    QCoro::Task<ThemeMode> load();
    // Switches at once, then stores; a storage failure is ignored.
    QCoro::Task<> set(ThemeMode mode);

private:
    LocalStorage &storage() const;
    LocalStorage *m_storage;
};
