#pragma once

#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// The stores of a Delivery Much connection, as the "Suas lojas" dialog
// shows them: loaded one by one (a pass that failed for some is tried
// again 3 s later), opened and closed, and their times changed.
class DeliveryMuchStores : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The connection's id among the current user's connections.
    Q_PROPERTY(double connectionId READ connectionId WRITE setConnectionId NOTIFY connectionIdChanged)
    // Each: {uuid, name, isOnline, deliveryTime, pickupTime, cnpj, image, busy}.
    Q_PROPERTY(QVariantList stores READ stores NOTIFY storesChanged)
    // True until the first store arrives.
    Q_PROPERTY(bool loading READ loading NOTIFY storesChanged)
    // The wait before loading the stores that failed again (tests shorten it).
    Q_PROPERTY(int retryDelay READ retryDelay WRITE setRetryDelay NOTIFY connectionIdChanged)

public:
    explicit DeliveryMuchStores(QObject *parent = nullptr);

    double connectionId() const { return double(m_connectionId); }
    void setConnectionId(double id);
    QVariantList stores() const { return m_stores; }
    bool loading() const { return m_loaded == 0; }
    int retryDelay() const { return m_retry.interval(); }
    void setRetryDelay(int ms);

    // "Informe um tempo válido em minutos" unless a whole number of at least 1.
    Q_INVOKABLE static QString timeError(const QString &text);
    Q_INVOKABLE void setOnline(int index, bool online);
    // False (nothing sent) when a time is not valid.
    Q_INVOKABLE bool saveTimes(int index, const QString &delivery, const QString &pickup);

Q_SIGNALS:
    void connectionIdChanged();
    void storesChanged();

private:
    QCoro::Task<> loadPass();
    QCoro::Task<> statusFlow(QString uuid, bool online);
    QCoro::Task<> timesFlow(QString uuid, int delivery, int pickup);
    int indexOf(const QString &uuid) const;
    void setField(const QString &uuid, const QString &key, const QVariant &value);

    qint64 m_connectionId = 0;
    QStringList m_pending;
    QVariantList m_stores;
    int m_loaded = 0;
    bool m_passRunning = false;
    QTimer m_retry;
};
