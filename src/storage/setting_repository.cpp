/*
 * Moves the settings record between the key-value store, the backend and the shared settings()
 * value. A fetch first loads the stored record, then asks the backend, lays the desk's preferences
 * over the answer and saves the merged record. The same store also remembers the path of a pending
 * installer until cleanup deletes that file and its key.
 */
#include "storage/setting_repository.h"

#include "storage/app_state.h"
#include "storage/local_storage.h"
#include "storage/setting_service.h"

#include <QFile>
#include <QJsonDocument>

namespace {
const QString kSettingKey = QStringLiteral("setting");
const QString kPendingInstallerKey = QStringLiteral("pending_installer_path");
} // namespace

SettingRepository::SettingRepository(LocalStorage *storage) : m_storage(storage) {}

// A null pointer means the process-wide store. It is looked up at each call, so a store swapped in
// by setInstance is picked up.
LocalStorage &SettingRepository::storage() const
{
    return m_storage ? *m_storage : LocalStorage::instance();
}

QCoro::Task<Setting> SettingRepository::getSettingData() const
{
    const std::optional<QString> stored = co_await storage().read(kSettingKey);
    if (stored) {
        const QJsonDocument doc = QJsonDocument::fromJson(stored->toUtf8());
        // A stored text that is not an object is someone else's; keep what we have.
        if (doc.isObject()) {
            settings().set(Setting::fromJson(doc.object()));
        }
    }
    // With nothing usable stored, this is whatever settings() already held, not a fresh default.
    co_return settings().value();
}

QCoro::Task<> SettingRepository::setSettingData(std::optional<Setting> setting) const
{
    if (setting) {
        // Stored before it is published: if the write throws, settings() keeps its old value.
        co_await storage().write(kSettingKey, QString::fromUtf8(setting->toJson()));
        settings().set(*setting);
    } else {
        co_await storage().remove(kSettingKey);
        settings().set(Setting{});
    }
}

QCoro::Task<Setting> SettingRepository::fetchSettingsFromServer()
{
    // A repository is often a temporary: keep a copy for after the waits.
    const SettingRepository self = *this;
    const Setting current = co_await self.getSettingData();
    SettingService service;
    Setting fresh = co_await service.getSettings();
    fresh.autoPrinter = current.autoPrinter;
    fresh.soundEnabled = current.soundEnabled;
    fresh.orderPopup = current.orderPopup;
    co_await self.setSettingData(fresh);
    co_return fresh;
}

QCoro::Task<> SettingRepository::savePendingInstallerPath(QString path)
{
    co_await storage().write(kPendingInstallerKey, path);
}

QCoro::Task<> SettingRepository::cleanupPendingInstaller()
{
    // Taken before the first wait, so nothing after it touches this repository, which may be a
    // temporary.
    LocalStorage &store = storage();
    const std::optional<QString> path = co_await store.read(kPendingInstallerKey);
    if (!path) {
        co_return;
    }
    if (!path->isEmpty() && QFile::exists(*path)) {
        QFile::remove(*path); // a failure here is not worth stopping the start for
    }
    // The key goes even when the file was absent or could not be deleted, so the same path is not
    // tried again at the next start.
    co_await store.remove(kPendingInstallerKey);
}
