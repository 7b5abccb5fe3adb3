#pragma once

#include "printing/system_printing.h"

// The printers of the CUPS server that the client configuration names
// (CUPS_SERVER, ~/.cups/client.conf, /etc/cups/client.conf or the local
// scheduler). Every call runs on a thread of its own pool: libcups blocks.
class CupsPrinting final : public SystemPrinting
{
public:
    QFuture<QList<SystemPrinter>> listPrinters() override;
    QFuture<bool> submit(QString url, QByteArray pdf, QString jobName) override;

    // The blocking calls themselves.
    static QList<SystemPrinter> listNow();
    static bool submitNow(const QString &url, const QByteArray &pdf, const QString &jobName);
};
