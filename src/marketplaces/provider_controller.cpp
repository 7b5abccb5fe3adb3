#include "marketplaces/provider_controller.h"

#include "accounts/current_user.h"
#include "marketplaces/provider_service.h"
#include "orders/orders_state.h"

#include <QCoroTimer>
#include <QPointer>

namespace {

std::chrono::milliseconds &retryDelay()
{
    static std::chrono::milliseconds delay{5000};
    return delay;
}

// With nobody signed in the list is dropped. Otherwise a changed copy of the user goes through
// `set`, instead of an edit in place.
void putIntoUser(QList<Provider> providers)
{
    if (currentUser().value()) {
        User user = *currentUser().value();
        user.providers = std::move(providers);
        currentUser().set(user);
    }
}

} // namespace

void ProviderController::setRetryDelay(std::chrono::milliseconds delay)
{
    retryDelay() = delay;
}

QCoro::Task<> ProviderController::doGetProviders()
{
    // The controller is dropped at sign-out, possibly while this waits.
    const QPointer<ProviderController> self(this);
    setLoading(true);
    for (;;) {
        try {
            ProviderService service;
            QList<Provider> providers = co_await service.getProviders();
            if (!self) {
                co_return;
            }
            putIntoUser(std::move(providers));
            break;
        } catch (const std::exception &) {
        }
        if (!self) {
            co_return;
        }
        co_await QCoro::sleepFor(retryDelay());
        if (!self) {
            co_return;
        }
    }
    self->setLoading(false);
}

QCoro::Task<Provider> ProviderController::createFlow(ProviderForm form)
{
    // The service lives in the coroutine's frame, so it lasts until the awaited reply has arrived.
    ProviderService service;
    co_return co_await service.createProvider(std::move(form));
}

QCoro::Task<Provider> ProviderController::authFlow(Provider provider)
{
    ProviderService service;
    co_return co_await service.authProvider(std::move(provider));
}

QCoro::Task<Provider> ProviderController::confirmFlow(Provider provider, QJsonValue data)
{
    ProviderService service;
    co_return co_await service.confirmAuth(std::move(provider), std::move(data));
}

QCoro::Task<> ProviderController::deleteFlow(Provider provider)
{
    ProviderService service;
    co_await service.deleteProvider(provider);
    // Reached only once the backend has confirmed the removal; an exception from the line above
    // skips it.
    publishWithoutProvider(provider.id);
}

QCoro::Task<std::optional<Provider>> ProviderController::doCreateProvider(ProviderForm form)
{
    std::function<QCoro::Task<Provider>()> call = [form] { return createFlow(form); };
    CallOptions options{QStringLiteral("Criando Conexão, por favor aguarde..."),
                        QStringLiteral("Conexão criada com Sucesso!"), false};
    const QPointer<ProviderController> self(this);
    const std::optional<Provider> created = co_await attempt<Provider>(std::move(call), std::move(options));
    if (created && self) {
        auto reloading = self->doGetProviders(); // not waited for
    }
    co_return created;
}

QCoro::Task<std::optional<Provider>> ProviderController::doGenerateAuth(Provider provider)
{
    std::function<QCoro::Task<Provider>()> call = [provider] { return authFlow(provider); };
    CallOptions options{QStringLiteral("Carregando informações, por favor aguarde..."), std::nullopt, false};
    co_return co_await attempt<Provider>(std::move(call), std::move(options));
}

QCoro::Task<Provider> ProviderController::doConfirmAuth(Provider provider, QJsonValue data)
{
    std::function<QCoro::Task<Provider>()> call = [provider, data] { return confirmFlow(provider, data); };
    CallOptions options{QStringLiteral("Validando informações, por favor aguarde..."), std::nullopt, false};
    const QPointer<ProviderController> self(this);
    const Provider confirmed = co_await perform<Provider>(std::move(call), std::move(options));
    if (self) {
        auto reloading = self->doGetProviders(); // not waited for
        self->toasts.success(QStringLiteral("Autenticação realizada com Sucesso!"));
    }
    co_return confirmed;
}

QCoro::Task<> ProviderController::doDeletedProvider(Provider provider)
{
    std::function<QCoro::Task<>()> call = [provider] { return deleteFlow(provider); };
    CallOptions options{QStringLiteral("Removendo Conexão, por favor aguarde..."),
                        QStringLiteral("Conexão Removida com Sucesso!"), false};
    const QPointer<ProviderController> self(this);
    const bool deleted = co_await attempt(std::move(call), std::move(options));
    if (deleted && self) {
        auto reloading = self->doGetProviders(); // not waited for
    }
}
