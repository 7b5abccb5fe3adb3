#pragma once

#include "core/base_service.h"
#include "marketplaces/provider.h"

#include <QDateTime>
#include <functional>

// The desk's client of the iFood merchant API.
class ProviderIfoodService : public BaseService
{
public:
    ProviderIfoodService();

    // Exchanges the connection's refresh token (or its token when it has
    // none) for a new access token; the expiry is kept 30 s short of the
    // token's lifetime.
    QCoro::Task<Provider> refreshToken(Provider provider);

    // The clock the expiry is computed with (tests fix it).
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);
    static QDateTime now();
};
