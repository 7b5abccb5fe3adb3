#include "printing/cups_printing.h"

#include <QPromise>
#include <QTextStream>
#include <QThreadPool>

#include <memory>

#include <cups/cups.h>

namespace {

// A job that never gets an answer keeps its thread busy; a pool of our own
// keeps that from starving the rest of the process.
QThreadPool &pool()
{
    static QThreadPool *threads = [] {
        auto *created = new QThreadPool;
        created->setMaxThreadCount(4);
        return created;
    }();
    return *threads;
}

// Runs the call on the pool; the future holds its result.
template<class T, class Call> QFuture<T> onPool(Call call)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    pool().start([promise, call = std::move(call)]() mutable {
        promise->addResult(call());
        promise->finish();
    });
    return future;
}

std::optional<QString> option(const cups_dest_t &dest, const char *name)
{
    const char *value = cupsGetOption(name, dest.num_options, dest.options);
    if (!value || !*value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

// Stopped printers keep jobs until someone starts them again, and a printer
// that rejects jobs takes none: neither prints now.
bool takesJobs(const cups_dest_t &dest)
{
    return option(dest, "printer-state") != QStringLiteral("5") &&
           option(dest, "printer-is-accepting-jobs") != QStringLiteral("false");
}

SystemPrinter fromDest(const cups_dest_t &dest)
{
    SystemPrinter printer;
    printer.url = QString::fromUtf8(dest.name);
    printer.name = option(dest, "printer-info").value_or(printer.url);
    printer.model = option(dest, "printer-make-and-model");
    printer.location = option(dest, "printer-location");
    printer.comment = option(dest, "printer-state-message");
    printer.isDefault = dest.is_default != 0;
    printer.available = takesJobs(dest);
    return printer;
}

void logFailure(const QString &url, const QString &what)
{
    QTextStream(stdout) << "Erro ao imprimir na impressora " << url << ": " << what << Qt::endl;
}

QString lastError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

} // namespace

QList<SystemPrinter> CupsPrinting::listNow()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QList<SystemPrinter> printers;
    for (int i = 0; i < count; ++i) {
        // Instances are option presets of a queue; the queue itself is listed.
        if (!dests[i].instance)
            printers.append(fromDest(dests[i]));
    }
    cupsFreeDests(count, dests);
    return printers;
}

bool CupsPrinting::submitNow(const QString &url, const QByteArray &pdf, const QString &jobName)
{
    const QByteArray queue = url.toUtf8();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!dest) {
        logFailure(url, QStringLiteral("impressora não encontrada (%1)").arg(lastError()));
        return false;
    }
    const bool ready = takesJobs(*dest);
    cupsFreeDests(1, dest);
    if (!ready) {
        logFailure(url, QStringLiteral("impressora parada ou recusando trabalhos"));
        return false;
    }

    http_t *http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (!http) {
        logFailure(url, QStringLiteral("sem conexão com o servidor de impressão (%1)").arg(lastError()));
        return false;
    }
    const QByteArray title = jobName.toUtf8();
    bool printed = false;
    const int job = cupsCreateJob(http, queue.constData(), title.constData(), 0, nullptr);
    if (job > 0 &&
        cupsStartDocument(http, queue.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1) ==
            HTTP_STATUS_CONTINUE &&
        cupsWriteRequestData(http, pdf.constData(), size_t(pdf.size())) == HTTP_STATUS_CONTINUE) {
        printed = cupsFinishDocument(http, queue.constData()) == IPP_STATUS_OK;
    }
    if (!printed) {
        logFailure(url, lastError());
        // A job created but left without its document would wait forever.
        if (job > 0)
            cupsCancelJob2(http, queue.constData(), job, 0);
    }
    httpClose(http);
    return printed;
}

QFuture<QList<SystemPrinter>> CupsPrinting::listPrinters()
{
    return onPool<QList<SystemPrinter>>(&CupsPrinting::listNow);
}

QFuture<bool> CupsPrinting::submit(QString url, QByteArray pdf, QString jobName)
{
    return onPool<bool>([url, pdf, jobName] { return CupsPrinting::submitNow(url, pdf, jobName); });
}
