/*
 * Converts a SystemPrinter to and from a flat JSON object whose keys both functions share. Reading
 * fills gaps with defaults, while writing puts out each of the seven keys, so a key added to one
 * side needs its counterpart in the other.
 */
#include "printing/system_printer.h"

#include "core/json_reader.h"

SystemPrinter SystemPrinter::fromJson(const QJsonObject &json)
{
    SystemPrinter printer;
    printer.url = JsonRead::requireString(json, QStringLiteral("url"));
    // Read after the url, because the url is its fallback.
    printer.name = JsonRead::optString(json, QStringLiteral("name")).value_or(printer.url);
    printer.model = JsonRead::optString(json, QStringLiteral("model"));
    printer.location = JsonRead::optString(json, QStringLiteral("location"));
    printer.comment = JsonRead::optString(json, QStringLiteral("comment"));
    printer.isDefault = JsonRead::optBool(json, QStringLiteral("default"), false);
    printer.available = JsonRead::optBool(json, QStringLiteral("available"), true);
    return printer;
}

QJsonObject SystemPrinter::toJson() const
{
    // An absent value is written as null, which keeps it distinct from a present but empty string.
    const auto text = [](const std::optional<QString> &value) {
        return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
    };
    QJsonObject json;
    json.insert(QStringLiteral("url"), url);
    json.insert(QStringLiteral("name"), name);
    json.insert(QStringLiteral("model"), text(model));
    json.insert(QStringLiteral("location"), text(location));
    json.insert(QStringLiteral("comment"), text(comment));
    json.insert(QStringLiteral("default"), isDefault);
    json.insert(QStringLiteral("available"), available);
    return json;
}
