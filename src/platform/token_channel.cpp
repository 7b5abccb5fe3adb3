#include "platform/token_channel.h"

#include <QUrl>
#include <QUrlQuery>

namespace TokenChannel {

std::optional<QString> tokenFromUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("quintova")) {
        return std::nullopt;
    }
    const QString token =
        QUrlQuery(url).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).trimmed();
    if (token.isEmpty()) {
        return std::nullopt;
    }
    return token;
}

std::optional<QString> initialToken(const QStringList &arguments)
{
    if (arguments.size() < 2) {
        return std::nullopt;
    }
    return tokenFromUrl(arguments.at(1));
}

} // namespace TokenChannel
