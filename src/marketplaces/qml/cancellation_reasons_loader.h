#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The reasons iFood accepts for cancelling one order, loaded when its dialog opens.
class IfoodCancelReasonsLoader : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QVariant orderId READ orderId WRITE setOrderId NOTIFY orderIdChanged)
    // Each {code, description}, as iFood lists them.
    Q_PROPERTY(QVariantList reasons READ reasons NOTIFY reasonsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    using QObject::QObject;

    QVariant orderId() const { return m_orderId; }
    void setOrderId(const QVariant &orderId);
    QVariantList reasons() const { return m_reasons; }
    bool loading() const { return m_loading; }

    // Without the order or on failure the list stays empty: there is nothing to choose.
    Q_INVOKABLE void load();

Q_SIGNALS:
    void orderIdChanged();
    void reasonsChanged();
    void loadingChanged();
    void loaded();

private:
    static QCoro::Task<> fetch(QPointer<IfoodCancelReasonsLoader> self, QVariant orderId);
    void finish(QVariantList reasons);

    QVariant m_orderId;
    QVariantList m_reasons;
    bool m_loading = false;
};
