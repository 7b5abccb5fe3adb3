/*
 * Turns user JSON from the backend or the storage into a User and back, and answers simple
 * questions about the result. User::fromJson reads the required members strictly, so one bad
 * member throws and no half-read user gets out. It then hands the same object to
 * RealtimeToken::fromJson, which gives none when there is no token. In the other direction toJson
 * builds ordered text, and toJsonObject parses that text again.
 */
#include "accounts/user.h"

#include "core/json_reader.h"
#include "core/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>

std::optional<RealtimeToken> RealtimeToken::fromJson(const QJsonObject &json)
{
    const std::optional<QString> token = JsonRead::optString(json, QStringLiteral("realtime_token"));
    if (!token || token->isEmpty()) {
        return std::nullopt;
    }
    RealtimeToken realtime{*token, std::nullopt};
    const QJsonValue expires = json.value(QStringLiteral("realtime_token_expires_at"));
    // The range is tested in the negative so that NaN, for which both comparisons are false, is
    // refused too.
    const auto fromSeconds = [](double seconds) -> std::optional<QDateTime> {
        // Beyond year 9999 (or before 1970) it is no date the desk can use.
        if (!(seconds > 0 && seconds < 253402300800.0)) {
            return std::nullopt;
        }
        return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC);
    };
    if (expires.isDouble()) {
        realtime.expiresAt = fromSeconds(expires.toDouble());
    } else if (expires.isString()) {
        bool numeric = false;
        // The number is tried first: "1700000000" counts as seconds, while "2023-11-14T22:13:20Z"
        // fails here and goes on to the date parser.
        const double seconds = expires.toString().toDouble(&numeric);
        if (numeric) {
            realtime.expiresAt = fromSeconds(seconds);
        } else {
            const QDateTime at = QDateTime::fromString(expires.toString(), Qt::ISODateWithMs);
            if (at.isValid()) {
                // A text with an offset is converted: "2024-05-01T12:00:00-03:00" is kept as 15:00
                // UTC.
                realtime.expiresAt = at.toUTC();
            }
        }
    }
    return realtime;
}

User User::fromJson(const QJsonObject &json)
{
    using namespace JsonRead;
    User user;
    user.id = requireInt(json, QStringLiteral("id"));
    user.name = requireString(json, QStringLiteral("name"));
    user.email = requireString(json, QStringLiteral("email"));
    user.deviceToken = optString(json, QStringLiteral("device_token"));
    user.apiToken = optString(json, QStringLiteral("api_token"));

    const QJsonValue providers = json.value(QStringLiteral("providers"));
    if (providers.isArray()) {
        for (const QJsonValue &provider : providers.toArray()) {
            user.providers.append(Provider::fromJson(object(provider, QStringLiteral("providers"))));
        }
    } else if (!providers.isUndefined() && !providers.isNull()) {
        // A missing or null list leaves providers empty; a value of another type stops the whole
        // read.
        throw JsonParseError(QStringLiteral("Campo \"providers\" ausente ou inválido (esperado uma lista)"));
    }

    user.entregasExpressasActive = optBool(json, QStringLiteral("entregas_expressas_active"), false);
    user.entregasExpressasToken = optString(json, QStringLiteral("entregas_expressas_token"));

    const QString roleName = requireString(json, QStringLiteral("role"));
    const auto role = Roles::fromName(roleName);
    if (!role) {
        throw JsonParseError(QStringLiteral("Campo \"role\" inválido: \"%1\"").arg(roleName));
    }
    user.role = *role;

    user.funcaoId = optInt(json, QStringLiteral("role_id"));
    if (!user.funcaoId) {
        // A missing "pivot" becomes an empty object here, so it needs no check of its own.
        user.funcaoId = optInt(json.value(QStringLiteral("pivot")).toObject(), QStringLiteral("role_id"));
    }

    const QJsonValue permissions = json.value(QStringLiteral("permissions"));
    // An empty array is kept as it is, with no keys. The role's defaults stand in only when the
    // value is no array, so the role must be read before this.
    user.permissions =
        permissions.isArray() ? textList(permissions.toArray()) : Permissoes::defaultsFor(user.role);
    user.realtime = RealtimeToken::fromJson(json);
    return user;
}

// Providers, funcaoId and realtime are not written, so a user read back from this text has them
// empty.
QByteArray User::toJson() const
{
    OrderedJson members;
    if (id > 0) {
        members.append({"id", id});
    }
    members.append({"name", name});
    members.append({"email", email});
    if (deviceToken) {
        members.append({"device_token", *deviceToken});
    }
    if (password) {
        members.append({"password", *password});
    }
    if (apiToken) {
        members.append({"api_token", *apiToken});
    }
    members.append({"entregas_expressas_active", entregasExpressasActive});
    // Written as null when there is none, whereas the device and API tokens drop their key.
    members.append({"entregas_expressas_token", entregasExpressasToken ? QJsonValue(*entregasExpressasToken)
                                                                       : QJsonValue(QJsonValue::Null)});
    members.append({"role", Roles::name(role)});
    members.append({"permissions", QJsonArray::fromStringList(permissions)});
    return writeOrderedJson(members);
}

QJsonObject User::toJsonObject() const
{
    // QJsonObject sorts its keys, so the fixed order holds only for the bytes of toJson.
    return QJsonDocument::fromJson(toJson()).object();
}

bool User::pode(Permissao permission) const
{
    if (role == RoleEnum::user || role == RoleEnum::admin) {
        return true;
    }
    return permissions.contains(Permissoes::key(permission));
}

QString User::getFirstName() const
{
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    return blank < 0 ? name : name.left(blank);
}

bool User::hasExpiredProviders() const
{
    return std::any_of(providers.begin(), providers.end(),
                       [](const Provider &p) { return p.status == ProviderStatusEnum::expired; });
}
