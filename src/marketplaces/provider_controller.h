#pragma once

#include "core/base_controller.h"
#include "core/provider.h"

#include <QJsonValue>

#include <chrono>
#include <optional>

// The connections page's controller: list, create, authenticate and remove
// the shop's marketplace connections.
class ProviderController : public BaseController
{
    Q_OBJECT

public:
    using BaseController::BaseController;

    // Loads the connections into the current user, trying again every 5 s
    // until the list arrives (the page stays loading meanwhile).
    QCoro::Task<> doGetProviders();
    QCoro::Task<std::optional<Provider>> doCreateProvider(ProviderForm form);
    QCoro::Task<std::optional<Provider>> doGenerateAuth(Provider provider);
    // Passes a failure on (the sign-in dialog stays open).
    QCoro::Task<Provider> doConfirmAuth(Provider provider, QJsonValue data);
    QCoro::Task<> doDeletedProvider(Provider provider);

    // The wait before loading the list again (tests shorten it).
    static void setRetryDelay(std::chrono::milliseconds delay);

private:
    static QCoro::Task<Provider> createFlow(ProviderForm form);
    static QCoro::Task<Provider> authFlow(Provider provider);
    static QCoro::Task<Provider> confirmFlow(Provider provider, QJsonValue data);
    static QCoro::Task<> deleteFlow(Provider provider);
};
