#pragma once

#include "core/errors.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// Readers for the records' JSON forms: strict about required keys and their
// types (a failure names the key), lenient about optional values.
namespace JsonRead {

QJsonObject object(const QJsonValue &value, const QString &what);

QString requireString(const QJsonObject &json, const QString &key);
qint64 requireInt(const QJsonObject &json, const QString &key);

// A text member; none when absent, null or not a text.
std::optional<QString> optString(const QJsonObject &json, const QString &key);
// A whole number; none when absent, null or not a whole number.
std::optional<qint64> optInt(const QJsonObject &json, const QString &key);
bool optBool(const QJsonObject &json, const QString &key, bool fallback);
// ISO-8601 text; none when absent, null or unparsable.
std::optional<QDateTime> optDateTime(const QJsonObject &json, const QString &key);

// The elements' text forms (numbers without a fraction as integers).
QStringList textList(const QJsonArray &array);
QString textForm(const QJsonValue &value);

} // namespace JsonRead
