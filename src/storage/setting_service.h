#pragma once

#include "core/base_service.h"
#include "storage/setting.h"

class SettingService : public BaseService
{
public:
    using BaseService::BaseService;

    // GET "settings" with the platform and this build's version.
    QCoro::Task<Setting> getSettings();
};
