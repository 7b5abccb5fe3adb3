#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The native side of the "quintova" URL scheme: the desktop entry starts
// the desk with the URL as its first argument.
//
// URL layout: quintova://login?token=<token> — the token is percent-encoded
// and may carry options after "||" (quintova://login?token=abc%7C%7Cnotaddprovider).
namespace TokenChannel {

// The sign-in token of a "quintova:" URL; none for anything else.
std::optional<QString> tokenFromUrl(const QString &url);
// The token of the URL the process was started with (the first argument).
std::optional<QString> initialToken(const QStringList &arguments);

} // namespace TokenChannel
