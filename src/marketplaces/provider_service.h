#pragma once

#include "core/base_service.h"
#include "core/provider.h"

#include <QList>

// The backend side of the shop's marketplace connections.
class ProviderService : public BaseService
{
public:
    using BaseService::BaseService;

    QCoro::Task<QList<Provider>> getProviders();
    QCoro::Task<Provider> update(Provider provider);
    QCoro::Task<> deleteProvider(Provider provider);
    // Asks the backend for what the sign-in form shows (in `authData`).
    QCoro::Task<Provider> authProvider(Provider provider);
    QCoro::Task<Provider> confirmAuth(Provider provider, QJsonValue data);
    // A refusal carries the body's "error_code" as the exception's code.
    QCoro::Task<Provider> createProvider(ProviderForm form);

    // iFood's sign-in form hands the authorization code as text; the others
    // hand a map, which is sent as it is.
    static QJsonObject getAuthData(ProviderEnum provider, const QJsonValue &data);
};
