#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QString>

namespace soak {

// Blocking calls to the reference backend on the loopback, each within a time limit.
class BackendClient
{
public:
    struct Reply
    {
        int status = 0; // 0: no answer
        QByteArray body;
        QJsonValue json() const;
    };

    explicit BackendClient(QString base);

    Reply call(const QByteArray &method, const QString &path, const QJsonValue &body = QJsonValue(),
               const QString &token = {}, int timeoutMs = 10000);
    const QString &base() const { return m_base; }

private:
    QString m_base;
    QNetworkAccessManager m_network;
};

} // namespace soak
