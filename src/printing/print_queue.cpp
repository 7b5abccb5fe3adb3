/*
 * Sends print jobs one after another by chaining gates: each run() puts its own gate at the tail,
 * waits for the one before it, and opens its own when done.
 */
#include "printing/print_queue.h"

#include "printing/system_printing.h"

#include <QCoroSignal>
#include <QFutureWatcher>

void PrintQueueGate::open()
{
    if (m_open)
        return;
    m_open = true;
    Q_EMIT opened();
}

QCoro::Task<PrintQueue::Outcome> PrintQueue::run(SystemPrinting *system, QString url, QByteArray pdf,
                                                 QString jobName)
{
    const std::shared_ptr<PrintQueueGate> previous = m_tail;
    const auto gate = std::make_shared<PrintQueueGate>();
    // Replaced before the first suspension, so a call arriving during the wait queues behind this
    // job; previous keeps the older gate alive meanwhile.
    m_tail = gate;
    if (previous && !previous->isOpen())
        co_await qCoro(previous.get(), &PrintQueueGate::opened);

    Outcome outcome = Outcome::refused;
    try {
        QFutureWatcher<bool> watcher;
        watcher.setFuture(system->submit(url, pdf, jobName));
        bool answered = watcher.isFinished();
        if (!answered) {
            const auto finished = co_await qCoro(&watcher, &QFutureWatcher<bool>::finished, m_limit);
            answered = finished.has_value();
        }
        // A cancelled future may hold no result, so that is tested before result() and leaves
        // refused standing.
        if (!answered)
            outcome = Outcome::timedOut;
        else if (!watcher.future().isCanceled() && watcher.future().result())
            outcome = Outcome::printed;
    } catch (...) {
        outcome = Outcome::refused;
    }
    gate->open();
    co_return outcome;
}
