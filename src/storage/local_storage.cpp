/*
 * Keeps string values by key in the system keyring or, when that can't be used, in one JSON file.
 * The first operation probes the keyring and fixes m_mode; operations that arrive meanwhile wait
 * for probeFinished. Reads then go straight to the chosen store, while write() and remove() both
 * pass through modify(), which runs them one at a time in the order they were called. Failures of
 * the keyring, or of writing the file, reach the caller as StorageError.
 */
#include "storage/local_storage.h"

#include "core/app_config.h"
#include "platform/keychain_secret_store.h"
#include "platform/private_files.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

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
    // Checked on each call, so setInstance() takes effect even after the default storage was
    // built.
    if (overrideInstance()) {
        return *overrideInstance();
    }
    // Built on the first call that finds no override and never deleted, so it stays usable while
    // other statics are torn down.
    static LocalStorage *storage = [] {
        const QString appId = AppConfig::current().appId;
        return new LocalStorage(std::make_unique<KeychainSecretStore>(appId),
                                defaultFilePath(QProcessEnvironment::systemEnvironment(), appId));
    }();
    return *storage;
}

void LocalStorage::setInstance(LocalStorage *storage)
{
    // Only the pointer is kept: the caller still owns the object and must keep it alive while it
    // is set. Null brings back the default storage.
    overrideInstance() = storage;
}

QString LocalStorage::defaultFilePath(const QProcessEnvironment &env, const QString &appId)
{
    // An empty XDG_DATA_HOME counts as unset, as the XDG rules say; taking it
    // would put the file at the root of the file system.
    QString dataHome = env.value(QStringLiteral("XDG_DATA_HOME"));
    if (dataHome.isEmpty()) {
        // With HOME=/home/user and an appId of "desk", the result is
        // /home/user/.local/share/desk/storage.json.
        dataHome = env.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share");
    }
    return dataHome + QLatin1Char('/') + appId + QStringLiteral("/storage.json");
}

QCoro::Task<> LocalStorage::ensureProbe()
{
    if (m_mode != Mode::Undecided) {
        co_return;
    }
    if (m_probing) {
        // Another caller's probe is under way. Its m_mode is set before the signal goes out, so
        // this caller resumes with the store decided.
        co_await qCoro(this, &LocalStorage::probeFinished);
        co_return;
    }
    m_probing = true;
    QString failure = QStringLiteral("nenhum chaveiro configurado");
    bool usable = false;
    if (m_keyring) {
        const SecretResult probe = co_await m_keyring->read(kProbeKey);
        // The probe key needn't exist: NotFound still shows that the keyring answers, and only
        // Failed rules it out.
        usable = probe.status != SecretResult::Status::Failed;
        failure = probe.error;
    }
    if (usable) {
        // The choice holds from here on. A keyring that fails later makes the operation throw; it
        // doesn't switch to the file.
        m_mode = Mode::Keyring;
    } else {
        QTextStream(stdout) << "Chaveiro indisponível, usando arquivo local: " << failure << Qt::endl;
        m_mode = Mode::File;
    }
    m_probing = false;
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
        // One value that isn't a string makes the whole file count as empty, like a missing file
        // or one that doesn't parse.
        if (!it.value().isString()) {
            return {};
        }
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

// The key is taken by value because the coroutine outlives the call expression and must own it
// across each co_await. Reads take no ticket, so one made while a write waits its turn can still
// answer the old value; await the write first to see its result.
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
    // nullopt means delete; an empty string passed to write() is still a value.
    co_await modify(std::move(key), std::nullopt);
}

QCoro::Task<> LocalStorage::modify(QString key, std::optional<QString> value)
{
    // Taken before the first suspension, so tickets follow the order of the calls even when
    // several wait for the probe.
    const quint64 ticket = m_nextTicket++;
    co_await ensureProbe();
    // The signal wakes every waiter, so each one tests again. While ticket 4 is served, 5 and 6
    // wait; when m_serving becomes 5, ticket 6 goes back to waiting.
    while (m_serving != ticket) {
        co_await qCoro(this, &LocalStorage::modificationFinished);
    }
    // Whether this one succeeds or fails, the next one starts after it;
    // waiters are woken from the event loop, not from inside this frame.
    auto next = qScopeGuard([this] {
        // Advanced before the signal is queued, so woken waiters compare their tickets with the
        // new number.
        ++m_serving;
        QMetaObject::invokeMethod(this, &LocalStorage::modificationFinished, Qt::QueuedConnection);
    });

    if (m_mode == Mode::Keyring) {
        const SecretResult result =
            value ? co_await m_keyring->write(key, *value) : co_await m_keyring->remove(key);
        // NotFound is no error here, so removing an absent key succeeds.
        if (result.status == SecretResult::Status::Failed) {
            throw StorageError(result.error.toStdString());
        }
        co_return;
    }
    modifyFile(key, value);
}

void LocalStorage::modifyFile(const QString &key, const std::optional<QString> &value)
{
    // The whole file is read, changed and replaced without a co_await in between, so no other
    // coroutine on this thread can slip in and have its change lost.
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
    try {
        PrivateFiles::ensureFolder(QFileInfo(m_filePath).absolutePath());
        PrivateFiles::replaceFile(m_filePath, QJsonDocument(object).toJson(QJsonDocument::Compact));
    } catch (const PrivateFiles::Error &error) {
        // Converted so that callers handle one error type whichever store is in use.
        throw StorageError(error.what());
    }
}
