#include "marketplaces/connectors/ifood_service.h"

#include "core/app_config.h"
#include "core/enum_names.h"
#include "core/json_reader.h"
#include "marketplaces/provider_registry.h"

#include <QJsonArray>

namespace {

ProviderIfoodService::Clock &clockSource()
{
    static ProviderIfoodService::Clock value;
    return value;
}

} // namespace

ProviderIfoodService::ProviderIfoodService()
    : BaseService(Options{AppConfig::current().ifoodUrl.toString(), false})
{
}

void ProviderIfoodService::setClock(Clock value)
{
    clockSource() = std::move(value);
}

QDateTime ProviderIfoodService::now()
{
    return clockSource() ? clockSource()() : QDateTime::currentDateTime();
}

QCoro::Task<Provider> ProviderIfoodService::refreshToken(Provider provider)
{
    const AppConfig &config = AppConfig::current();
    FormFields fields;
    fields.append({QStringLiteral("grantType"), QStringLiteral("refresh_token")});
    fields.append({QStringLiteral("clientId"), config.ifoodClientId});
    fields.append({QStringLiteral("clientSecret"), config.ifoodClientSecret});
    fields.append(
        {QStringLiteral("refreshToken"), provider.refreshToken.value_or(provider.token.value_or(QString()))});
    const HttpResponse response =
        co_await postForm(QStringLiteral("authentication/v1.0/oauth/token"), fields);
    ensureStatus(response, {200});

    const QJsonObject body = JsonRead::object(response.requireJson(), QStringLiteral("resposta"));
    provider.token = JsonRead::requireString(body, QStringLiteral("accessToken"));
    if (const auto refresh = JsonRead::optString(body, QStringLiteral("refreshToken"))) {
        provider.refreshToken = refresh;
    }
    bool ok = false;
    const qint64 expiresIn = JsonRead::textForm(body.value(QStringLiteral("expiresIn"))).toLongLong(&ok);
    provider.tokenExpiration = now().addSecs((ok ? expiresIn : 0) - 30);
    co_return provider;
}

QCoro::Task<> ProviderIfoodService::authorize(Provider provider)
{
    const QString token = co_await ProviderRegistry::getToken(std::move(provider));
    setHeader("authorization", "Bearer " + token.toUtf8());
}

QCoro::Task<QList<Event>> ProviderIfoodService::poll(Provider provider)
{
    co_await authorize(provider);
    const HttpResponse response = co_await get(QStringLiteral("events/v1.0/events:polling"));
    ensureStatus(response, {200, 204});

    QList<Event> events;
    const QJsonValue body = response.json();
    if (!body.isArray() || body.toArray().isEmpty()) {
        co_return events;
    }
    const QJsonArray batch = body.toArray();
    QStringList ids;
    for (const QJsonValue &element : batch) {
        const QJsonObject json = element.toObject();
        ids.append(JsonRead::textForm(json.value(QStringLiteral("id"))));
        if (auto event = Event::fromIfoodEvent(json, provider)) {
            events.append(*event);
        }
    }
    co_await ack(provider, ids);
    co_return events;
}

QCoro::Task<> ProviderIfoodService::ack(Provider provider, QStringList ids)
{
    co_await authorize(provider);
    QJsonArray body;
    for (const QString &id : ids) {
        QJsonObject item;
        item.insert(QStringLiteral("id"), id);
        body.append(item);
    }
    const HttpResponse response = co_await post(QStringLiteral("events/v1.0/events/acknowledgment"), body);
    ensureStatus(response, {202});
}

QCoro::Task<QJsonObject> ProviderIfoodService::getOrder(Provider provider, Event event)
{
    co_await authorize(provider);
    const HttpResponse response = co_await get(QStringLiteral("order/v1.0/orders/") + event.orderId);
    if (response.status != 200) {
        throw defaultException(bodyMessage(response).value_or(QStringLiteral("Erro ao obter pedido")));
    }
    QJsonObject payload;
    payload.insert(QStringLiteral("data"), response.requireJson());
    payload.insert(QStringLiteral("status"), enumName(event.type));
    payload.insert(QStringLiteral("event"), event.data);
    payload.insert(QStringLiteral("provider_id"), provider.id);
    co_return payload;
}
