#pragma once

#include <QProcessEnvironment>
#include <QString>

// Starts the desk with the user's session through an XDG autostart entry.
class LaunchAtLogin
{
public:
    LaunchAtLogin(QString appId, QString appName,
                  QProcessEnvironment env = QProcessEnvironment::systemEnvironment());

    // "{config home}/autostart/{app id}.desktop"
    QString entryPath() const;
    QString entryText(const QString &applicationPath) const;

    // Writes (or rewrites) the enabled entry for the current application
    // path; answers whether it is in place.
    bool registerAndEnable(const QString &applicationPath) const;

private:
    QString m_appId;
    QString m_appName;
    QProcessEnvironment m_env;
};
