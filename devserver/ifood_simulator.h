#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class Router;
struct ServerContext;

// A small iFood merchant API: OAuth tokens, event polling with acknowledgment, order detail,
// stage actions (each later yields its event), cancellation reasons, disputes and evidence images.
class IfoodSimulator : public QObject
{
    Q_OBJECT
public:
    IfoodSimulator(ServerContext &context, QObject *parent = nullptr);

    void registerRoutes(Router &router);

    // The activation data shown by the desk's iFood sign-in form: {"code", "url"}.
    QJsonObject startAuthorization(qint64 providerId);
    // The authorization code the merchant would copy from iFood's page after activation.
    QString authorizationCodeOf(qint64 providerId);
    // Exchanges an authorization code; on success fills token, refresh token and expiry of the connection.
    bool exchange(qint64 providerId, const QString &authorizationCode);
    // Gives the connection fresh tokens straight away (demo data).
    void grantTokens(qint64 providerId);

    // Places an order (a normalised order whose stage is `wireStatus`) and announces it by its events.
    // The order's "display_id", when it has one, becomes iFood's display id. Returns the iFood order id.
    QString placeOrder(qint64 providerId, const QJsonObject &order, const QString &wireStatus);
    // Queues an event for an order of the connection; `metadata` goes into the event as is.
    QJsonObject pushEvent(qint64 providerId, const QString &orderId, const QString &code,
                          const QJsonObject &metadata = {});
    // Opens a cancellation dispute with items, garnish items, alternatives and `evidences`
    // pictures (1 to 10), each its own.
    QJsonObject pushDispute(qint64 providerId, const QString &orderId, int evidences = 1);
    // The latest order of the connection, or an empty text.
    QString latestOrder(qint64 providerId);
    QString stateOf(const QString &orderId);

    int eventDelayMs = 500; // how long iFood takes to announce the result of an action

private:
    qint64 providerForBearer(const QString &token);
    void later(qint64 providerId, const QString &orderId, const QString &code, const QString &state);

    ServerContext &m_context;
};
