/*
 * Flattens nested JSON into an ordered list of name and value pairs, then writes such pairs as
 * URL-encoded text. The two steps are independent, so hand-built fields can be encoded too.
 */
#include "core/http_body.h"

#include <QJsonArray>
#include <QUrlQuery>

namespace {

// Recurses with the name grown by one bracket per level: {"a":{"b":[null,true]}} gives the single
// field a[b][1]=1. A skipped null still uses up its index, and an empty object or array adds no
// field.
void flatten(FormFields &out, const QString &name, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return;
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            flatten(out, name + QLatin1Char('[') + it.key() + QLatin1Char(']'), it.value());
        }
        return;
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            flatten(out, name + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), array.at(i));
        }
        return;
    }
    case QJsonValue::Bool:
        out.append({name, value.toBool() ? QStringLiteral("1") : QStringLiteral("0")});
        return;
    case QJsonValue::Double:
        out.append({name, value.toVariant().toString()});
        return;
    case QJsonValue::String:
        out.append({name, value.toString()});
        return;
    }
}

} // namespace

FormFields flattenFormFields(const QJsonObject &map)
{
    FormFields out;
    for (auto it = map.begin(); it != map.end(); ++it) {
        flatten(out, it.key(), it.value());
    }
    return out;
}

QByteArray encodeFormUrl(const FormFields &fields)
{
    QByteArray out;
    for (const auto &[name, value] : fields) {
        // Every field adds at least "=", so the text is empty only before the first one.
        if (!out.isEmpty()) {
            out += '&';
        }
        out += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}
