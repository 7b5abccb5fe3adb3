#pragma once

#include "printing/system_printer.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>

// The operating system's printing: its printers and a way to hand a PDF to
// one of them. Both may block on the print server, so they answer futures
// that finish off the user-interface thread.
class SystemPrinting
{
public:
    virtual ~SystemPrinting() = default;

    virtual QFuture<QList<SystemPrinter>> listPrinters() = 0;
    // Sends the PDF bytes as one job under this name; true when the printer
    // took it.
    virtual QFuture<bool> submit(QString url, QByteArray pdf, QString jobName) = 0;
};
