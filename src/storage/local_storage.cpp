/*
 * Stores strings by key in the system keyring, or in a private JSON file when the keyring cannot
 * be used. The first operation probes the keyring and fixes the mode; a later call that still
 * fails after its retries moves the object to the file, and that same operation is then completed
 * there. Modifications run one at a time in the order they were asked for, through tickets, while
 * reads do not queue. Access to the file by read() and modifyFile() also holds a lock shared with
 * other processes.
 */
#include "storage/local_storage.h"

#include "core/app_config.h"
#include "core/signal_once.h"
#include "platform/keychain_secret_store.h"
#include "platform/private_files.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QPointer>
#include <QTextStream>

namespace {

// Another desk process (a second launch, a helper) may change the file at
// the same moment: every read-modify-write holds this lock.
class FileLock
{
public:
    explicit FileLock(const QString &filePath) : m_lock(filePath + QStringLiteral(".lock"))
    {
        // Waits up to ten seconds, blocking the calling thread, and then throws. The lock is
        // released when the QLockFile member is destroyed, so it lasts as long as the FileLock's
        // scope.
        if (!m_lock.tryLock(10'000)) {
            throw StorageError(
                QStringLiteral("Arquivo local em uso por outro processo: %1").arg(filePath).toStdString());
        }
    }

private:
    QLockFile m_lock;
};

LocalStorage *&overrideInstance()
{
    static LocalStorage *storage = nullptr;
    return storage;
}

} // namespace

LocalStorage::LocalStorage(std::unique_ptr<SecretStore> keyring, QString filePath, QObject *parent)
    : QObject(parent), m_keyring(std::move(keyring)), m_filePath(std::move(filePath))
{
}

LocalStorage::~LocalStorage() = default;

LocalStorage &LocalStorage::instance()
{
    // Looked up on each call, so setInstance() takes effect even after the default store exists,
    // and setting null brings the default back. The override is not owned here.
    if (overrideInstance()) {
        return *overrideInstance();
    }
    // Created on first use and never deleted, so it stays usable while other static objects are
    // being destroyed.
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
    return dataHome + QLatin1Char('/') + appId + QStringLiteral("/storage.json");
}

QCoro::Task<> LocalStorage::ensureProbe()
{
    if (m_mode != Mode::Undecided) {
        co_return;
    }
    // Another operation has started the probe and is suspended in it. Waiting for its signal keeps
    // the keyring from being probed twice.
    if (m_probing) {
        co_await signalOnce(this, &LocalStorage::probeFinished);
        co_return;
    }
    m_probing = true;
    QString failure = QStringLiteral("nenhum chaveiro configurado");
    bool usable = false;
    if (m_keyring) {
        const SecretResult probe = co_await m_keyring->read(kProbeKey);
        // NotFound counts as usable: the probe key need not exist, the keyring only has to answer.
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
    // Emitted after m_mode is set, so the operations woken by it find the mode decided.
    Q_EMIT probeFinished();
}

std::optional<QMap<QString, QString>> LocalStorage::parseFile(const QByteArray &bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return std::nullopt;
    }
    QMap<QString, QString> map;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One value that is not a string makes the whole file unreadable, rather than being
        // dropped: a later write would save the map without it.
        if (!it.value().isString()) {
            return std::nullopt;
        }
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

QMap<QString, QString> LocalStorage::readFile() const
{
    QFile file(m_filePath);
    // A missing, unopenable or malformed file reads as empty here. Unlike loadFile(), this takes
    // nothing out of place, so it fits a const method.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return parseFile(file.readAll()).value_or(QMap<QString, QString>());
}

// Callers hold the FileLock, since this may move the file aside. It takes no lock itself: a second
// one on the same path would wait for the first.
QMap<QString, QString> LocalStorage::loadFile()
{
    QFile file(m_filePath);
    if (!file.exists()) {
        return {};
    }
    std::optional<QMap<QString, QString>> map;
    if (file.open(QIODevice::ReadOnly)) {
        map = parseFile(file.readAll());
        file.close();
    }
    if (map) {
        return *map;
    }
    // Whatever it held (a session, printers, settings) stays on disk for
    // whoever looks into it; the desk goes on with an empty store.
    const QString aside = m_filePath + QStringLiteral(".corrupt-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'"));
    // If the move fails, the error goes to the caller. Returning an empty map instead would let
    // modifyFile() overwrite the contents that were to be kept.
    try {
        PrivateFiles::moveFile(m_filePath, aside);
    } catch (const PrivateFiles::Error &error) {
        throw StorageError(error.what());
    }
    QTextStream(stdout) << "Arquivo local ilegível, guardado em " << aside << " e substituído por um vazio"
                        << Qt::endl;
    return {};
}

// Reached only in Keyring mode, which ensureProbe() sets only when m_keyring exists. The key and
// value are taken by value because they must outlive the suspensions.
QCoro::Task<SecretResult> LocalStorage::askKeyring(KeyringCall call, QString key, QString value)
{
    const QPointer<LocalStorage> self(this);
    for (int attempt = 0;; ++attempt) {
        SecretResult result;
        if (call == KeyringCall::Read) {
            result = co_await m_keyring->read(key);
        } else if (call == KeyringCall::Write) {
            result = co_await m_keyring->write(key, value);
        } else {
            result = co_await m_keyring->remove(key);
        }
        // The list holds the waits between attempts, so two entries allow up to three calls.
        // NotFound is an answer and is not retried. The check on self comes first, since
        // m_keyringRetries is gone if the store was destroyed during the call.
        if (!self || result.status != SecretResult::Status::Failed || attempt >= m_keyringRetries.size()) {
            co_return result;
        }
        const std::chrono::milliseconds wait = m_keyringRetries.at(attempt);
        QTextStream(stdout) << "Chaveiro recusou "
                            << (call == KeyringCall::Read    ? "ler"
                                : call == KeyringCall::Write ? "gravar"
                                                             : "apagar")
                            << " \"" << key << "\": " << result.error << "; nova tentativa em "
                            << wait.count() << " ms" << Qt::endl;
        co_await QCoro::sleepFor(wait);
        if (!self) {
            co_return result;
        }
    }
}

void LocalStorage::leaveKeyring(const QString &failure)
{
    // Several operations can fail on the keyring at about the same time; only the first one logs
    // and switches. Nothing here switches back to the keyring afterwards.
    if (m_mode != Mode::Keyring) {
        return;
    }
    QTextStream(stdout) << "Chaveiro indisponível, usando arquivo local: " << failure << Qt::endl;
    m_mode = Mode::File;
}

QCoro::Task<std::optional<QString>> LocalStorage::read(QString key)
{
    co_await ensureProbe();
    if (m_mode == Mode::Keyring) {
        const SecretResult result = co_await askKeyring(KeyringCall::Read, key, QString());
        switch (result.status) {
        case SecretResult::Status::Ok:
            co_return result.value;
        case SecretResult::Status::NotFound:
            co_return std::nullopt;
        case SecretResult::Status::Failed:
            // Leaves the switch and goes on to the file below, so the caller gets the file's
            // answer and not the keyring's error.
            leaveKeyring(result.error);
            break;
        }
    }
    QMap<QString, QString> map;
    // Without a file there is nothing to lock, and its folder, where the lock file would go, may
    // not exist yet.
    if (QFileInfo::exists(m_filePath)) {
        const FileLock lock(m_filePath);
        map = loadFile();
    }
    const auto it = map.constFind(key);
    if (it != map.constEnd()) {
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
    // Taken before the first suspension, so the order of the calls is the order of the
    // modifications. If tickets 4 and 5 wait while 3 is served, the end of 3 raises m_serving to 4
    // and only ticket 4 proceeds.
    const quint64 ticket = m_nextTicket++;
    co_await ensureProbe();
    // A loop, because the signal wakes all waiters and those whose turn has not come must wait
    // again.
    while (m_serving != ticket) {
        co_await signalOnce(this, &LocalStorage::modificationFinished);
    }
    // Whether this one succeeds or fails, the next one starts after it;
    // waiters are woken from the event loop, not from inside this frame.
    auto next = qScopeGuard([this] {
        ++m_serving;
        QMetaObject::invokeMethod(this, &LocalStorage::modificationFinished, Qt::QueuedConnection);
    });

    if (m_mode == Mode::Keyring) {
        // Awaited in separate statements: a conditional expression with an
        // await on each side destroys the result before it is read (GCC 12).
        SecretResult result;
        if (value) {
            result = co_await askKeyring(KeyringCall::Write, key, *value);
        } else {
            result = co_await askKeyring(KeyringCall::Remove, key, QString());
        }
        if (result.status != SecretResult::Status::Failed) {
            co_return;
        }
        leaveKeyring(result.error);
    }
    // There is no suspension from here on. An exception from the file reaches the caller through
    // the task, and the guard above still lets the next ticket in.
    modifyFile(key, value);
}

void LocalStorage::modifyFile(const QString &key, const std::optional<QString> &value)
{
    try {
        // The folder has to exist before the lock is taken, because the lock file is created in
        // it.
        PrivateFiles::ensureFolder(QFileInfo(m_filePath).absolutePath());
    } catch (const PrivateFiles::Error &error) {
        throw StorageError(error.what());
    }
    const FileLock lock(m_filePath);
    // Read again under the lock, so keys another process wrote since the last access are kept when
    // the whole map is written back.
    QMap<QString, QString> map = loadFile();
    if (value) {
        map.insert(key, *value);
    } else {
        map.remove(key);
    }
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it) {
        object.insert(it.key(), it.value());
    }
    try {
        // Still under the lock, which is released only when this method returns or throws.
        PrivateFiles::replaceFile(m_filePath, QJsonDocument(object).toJson(QJsonDocument::Compact));
    } catch (const PrivateFiles::Error &error) {
        throw StorageError(error.what());
    }
}
