#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace DesktopPaths {

// The AppImage file when running from one ("APPIMAGE" set and non-empty),
// else the running executable.
QString applicationPath(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

// A path quoted for the Exec key of a desktop entry: inside double quotes,
// '"', '`' and '$' preceded by two backslashes and '\' written as four
// (the Exec quoting, then the string-level escaping on top).
QString quoteExec(const QString &path);

// XDG_CONFIG_HOME, or "$HOME/.config".
QString configHome(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
// XDG_STATE_HOME, or "$HOME/.local/state".
QString stateHome(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

} // namespace DesktopPaths
