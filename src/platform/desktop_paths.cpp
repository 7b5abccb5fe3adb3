/*
 * Finds the path to start the application by, quotes paths for desktop entries and resolves the
 * user's config and state folders. The folder lookups treat an empty variable like an unset one
 * and fall back to a folder under HOME.
 */
#include "platform/desktop_paths.h"

#include <QCoreApplication>

namespace DesktopPaths {

QString applicationPath(const QProcessEnvironment &env)
{
    // Inside an AppImage the executable runs from a temporary mount that goes away at exit, so a
    // lasting reference has to name the AppImage file.
    const QString appImage = env.value(QStringLiteral("APPIMAGE"));
    return appImage.isEmpty() ? QCoreApplication::applicationFilePath() : appImage;
}

QString quoteExec(const QString &path)
{
    QString quoted;
    quoted.reserve(path.size() + 8);
    quoted += QLatin1Char('"');
    for (const QChar c : path) {
        if (c == QLatin1Char('\\')) {
            // The Exec quoting makes it two, and the string-level escaping
            // doubles both: four in the file, one after both unescapings.
            quoted += QStringLiteral("\\\\\\\\");
        } else {
            // For example, a$b becomes "a\\$b" in the file, outer quotes included.
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')) {
                quoted += QStringLiteral("\\\\");
            }
            quoted += c;
        }
    }
    quoted += QLatin1Char('"');
    return quoted;
}

QString configHome(const QProcessEnvironment &env)
{
    const QString xdg = env.value(QStringLiteral("XDG_CONFIG_HOME"));
    return xdg.isEmpty() ? env.value(QStringLiteral("HOME")) + QStringLiteral("/.config") : xdg;
}

QString stateHome(const QProcessEnvironment &env)
{
    const QString xdg = env.value(QStringLiteral("XDG_STATE_HOME"));
    return xdg.isEmpty() ? env.value(QStringLiteral("HOME")) + QStringLiteral("/.local/state") : xdg;
}

} // namespace DesktopPaths
