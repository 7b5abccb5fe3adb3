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

// Each reader takes its key as a QString or, cheaper to look up (the keys of
// a parsed document are compared byte by byte), as a Latin-1 literal ("id"_L1).
QJsonObject object(const QJsonValue &value, const QString &what);
QJsonObject object(const QJsonValue &value, QLatin1StringView what);

QString requireString(const QJsonObject &json, const QString &key);
QString requireString(const QJsonObject &json, QLatin1StringView key);
qint64 requireInt(const QJsonObject &json, const QString &key);
qint64 requireInt(const QJsonObject &json, QLatin1StringView key);

// A text member; none when absent, null or not a text.
std::optional<QString> optString(const QJsonObject &json, const QString &key);
std::optional<QString> optString(const QJsonObject &json, QLatin1StringView key);
// A whole number; none when absent, null or not a whole number.
std::optional<qint64> optInt(const QJsonObject &json, const QString &key);
std::optional<qint64> optInt(const QJsonObject &json, QLatin1StringView key);
bool optBool(const QJsonObject &json, const QString &key, bool fallback);
bool optBool(const QJsonObject &json, QLatin1StringView key, bool fallback);
// ISO-8601 text; none when absent, null or unparsable.
std::optional<QDateTime> optDateTime(const QJsonObject &json, const QString &key);
std::optional<QDateTime> optDateTime(const QJsonObject &json, QLatin1StringView key);
// The same rules for a value already looked up (`key` names it in errors).
QString requireString(const QJsonValue &value, QLatin1StringView key);
std::optional<QString> optString(const QJsonValue &value);
std::optional<QDateTime> optDateTime(const QJsonValue &value);
std::optional<QDateTime> dateTimeFromText(const QString &text);

// The elements' text forms (numbers without a fraction as integers).
QStringList textList(const QJsonArray &array);
QString textForm(const QJsonValue &value);

} // namespace JsonRead
