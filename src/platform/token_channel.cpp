/*
 * Finds the sign-in token in a launch's arguments and offers it in two ways: invokeMethod()
 * answers for the process's own start, argumentsReceived() pushes a later launch's token to the
 * handler. Both go through initialToken() and tokenFromUrl().
 */
#include "platform/token_channel.h"

#include <QUrl>
#include <QUrlQuery>

TokenChannel::TokenChannel(QStringList startArguments, QObject *parent)
    : QObject(parent), m_startArguments(std::move(startArguments))
{
}

void TokenChannel::setMethodCallHandler(Handler handler)
{
    m_handler = std::move(handler);
}

QVariant TokenChannel::invokeMethod(const QString &method) const
{
    if (method == kGetInitialToken) {
        return initialToken(m_startArguments).value_or(QString());
    }
    return {};
}

void TokenChannel::argumentsReceived(const QStringList &arguments)
{
    const auto token = initialToken(arguments);
    // Nothing is queued: a token that arrives before a handler is set is dropped.
    if (token && m_handler) {
        m_handler(kOnTokenReceived, *token);
    }
}

std::optional<QString> TokenChannel::tokenFromUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("quintova")) {
        return std::nullopt;
    }
    // Trimmed after decoding, so "token=%20" counts as none.
    const QString token =
        QUrlQuery(url).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).trimmed();
    if (token.isEmpty()) {
        return std::nullopt;
    }
    return token;
}

std::optional<QString> TokenChannel::initialToken(const QStringList &arguments)
{
    // Element 0 is the program itself.
    if (arguments.size() < 2) {
        return std::nullopt;
    }
    return tokenFromUrl(arguments.at(1));
}
