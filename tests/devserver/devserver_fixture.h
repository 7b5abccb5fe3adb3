/*
 * Runs the server as a child process and gives tests a blocking HTTP client for it. start() has to
 * succeed before the first call, because it reads the port from the child's output and base()
 * builds relative URLs from that port. call() sends one request and returns status and body by
 * value; signIn(), login() and ownerToken() are layers on it that pick fields out of the login
 * answer. The child lives as long as the fixture object, so two fixtures have separate servers and
 * separate data.
 */
#pragma once

// Starts quintova-devserver on a free port with an in-memory database and talks to it over HTTP.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

struct HttpResult
{
    int status = 0; // 0: the connection failed
    QByteArray body;
    QJsonValue json() const
    {
        // A body that is empty or not valid JSON gives a null document, which ends up here as an
        // empty object, so lookups on it yield defaults instead of failing.
        const QJsonDocument document = QJsonDocument::fromJson(body);
        return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    }
    QJsonObject object() const { return json().toObject(); }
};

class DevServerFixture
{
public:
    ~DevServerFixture() { stop(); }

    bool start(const QStringList &extra = {})
    {
        m_process.setProgram(QStringLiteral(QUINTOVA_DEVSERVER_PATH));
        m_process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                           QStringLiteral("--db"), QStringLiteral(":memory:"),
                                           QStringLiteral("--seed"), QStringLiteral("demo"),
                                           QStringLiteral("--dev-api")} +
                               extra);
        // Only stderr goes straight to the test's output. Stdout stays with this object, because
        // the line that tells the port arrives there.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        static const QRegularExpression ready(QStringLiteral("^listening on http://127\\.0\\.0\\.1:(\\d+)$"));
        QByteArray pending;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            // Output may arrive in pieces, so a line is read only once it is complete. A silent
            // wait ends after 500 ms and lets the loop check its 20 s limit again.
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(500))
                continue;
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                const auto match = ready.match(line);
                if (match.hasMatch()) {
                    m_port = match.captured(1).toUShort();
                    // Keep draining the request log so the pipe never fills up.
                    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process,
                                     [this] { m_process.readAllStandardOutput(); });
                    return true;
                }
            }
        }
        return false;
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            // A child that ignores the polite request for 5 s is killed; the wait after that lets
            // QProcess notice its end before it is destroyed.
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    quint16 port() const { return m_port; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    HttpResult call(const QByteArray &method, const QString &path, const QJsonValue &body = QJsonValue(),
                    const QString &token = {}, const QByteArray &rawBody = {},
                    const QByteArray &contentType = "application/json")
    {
        QNetworkRequest request(QUrl(path.startsWith(QLatin1String("http")) ? path : base() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        // An object or array in body replaces rawBody. To send bytes as they are, such as broken
        // JSON or a form, leave body null; an empty QJsonObject still counts as an object and
        // sends {}.
        QByteArray data = rawBody;
        if (body.isObject())
            data = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
        else if (body.isArray())
            data = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
        QNetworkReply *reply = m_network.sendCustomRequest(request, method, data);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        loop.exec();
        HttpResult result;
        // Without an HTTP answer the attribute is an invalid QVariant, and toInt() turns it into
        // 0.
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        reply->deleteLater();
        return result;
    }

    // Signs in and gives the user data (with its API and realtime tokens).
    QJsonObject signIn(const QString &email, const QString &password)
    {
        const HttpResult result =
            call("POST", QStringLiteral("/api/login"),
                 QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}});
        // A refused login has no data object, so this gives an empty object and login() an empty
        // string.
        return result.object().value(QStringLiteral("data")).toObject();
    }
    // Signs in and gives the API token.
    QString login(const QString &email, const QString &password)
    {
        return signIn(email, password).value(QStringLiteral("api_token")).toString();
    }
    QString ownerToken() { return login(QStringLiteral("demo@quintova.dev"), QStringLiteral("quintova123")); }

private:
    QProcess m_process;
    QNetworkAccessManager m_network;
    quint16 m_port = 0;
};
