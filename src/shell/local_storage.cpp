/*
 * Stores string values by key in the system keyring or, when that does not answer, in one JSON
 * file. The first operation probes the keyring, and the mode it settles on is then kept. Reads go
 * straight to the chosen store, while writes and removals pass through modify(), which runs them
 * one at a time in the order they were asked for. In file mode a change reads the whole map,
 * alters one key and replaces the file by a rename.
 */
#include "shell/local_storage.h"

#include "core/app_config.h"
#include "platform/keychain_secret_store.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns the pointer by reference so that setInstance can assign it.
LocalStorage *&overrideInstance()
{
    static LocalStorage *storage = nullptr;
    return storage;
}

// The reason comes from errno, so this belongs directly after the failing system call.
[[noreturn]] void failSystem(const char *what, const QString &path)
{
    throw StorageError(QStringLiteral("%1 %2: %3")
                           .arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(errno)))
                           .toStdString());
}

// Creates the folder private to this account from the first moment.
void ensurePrivateFolder(const QString &folder)
{
    // An existing folder is left as it is, its mode included.
    if (QFileInfo::exists(folder)) {
        return;
    }
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent)) {
        throw StorageError(QStringLiteral("Não foi possível criar %1").arg(parent).toStdString());
    }
    const QByteArray native = QFile::encodeName(folder);
    // EEXIST is accepted because the folder may have appeared since the check above.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        failSystem("mkdir", folder);
    }
    // The umask may have narrowed the mode, never widened it; set it exactly.
    if (::chmod(native.constData(), 0700) != 0) {
        failSystem("chmod", folder);
    }
}

// Writes the bytes to "{path}.tmp", created with mode 0600 so that no other
// account can ever read it, flushes it to disk and renames it over the path.
void replaceFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray tmp = QFile::encodeName(path + QStringLiteral(".tmp"));
    // A temporary file left by an interrupted write may carry another mode;
    // start from a new one.
    ::unlink(tmp.constData());
    // O_EXCL makes the open fail if something holds the name again after the unlink, so the bytes
    // go into a file created here.
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        failSystem("open", QFile::decodeName(tmp));
    }
    auto closeFd = qScopeGuard([fd] { ::close(fd); });
    qsizetype written = 0;
    // write() may take fewer bytes than offered: if 4096 of 5000 are taken, the next round offers
    // the remaining 904. An interrupted call is simply repeated.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            failSystem("write", QFile::decodeName(tmp));
        }
        written += n;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync(fd) != 0) {
        failSystem("fsync", QFile::decodeName(tmp));
    }
    if (::fchmod(fd, 0600) != 0) {
        failSystem("chmod", QFile::decodeName(tmp));
    }
    // The guard is released first so that the descriptor is not closed twice; the explicit close
    // can report an error, which the guard would swallow.
    closeFd.dismiss();
    if (::close(fd) != 0) {
        failSystem("close", QFile::decodeName(tmp));
    }
    // Both names are in the same folder, so the rename is atomic: a reader finds the old content
    // or the new, and any earlier failure leaves the old file in place.
    if (::rename(tmp.constData(), QFile::encodeName(path).constData()) != 0) {
        failSystem("rename", path);
    }
}

} // namespace

LocalStorage::LocalStorage(std::unique_ptr<SecretStore> keyring, QString filePath, QObject *parent)
    : QObject(parent), m_keyring(std::move(keyring)), m_filePath(std::move(filePath))
{
}

LocalStorage::~LocalStorage() = default;

LocalStorage &LocalStorage::instance()
{
    // Checked on each call, so a replacement set before the first use keeps the keyring store from
    // being built, and setting null brings the regular storage back.
    if (overrideInstance()) {
        return *overrideInstance();
    }
    static LocalStorage *storage = [] {
        const QString appId = AppConfig::current().appId;
        return new LocalStorage(std::make_unique<KeychainSecretStore>(appId),
                                defaultFilePath(QProcessEnvironment::systemEnvironment(), appId));
    }();
    return *storage;
}

void LocalStorage::setInstance(LocalStorage *storage)
{
    overrideInstance() = storage;
}

