#include "platform/single_instance.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTextStream>
#include <QTimer>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kAck = '\x06';
// Far more than any command line; a peer that sends more is cut off.
constexpr qint64 kMaxMessage = 1 << 20;
constexpr auto kStreamVersion = QDataStream::Qt_6_0;

// The uid of the process at the other end of a local socket.
std::optional<uid_t> peerUid(qintptr descriptor)
{
    if (descriptor < 0) {
        return std::nullopt;
    }
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
        return std::nullopt;
    }
    return credentials.uid;
}

bool sameUser(qintptr descriptor)
{
    const auto uid = peerUid(descriptor);
    return uid && *uid == ::getuid();
}

void note(const QString &line)
{
    QTextStream(stdout) << line << Qt::endl;
}

} // namespace

SingleInstance::SingleInstance(QString appId, QObject *parent) : QObject(parent), m_appId(std::move(appId)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isPrivateFolder(const QString &path)
{
    struct stat info
    {
    };
    // lstat: a symbolic link is never taken for the folder it points to.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return false;
    }
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

std::optional<QString> SingleInstance::runtimeFolder(const QString &appId)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime)) {
        return runtime;
    }
    const QString fallback =
        QDir::tempPath() + QLatin1Char('/') + appId + QLatin1Char('-') + QString::number(::getuid());
    if (::mkdir(QFile::encodeName(fallback).constData(), 0700) != 0 && errno != EEXIST) {
        return std::nullopt;
    }
    // One that was there before must still be ours alone.
    if (!isPrivateFolder(fallback)) {
        return std::nullopt;
    }
    return fallback;
}

bool SingleInstance::listening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::release()
{
    if (m_server) {
        m_server->close(); // removes the socket file
    }
}

SingleInstance::Role SingleInstance::claim(const QStringList &arguments, int timeoutMs)
{
    const auto folder = runtimeFolder(m_appId);
    if (!folder) {
        note(
            QStringLiteral("Sem pasta privada de execução: a Quintova abre sem a trava de instância única."));
        return Role::Primary;
    }
    m_socketPath = *folder + QLatin1Char('/') + m_appId + QStringLiteral(".socket");

    // Two launches at once: the second waits until the first listens, then
    // hands over to it.
    QLockFile lock(*folder + QLatin1Char('/') + m_appId + QStringLiteral(".lock"));
    const bool locked = lock.tryLock(timeoutMs + 1000);

    if (const auto handed = handOver(arguments, timeoutMs)) {
        return *handed;
    }
    // Nobody answers: no desk runs, or a crashed one left its socket file.
    if (!listen()) {
        note(QStringLiteral("Falha ao abrir a trava de instância única: ") + m_server->errorString());
    }
    if (locked) {
        lock.unlock();
    }
    return Role::Primary;
}

std::optional<SingleInstance::Role> SingleInstance::handOver(const QStringList &arguments, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs)) {
        return std::nullopt;
    }
    // The arguments may carry a sign-in token: only our own desk gets them.
    if (!sameUser(socket.socketDescriptor())) {
        socket.abort();
        return Role::Unanswered;
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << arguments;
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return Role::Unanswered;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs)) {
            return Role::Unanswered;
        }
    }
    char answer = 0;
    socket.getChar(&answer);
    socket.disconnectFromServer();
    return answer == kAck ? Role::HandedOver : Role::Unanswered;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath)) {
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!sameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // A launch that connects and never finishes its message is dropped.
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        read(socket);
    }
}

void SingleInstance::read(QLocalSocket *socket)
{
    if (socket->bytesAvailable() > kMaxMessage) {
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.setVersion(kStreamVersion);
    in.startTransaction();
    QStringList arguments;
    in >> arguments;
    if (!in.commitTransaction()) {
        if (in.status() == QDataStream::ReadCorruptData) {
            socket->abort();
        }
        return; // the rest is still on its way
    }
    socket->write(&kAck, 1);
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT argumentsReceived(arguments);
}
