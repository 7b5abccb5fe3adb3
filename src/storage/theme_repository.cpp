/*
 * Restores and stores the theme mode, with themeMode() as the shared value that both operations
 * update. Standard exceptions from the store stay inside: a failed load gives system, and a failed
 * save leaves the new mode active for this run.
 */
#include "storage/theme_repository.h"

#include "core/enum_names.h"
#include "storage/local_storage.h"

namespace {
const QString kThemeKey = QStringLiteral("theme_mode");
}

Observable<ThemeMode> &themeMode()
{
    static Observable<ThemeMode> value(ThemeMode::system);
    return value;
}

ThemeRepository::ThemeRepository(LocalStorage *storage) : m_storage(storage) {}

LocalStorage &ThemeRepository::storage() const
{
    return m_storage ? *m_storage : LocalStorage::instance();
}

QCoro::Task<ThemeMode> ThemeRepository::load()
{
    ThemeMode mode = ThemeMode::system;
    try {
        const auto stored = co_await storage().read(kThemeKey);
        // An empty optional equals neither name, so an absent value stays at system just as
        // unknown text does.
        if (stored == QLatin1String("light")) {
            mode = ThemeMode::light;
        } else if (stored == QLatin1String("dark")) {
            mode = ThemeMode::dark;
        }
    } catch (const std::exception &) {
        mode = ThemeMode::system;
    }
    themeMode().set(mode);
    co_return mode;
}

QCoro::Task<> ThemeRepository::set(ThemeMode mode)
{
    themeMode().set(mode);
    try {
        co_await storage().write(kThemeKey, enumName(mode));
    } catch (const std::exception &) {
    }
}
