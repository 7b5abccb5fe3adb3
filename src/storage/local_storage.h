#pragma once

#include "platform/secret_store.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QProcessEnvironment>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

class StorageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The one key-value store of the desk: the desktop keyring when it answers,
// else a private JSON file. The choice is made once per process, at the
// first call.
class LocalStorage : public QObject
{
    Q_OBJECT

public:
    enum class Mode
    {
        Undecided,
        Keyring,
        File
    };

    static inline const QString kProbeKey = QStringLiteral("quintova_probe");

    LocalStorage(std::unique_ptr<SecretStore> keyring, QString filePath, QObject *parent = nullptr);
    ~LocalStorage() override;

    // The process-wide store, built on first use from the configuration.
    static LocalStorage &instance();
    // Replaces the process-wide store (tests); null restores the default.
    static void setInstance(LocalStorage *storage);

    // "{data home}/{application id}/storage.json", the data home being
    // XDG_DATA_HOME or "$HOME/.local/share".
    static QString defaultFilePath(const QProcessEnvironment &env, const QString &appId);

    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<> write(QString key, QString value);
    // Deletes the key.
    QCoro::Task<> remove(QString key);

    Mode mode() const { return m_mode; }

    // A keyring that refuses a call (no collection, its prompt cancelled or
    // impossible) is asked again after each of these waits; after the last
    // one the store goes on in the file.
    void setKeyringRetryDelays(QList<std::chrono::milliseconds> delays)
    {
        m_keyringRetries = std::move(delays);
    }
    const QString &filePath() const { return m_filePath; }

    // The file's map; empty when it is missing, unreadable, not JSON, not an
    // object or holds a value that is not a text.
    QMap<QString, QString> readFile() const;
    // The map of a file's content; none when it is not a JSON object of texts.
    static std::optional<QMap<QString, QString>> parseFile(const QByteArray &bytes);

Q_SIGNALS:
    void probeFinished();
    void modificationFinished();

private:
    QCoro::Task<> ensureProbe();
    enum class KeyringCall
    {
        Read,
        Write,
        Remove
    };
    // The keyring's answer, asked again while it fails and retries are left.
    QCoro::Task<SecretResult> askKeyring(KeyringCall call, QString key, QString value);
    void leaveKeyring(const QString &failure);
    QCoro::Task<> modify(QString key, std::optional<QString> value);
    void modifyFile(const QString &key, const std::optional<QString> &value);
    // The file's map for a read or a change; an unreadable file is first
    // moved aside. Called with the file locked.
    QMap<QString, QString> loadFile();

    std::unique_ptr<SecretStore> m_keyring;
    QString m_filePath;
    Mode m_mode = Mode::Undecided;
    bool m_probing = false;
    // Modifications run one at a time in call order: a ticket is taken when
    // the call is made and served when every earlier one has finished.
    quint64 m_nextTicket = 0;
    quint64 m_serving = 0;
    QList<std::chrono::milliseconds> m_keyringRetries{std::chrono::milliseconds(1000),
                                                      std::chrono::milliseconds(3000)};
};
