#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <optional>
#include <stdexcept>

// The signed-in account behind a request's bearer token.
struct Session
{
    qint64 userId = 0;
    qint64 shopId = 0; // the owner's user id: every member of a shop shares it
    QString role;      // "user", "cashier" or "admin"
    QStringList permissions;

    bool can(const QString &permission) const
    {
        return role != QLatin1String("cashier") || permissions.contains(permission);
    }
};

struct ApiRequest
{
    QString method;
    QString path;
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QString peer;         // the client's address
    QStringList captures; // the {} segments of the matched route, in order
    std::optional<Session> session;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    // The bearer token of the authorization header, or an empty text.
    QString bearer() const;
    // The body as a JSON object; throws HttpError 400 when it is not one.
    QJsonObject jsonObject() const;
    // The body as any JSON document; an empty body gives an empty object.
    QJsonValue jsonValue() const;
    const Session &user() const { return *session; }
};

struct ApiReply
{
    int status = 200;
    QByteArray body;
    QByteArray mimeType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    bool closeConnection = false; // drop the connection without any answer

    static ApiReply json(const QJsonObject &object, int status = 200);
    static ApiReply json(const QJsonArray &array, int status = 200);
    static ApiReply empty(int status);
    static ApiReply error(int status, const QString &message, const QString &code = {});
    static ApiReply html(const QString &page, int status = 200);
    // 429 with Retry-After.
    static ApiReply tooMany(int retryAfterSeconds, const QString &message);
};

// Thrown anywhere below a route handler; the dispatcher turns it into a JSON error reply.
class HttpError : public std::runtime_error
{
public:
    HttpError(int status, const QString &message, const QString &code = {})
        : std::runtime_error(message.toStdString()), m_status(status), m_message(message), m_code(code)
    {
    }
    // 429: the caller may try again after that many seconds.
    static HttpError tooMany(int retryAfterSeconds, const QString &message)
    {
        HttpError error(429, message, QStringLiteral("too_many_attempts"));
        error.m_retryAfter = retryAfterSeconds;
        return error;
    }
    int status() const { return m_status; }
    QString message() const { return m_message; }
    QString code() const { return m_code; }
    int retryAfter() const { return m_retryAfter; }
    ApiReply reply() const
    {
        return m_retryAfter > 0 ? ApiReply::tooMany(m_retryAfter, m_message)
                                : ApiReply::error(m_status, m_message, m_code);
    }

private:
    int m_status;
    QString m_message;
    QString m_code;
    int m_retryAfter = 0;
};

// Small readers for request bodies: they answer 422 with a Portuguese message on a wrong type.
namespace body {
QString requiredText(const QJsonObject &object, const QString &key, const QString &label);
QString optionalText(const QJsonObject &object, const QString &key);
} // namespace body
