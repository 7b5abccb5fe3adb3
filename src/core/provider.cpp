/*
 * Maps marketplaces and connection states to wire names, labels, asset paths and colours, and
 * moves whole Provider records in and out of JSON. Both ways of reading end in Provider::read,
 * which takes members as they come and leaves it to JsonRecord::Members to choose which failure is
 * thrown. The name lookups throw JsonParseError, the type Members::check keeps, so an unknown name
 * is ranked like a value of the wrong type. Writing is narrower than reading: status, auth_data
 * and should_poll are read but not written back.
 */
#include "core/provider.h"

#include "core/enum_names.h"
#include "core/json_record.h"

namespace Providers {

QString name(ProviderEnum provider)
{
    return enumName(provider);
}

ProviderEnum fromName(const QString &name)
{
    const auto value = enumFromName<ProviderEnum>(name);
    if (!value) {
        throw JsonParseError(QStringLiteral("Marketplace desconhecido: \"%1\"").arg(name));
    }
    return *value;
}

QString label(ProviderEnum provider)
{
    switch (provider) {
    case ProviderEnum::ifood:
        return QStringLiteral("IFood");
    case ProviderEnum::aipede:
        return QStringLiteral("AiPede");
    case ProviderEnum::deliverymuch:
        return QStringLiteral("Delivery Much");
    case ProviderEnum::anotaai:
        return QStringLiteral("AnotaAI");
    case ProviderEnum::uairango:
        return QStringLiteral("UaiRango");
    case ProviderEnum::maisdelivery:
        return QStringLiteral("Mais Delivery");
    case ProviderEnum::storefront:
        return QStringLiteral("Cardápio");
    }
    // Reached only by a value outside the enumerators. With no default case, the compiler can warn
    // when a new marketplace lacks its label; without one it would show an empty text.
    return {};
}

QString logoAsset(ProviderEnum provider)
{
    switch (provider) {
    case ProviderEnum::ifood:
        return QStringLiteral("assets/images/icons/ifood.png");
    case ProviderEnum::aipede:
        return QStringLiteral("assets/images/icons/aipede.png");
    case ProviderEnum::deliverymuch:
        return QStringLiteral("assets/images/icons/delivery-much.png");
    case ProviderEnum::anotaai:
        return QStringLiteral("assets/images/icons/anota-ai.png");
    case ProviderEnum::uairango:
        return QStringLiteral("assets/images/icons/uai-rango.png");
    case ProviderEnum::maisdelivery:
        return QStringLiteral("assets/images/icons/mais-delivery.png");
    case ProviderEnum::storefront:
        return QStringLiteral("assets/images/logo.png");
    }
    return {};
}

// The list is written out by hand, so a new enumerator is not offered until it is added here.
QList<ProviderEnum> conectaveis()
{
    return {ProviderEnum::ifood,   ProviderEnum::aipede,   ProviderEnum::deliverymuch,
            ProviderEnum::anotaai, ProviderEnum::uairango, ProviderEnum::maisdelivery};
}

QString statusName(ProviderStatusEnum status)
{
    return enumName(status);
}

ProviderStatusEnum statusFromName(const QString &name)
{
    const auto value = enumFromName<ProviderStatusEnum>(name);
    if (!value) {
        throw JsonParseError(QStringLiteral("Situação de conexão desconhecida: \"%1\"").arg(name));
    }
    return *value;
}

QString badge(ProviderStatusEnum status)
{
    switch (status) {
    case ProviderStatusEnum::active:
        return QStringLiteral("Ativa");
    case ProviderStatusEnum::inactive:
        return QStringLiteral("Inativa");
    case ProviderStatusEnum::expired:
        return QStringLiteral("Expirada");
    case ProviderStatusEnum::pending:
        return QStringLiteral("Pendente");
    }
    return {};
}

QColor color(ProviderStatusEnum status, bool darkTheme)
{
    switch (status) {
    case ProviderStatusEnum::active:
        // QColor built from a single number ignores the alpha byte, so these colours are opaque.
        return QColor(darkTheme ? 0xFF4ADE80 : 0xFF1B873F);
    case ProviderStatusEnum::inactive:
        return QColor(darkTheme ? 0xFF9A9899 : 0xFF6B6869);
    case ProviderStatusEnum::expired:
        return QColor(darkTheme ? 0xFFFF6B6B : 0xFFC62828);
    case ProviderStatusEnum::pending:
        return QColor(0xFFB26A00);
    }
    return {};
}

} // namespace Providers

