#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

#include <stdexcept>
#include <variant>
#include <vector>

// A deployment setting that failed to parse; its text is the one line shown
// before the process stops.
class ConfigError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Deployment settings: built-in defaults, then the config file, then the
// QUINTOVA_* environment variables.
struct AppConfig
{
    QUrl apiUrl;         // backend REST API base, ends in "/api/"
    QUrl realtimeUrl;    // hosted backend project address (realtime channel)
    QString realtimeKey; // hosted backend public key
    QUrl ifoodUrl;       // iFood merchant API base
    QString ifoodClientId;
    QString ifoodClientSecret;
    QUrl deliveryMuchUrl; // Delivery Much API base
    QString appId;        // reverse-domain application identifier
    QUrl entregasUrl;     // express-delivery courier service API base
    QUrl entregasSiteUrl; // its public site
    QString storefrontDomain;
    QUrl crashUrl;        // crash-report endpoint; empty turns reporting off
    QUrl whatsappUrl;     // click-to-chat base address
    QUrl anotaaiPanelUrl; // Anota AI admin panel, integrations page
    QUrl patchUrl;        // over-the-air patch source; empty turns patches off
    QString patchKey;     // public key that signs patches

    enum class Kind
    {
        Url,
        OptionalUrl,
        Text,
        AppId
    };

    struct Entry
    {
        const char *name;
        Kind kind;
        const char *defaultValue;
        const char *description;
        std::variant<QUrl AppConfig::*, QString AppConfig::*> field;
    };

    // Every setting, in the order README lists them.
    static const std::vector<Entry> &entries();

    // Defaults < file < environment. Throws ConfigError naming the setting
    // whose value is not valid.
    static AppConfig load(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
    static AppConfig defaults();

    // "$XDG_CONFIG_HOME/quintova/quintova.conf", or "~/.config/..." without it.
    static QString configFilePath(const QProcessEnvironment &env);

    // The process-wide configuration (defaults until setCurrent is called).
    static const AppConfig &current();
    static void setCurrent(AppConfig config);
};
