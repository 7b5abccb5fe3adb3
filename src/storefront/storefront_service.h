#pragma once

#include "core/base_service.h"
#include "core/storefront_status.h"

// The storefront's open and pause requests; the answered status replaces the shared one.
class StorefrontService : public BaseService
{
public:
    using BaseService::BaseService;

    // {"paused": true} closes the storefront by hand, false reopens it.
    QCoro::Task<StorefrontStatus> pause(bool paused);
    // Opens a storefront that is closed outside its hours.
    QCoro::Task<StorefrontStatus> openNow();

private:
    QCoro::Task<StorefrontStatus> send(QString path, QJsonObject body);
};
