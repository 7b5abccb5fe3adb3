/*
 * Reads request bodies and tokens, and builds the replies that handlers return. Readers throw
 * HttpError on bad input, which the dispatcher's caller turns into a JSON error, so handlers can
 * use their results without checking for failure.
 */
#include "http_types.h"

#include <QJsonDocument>
#include <QJsonParseError>

// The scheme may be in any case: "bearer abc" gives "abc". A missing header, another scheme or a
// scheme without a token gives an empty text.
QString ApiRequest::bearer() const
{
    const QByteArray value = header("authorization").trimmed();
    if (value.size() > 7 && value.left(7).toLower() == "bearer ")
        return QString::fromUtf8(value.mid(7).trimmed());
    return {};
}

QJsonValue ApiRequest::jsonValue() const
{
    // Lets requests without a body use jsonObject, which would otherwise reject them as invalid
    // JSON.
    if (body.trimmed().isEmpty())
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw HttpError(400, QStringLiteral("Corpo da requisição não é um JSON válido."));
    if (document.isArray())
        return document.array();
    return document.object();
}

QJsonObject ApiRequest::jsonObject() const
{
    const QJsonValue value = jsonValue();
    if (!value.isObject())
        throw HttpError(400, QStringLiteral("O corpo da requisição deve ser um objeto JSON."));
    return value.toObject();
}

ApiReply ApiReply::json(const QJsonObject &object, int status)
{
    ApiReply reply;
    reply.status = status;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return reply;
}

ApiReply ApiReply::json(const QJsonArray &array, int status)
{
    ApiReply reply;
    reply.status = status;
    reply.body = QJsonDocument(array).toJson(QJsonDocument::Compact);
    return reply;
}

ApiReply ApiReply::empty(int status)
{
    ApiReply reply;
    reply.status = status;
    reply.mimeType = "text/plain";
    return reply;
}

// The error_code key is present only when a code is given, so clients must treat it as optional.
ApiReply ApiReply::error(int status, const QString &message, const QString &code)
{
    QJsonObject object{{QStringLiteral("message"), message}};
    if (!code.isEmpty())
        object.insert(QStringLiteral("error_code"), code);
    return json(object, status);
}

ApiReply ApiReply::html(const QString &page, int status)
{
    ApiReply reply;
    reply.status = status;
    reply.body = page.toUtf8();
    reply.mimeType = "text/html; charset=utf-8";
    return reply;
}

ApiReply ApiReply::tooMany(int retryAfterSeconds, const QString &message)
{
    ApiReply reply = error(429, message, QStringLiteral("too_many_attempts"));
    reply.headers.append({QByteArrayLiteral("Retry-After"), QByteArray::number(retryAfterSeconds)});
    return reply;
}

namespace body {
// Rejects text made only of blanks but returns accepted text untrimmed: " Ana " comes back with
// its spaces. The label, not the key, appears in the message.
QString requiredText(const QJsonObject &object, const QString &key, const QString &label)
{
    const QJsonValue value = object.value(key);
    if (!value.isString() || value.toString().trimmed().isEmpty())
        throw HttpError(422, QStringLiteral("O campo %1 é obrigatório.").arg(label));
    return value.toString();
}

QString optionalText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // A missing key and an explicit null both mean "not given"; a number or a list is an error.
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString())
        throw HttpError(422, QStringLiteral("O campo %1 deve ser um texto.").arg(key));
    return value.toString();
}
} // namespace body
