#pragma once

#include "orders/order.h"

#include <QJsonObject>
#include <QList>
#include <QSet>

class OrderJournal;

// What the desk already did for each order: which it alerted (pop-up and
// sound) and which it printed automatically for their confirmation. Every
// alert and automatic print asks here first, so that an order is alerted
// once and printed once whichever path brings it first. Rebuilt from the
// order journal when the desk starts, so that a restart repeats nothing.
class OrderLedger
{
public:
    explicit OrderLedger(OrderJournal &journal) : m_journal(journal) {}
    OrderLedger(const OrderLedger &) = delete;
    OrderLedger &operator=(const OrderLedger &) = delete;

    // Forgets everything and reads the journal's recent lines again.
    void reload();
    void rebuild(const QList<QJsonObject> &journalLines);

    // True the first time for an order (and writes it down); false after.
    // `popup` tells whether a pop-up is to open (pop-ups may be off).
    bool claimAlert(const Order &order, bool popup);
    bool claimPrint(const Order &order, bool enabled);

private:
    OrderJournal &m_journal;
    void ensureLoaded();
    bool claim(QSet<qint64> &done, const QString &event, const Order &order, const QJsonObject &extra);

    bool m_loaded = false;
    QSet<qint64> m_alerted;
    QSet<qint64> m_printed;
};
