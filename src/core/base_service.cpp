#include "core/base_service.h"

#include "core/app_config.h"
#include "core/json_writer.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace {

// Empty until setBearerSource() is called, which is why the constructor tests it before calling
// it.
BaseService::BearerSource &bearerSource()
{
    static BaseService::BearerSource source;
    return source;
}

// Names go inside a quoted header parameter; quotes and line breaks would
// end it early.
QString headerSafe(QString text)
{
    text.remove(QLatin1Char('"')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return text;
}

} // namespace

// Undefined stands for a body that is not JSON, an empty one included. A valid "{}" is not
// undefined, so requireJson() lets it through.
QJsonValue HttpResponse::json() const
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        return QJsonValue::Undefined;
    }
    if (doc.isObject()) {
        return doc.object();
    }
    if (doc.isArray()) {
        return doc.array();
    }
    return QJsonValue::Undefined;
}

QJsonValue HttpResponse::requireJson() const
{
    QJsonValue value = json();
    if (value.isUndefined()) {
        throw JsonParseError(QStringLiteral("Resposta inválida do servidor (status %1)").arg(status));
    }
    return value;
}

BaseService::BaseService() : BaseService(Options{}) {}

BaseService::BaseService(Options options)
{
    m_baseUrl = options.baseUrl ? QUrl(*options.baseUrl) : AppConfig::current().apiUrl;
    // Names are kept in lower case because setHeader() and header() compare against a lowered
    // name.
    m_headers = {{"content-type", "application/json"}, {"accept", "application/json"}};
    if (options.addBearer && bearerSource()) {
        // The token is read once, at construction. A service that outlives a sign-in keeps its old
        // bearer, or none, until setHeader() replaces it.
        if (const auto token = bearerSource()(); token && !token->isEmpty()) {
            m_headers.append({"authorization", "Bearer " + token->toUtf8()});
        }
    }
}

BaseService::~BaseService() = default;

void BaseService::setBearerSource(BearerSource source)
{
    bearerSource() = std::move(source);
}

CustomException BaseService::defaultException(std::optional<QString> message, std::optional<QString> code)
{
    return CustomException(CustomException::kDefaultTitle, message.value_or(CustomException::kDefaultMessage),
                           std::move(code));
}

// Gives none unless the body is an object with a text "message"; defaultException() then falls
// back to the default message.
std::optional<QString> BaseService::bodyMessage(const HttpResponse &response)
{
    const QJsonValue body = response.json();
    if (body.isObject() && body.toObject().value(QStringLiteral("message")).isString()) {
        return body.toObject().value(QStringLiteral("message")).toString();
    }
    return std::nullopt;
}

void BaseService::ensureStatus(const HttpResponse &response, std::initializer_list<int> success,
                               bool withCode)
{
    // Statuses must match exactly, not by range: with {200}, a 201 throws.
    for (int status : success) {
        if (response.status == status) {
            return;
        }
    }
    std::optional<QString> code;
    if (withCode) {
        // The code may be sent as text or as a number, and both end up as text: 42 becomes "42".
        // Without a JSON object the lookup finds nothing and the code stays unset.
        const QJsonValue body = response.json();
        const QJsonValue value = body.toObject().value(QStringLiteral("error_code"));
        if (value.isString()) {
            code = value.toString();
        } else if (value.isDouble()) {
            code = value.toVariant().toString();
        }
    }
    throw defaultException(bodyMessage(response), code);
}

// Replaces the value of a known name and appends otherwise, so a header is not listed twice.
void BaseService::setHeader(const QByteArray &name, const QByteArray &value)
{
    const QByteArray lower = name.toLower();
    for (auto &header : m_headers) {
        if (header.first == lower) {
            header.second = value;
            return;
        }
    }
    m_headers.append({lower, value});
}

// An absent header and one with an empty value both give an empty result.
QByteArray BaseService::header(const QByteArray &name) const
{
    const QByteArray lower = name.toLower();
    for (const auto &header : m_headers) {
        if (header.first == lower) {
            return header.second;
        }
    }
    return {};
}

QUrl BaseService::resolve(const QString &path, const QUrlQuery &query) const
{
    // A relative path is added to the base, but one starting with "/" replaces the base's path,
    // and a full address replaces the base altogether.
    QUrl url = m_baseUrl.resolved(QUrl(path));
    // Setting an empty query would wipe one already written in the path.
    if (!query.isEmpty()) {
        url.setQuery(query);
    }
    return url;
}

