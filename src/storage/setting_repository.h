#pragma once

#include "storage/setting.h"

#include <QCoroTask>

#include <optional>

class LocalStorage;

// Keeps the settings record under "setting" and publishes it in settings().
class SettingRepository
{
public:
    explicit SettingRepository(LocalStorage *storage = nullptr);

    QCoro::Task<Setting> getSettingData() const;
    QCoro::Task<> setSettingData(std::optional<Setting> setting) const;
    // The backend decides the links and update flags; the desk's own
    // preferences survive every refresh.
    QCoro::Task<Setting> fetchSettingsFromServer();

    QCoro::Task<> savePendingInstallerPath(QString path);
    // Removes an installer that an update left behind, then forgets it.
    QCoro::Task<> cleanupPendingInstaller();

private:
    LocalStorage &storage() const;

    LocalStorage *m_storage;
};
