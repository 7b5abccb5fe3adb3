/*
 * Keeps the list of configured printers and prints orders on them. The list lives in the
 * observable behind printers(): load() fills it from storage, and the editing methods copy it,
 * change the copy and pass it to store(). Both ways of printing an order start a render and end in
 * printTicket(), which awaits the PDF, sends it copy by copy through m_queue, and records the
 * result in the journal or shows a toast.
 */
#include "printing/impressoras.h"

#include "orders/order_journal.h"

#include "core/ui_port.h"
#include "printing/cups_printing.h"
#include "storage/app_state.h"
#include "storage/local_storage.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QDateTime>
#include <QHash>
#include <QTextStream>
#include <QTimer>

// One list for the whole process, created on first use and shared by every Impressoras object.
Observable<QList<Impressora>> &printers()
{
    static Observable<QList<Impressora>> value;
    return value;
}

Impressoras::Impressoras(OrderJournal &journal) : Impressoras(journal, Ports()) {}

Impressoras::Impressoras(OrderJournal &journal, Ports ports) : m_journal(journal)
{
    setPorts(std::move(ports));
}

// A missing system port is filled with CUPS here, so system() can dereference it without a test. A
// missing storage port stays null and is resolved by storage() at each use.
void Impressoras::setPorts(Ports ports)
{
    if (!ports.system)
        ports.system = std::make_shared<CupsPrinting>();
    m_ports = std::move(ports);
    m_queue.setLimit(m_ports.jobLimit);
}

SystemPrinting &Impressoras::system()
{
    return *m_ports.system;
}

LocalStorage &Impressoras::storage() const
{
    return m_ports.storage ? *m_ports.storage : LocalStorage::instance();
}

// Absent, empty or undecodable text leaves the current list as it is, and that list is what the
// caller gets back.
QCoro::Task<QList<Impressora>> Impressoras::load()
{
    const std::optional<QString> text = co_await storage().read(kStorageKey);
    if (text && !text->isEmpty()) {
        if (const auto list = ImpressoraList::decode(text->toUtf8())) {
            printers().set(*list);
        } else {
            QTextStream(stdout) << "Erro ao carregar impressoras: lista inválida" << Qt::endl;
        }
    }
    QList<Impressora> loaded = printers().value();
    co_return loaded;
}

// The observable changes before the write is awaited, so an edit made while the write is pending
// starts from this list and does not lose the change.
QCoro::Task<> Impressoras::store(QList<Impressora> list)
{
    printers().set(list);
    co_await storage().write(kStorageKey, QString::fromUtf8(ImpressoraList::encode(list)));
}

QCoro::Task<> Impressoras::add(Impressora printer)
{
    QList<Impressora> list = printers().value();
    list.append(printer);
    co_await store(list);
}

// The entry is found by comparing all its fields, so old must be the value as it stands in the
// list. Of equal entries only the first changes; without a match the list is stored unchanged.
QCoro::Task<> Impressoras::update(Impressora old, Impressora updated)
{
    QList<Impressora> list = printers().value();
    const qsizetype index = list.indexOf(old);
    if (index >= 0)
        list[index] = updated;
    co_await store(list);
}

// Removes only the first equal entry; a duplicate stays.
QCoro::Task<> Impressoras::remove(Impressora printer)
{
    QList<Impressora> list = printers().value();
    list.removeOne(printer);
    co_await store(list);
}

QCoro::Task<QList<SystemPrinter>> Impressoras::systemPrinters()
{
    QList<SystemPrinter> list = co_await system().listPrinters();
    co_return list;
}

QCoro::Task<> Impressoras::printOrder(Order order)
{
    if (!settings().value().autoPrinter)
        co_return;
    // The list as it is now; a change meanwhile applies to the next order.
    const QList<Impressora> configured = printers().value();
    // One ticket per paper, whatever the number of printers using it; all
    // of them are being made while the first one prints.
    QHash<PageFormatEnum, QFuture<TicketRenderer::Result>> tickets;
    // Two printers on mm80 and one on another format start two renders, not three; copies of a
    // QFuture share one result.
    for (const Impressora &printer : configured) {
        if (!tickets.contains(printer.pageFormat))
            tickets.insert(printer.pageFormat, m_renderer.render(order, printer.pageFormat));
    }
    // The result is not looked at, so a printer that refuses the order does not keep it from the
    // next ones.
    for (const Impressora &printer : configured)
        co_await printTicket(order, printer, printer.copies > 1, true, tickets.value(printer.pageFormat));
}

