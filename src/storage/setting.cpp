/*
 * Turns a Setting into its stored JSON and reads it back from that JSON or from the backend's
 * reply. Both readers start from a default Setting and share readAddresses(), but only fromJson()
 * takes the three preferences; a record from fromApiJson() holds their defaults, so the caller has
 * to carry the kept ones over. The keys toJson() writes must match the ones read here, or a value
 * falls back without an error.
 */
#include "storage/setting.h"

#include "core/json_writer.h"

namespace {

bool readBool(const QJsonObject &json, const char *key, bool fallback)
{
    // An absent key gives an undefined value, so absence, null and a wrong type such as 1 or
    // "true" all end in the fallback.
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isBool() ? value.toBool() : fallback;
}

QJsonValue addressValue(const std::optional<QUrl> &url)
{
    return url ? QJsonValue(url->toString()) : QJsonValue(QJsonValue::Null);
}

void readAddresses(Setting &setting, const QJsonObject &json)
{
    setting.updateUrl = Setting::parseAddress(json.value(QLatin1String("update_url")));
    setting.supportUrl = Setting::parseAddress(json.value(QLatin1String("support_url")));
    setting.downloadsUrl = Setting::parseAddress(json.value(QLatin1String("downloads_url")));
    setting.installerUrl = Setting::parseAddress(json.value(QLatin1String("installer_url")));
    const QJsonValue size = json.value(QLatin1String("installer_size"));
    // A negative or fractional size also becomes 0: 1.5 passes the test above zero, but
    // toInteger() finds no whole number in it and returns 0.
    setting.installerSize = size.isDouble() && size.toDouble() > 0 ? size.toInteger() : 0;
    setting.installerSha256 = json.value(QLatin1String("installer_sha256")).toString();
    setting.installerSignature = json.value(QLatin1String("installer_signature")).toString();
}

} // namespace

std::optional<QUrl> Setting::parseAddress(const QJsonValue &value)
{
    if (!value.isString()) {
        return std::nullopt;
    }
    // Text without a scheme, such as "host/path", parses as a relative address and is refused
    // below for its empty scheme.
    const QUrl url(value.toString().trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

QByteArray Setting::toJson() const
{
    return writeOrderedJson({
        {"auto_printer", autoPrinter},
        {"sound_enabled", soundEnabled},
        {"order_popup", orderPopup},
        {"update_available", updateAvailable},
        {"update_url", addressValue(updateUrl)},
        {"support_url", addressValue(supportUrl)},
        {"downloads_url", addressValue(downloadsUrl)},
        {"installer_url", addressValue(installerUrl)},
        {"installer_size", installerSize},
        {"installer_sha256", installerSha256},
        {"installer_signature", installerSignature},
    });
}

Setting Setting::fromJson(const QJsonObject &json)
{
    Setting setting;
    setting.autoPrinter = readBool(json, "auto_printer", false);
    setting.soundEnabled = readBool(json, "sound_enabled", true);
    setting.orderPopup = readBool(json, "order_popup", true);
    setting.updateAvailable = readBool(json, "update_available", false);
    readAddresses(setting, json);
    return setting;
}

Setting Setting::fromApiJson(const QJsonObject &json)
{
    Setting setting;
    setting.updateAvailable = readBool(json, "update_available", false);
    readAddresses(setting, json);
    return setting;
}
