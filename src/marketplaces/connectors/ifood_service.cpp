#include "marketplaces/connectors/ifood_service.h"

#include "core/app_config.h"
#include "core/json_reader.h"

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
