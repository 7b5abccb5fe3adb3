#pragma once

#include "orders/order.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

// One JSON line per happening of an order, in a file per day under the
// state folder ("{state home}/{app id}/journal/{yyyy-MM-dd}.jsonl"), kept
// 30 days: what reached the desk, what it alerted and printed, the stage
// changes it sent. It names orders by id, display id and marketplace only;
// tokens, phones and addresses never go in. It answers "did this order
// reach the desk?" and lets a restarted desk know what it already did.
class OrderJournal
{
public:
    static constexpr int keptDays = 30;

    // The day files go to the folder, or to the state folder's "journal"
    // when none is given.
    explicit OrderJournal(QString folder = {});
    OrderJournal(const OrderJournal &) = delete;
    OrderJournal &operator=(const OrderJournal &) = delete;

    void setFolder(QString folder);
    QString folder() const;
    QString fileOf(const QDate &day) const;

    // Appends one line: {"at", "event", "order_id", "display_id",
    // "provider", ...extra}. Never throws; a failure is printed once.
    void write(const QString &event, const Order &order, QJsonObject extra = {});
    // A line that names no order (an unreadable marketplace event).
    void writeLine(const QString &event, QJsonObject fields);

    // The lines of the last `days` day files, oldest first; only those of
    // the given kinds when any are given.
    QList<QJsonObject> readRecent(int days = keptDays, const QStringList &events = {}) const;

    // Removes the day files older than the kept period.
    void prune(const QDate &today = QDate::currentDate());

private:
    QString m_folder;
    bool m_failureShown = false;
    QDate m_prunedOn;
};
