#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

// The fuzzer's bytes as the desk receives them: a body or a file's content.
inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// The bytes read as JSON the way the desk's readers get them; an empty
// document when they are not JSON.
inline QJsonDocument fuzzJson(const uint8_t *data, size_t size)
{
    return QJsonDocument::fromJson(fuzzBytes(data, size));
}
