/*
 * Settles the desk's deployment settings from three layers: built-in defaults, a config file and
 * the process environment, the environment winning. One table ties each setting's name to its
 * kind, default text and member, and the other functions walk or search that table instead of
 * naming settings themselves. Values from all three layers pass through the same parsing, which
 * throws ConfigError with a message in Portuguese on bad input. Loading returns a plain value and
 * publishes nothing; a separate call puts it in the process-wide slot that readers share.
 */
#include "core/app_config.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <map>

namespace {

using Kind = AppConfig::Kind;

// Holds the shared slot behind current() and setCurrent(). It is filled with the defaults on first
// use, so reading it before anything was set still gives a complete configuration.
AppConfig &currentConfig()
{
    static AppConfig config = AppConfig::defaults();
    return config;
}

// Base addresses are joined with relative paths, so they must end in "/".
bool isBaseAddress(const char *name)
{
    // Only these names get the closing slash. Other addresses, such as QUINTOVA_REALTIME_URL, keep
    // their path as written.
    static const QStringList bases{"QUINTOVA_API_URL", "QUINTOVA_IFOOD_URL", "QUINTOVA_DELIVERYMUCH_URL",
                                   "QUINTOVA_ENTREGAS_URL", "QUINTOVA_WHATSAPP_URL"};
    return bases.contains(QLatin1String(name));
}

QUrl parseAddress(const char *name, const QString &value, bool optional)
{
    // An empty optional address becomes an empty QUrl, which means the feature is off; for a
    // required one, empty text falls through to the checks and throws.
    if (value.isEmpty() && optional) {
        return {};
    }
    QUrl url(value, QUrl::StrictMode);
    static const QStringList schemes{"http", "https", "ws", "wss"};
    // Validity alone is not enough, because QUrl also accepts relative references: "/api" is valid
    // but has neither scheme nor host.
    if (!url.isValid() || !schemes.contains(url.scheme()) || url.host().isEmpty()) {
        throw ConfigError(QStringLiteral("Configuração inválida: %1 não é um endereço válido: \"%2\"")
                              .arg(QLatin1String(name), value)
                              .toStdString());
    }
    if (isBaseAddress(name) && !url.path().endsWith(QLatin1Char('/'))) {
        url.setPath(url.path() + QLatin1Char('/'));
    }
    return url;
}

QString parseAppId(const char *name, const QString &value)
{
    // It names a folder and a desktop file, so only a plain reverse-domain
    // text is accepted.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]*(\\.[A-Za-z0-9_-]+)+$"));
    // At least one dot is required and slashes are refused: "br.com.quintova.desk" passes,
    // "quintova" and "br.com/desk" do not.
    if (!pattern.match(value).hasMatch()) {
        throw ConfigError(QStringLiteral("Configuração inválida: %1 não é um identificador válido: \"%2\"")
                              .arg(QLatin1String(name), value)
                              .toStdString());
    }
    return value;
}

// The key that checks updates and patches: empty, or an Ed25519 public key
// (32 bytes) in base64.
QString parsePublicKey(const char *name, const QString &value)
{
    // Without the abort flag, Qt skips characters outside the alphabet, and a mistyped key could
    // still decode to something.
    const auto decoded = QByteArray::fromBase64Encoding(
        value.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!value.isEmpty() && (!decoded || decoded.decoded.size() != 32)) {
        throw ConfigError(QStringLiteral("Configuração inválida: %1 não é uma chave pública válida: \"%2\"")
                              .arg(QLatin1String(name), value)
                              .toStdString());
    }
    // The base64 text itself is kept, not the 32 decoded bytes, so users of the key decode it
    // again.
    return value;
}

void assign(AppConfig &config, const AppConfig::Entry &entry, const QString &value)
{
    // The member pointer's type picks the branch: a QUrl member is parsed as an address, a QString
    // member is handled as text below.
    if (auto url = std::get_if<QUrl AppConfig::*>(&entry.field)) {
        config.**url = parseAddress(entry.name, value, entry.kind == Kind::OptionalUrl);
    } else {
        auto text = std::get<QString AppConfig::*>(entry.field);
        if (entry.kind == Kind::AppId) {
            // In `config.**url` above and `config.*text` here, the member pointer from the table
            // is applied to this particular config, so one entry serves every AppConfig object.
            config.*text = parseAppId(entry.name, value);
        } else if (text == &AppConfig::patchKey) {
            // The key's entry has the plain Text kind, so it is recognised by its member; pointing
            // the entry at another member would drop this check.
            config.*text = parsePublicKey(entry.name, value);
        } else {
            config.*text = value;
        }
    }
}

// The match is exact, case included. The returned pointer stays valid because the table is a
// static that never changes.
const AppConfig::Entry *findEntry(const QString &name)
{
    for (const auto &entry : AppConfig::entries()) {
        if (name == QLatin1String(entry.name)) {
            return &entry;
        }
    }
    return nullptr;
}

// "NAME=value" lines; blank lines and lines starting with "#" are skipped,
// and a value may be wrapped in double quotes.
std::map<QString, QString> readConfigFile(const QString &path)
{
    std::map<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // A file that cannot be opened counts as an empty one, so the desk runs without any config
        // file.
        return values;
    }
    QTextStream in(&file);
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Counted before the skip below, so that the number in an error matches the line seen in
        // an editor.
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Refuses both a line without "=" (-1) and one with nothing before it (0). Only the first
        // "=" splits, so a base64 value keeps its "=" padding.
        if (eq <= 0) {
            throw ConfigError(
                QStringLiteral("Configuração inválida: linha %1 de %2 não tem a forma NOME=valor")
                    .arg(lineNumber)
                    .arg(path)
                    .toStdString());
        }
        const QString name = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        // Trimming came first, so spaces inside the quotes survive. The size check keeps a lone
        // quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) {
            value = value.mid(1, value.size() - 2);
        }
        // An unknown name stops the load, so a misspelt setting is not silently ignored.
        if (!findEntry(name)) {
            throw ConfigError(
                QStringLiteral("Configuração inválida: %1 em %2 não é uma configuração conhecida")
                    .arg(name, path)
                    .toStdString());
        }
        // When a name is repeated, the last line wins.
        values[name] = value;
    }
    return values;
}

} // namespace

