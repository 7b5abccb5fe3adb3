/*
 * Sends the pause and open requests through one private coroutine, which parses the answered
 * status and shares it.
 */
#include "storefront/storefront_service.h"

#include "core/json_reader.h"

QCoro::Task<StorefrontStatus> StorefrontService::pause(bool paused)
{
    QJsonObject body;
    body.insert(QStringLiteral("paused"), paused);
    co_return co_await send(QStringLiteral("catalog/store/pause"), body);
}

QCoro::Task<StorefrontStatus> StorefrontService::openNow()
{
    co_return co_await send(QStringLiteral("catalog/store/open"), QJsonObject());
}

QCoro::Task<StorefrontStatus> StorefrontService::send(QString path, QJsonObject body)
{
    const HttpResponse response = co_await post(path, body);
    ensureStatus(response, {200});
    const QJsonObject json = JsonRead::object(response.requireJson(), QStringLiteral("storefront"));
    StorefrontStatus status = StorefrontStatus::fromJson(json);
    // Comes after the status check and the parse, so an exception from either leaves the shared
    // status untouched.
    storefrontStatus().set(status);
    co_return status;
}