// Encodes an id for use as one path segment, so "a/b c" becomes "a%2Fb%20c". Percent-encoding
// leaves dots alone, and "." or ".." as a segment means a directory step, so these two are spelled
// out: ".." gives "%2E%2E".
QString BaseService::segment(const QString &id)
{
    if (id == QLatin1String(".") || id == QLatin1String("..")) {
        return QString(id).replace(QLatin1Char('.'), QStringLiteral("%2E"));
    }
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

bool BaseService::redirectAllowed(const QUrl &from, const QUrl &to)
{
    const QString scheme = from.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https")  ? 443
                            : scheme == QLatin1String("http") ? 80
                                                              : -1;
    return to.isValid() && !to.isRelative() && to.scheme().toLower() == scheme &&
           to.host().compare(from.host(), Qt::CaseInsensitive) == 0 &&
           to.port(defaultPort) == from.port(defaultPort) && to.userInfo().isEmpty();
}

QNetworkAccessManager &BaseService::network()
{
    // One connection pool for the process; each service keeps its own
    // headers, so nothing of one client leaks into another.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
        // Gone while the application still stands: as a child of it, the
        // manager would stop its connection thread after the application
        // object is cleared, and an event that thread still delivers then
        // crashes the exit.
        // Requests still on their way are ended first: a reply deleted
        // unfinished would never resume the coroutine that awaits it.
        qAddPostRoutine([] {
            if (!manager) {
                return;
            }
            const auto pending = manager->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
            for (QNetworkReply *reply : pending) {
                if (!reply->isFinished()) {
                    reply->abort();
                }
            }
            delete manager.data();
        });
    }
    return *manager;
}

QNetworkRequest BaseService::buildRequest(const QString &path, const QUrlQuery &query) const
{
    QNetworkRequest request(resolve(path, query));
    for (const auto &[name, value] : m_headers) {
        request.setRawHeader(name, value);
    }
    // Qt would carry every header, the bearer among them, to wherever the
    // server points: each hop is judged in finish().
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    return request;
}

QCoro::Task<HttpResponse> BaseService::finish(QNetworkReply *reply)
{
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> guard(
        reply, [](QNetworkReply *r) { r->deleteLater(); });
    // The refused address, when the server redirected elsewhere.
    const auto refused = std::make_shared<QUrl>();
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, refused](const QUrl &target) {
        // Every hop stays with the origin first asked (reply->url() is the
        // target already).
        const QUrl from = reply->request().url();
        const QUrl to = from.resolved(target);
        if (redirectAllowed(from, to)) {
            Q_EMIT reply->redirectAllowed();
            return;
        }
        *refused = to;
        reply->abort();
    });
    co_await reply;
    if (!refused->isEmpty()) {
        throw NetworkError(
            QNetworkReply::InsecureRedirectError,
            QStringLiteral("Redirecionamento recusado: %1 mandou a requisição para %2")
                .arg(reply->url().adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString(),
                     refused->adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                         .toString()));
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        throw NetworkError(reply->error(), reply->errorString());
    }
    co_return HttpResponse{status.toInt(), reply->readAll()};
}

// The arguments are taken by value because they live on in the coroutine while it waits, after the
// caller's own may be gone.
QCoro::Task<HttpResponse> BaseService::send(QByteArray verb, QString path, QUrlQuery query, QByteArray body,
                                            std::optional<QByteArray> contentType)
{
    QNetworkRequest request = buildRequest(path, query);
    if (contentType) {
        // Replaces the JSON content type that buildRequest() took from the service's headers.
        request.setRawHeader("content-type", *contentType);
    }
    QNetworkReply *reply = nullptr;
    if (verb == "GET" && body.isEmpty()) {
        reply = network().get(request);
    } else {
        reply = network().sendCustomRequest(request, verb, body);
    }
    co_return co_await finish(reply);
}

QCoro::Task<HttpResponse> BaseService::get(QString path, QUrlQuery query)
{
    co_return co_await send("GET", std::move(path), std::move(query), {});
}

QCoro::Task<HttpResponse> BaseService::deleteResource(QString path, QUrlQuery query)
{
    co_return co_await send("DELETE", std::move(path), std::move(query), {});
}

QCoro::Task<HttpResponse> BaseService::post(QString path, QJsonValue body, QUrlQuery query)
{
    co_return co_await send("POST", std::move(path), std::move(query), jsonText(body));
}

QCoro::Task<HttpResponse> BaseService::put(QString path, QJsonValue body)
{
    co_return co_await send("PUT", std::move(path), {}, jsonText(body));
}

QCoro::Task<HttpResponse> BaseService::patch(QString path, QJsonValue body)
{
    co_return co_await send("PATCH", std::move(path), {}, jsonText(body));
}

QCoro::Task<HttpResponse> BaseService::postForm(QString path, FormFields fields)
{
    co_return co_await send("POST", std::move(path), {}, encodeFormUrl(fields),
                            QByteArray("application/x-www-form-urlencoded"));
}

// The parts keep the order given, fields first and then files, with names passed through
// headerSafe().
QCoro::Task<HttpResponse> BaseService::postMultipart(QString path, MultipartBody body)
{
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &[name, value] : body.fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(headerSafe(name)));
        part.setBody(value.toUtf8());
        multipart->append(part);
    }
    for (const auto &file : body.files) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                           .arg(headerSafe(file.name), headerSafe(file.fileName)));
        part.setHeader(QNetworkRequest::ContentTypeHeader, file.contentType);
        part.setBody(file.bytes);
        multipart->append(part);
    }
    QNetworkRequest request = buildRequest(path, {});
    // buildRequest() has already set the service's own content type. It must be replaced with one
    // naming this body's boundary, without which the server could not split the parts.
    request.setRawHeader("content-type", "multipart/form-data; boundary=" + multipart->boundary());
    QNetworkReply *reply = network().post(request, multipart);
    // The parts must live until the upload ends; as a child of the reply they are freed with it,
    // after finish() releases it.
    multipart->setParent(reply);
    co_return co_await finish(reply);
}
