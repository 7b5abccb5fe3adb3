/*
 * Builds an XDG autostart entry and keeps it on disk. registerAndEnable takes the location from
 * entryPath and the content from entryText, and writes only when the file there differs. A call
 * that finds the same entry therefore just reads the file.
 */
#include "platform/launch_at_login.h"

#include "platform/desktop_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

LaunchAtLogin::LaunchAtLogin(QString appId, QString appName, QProcessEnvironment env)
    : m_appId(std::move(appId)), m_appName(std::move(appName)), m_env(std::move(env))
{
}

QString LaunchAtLogin::entryPath() const
{
    return DesktopPaths::configHome(m_env) + QStringLiteral("/autostart/") + m_appId +
           QStringLiteral(".desktop");
}

QString LaunchAtLogin::entryText(const QString &applicationPath) const
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "X-GNOME-Autostart-enabled=true\n"
                          "Hidden=false\n"
                          "NoDisplay=false\n"
                          "Terminal=false\n")
        .arg(m_appName, DesktopPaths::quoteExec(applicationPath));
}

bool LaunchAtLogin::registerAndEnable(const QString &applicationPath) const
{
    const QString path = entryPath();
    const QByteArray text = entryText(applicationPath).toUtf8();
    QFile existing(path);
    // Compared byte for byte: a moved application, or an entry edited to Hidden=true, counts as
    // different and is rewritten.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text) {
        return true;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // A failed write needs no check here: QSaveFile remembers it, commit() returns false and the
    // old entry stays.
    file.write(text);
    return file.commit();
}
