#pragma once

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class JsonCursor;

namespace ProviderNs {
Q_NAMESPACE

// The marketplaces the desk knows, in picker order; the storefront is one
// too, so that every order has a marketplace.
enum class ProviderEnum
{
    ifood,
    aipede,
    deliverymuch,
    anotaai,
    uairango,
    maisdelivery,
    storefront
};
Q_ENUM_NS(ProviderEnum)

enum class ProviderStatusEnum
{
    active,
    inactive,
    expired,
    pending
};
Q_ENUM_NS(ProviderStatusEnum)

} // namespace ProviderNs

using ProviderNs::ProviderEnum;
using ProviderNs::ProviderStatusEnum;

namespace Providers {

// The wire name: the enum name exactly ("ifood", "deliverymuch", ...).
QString name(ProviderEnum provider);
// Throws JsonParseError for a text that names no marketplace.
ProviderEnum fromName(const QString &name);
QString label(ProviderEnum provider);
QString logoAsset(ProviderEnum provider);
// Every marketplace a user can connect (all but the storefront).
QList<ProviderEnum> conectaveis();

QString statusName(ProviderStatusEnum status);
ProviderStatusEnum statusFromName(const QString &name);
QString badge(ProviderStatusEnum status);
QColor color(ProviderStatusEnum status, bool darkTheme);

} // namespace Providers

// One marketplace connection of the shop.
struct Provider
{
    qint64 id = 0;
    ProviderEnum provider = ProviderEnum::ifood;
    QJsonObject authData; // owned by the backend; never written
    ProviderStatusEnum status = ProviderStatusEnum::pending;
    std::optional<QString> token;
    std::optional<QDateTime> tokenExpiration;
    std::optional<QString> refreshToken;
    bool shouldPoll = false;

    static Provider fromJson(const QJsonObject &json);
    // The same record straight from a document's bytes; `what` names the
    // value when it is not an object.
    static Provider read(JsonCursor &in, QByteArrayView what);
    // The reduced form: id (when set), provider, and the token fields present.
    QJsonObject toJson() const;

    bool operator==(const Provider &) const = default;
};

// A request to create a connection.
struct ProviderForm
{
    Provider provider;
    bool addToTeams = false;

    QJsonObject toJson() const;
};
