#pragma once

#include "core/observable.h"
#include "orders/order.h"
#include "printing/impressora.h"
#include "printing/print_queue.h"
#include "printing/ticket_renderer.h"

#include <QCoroTask>
#include <QList>

#include <chrono>
#include <memory>

class LocalStorage;
class OrderJournal;
class SystemPrinting;

// The configured printers of this computer, in the user's order.
Observable<QList<Impressora>> &printers();

// The configured printers' store and the printing of orders on them: every
// job of the process goes through one print queue.
class Impressoras
{
public:
    static inline const QString kStorageKey = QStringLiteral("printers");
    static inline const QString kFailureTitle = QStringLiteral("Não foi possível imprimir");

    struct Ports
    {
        std::shared_ptr<SystemPrinting> system; // CUPS when none is given
        LocalStorage *storage = nullptr;        // the process's store when none is given
        std::chrono::milliseconds jobLimit{45000};
        std::chrono::milliseconds copyGap{300};
    };

    // Each copy that leaves is written to the journal.
    explicit Impressoras(OrderJournal &journal);
    Impressoras(OrderJournal &journal, Ports ports);
    Impressoras(const Impressoras &) = delete;
    Impressoras &operator=(const Impressoras &) = delete;

    void setPorts(Ports ports);
    SystemPrinting &system();

    // Reads the stored list and publishes it when there is one; a list that
    // cannot be read leaves the published one as it was.
    QCoro::Task<QList<Impressora>> load();
    QCoro::Task<> add(Impressora printer);
    // Replaces the first entry equal to `old`; nothing when there is none.
    QCoro::Task<> update(Impressora old, Impressora updated);
    QCoro::Task<> remove(Impressora printer);

    // The system's printers, for the printer form.
    QCoro::Task<QList<SystemPrinter>> systemPrinters();

    // The automatic print: when "auto_printer" is on, the order on every
    // configured printer, one printer after the other, each with its copies.
    QCoro::Task<> printOrder(Order order);
    // One order on one printer: one copy, or the printer's copies. A copy the
    // printer refuses is shown in a toast and ends the print; true when every
    // copy was sent.
    // Each copy that leaves is written to the order journal, marked as an
    // automatic or a manual print.
    QCoro::Task<bool> printOrderWithPrinter(Order order, Impressora printer, bool useCopies,
                                            bool automatic = false);

    // "Receipt_{milliseconds since the epoch}_{copy}"
    static QString jobName(qint64 msecsSinceEpoch, int copy);

private:
    LocalStorage &storage() const;
    QCoro::Task<> store(QList<Impressora> list);
    void reportFailure(const Impressora &printer) const;
    // The copies of a ticket being made (or made) for this printer's paper.
    QCoro::Task<bool> printTicket(Order order, Impressora printer, bool useCopies, bool automatic,
                                  QFuture<TicketRenderer::Result> ticket);

    OrderJournal &m_journal;
    Ports m_ports;
    PrintQueue m_queue;
    TicketRenderer m_renderer;
};
