/*
 * Writes JSON text for single values and for objects whose members must keep the caller's order.
 */
#include "core/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>

QByteArray jsonText(const QJsonValue &value)
{
    // Must come before the wrapping, since an array would store undefined as null.
    if (value.isUndefined()) {
        return {};
    }
    // QJsonDocument writes containers only; wrap the value and cut the
    // brackets off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For example, 5 becomes "[5]" and then "5".
    return wrapped.mid(1, wrapped.size() - 2);
}

QByteArray writeOrderedJson(const OrderedJson &members)
{
    QByteArray out = "{";
    for (const auto &[key, value] : members) {
        if (out.size() > 1) {
            out += ',';
        }
        out += jsonText(QJsonValue(key)) + ':' + jsonText(value);
    }
    out += '}';
    return out;
}
