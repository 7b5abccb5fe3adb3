/*
 * Decides whether an alert or automatic print may go ahead by looking for the order's id in a set
 * of those already done. The first claim for an id records it in the set and the journal; later
 * ones are refused. Both sets are filled from the journal before the first claim, unless a reload
 * or rebuild has already done so.
 */
#include "orders/order_ledger.h"

#include "orders/order_journal.h"

namespace {

const QString kAlerted = QStringLiteral("alerted");
const QString kAutoPrint = QStringLiteral("auto_print");

} // namespace

void OrderLedger::reload()
{
    rebuild(m_journal.readRecent(OrderJournal::keptDays, {kAlerted, kAutoPrint}));
}

void OrderLedger::rebuild(const QList<QJsonObject> &journalLines)
{
    // Set here rather than in reload, so that lines given directly are not replaced by the
    // journal's at the next claim.
    m_loaded = true;
    m_alerted.clear();
    m_printed.clear();
    for (const QJsonObject &line : journalLines) {
        const QJsonValue id = line.value(QStringLiteral("order_id"));
        if (!id.isDouble()) {
            continue;
        }
        const QString event = line.value(QStringLiteral("event")).toString();
        if (event == kAlerted) {
            m_alerted.insert(id.toInteger());
        } else if (event == kAutoPrint) {
            m_printed.insert(id.toInteger());
        }
    }
}

void OrderLedger::ensureLoaded()
{
    if (!m_loaded) {
        reload();
    }
}

bool OrderLedger::claim(QSet<qint64> &done, const QString &event, const Order &order,
                        const QJsonObject &extra)
{
    ensureLoaded();
    // Without an id a repeat could not be recognised, so such an order is refused every time.
    if (!order.id || done.contains(*order.id)) {
        return false;
    }
    done.insert(*order.id);
    m_journal.write(event, order, extra);
    return true;
}

bool OrderLedger::claimAlert(const Order &order, bool popup)
{
    QJsonObject extra;
    // Only recorded: an alert claimed with the pop-up off still uses up the order's one claim.
    extra.insert(QStringLiteral("popup"), popup);
    return claim(m_alerted, kAlerted, order, extra);
}

bool OrderLedger::claimPrint(const Order &order, bool enabled)
{
    QJsonObject extra;
    extra.insert(QStringLiteral("enabled"), enabled);
    return claim(m_printed, kAutoPrint, order, extra);
}