// Writes the object out as text and parses it again, so that both entry points follow the one set
// of rules in read, at the cost of a second pass.
Provider Provider::fromJson(const QJsonObject &json)
{
    return JsonRecord::readWhole(JsonRecord::textOf(json),
                                 [](JsonCursor &in) { return read(in, "provider"); });
}

// Ranks 0, 1 and 2 fix which failure is reported, whatever the order in the text. With {"status":
// 5, "id": "x"} the status fails first, but finish throws the failure of id, which has the lower
// rank.
Provider Provider::read(JsonCursor &in, QByteArrayView what)
{
    using namespace JsonRecord;
    Provider p;
    bool hasId = false;
    bool hasProvider = false;
    bool hasStatus = false;
    Members members(in, what);
    for (QByteArrayView key; members.next(key);) {
        if (isKey(key, "id")) {
            // Set before the value is checked: the flag says that the key came, not that its value
            // was good, so a broken id is not also taken for a missing one.
            hasId = true;
            members.check(0, [&] { p.id = requireInt(in, "id"); });
        } else if (isKey(key, "provider")) {
            hasProvider = true;
            // fromName may throw after the text has been consumed; check then rewinds and skips
            // the value, so the cursor ends past it either way.
            members.check(1, [&] { p.provider = Providers::fromName(requireString(in, "provider")); });
        } else if (isKey(key, "auth_data")) {
            // Assigned outright, so a later duplicate that is not an object resets this to empty
            // instead of leaving the earlier one.
            p.authData = optObject(in).value_or(QJsonObject());
        } else if (isKey(key, "status")) {
            hasStatus = true;
            members.check(2, [&] { p.status = Providers::statusFromName(requireString(in, "status")); });
        } else if (isKey(key, "token")) {
            p.token = optString(in);
        } else if (isKey(key, "token_expires_at")) {
            p.tokenExpiration = optDateTime(in);
        } else if (isKey(key, "refresh_token")) {
            p.refreshToken = optString(in);
        } else if (isKey(key, "should_poll")) {
            p.shouldPoll = optBool(in).value_or(false);
        } else {
            // The value of an unknown key must still be consumed, or the next member would be
            // looked for in the wrong place.
            in.skipValue();
        }
    }
    members.require(hasId, 0, "id", "um número inteiro");
    members.require(hasProvider, 1, "provider", "um texto");
    members.require(hasStatus, 2, "status", "um texto");
    // Must come before the return: after a kept failure p still holds defaults, such as ifood,
    // that would pass for real data.
    members.finish();
    return p;
}

QJsonObject Provider::toJson() const
{
    QJsonObject json;
    // Zero is the default of a record with no id yet; the key is then left out rather than sent as
    // 0.
    if (id > 0) {
        json.insert(QStringLiteral("id"), id);
    }
    json.insert(QStringLiteral("provider"), Providers::name(provider));
    // Tests presence, not content: an empty token is still written, an absent one leaves no key.
    if (token) {
        json.insert(QStringLiteral("token"), *token);
    }
    if (tokenExpiration) {
        // Converted to UTC so that the text carries its zone: 10:00 at -03:00 is written as
        // 13:00:00.000Z.
        json.insert(QStringLiteral("token_expires_at"), tokenExpiration->toUTC().toString(Qt::ISODateWithMs));
    }
    if (refreshToken) {
        json.insert(QStringLiteral("refresh_token"), *refreshToken);
    }
    return json;
}

QJsonObject ProviderForm::toJson() const
{
    QJsonObject json = provider.toJson();
    // Sits beside the connection's own keys in one flat object, and is written even when false.
    json.insert(QStringLiteral("add_to_teams"), addToTeams);
    return json;
}