// A new setting needs a row here and its member; defaults, file and environment then all pick it
// up.
const std::vector<AppConfig::Entry> &AppConfig::entries()
{
    static const std::vector<Entry> list{
        {"QUINTOVA_API_URL", Kind::Url, "https://api.quintova.com.br/api/",
         "Endereço base da API do backend (termina em \"/api/\").", &AppConfig::apiUrl},
        {"QUINTOVA_REALTIME_URL", Kind::Url, "https://realtime.quintova.com.br",
         "Endereço do projeto no serviço de tempo real (canal dos pedidos).", &AppConfig::realtimeUrl},
        {"QUINTOVA_REALTIME_KEY", Kind::Text, "", "Chave pública do serviço de tempo real.",
         &AppConfig::realtimeKey},
        {"QUINTOVA_IFOOD_URL", Kind::Url, "https://merchant-api.ifood.com.br/",
         "Endereço base da API de lojistas do iFood.", &AppConfig::ifoodUrl},
        {"QUINTOVA_IFOOD_CLIENT_ID", Kind::Text, "", "Identificador de cliente do aplicativo no iFood.",
         &AppConfig::ifoodClientId},
        {"QUINTOVA_IFOOD_CLIENT_SECRET", Kind::Text, "", "Segredo de cliente do aplicativo no iFood.",
         &AppConfig::ifoodClientSecret},
        {"QUINTOVA_DELIVERYMUCH_URL", Kind::Url, "https://api.deliverymuch.com.br/",
         "Endereço base da API do Delivery Much.", &AppConfig::deliveryMuchUrl},
        {"QUINTOVA_APP_ID", Kind::AppId, "br.com.quintova.desk",
         "Identificador do aplicativo: pasta de dados, entrada de desktop, ícone e classe da janela.",
         &AppConfig::appId},
        {"QUINTOVA_ENTREGAS_URL", Kind::Url, "https://entregas.quintova.com.br/",
         "Endereço base do serviço de entregas expressas.", &AppConfig::entregasUrl},
        {"QUINTOVA_ENTREGAS_SITE_URL", Kind::Url, "https://entregas.quintova.com.br",
         "Site público do serviço de entregas expressas.", &AppConfig::entregasSiteUrl},
        {"QUINTOVA_STOREFRONT_DOMAIN", Kind::Text, "cardapio.quintova.com.br",
         "Domínio padrão do cardápio online quando a loja não informa o seu.", &AppConfig::storefrontDomain},
        {"QUINTOVA_CRASH_URL", Kind::OptionalUrl, "",
         "Endereço que recebe os relatórios de falha; vazio desliga o envio.", &AppConfig::crashUrl},
        {"QUINTOVA_WHATSAPP_URL", Kind::Url, "https://wa.me/",
         "Endereço base do atalho de conversa no WhatsApp.", &AppConfig::whatsappUrl},
        {"QUINTOVA_ANOTAAI_PANEL_URL", Kind::Url, "https://admin.anota.ai/integracoes",
         "Página de integrações do painel do Anota AI (link de ajuda).", &AppConfig::anotaaiPanelUrl},
        {"QUINTOVA_PATCH_URL", Kind::OptionalUrl, "",
         "Fonte das atualizações por patch; vazio desliga a busca por patches.", &AppConfig::patchUrl},
        {"QUINTOVA_PATCH_KEY", Kind::Text, "",
         "Chave pública (Ed25519, base64) que assina os patches e os instaladores das atualizações.",
         &AppConfig::patchKey},
    };
    return list;
}

AppConfig AppConfig::defaults()
{
    AppConfig config;
    for (const auto &entry : entries()) {
        // Defaults are validated like user input, so a malformed one in the table throws here, and
        // therefore in load() too.
        assign(config, entry, QString::fromUtf8(entry.defaultValue));
    }
    return config;
}

QString AppConfig::configFilePath(const QProcessEnvironment &env)
{
    QString base = env.value(QStringLiteral("XDG_CONFIG_HOME"));
    // An empty XDG_CONFIG_HOME counts as unset. With HOME=/home/user the result is
    // /home/user/.config/quintova/quintova.conf.
    if (base.isEmpty()) {
        base = env.value(QStringLiteral("HOME"), QDir::homePath()) + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/quintova/quintova.conf");
}

AppConfig AppConfig::load(const QProcessEnvironment &env)
{
    AppConfig config = defaults();
    // The whole file is read before any value is applied, so a malformed line fails the load even
    // when the environment overrides that setting.
    const auto fromFile = readConfigFile(configFilePath(env));
    for (const auto &entry : entries()) {
        const QString name = QString::fromLatin1(entry.name);
        // Presence counts, not content: a variable set to empty still hides the file's value,
        // which turns an optional address off but makes a required one throw.
        if (env.contains(name)) {
            assign(config, entry, env.value(name));
        } else if (auto it = fromFile.find(name); it != fromFile.end()) {
            assign(config, entry, it->second);
        }
    }
    return config;
}

const AppConfig &AppConfig::current()
{
    return currentConfig();
}

void AppConfig::setCurrent(AppConfig config)
{
    // Assigns into the same object, so references obtained earlier from current() stay valid and
    // show the new values.
    currentConfig() = std::move(config);
}
