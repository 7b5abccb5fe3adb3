#include "printing/cups_printing.h"

#include <QLibrary>
#include <QPromise>
#include <QTextStream>
#include <QThreadPool>

#include <memory>
#include <mutex>

#include <cups/cups.h>

namespace {

// libcups, loaded when the first printer is listed or job sent rather than
// linked: with the TLS and Kerberos libraries it brings it would otherwise
// be loaded, relocated and set up before the desk's window could show.
struct Cups
{
    decltype(&::cupsGetDests2) getDests2 = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsServer) server = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::cupsEncryption) encryption = nullptr;
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::cupsCreateJob) createJob = nullptr;
    decltype(&::cupsStartDocument) startDocument = nullptr;
    decltype(&::cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&::cupsFinishDocument) finishDocument = nullptr;
    decltype(&::cupsCancelJob2) cancelJob2 = nullptr;
};

template<class F> bool resolve(QLibrary &library, const char *name, F &function)
{
    function = reinterpret_cast<F>(library.resolve(name));
    return function != nullptr;
}

// The library and its functions, loaded once (from any of the pool's
// threads); null when the system has no libcups.
const Cups *cups()
{
    static Cups loaded;
    static bool ok = false;
    static std::once_flag once;
    std::call_once(once, [] {
        static QLibrary library(QStringLiteral("cups"), 2);
        ok = library.load() && resolve(library, "cupsGetDests2", loaded.getDests2) &&
             resolve(library, "cupsFreeDests", loaded.freeDests) &&
             resolve(library, "cupsGetNamedDest", loaded.getNamedDest) &&
             resolve(library, "cupsGetOption", loaded.getOption) &&
             resolve(library, "cupsLastErrorString", loaded.lastErrorString) &&
             resolve(library, "cupsServer", loaded.server) && resolve(library, "ippPort", loaded.ippPort) &&
             resolve(library, "cupsEncryption", loaded.encryption) &&
             resolve(library, "httpConnect2", loaded.httpConnect2) &&
             resolve(library, "httpClose", loaded.httpClose) &&
             resolve(library, "cupsCreateJob", loaded.createJob) &&
             resolve(library, "cupsStartDocument", loaded.startDocument) &&
             resolve(library, "cupsWriteRequestData", loaded.writeRequestData) &&
             resolve(library, "cupsFinishDocument", loaded.finishDocument) &&
             resolve(library, "cupsCancelJob2", loaded.cancelJob2);
        if (!ok) {
            // Said once: every later listing or job just finds no printing.
            QTextStream(stdout) << "Impressão indisponível: a biblioteca do CUPS não carregou ("
                                << library.errorString() << ")" << Qt::endl;
        }
    });
    return ok ? &loaded : nullptr;
}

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
    const char *value = cups()->getOption(name, dest.num_options, dest.options);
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
    return QString::fromUtf8(cups()->lastErrorString());
}

} // namespace

QList<SystemPrinter> CupsPrinting::listNow()
{
    const Cups *lib = cups();
    if (!lib) {
        return {};
    }
    cups_dest_t *dests = nullptr;
    const int count = lib->getDests2(CUPS_HTTP_DEFAULT, &dests);
    QList<SystemPrinter> printers;
    for (int i = 0; i < count; ++i) {
        // Instances are option presets of a queue; the queue itself is listed.
        if (!dests[i].instance)
            printers.append(fromDest(dests[i]));
    }
    lib->freeDests(count, dests);
    return printers;
}

bool CupsPrinting::submitNow(const QString &url, const QByteArray &pdf, const QString &jobName)
{
    const Cups *lib = cups();
    if (!lib) {
        logFailure(url, QStringLiteral("a biblioteca do CUPS não está instalada"));
        return false;
    }
    const QByteArray queue = url.toUtf8();
    cups_dest_t *dest = lib->getNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!dest) {
        logFailure(url, QStringLiteral("impressora não encontrada (%1)").arg(lastError()));
        return false;
    }
    const bool ready = takesJobs(*dest);
    lib->freeDests(1, dest);
    if (!ready) {
        logFailure(url, QStringLiteral("impressora parada ou recusando trabalhos"));
        return false;
    }

    http_t *http = lib->httpConnect2(lib->server(), lib->ippPort(), nullptr, AF_UNSPEC, lib->encryption(), 1,
                                     30000, nullptr);
    if (!http) {
        logFailure(url, QStringLiteral("sem conexão com o servidor de impressão (%1)").arg(lastError()));
        return false;
    }
    const QByteArray title = jobName.toUtf8();
    bool printed = false;
    const int job = lib->createJob(http, queue.constData(), title.constData(), 0, nullptr);
    if (job > 0 &&
        lib->startDocument(http, queue.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1) ==
            HTTP_STATUS_CONTINUE &&
        lib->writeRequestData(http, pdf.constData(), size_t(pdf.size())) == HTTP_STATUS_CONTINUE) {
        printed = lib->finishDocument(http, queue.constData()) == IPP_STATUS_OK;
    }
    if (!printed) {
        logFailure(url, lastError());
        // A job created but left without its document would wait forever.
        if (job > 0)
            lib->cancelJob2(http, queue.constData(), job, 0);
    }
    lib->httpClose(http);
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
