/*
 * Runs OrderTicket::generatePdf on a single pool thread and answers through a QFuture. A
 * std::exception thrown on the way becomes the text in Result::error, so the caller gets a result
 * either way and tells the two apart by that text.
 */
#include "printing/ticket_renderer.h"

#include <QCoreApplication>
#include <QPromise>
#include <QThreadPool>

#include <utility>

TicketRenderer::TicketRenderer() : m_pool(std::make_unique<QThreadPool>())
{
    // One thread: tickets come out in the order they were asked for.
    m_pool->setMaxThreadCount(1);
    // A negative timeout keeps the idle thread from expiring between tickets.
    m_pool->setExpiryTimeout(-1);
    m_pool->setObjectName(QStringLiteral("tickets"));
    // The thread and its fonts end with the application, before the
    // process's statics go.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        QThreadPool *pool = m_pool.get();
        QObject::connect(app, &QCoreApplication::aboutToQuit, pool, [pool] { pool->waitForDone(); });
        QObject::connect(app, &QObject::destroyed, pool, [pool] { pool->waitForDone(); });
    }
}

TicketRenderer::~TicketRenderer()
{
    shutDown();
}

void TicketRenderer::shutDown()
{
    m_pool->waitForDone();
}

QFuture<TicketRenderer::Result> TicketRenderer::render(Order order, PageFormatEnum format, QString fontDir)
{
    // QPromise can only be moved; sharing it keeps the closure copyable.
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    // Started here, so the future already counts as running while its ticket waits in the queue.
    promise->start();
    m_pool->start([promise, order = std::move(order), format, fontDir = std::move(fontDir)] {
        Result result;
        try {
            result.pdf = OrderTicket::generatePdf(order, format, fontDir);
        } catch (const OrderTicket::TicketError &error) {
            result.error = error.text();
        } catch (const std::exception &error) {
            result.error = QString::fromUtf8(error.what());
        }
        promise->addResult(std::move(result));
        promise->finish();
    });
    return future;
}
