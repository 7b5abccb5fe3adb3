/*
 * Turns Qt's asynchronous network calls into blocking ones by running a local event loop until the
 * reply finishes or time runs out. A failed call raises nothing: the caller sees status 0 when no
 * HTTP answer came.
 */
#include "backend_client.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>

namespace soak {

// A body that is not valid JSON comes back as an empty object, so check status to tell a failure
// from an empty answer.
QJsonValue BackendClient::Reply::json() const
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

BackendClient::BackendClient(QString base) : m_base(std::move(base))
{
    m_network.setProxy(QNetworkProxy::NoProxy);
}

// Other timers and slots of this thread can run while the call waits. A body that is neither
// object nor array is sent as no data.
BackendClient::Reply BackendClient::call(const QByteArray &method, const QString &path,
                                         const QJsonValue &body, const QString &token, int timeoutMs)
{
    QNetworkRequest request(QUrl(m_base + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(timeoutMs);
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QByteArray data;
    if (body.isObject())
        data = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    else if (body.isArray())
        data = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    QNetworkReply *reply = m_network.sendCustomRequest(request, method, data);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer timeout restarts whenever bytes move, so this caps the total wait: 11 seconds
    // for the default 10000 ms.
    QTimer::singleShot(timeoutMs + 1000, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    Reply result;
    if (reply->isFinished()) {
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
    } else {
        reply->abort();
    }
    reply->deleteLater();
    return result;
}

} // namespace soak
