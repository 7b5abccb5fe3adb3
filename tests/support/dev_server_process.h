#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// The reference backend as a child process on a free port of 127.0.0.1,
// with the demo shop in memory and its control API; stopped on destruction.
class DevServerProcess
{
public:
    ~DevServerProcess();

    // False when the backend is not built (the caller skips) or did not
    // start listening in time.
    bool start(const QString &binary,
               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
               const QStringList &extraArguments = {});
    void stop();

    // The public half of the key that signs its updates (base64).
    const QString &updateKey() const { return m_updateKey; }

    // "http://127.0.0.1:{port}"
    const QString &baseUrl() const { return m_base; }

private:
    QProcess m_process;
    QString m_base;
    QString m_updateKey;
};
