#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// A reason iFood accepts for cancelling an order: its code and the text iFood gives.
struct CancelReasonRow
{
    Q_GADGET
    QML_VALUE_TYPE(cancelReason)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString description MEMBER description)

public:
    QString code;
    QString description;

    bool operator==(const CancelReasonRow &) const = default;
};

// The reasons iFood accepts for cancelling one order, loaded when its dialog opens.
class IfoodCancelReasonsLoader : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QVariant orderId READ orderId WRITE setOrderId NOTIFY orderIdChanged)
    // As iFood lists them.
    Q_PROPERTY(QList<CancelReasonRow> reasons READ reasons NOTIFY reasonsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    using QObject::QObject;

    QVariant orderId() const { return m_orderId; }
    void setOrderId(const QVariant &orderId);
    QList<CancelReasonRow> reasons() const { return m_reasons; }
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
    void finish(QList<CancelReasonRow> reasons);

    QVariant m_orderId;
    QList<CancelReasonRow> m_reasons;
    bool m_loading = false;
};