QString LocalStorage::defaultFilePath(const QProcessEnvironment &env, const QString &appId)
{
    // An empty XDG_DATA_HOME counts as unset, as the XDG rules say; taking it
    // would put the file at the root of the file system.
    QString dataHome = env.value(QStringLiteral("XDG_DATA_HOME"));
    if (dataHome.isEmpty()) {
        dataHome = env.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share");
    }
    // With HOME=/home/u, no XDG_DATA_HOME and the id "desk", this gives
    // /home/u/.local/share/desk/storage.json.
    return dataHome + QLatin1Char('/') + appId + QStringLiteral("/storage.json");
}

QCoro::Task<> LocalStorage::ensureProbe()
{
    if (m_mode != Mode::Undecided) {
        co_return;
    }
    // The probe suspends, so a second operation can arrive meanwhile; it waits for the first one's
    // verdict instead of probing again.
    if (m_probing) {
        co_await qCoro(this, &LocalStorage::probeFinished);
        co_return;
    }
    m_probing = true;
    QString failure = QStringLiteral("nenhum chaveiro configurado");
    bool usable = false;
    if (m_keyring) {
        const SecretResult probe = co_await m_keyring->read(kProbeKey);
        // A key that is not found still proves that the keyring answers.
        usable = probe.status != SecretResult::Status::Failed;
        failure = probe.error;
    }
    if (usable) {
        m_mode = Mode::Keyring;
    } else {
        QTextStream(stdout) << "Chaveiro indisponível, usando arquivo local: " << failure << Qt::endl;
        m_mode = Mode::File;
    }
    m_probing = false;
    // Emitted after the mode is set, because the operations waiting on it go on to read m_mode.
    Q_EMIT probeFinished();
}

QMap<QString, QString> LocalStorage::readFile() const
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return {};
    }
    QMap<QString, QString> map;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One value that is not a string makes the whole file count as empty, as does a missing
        // file or invalid JSON.
        if (!it.value().isString()) {
            return {};
        }
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

QCoro::Task<std::optional<QString>> LocalStorage::read(QString key)
{
    co_await ensureProbe();
    if (m_mode == Mode::Keyring) {
        const SecretResult result = co_await m_keyring->read(key);
        switch (result.status) {
        case SecretResult::Status::Ok:
            co_return result.value;
        case SecretResult::Status::NotFound:
            co_return std::nullopt;
        // A keyring that fails after the probe raises an error; the file is not tried in its
        // place.
        case SecretResult::Status::Failed:
            throw StorageError(result.error.toStdString());
        }
    }
    const auto map = readFile();
    if (auto it = map.find(key); it != map.end()) {
        co_return *it;
    }
    co_return std::nullopt;
}

QCoro::Task<> LocalStorage::write(QString key, QString value)
{
    co_await modify(std::move(key), std::move(value));
}

QCoro::Task<> LocalStorage::remove(QString key)
{
    co_await modify(std::move(key), std::nullopt);
}

QCoro::Task<> LocalStorage::modify(QString key, std::optional<QString> value)
{
    // Taken before the first suspension, so the order of the calls decides the order of the
    // changes, even while the probe is still running.
    const quint64 ticket = m_nextTicket++;
    co_await ensureProbe();
    // The signal wakes all waiters, and those whose turn has not come wait again: when 4 finishes,
    // 5 goes on and 6 suspends once more.
    while (m_serving != ticket) {
        co_await qCoro(this, &LocalStorage::modificationFinished);
    }
    // Whether this one succeeds or fails, the next one starts after it;
    // waiters are woken from the event loop, not from inside this frame.
    auto next = qScopeGuard([this] {
        ++m_serving;
        QMetaObject::invokeMethod(this, &LocalStorage::modificationFinished, Qt::QueuedConnection);
    });

    if (m_mode == Mode::Keyring) {
        const SecretResult result =
            value ? co_await m_keyring->write(key, *value) : co_await m_keyring->remove(key);
        if (result.status == SecretResult::Status::Failed) {
            throw StorageError(result.error.toStdString());
        }
        co_return;
    }
    modifyFile(key, value);
}

void LocalStorage::modifyFile(const QString &key, const std::optional<QString> &value)
{
    QMap<QString, QString> map = readFile();
    if (value) {
        map.insert(key, *value);
    } else {
        map.remove(key);
    }
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it) {
        object.insert(it.key(), it.value());
    }
    // The folder is made here, so reading alone creates nothing on disk.
    ensurePrivateFolder(QFileInfo(m_filePath).absolutePath());
    replaceFile(m_filePath, QJsonDocument(object).toJson(QJsonDocument::Compact));
}
