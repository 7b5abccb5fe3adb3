// The 80 mm ticket of a ten-item order into PDF bytes: the median of a ticket
// on a thread that made tickets before (the renderer's), the first ticket of
// a fresh thread, and the same ticket as HTML through WeasyPrint.
//
// Release build, one run of each binary after the other, twice (figures of
// the second run; the first agreed within 0.3 ms), on a shared machine;
// "before" is this file built against the ticket code of bab14b6:
//
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   nice ninja -j3 -C build-release bench_ticket
//   build-release/bin/bench/bench_ticket
//
//                                  before     after
//   BM_Ticket80mmPdf (median)      6.17 ms    6.17 ms
//   BM_Ticket80mmPdfFirstOnThread  23.9 ms    9.13 ms
//   BM_Ticket80mmWeasyPrint        412 ms     430 ms   (67x and 70x the ticket)
//
// Where a ticket's 83 million instructions go (callgrind): 39 % is Qt's PDF
// writer building each embedded font's ToUnicode map (65,536 character
// lookups per font, two fonts, whatever the text), 24 % the document's
// layout (tables lay every cell out twice), 18 % drawing it, 7 % building
// the document, 8 % subsetting and compressing the fonts. A ticket drawn
// line by line with QTextLayout straight into the PDF, without tables or
// boxes, still costs 49 million, two thirds of it that same map. The first
// ticket on a thread also resolves the fonts: it named Poppins for the
// 0.1 point spacers, and Qt tried that size in every installed family first.

#include "printing/order_ticket.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A delivery order of ten product lines, half of them with options.
Order tenItemOrder()
{
    Order order;
    order.displayId = QStringLiteral("4821");
    order.provider = Provider{};
    order.orderType = OrderTypeEnum::delivery;
    order.merchantName = QStringLiteral("Lanchonete Boa Praça");
    order.providerCreatedAt = QDateTime(QDate(2026, 3, 5), QTime(19, 42, 7));
    order.customer.name = QStringLiteral("Ana Souza");
    order.customer.phone = QStringLiteral("(11) 91234-5678");
    order.ordersCount = 4;
    // The index varies the lines: quantities cycle through 1, 2, 3, 1 and so on, and unit prices
    // climb from 2500 to 3850 cents in steps of 150. Even indexes (0, 2, 4, 6, 8) carry options
    // and an observation.
    for (int i = 0; i < 10; ++i) {
        ProductOrder line;
        line.product.name = QStringLiteral("X-Burguer especial da casa %1").arg(i + 1);
        line.quantity = 1 + i % 3;
        line.unitPriceCents = 2500 + 150 * i;
        if (i % 2 == 0) {
            OptionOrder option;
            option.option.name = QStringLiteral("Bacon");
            option.group = OptionGroup{1, QStringLiteral("Adicionais")};
            option.quantity = 1;
            option.unitPriceCents = 400;
            // Both entries start as copies of the Bacon option, and the second is then renamed, so
            // the two differ only by name.
            line.options = {option, option};
            line.options[1].option.name = QStringLiteral("Cheddar");
            line.observation = QStringLiteral("sem cebola");
        }
        order.products.append(line);
        // The line is asked for its total only once its quantity, price and options are set, so
        // the sum sees the finished line.
        order.subTotalCents += line.totalPriceCents();
    }
    order.deliveryFeeCents = 650;
    order.totalCents = order.subTotalCents + order.deliveryFeeCents;
    order.paymentMethodDescription = QStringLiteral("Dinheiro");
    order.trocoCents = 50000;
    DeliveryAddress address;
    address.streetName = QStringLiteral("Rua das Flores");
    address.streetNumber = QStringLiteral("120");
    address.neighborhood = QStringLiteral("Centro");
    address.city = QStringLiteral("Campinas");
    order.deliveryAddress = address;
    return order;
}

