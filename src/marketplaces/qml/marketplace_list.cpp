/*
 * Hands QML plain values from the provider registry: a list of maps for the connectable
 * marketplaces, and lookups by name whose result is an empty string when the name is not known.
 */
#include "marketplace_list.h"

#include "core/provider.h"

#include <QVariantMap>

namespace {

std::optional<ProviderEnum> known(const QString &name)
{
    // Any std::exception from fromName ends here as nullopt, so label and logo test a result and
    // let no exception out to QML.
    try {
        return Providers::fromName(name);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

QVariantList MarketplaceList::conectaveis()
{
    QVariantList list;
    for (const ProviderEnum provider : Providers::conectaveis()) {
        QVariantMap entry;
        entry.insert(QStringLiteral("value"), Providers::name(provider));
        entry.insert(QStringLiteral("label"), Providers::label(provider));
        entry.insert(QStringLiteral("logo"), Providers::logoAsset(provider));
        list.append(entry);
    }
    return list;
}

QString MarketplaceList::label(const QString &name)
{
    const auto provider = known(name);
    return provider ? Providers::label(*provider) : QString();
}

QString MarketplaceList::logo(const QString &name)
{
    const auto provider = known(name);
    return provider ? Providers::logoAsset(*provider) : QString();
}
