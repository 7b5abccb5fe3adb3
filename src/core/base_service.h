#pragma once

#include "core/errors.h"
#include "core/http_body.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <initializer_list>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// A reply as the service sees it: every status, 4xx and 5xx included.
struct HttpResponse
{
    int status = 0;
    QByteArray body;

    // The body as JSON; an undefined value when it is not JSON.
    QJsonValue json() const;
    // The body as a JSON object or array; throws JsonParseError otherwise.
    QJsonValue requireJson() const;
};

// The base of every backend and marketplace client. The configuration
// (base address and default headers, the bearer token among them) is fixed
// when the service is built.
class BaseService
{
public:
    struct Options
    {
        std::optional<QString> baseUrl; // none: the backend API base address
        bool addBearer = true;
    };

    BaseService();
    explicit BaseService(Options options);
    virtual ~BaseService();

    BaseService(const BaseService &) = delete;
    BaseService &operator=(const BaseService &) = delete;

    // Whoever owns the signed-in user tells services where to find its
    // token: the function answers the API token while the user is
    // authenticated, none otherwise.
    using BearerSource = std::function<std::optional<QString>()>;
    static void setBearerSource(BearerSource source);

    static CustomException defaultException(std::optional<QString> message = std::nullopt,
                                            std::optional<QString> code = std::nullopt);

    // Raises defaultException with the body's "message" (and "error_code"
    // when withCode) unless the status is one of the success statuses.
    static void ensureStatus(const HttpResponse &response, std::initializer_list<int> success,
                             bool withCode = false);
    // The body's "message" when the body is a JSON object and it is a text.
    static std::optional<QString> bodyMessage(const HttpResponse &response);

    // Sets a default header of this client, e.g. a marketplace's
    // "authorization" before each call.
    void setHeader(const QByteArray &name, const QByteArray &value);
    QByteArray header(const QByteArray &name) const;

    QUrl resolve(const QString &path, const QUrlQuery &query = {}) const;

    // Whether a request may follow a redirect from one address to the other:
    // only within the same origin (scheme, host and port), so that the
    // bearer and the body never reach another host, nor leave https.
    static bool redirectAllowed(const QUrl &from, const QUrl &to);

    // An identifier from outside (a marketplace's order or dispute id) as
    // one path segment: "/", "?", "#" and ".." cannot change the path.
    static QString segment(const QString &id);

    QCoro::Task<HttpResponse> get(QString path, QUrlQuery query = {});
    QCoro::Task<HttpResponse> deleteResource(QString path, QUrlQuery query = {});
    QCoro::Task<HttpResponse> post(QString path, QJsonValue body = QJsonValue::Undefined,
                                   QUrlQuery query = {});
    QCoro::Task<HttpResponse> put(QString path, QJsonValue body = QJsonValue::Undefined);
    QCoro::Task<HttpResponse> patch(QString path, QJsonValue body = QJsonValue::Undefined);
    QCoro::Task<HttpResponse> postForm(QString path, FormFields fields);
    QCoro::Task<HttpResponse> postMultipart(QString path, MultipartBody body);

    // Any verb with raw bytes; the content type defaults to the client's.
    QCoro::Task<HttpResponse> send(QByteArray verb, QString path, QUrlQuery query, QByteArray body,
                                   std::optional<QByteArray> contentType = std::nullopt);

protected:
    static QNetworkAccessManager &network();

private:
    QNetworkRequest buildRequest(const QString &path, const QUrlQuery &query) const;
    static QCoro::Task<HttpResponse> finish(QNetworkReply *reply);

    QUrl m_baseUrl;
    QList<QPair<QByteArray, QByteArray>> m_headers;
};