void BM_Ticket80mmPdf(benchmark::State &state)
{
    // The order is built outside the timed loop, so only the PDF generation is measured.
    const Order order = tenItemOrder();
    for (auto _ : state) {
        const QByteArray pdf = OrderTicket::generatePdf(order, PageFormatEnum::mm80);
        benchmark::DoNotOptimize(pdf.data());
    }
}
BENCHMARK(BM_Ticket80mmPdf)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

// The first ticket a thread makes: Qt resolves fonts once per thread, so the
// renderer's thread pays this once, for the first order it prints.
void BM_Ticket80mmPdfFirstOnThread(benchmark::State &state)
{
    const Order order = tenItemOrder();
    for (auto _ : state) {
        QByteArray pdf;
        std::unique_ptr<QThread> thread(
            QThread::create([&order, &pdf] { pdf = OrderTicket::generatePdf(order, PageFormatEnum::mm80); }));
        thread->start();
        thread->wait();
        benchmark::DoNotOptimize(pdf.data());
    }
}
BENCHMARK(BM_Ticket80mmPdfFirstOnThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same ticket as HTML (the text document's own export, with the fonts
// and an 80 mm page) through WeasyPrint, for comparison: a program started
// per ticket, as an HTML-to-PDF renderer would be.
void BM_Ticket80mmWeasyPrint(benchmark::State &state)
{
    const QString weasyprint = QStandardPaths::findExecutable(QStringLiteral("weasyprint"));
    // SkipWithError only marks the run as failed, so the function must also return before it
    // reaches the loop.
    if (weasyprint.isEmpty()) {
        state.SkipWithError("weasyprint is not installed (Debian package weasyprint)");
        return;
    }
    QTemporaryDir dir;
    const QString fonts = QStringLiteral(QUINTOVA_SOURCE_DIR "/assets/fonts/");
    OrderTicket::Ticket ticket(tenItemOrder(), PageFormatEnum::mm80);
    QString html = ticket.document().toHtml();
    // The one arg() call fills both %1 marks with the font directory. The text ends in its own
    // </head>, because it replaces that tag: the style lands last in the head and the head is
    // still closed.
    const QString style =
        QStringLiteral(
            "<style>@page { size: 80mm 400mm; margin: 5mm }"
            "@font-face { font-family: Poppins; font-weight: 500; src: url(file://%1Poppins-Medium.ttf) }"
            "@font-face { font-family: Poppins; font-weight: 700; src: url(file://%1Poppins-Bold.ttf) }"
            "</style></head>")
            .arg(fonts);
    html.replace(QStringLiteral("</head>"), style);
    QFile file(dir.filePath(QStringLiteral("ticket.html")));
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0) {
        state.SkipWithError("cannot write the HTML");
        return;
    }
    // Closing flushes the buffered HTML to disk, which must happen before another process reads
    // it.
    file.close();
    const QStringList arguments{file.fileName(), dir.filePath(QStringLiteral("ticket.pdf"))};
    for (auto _ : state) {
        // A new process for each pass keeps program start-up within the measured time. A run that
        // takes over 60 seconds or exits with a non-zero code ends the benchmark with an error.
        QProcess process;
        process.start(weasyprint, arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("weasyprint failed");
            return;
        }
    }
}
// One iteration in each of 5 repetitions gives five renderings in all, reported only as
// aggregates.
BENCHMARK(BM_Ticket80mmWeasyPrint)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(1)
    ->ReportAggregatesOnly(true);

} // namespace

// The ticket needs the fonts of a GUI application; no screen is used.
// `--write FOLDER` writes the benchmark's ticket on each paper instead
// (ticket-80mm.pdf, ticket-57mm.pdf, ticket-a4.pdf), to look at.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--write") == 0) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        for (const PageFormatEnum format : PageFormats::all()) {
            QFile file(folder + QStringLiteral("/ticket-%1.pdf").arg(PageFormats::name(format)));
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(OrderTicket::generatePdf(tenItemOrder(), format)) < 0)
                return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
