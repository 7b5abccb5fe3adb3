#pragma once

#include "orders/order.h"
#include "printing/order_ticket.h"
#include "printing/page_format.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <memory>

class QThreadPool;

// Lays tickets out and writes their PDFs on a thread of its own, one ticket
// at a time in the order they were asked for, so that neither the pop-up nor
// the board waits for a ticket. The thread stays up between tickets: its
// fonts are loaded once.
class TicketRenderer
{
public:
    struct Result
    {
        QByteArray pdf;
        QString error; // the text to log when the ticket could not be made
    };

    TicketRenderer();
    ~TicketRenderer();
    TicketRenderer(const TicketRenderer &) = delete;
    TicketRenderer &operator=(const TicketRenderer &) = delete;

    QFuture<Result> render(Order order, PageFormatEnum format, QString fontDir = OrderTicket::kFontDir);

    // Waits for the tickets asked for and ends the thread.
    void shutDown();

private:
    std::unique_ptr<QThreadPool> m_pool;
};
