#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// The native side of the "quintova" URL scheme and its method channel. The
// desktop entry starts the desk with the URL as its first argument; a launch
// while the desk runs hands its arguments over (see SingleInstance), and a
// token among them reaches the channel's handler as "onTokenReceived".
//
// URL layout: quintova://login?token=<token> — the token is percent-encoded
// and may carry options after "||" (quintova://login?token=abc%7C%7Cnotaddprovider).
class TokenChannel : public QObject
{
    Q_OBJECT

public:
    static inline const QString kName = QStringLiteral("quintova");
    static inline const QString kGetInitialToken = QStringLiteral("getInitialToken");
    static inline const QString kOnTokenReceived = QStringLiteral("onTokenReceived");

    // A call from the native side: the method's name and its one argument.
    using Handler = std::function<void(const QString &method, const QVariant &argument)>;

    explicit TokenChannel(QStringList startArguments, QObject *parent = nullptr);

    void setMethodCallHandler(Handler handler);
    // "getInitialToken" answers the token of the URL the process was started
    // with (an empty text when there was none); anything else answers nothing.
    QVariant invokeMethod(const QString &method) const;

    // The arguments of a later launch: a token link among them is delivered
    // to the handler as "onTokenReceived"; anything else is ignored.
    void argumentsReceived(const QStringList &arguments);

    // The sign-in token of a "quintova:" URL; none for anything else.
    static std::optional<QString> tokenFromUrl(const QString &url);
    // The token of a launch's arguments (the URL is the first argument).
    static std::optional<QString> initialToken(const QStringList &arguments);

private:
    QStringList m_startArguments;
    Handler m_handler;
};
