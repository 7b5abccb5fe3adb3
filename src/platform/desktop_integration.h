#pragma once

#include <QCoroTask>
#include <QProcessEnvironment>
#include <QString>

// Installs the desk for the user: the desktop entry (which also registers
// the "quintova" URL scheme) and the icon. Runs in the background at every
// start; rewrites the entry only when its text changes.
class DesktopIntegration
{
public:
    DesktopIntegration(QString appId, QString logoPath,
                       QProcessEnvironment env = QProcessEnvironment::systemEnvironment());

    QString entryText(const QString &applicationPath) const;
    QString entryPath() const;
    QString iconPath() const;

    // Never throws: a failure prints one line and start-up goes on.
    QCoro::Task<> run(QString applicationPath) const;

private:
    QString dataHome() const;

    QString m_appId;
    QString m_logoPath;
    QProcessEnvironment m_env;
};
