/*
 * Turns operations on connections into HTTP requests to the backend's `providers` resource and
 * reads the replies back as `Provider` values. Each method awaits its request, checks the status
 * and only then parses the body, so an error body is not taken for a connection. Callers should go
 * on with the returned `Provider`, which is built from the reply and not from the argument.
 */
#include "marketplaces/provider_service.h"

#include "core/json_reader.h"

#include <QJsonArray>

namespace {

Provider providerFrom(const HttpResponse &response)
{
    return Provider::fromJson(JsonRead::object(response.requireJson(), QStringLiteral("resposta")));
}

// Id 7 with "/authenticate" gives "providers/7/authenticate"; with the default suffix,
// "providers/7".
QString idPath(const Provider &provider, const char *suffix = "")
{
    return QStringLiteral("providers/%1%2").arg(provider.id).arg(QLatin1String(suffix));
}

} // namespace

// A value of the wrong kind raises no error here: Qt's conversions turn it into an empty text for
// iFood and an empty object for the others.
QJsonObject ProviderService::getAuthData(ProviderEnum provider, const QJsonValue &data)
{
    if (provider == ProviderEnum::ifood) {
        QJsonObject code;
        code.insert(QStringLiteral("code"), data.toString());
        return code;
    }
    return data.toObject();
}

QCoro::Task<QList<Provider>> ProviderService::getProviders()
{
    const HttpResponse response = co_await get(QStringLiteral("providers"));
    ensureStatus(response, {200});
    const QJsonValue body = response.requireJson();
    if (!body.isArray()) {
        throw JsonParseError(QStringLiteral("Lista de conexões inválida"));
    }
    QList<Provider> providers;
    // An exception from one entry abandons the whole list, so callers never receive part of it.
    for (const QJsonValue &item : body.toArray()) {
        providers.append(Provider::fromJson(JsonRead::object(item, QStringLiteral("providers"))));
    }
    co_return providers;
}

QCoro::Task<Provider> ProviderService::update(Provider provider)
{
    const HttpResponse response = co_await patch(idPath(provider), provider.toJson());
    ensureStatus(response, {200});
    co_return providerFrom(response);
}

QCoro::Task<> ProviderService::deleteProvider(Provider provider)
{
    // Only the status counts; the reply's body is not read.
    const HttpResponse response = co_await deleteResource(idPath(provider));
    ensureStatus(response, {200});
}

QCoro::Task<Provider> ProviderService::authProvider(Provider provider)
{
    const HttpResponse response = co_await post(idPath(provider, "/reauthenticate"), provider.toJson());
    ensureStatus(response, {200});
    co_return providerFrom(response);
}

QCoro::Task<Provider> ProviderService::confirmAuth(Provider provider, QJsonValue data)
{
    const QJsonObject body = getAuthData(provider.provider, data);
    const HttpResponse response = co_await post(idPath(provider, "/authenticate"), body);
    ensureStatus(response, {200});
    co_return providerFrom(response);
}

QCoro::Task<Provider> ProviderService::createProvider(ProviderForm form)
{
    const HttpResponse response = co_await post(QStringLiteral("providers"), form.toJson());
    // Creation must answer 201, unlike the other calls, which expect 200.
    ensureStatus(response, {201}, true);
    co_return providerFrom(response);
}
