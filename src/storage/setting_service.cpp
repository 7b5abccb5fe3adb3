/*
 * Asks the backend for the settings and turns a 200 answer into a Setting whose desk preferences
 * are mere defaults, left for the caller to fill in.
 */
#include "storage/setting_service.h"

#include "storage/app_state.h"

QCoro::Task<Setting> SettingService::getSettings()
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("platform"), QStringLiteral("linux"));
    query.addQueryItem(QStringLiteral("version"), device().value().packageInfo.versionWithBuild());
    const HttpResponse response = co_await get(QStringLiteral("settings"), query);
    ensureStatus(response, {200});
    co_return Setting::fromApiJson(response.requireJson().toObject());
}
