#include "marketplaces/provider_registry.h"

#include "accounts/current_user.h"
#include "marketplaces/connectors/ifood_service.h"
#include "marketplaces/provider_service.h"

#include <QCoroSignal>
#include <QHash>

#include <memory>
#include <stdexcept>

namespace {

// One refresh in flight for a connection; later callers wait for it.
class PendingRefresh : public QObject
{
    Q_OBJECT

public:
    std::optional<Provider> result;
    std::exception_ptr error;

Q_SIGNALS:
    void finished();
};

QHash<qint64, std::shared_ptr<PendingRefresh>> &pending()
{
    static QHash<qint64, std::shared_ptr<PendingRefresh>> map;
    return map;
}

bool usable(const Provider &provider)
{
    return provider.token && !provider.token->isEmpty() && provider.tokenExpiration &&
           *provider.tokenExpiration >= ProviderIfoodService::now().addSecs(-30);
}

// The user's copy may have been refreshed since the caller took its own.
Provider freshest(Provider provider)
{
    if (const auto &user = currentUser().value()) {
        for (const Provider &mine : user->providers) {
            if (mine.id == provider.id && usable(mine) &&
                (!usable(provider) || *mine.tokenExpiration > *provider.tokenExpiration)) {
                return mine;
            }
        }
    }
    return provider;
}

void replaceInUser(const Provider &refreshed)
{
    if (!currentUser().value()) {
        return;
    }
    User user = *currentUser().value();
    user.providers.removeIf([&](const Provider &p) { return p.id == refreshed.id; });
    user.providers.append(refreshed);
    currentUser().set(user);
}

QCoro::Task<> storeInBackground(Provider provider)
{
    try {
        ProviderService service;
        co_await service.update(std::move(provider));
    } catch (const std::exception &) {
    }
}

} // namespace

namespace ProviderRegistry {

QCoro::Task<Provider> refreshToken(Provider provider)
{
    if (provider.provider != ProviderEnum::ifood) {
        co_return provider;
    }
    ProviderIfoodService connector;
    const Provider refreshed = co_await connector.refreshToken(std::move(provider));
    auto storing = storeInBackground(refreshed); // not waited for
    co_return refreshed;
}

QCoro::Task<QString> getToken(Provider provider)
{
    provider = freshest(std::move(provider));
    if (usable(provider)) {
        co_return *provider.token;
    }
    if (provider.provider != ProviderEnum::ifood) {
        throw std::runtime_error("Conexão sem token válido: " +
                                 Providers::label(provider.provider).toStdString());
    }

    const qint64 id = provider.id;
    // A plain local, not an if-declaration: it must live across the wait.
    const std::shared_ptr<PendingRefresh> shared = pending().value(id);
    if (shared) {
        co_await qCoro(shared.get(), &PendingRefresh::finished);
        if (shared->error) {
            std::rethrow_exception(shared->error);
        }
        const QString token = shared->result->token.value_or(QString());
        co_return token;
    }

    auto mine = std::make_shared<PendingRefresh>();
    pending().insert(id, mine);
    try {
        mine->result = co_await refreshToken(provider);
        replaceInUser(*mine->result);
    } catch (...) {
        mine->error = std::current_exception();
    }
    pending().remove(id);
    Q_EMIT mine->finished();
    if (mine->error) {
        std::rethrow_exception(mine->error);
    }
    // Return a local copy: GCC 12 moves from the expression of a co_return,
    // which would empty the result that waiters still read.
    const QString token = mine->result->token.value_or(QString());
    co_return token;
}

QCoro::Task<> updateProviders()
{
    try {
        ProviderService service;
        const QList<Provider> providers = co_await service.getProviders();
        if (currentUser().value()) {
            User user = *currentUser().value();
            user.providers = providers;
            currentUser().set(user);
        }
    } catch (const std::exception &) {
    }
}

} // namespace ProviderRegistry

#include "provider_registry.moc"
