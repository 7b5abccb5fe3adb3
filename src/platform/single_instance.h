#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QLocalServer;
class QLocalSocket;

// One desk per user session. The first process listens on a local socket in
// the user's private runtime folder, named after the application id; a later
// launch hands its arguments to it and steps aside before it builds a window.
// Only processes of the same user are heard: the folder must be private
// (0700, ours) and each side checks the other's uid on the socket.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Role
    {
        // This process is the desk: it listens for later launches (or runs
        // unguarded when no private folder could be had).
        Primary,
        // The running desk took the arguments: this process exits with 0.
        HandedOver,
        // A desk answers the socket but did not take the arguments in time.
        Unanswered
    };

    explicit SingleInstance(QString appId, QObject *parent = nullptr);
    ~SingleInstance() override;

    // XDG_RUNTIME_DIR when it is private to this user, else a private folder
    // "<appId>-<uid>" (0700) in the temporary folder; none when that cannot be
    // had safely.
    static std::optional<QString> runtimeFolder(const QString &appId);
    // Whether the folder exists, belongs to this user and only this user may
    // enter it.
    static bool isPrivateFolder(const QString &path);

    // Hands the arguments to a running desk of this user, or becomes the
    // desk. A socket file left by a desk that crashed is taken over.
    Role claim(const QStringList &arguments, int timeoutMs = 5000);

    // Empty until claim() found a folder.
    QString socketPath() const { return m_socketPath; }
    bool listening() const;
    // Stops being the desk, so that a process started now (the updated desk)
    // can become it.
    void release();

Q_SIGNALS:
    // A later launch of the same user handed over its arguments.
    void argumentsReceived(const QStringList &arguments);

private:
    std::optional<Role> handOver(const QStringList &arguments, int timeoutMs);
    bool listen();
    void accept();
    void read(QLocalSocket *socket);

    QString m_appId;
    QString m_socketPath;
    QLocalServer *m_server = nullptr;
};
