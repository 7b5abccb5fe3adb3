/*
 * Runs the backend process for a test and speaks to it over HTTP. start() has to succeed first,
 * since config(), post() and loginToken() build their addresses from the base URL it yields.
 * post() holds the request code, and loginToken() goes through it.
 */
#include "backend_fixture.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

bool BackendFixture::start(const QString &binary, const QProcessEnvironment &env,
                           const QStringList &extraArguments)
{
    return m_process.start(binary, env, extraArguments);
}

AppConfig BackendFixture::config() const
{
    const QString base = baseUrl();
    AppConfig config = AppConfig::defaults();
    config.apiUrl = QUrl(base + "/api/");
    config.realtimeUrl = QUrl(base);
    config.realtimeKey = QString::fromLatin1(kRealtimeKey);
    config.ifoodUrl = QUrl(base + "/ifood/");
    config.deliveryMuchUrl = QUrl(base + "/deliverymuch/");
    config.entregasUrl = QUrl(base + "/entregas/");
    return config;
}

QJsonObject BackendFixture::post(const QString &path, const QJsonObject &body, int *status) const
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(baseUrl() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // Runs the event loop while waiting, so the caller sees a plain blocking call; after 10
    // seconds it gives up and the status becomes 0.
    const bool arrived = QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000);
    if (status) {
        *status = arrived ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    }
    const QJsonObject answer = arrived ? QJsonDocument::fromJson(reply->readAll()).object() : QJsonObject();
    // Stops a request that timed out; an answer that arrived has been read by now.
    reply->abort();
    delete reply;
    return answer;
}

QString BackendFixture::loginToken(const QString &email) const
{
    return post("/dev/login-token", QJsonObject{{"email", email}}).value("token").toString();
}