QCoro::Task<bool> Impressoras::printOrderWithPrinter(Order order, Impressora printer, bool useCopies,
                                                     bool automatic)
{
    // Rendering is started first because it reads order and printer, which the call below moves
    // from.
    QFuture<TicketRenderer::Result> ticket = m_renderer.render(order, printer.pageFormat);
    const bool printed =
        co_await printTicket(std::move(order), std::move(printer), useCopies, automatic, std::move(ticket));
    co_return printed;
}

QCoro::Task<bool> Impressoras::printTicket(Order order, Impressora printer, bool useCopies, bool automatic,
                                           QFuture<TicketRenderer::Result> ticket)
{
    // Tickets are made one after the other in the order asked for, so the
    // jobs still reach the queue in that order.
    const TicketRenderer::Result made = co_await ticket;
    // An empty PDF counts as a failure even when the renderer names no error.
    if (!made.error.isEmpty() || made.pdf.isEmpty()) {
        QTextStream(stdout) << made.error << Qt::endl;
        reportFailure(printer);
        co_return false;
    }
    const QByteArray pdf = made.pdf;

    // With useCopies, a setting of 3 prints three times and 0 or less still prints once; without
    // it the setting is ignored.
    const int copies = useCopies ? std::max(1, printer.copies) : 1;
    for (int i = 0; i < copies; ++i) {
        const QString name = jobName(QDateTime::currentMSecsSinceEpoch(), i);
        const PrintQueue::Outcome outcome =
            co_await m_queue.run(m_ports.system.get(), printer.printer.url, pdf, name);
        if (outcome == PrintQueue::Outcome::refused) {
            // The next copies would only fail the same way and hold up
            // every other job behind them.
            reportFailure(printer);
            co_return false;
        }
        // Any outcome but a refusal gets here, so a timed-out copy is journaled as printed too,
        // marked by "timed_out". Copies count from 0.
        QJsonObject journaled;
        journaled.insert(QStringLiteral("printer"), printer.printer.name);
        journaled.insert(QStringLiteral("copy"), i);
        journaled.insert(QStringLiteral("trigger"),
                         automatic ? QStringLiteral("auto") : QStringLiteral("manual"));
        if (outcome == PrintQueue::Outcome::timedOut) {
            journaled.insert(QStringLiteral("timed_out"), true);
        }
        m_journal.write(QStringLiteral("printed"), order, journaled);
        if (outcome == PrintQueue::Outcome::timedOut) {
            // The job may still come out: no toast, only the log.
            QTextStream(stdout) << "Impressora " << printer.printer.name << " não respondeu a " << name
                                << Qt::endl;
        }
        // The pause falls between copies only: three copies make two pauses, and the next printer
        // is not held up after the last.
        if (i + 1 < copies) {
            // A coarse timer may end a little early; the gap is a minimum.
            QTimer gap;
            gap.setTimerType(Qt::PreciseTimer);
            gap.setSingleShot(true);
            gap.start(m_ports.copyGap);
            co_await gap;
        }
    }
    // True means that no copy was refused; copies that timed out count as well.
    co_return true;
}

// The copy index keeps names apart when two copies fall in the same millisecond: copy 1 at
// 1700000000000 is "Receipt_1700000000000_1".
QString Impressoras::jobName(qint64 msecsSinceEpoch, int copy)
{
    return QStringLiteral("Receipt_%1_%2").arg(msecsSinceEpoch).arg(copy);
}

void Impressoras::reportFailure(const Impressora &printer) const
{
    Toast toast;
    toast.kind = Toast::Kind::Error;
    toast.title = kFailureTitle;
    toast.description =
        QStringLiteral("O pedido não saiu na impressora %1. Confira se ela está ligada e instalada "
                       "no sistema.")
            .arg(printer.printer.name);
    // Built from the printer's url alone, so repeated failures of one printer carry the same id
    // and different printers have different ones.
    toast.id = QStringLiteral("impressao-") + printer.printer.url;
    uiPort().showToast(toast);
}
