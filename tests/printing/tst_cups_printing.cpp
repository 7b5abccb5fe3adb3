/*
 * Sends orders through Impressoras to a real CUPS scheduler and reads back the job files that its
 * queues received. The scheduler, the storage and Impressoras live for the whole class, while the
 * recorder of toasts is new for each test. Queues therefore stay after the test that added them,
 * so each test uses queue names of its own. The printer list and the settings are shared state
 * that printOrder depends on, and both must be set before it runs.
 */
#include "orders/order_journal.h"
#include "printing/cups_printing.h"
#include "printing/impressoras.h"
#include "private_cups.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "storage/app_state.h"
#include "storage/local_storage.h"
#include "unavailable_keyring.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

Impressora printerAt(const QString &queue, int copies = 1)
{
    Impressora printer;
    printer.printer.url = queue;
    printer.printer.name = queue;
    printer.copies = copies;
    return printer;
}

Order smallOrder()
{
    Order order;
    order.displayId = QStringLiteral("315");
    order.providerCreatedAt = QDateTime(QDate(2026, 3, 5), QTime(12, 0));
    order.customer.name = QStringLiteral("Carla");
    return order;
}

// Asks CUPS again on each call, so a test sees the effect of a setDefault or stop it has just
// made. The match is on url, which for these queues is the plain queue name.
std::optional<SystemPrinter> listed(const QString &queue)
{
    for (const SystemPrinter &printer : CupsPrinting::listNow()) {
        if (printer.url == queue)
            return printer;
    }
    return std::nullopt;
}

} // namespace

// Printing through a real CUPS scheduler started by the test.
class TestCupsPrinting : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PrivateCups> m_cups;
    QTemporaryDir m_dir;
    std::unique_ptr<LocalStorage> m_storage;
    OrderJournal m_journal{m_dir.filePath("journal")};
    Impressoras m_impressoras{m_journal};
    std::unique_ptr<RecordingUiPort> m_ui;

private Q_SLOTS:
    void initTestCase()
    {
        m_cups = std::make_unique<PrivateCups>();
        // A skip in initTestCase skips every test of the class, so a machine without CUPS reports
        // a skip and no failures.
        if (!m_cups->unavailable().isEmpty())
            QSKIP(qPrintable("no CUPS scheduler for the test: " + m_cups->unavailable()));
        m_storage = std::make_unique<LocalStorage>(std::make_unique<UnavailableKeyring>(),
                                                   m_dir.filePath("storage.json"));
        // No printing service is passed here, and the tests expect their jobs in the CUPS queues.
        // The 20 s limit the wait for a job's answer; the 300 ms are the pause between copies.
        m_impressoras.setPorts({nullptr, m_storage.get(), 20s, 300ms});
        Setting setting;
        setting.autoPrinter = true;
        settings().set(setting);
    }

    void init() { m_ui = std::make_unique<RecordingUiPort>(); }
    void cleanup() { m_ui.reset(); }

    void cleanupTestCase()
    {
        // Impressoras holds a plain pointer to the storage, so it lets go of its ports before
        // anything is torn down.
        m_impressoras.setPorts({});
        m_cups.reset();
    }

    void listsTheSystemPrinters()
    {
        QVERIFY(m_cups->addPrinter("balcao", "Balcão", "Caixa 1"));
        QVERIFY(m_cups->addPrinter("cozinha", "Cozinha"));
        QVERIFY(m_cups->setDefault("cozinha"));

        const QList<SystemPrinter> all = runTask(m_impressoras.systemPrinters());
        QVERIFY(all.size() >= 2);
        const auto balcao = listed("balcao");
        QVERIFY(balcao);
        QCOMPARE(balcao->name, "Balcão");
        QCOMPARE(balcao->location.value_or(""), "Caixa 1");
        QVERIFY(balcao->available);
        QVERIFY(!balcao->isDefault);
        QVERIFY(listed("cozinha")->isDefault);

        // A stopped queue stays in the list and just turns unavailable.
        QVERIFY(m_cups->stop("cozinha"));
        QVERIFY(!listed("cozinha")->available);
    }

    void aJobArrivesAsPdf()
    {
        QVERIFY(m_cups->addPrinter("ticket", "Ticket"));
        QVERIFY(runTask(m_impressoras.printOrderWithPrinter(smallOrder(), printerAt("ticket"), false)));
        // The print can succeed before the backend has written its file, so the check polls.
        QTRY_COMPARE(m_cups->jobFiles("ticket").size(), 1);
        QVERIFY(
            QRegularExpression("^Receipt_\\d{13}_0$").match(m_cups->jobNames("ticket").first()).hasMatch());
        QFile job(m_cups->jobFiles("ticket").first());
        QVERIFY(job.open(QIODevice::ReadOnly));
        const QByteArray pdf = job.readAll();
        QVERIFY(pdf.startsWith("%PDF-"));
        // The end marker shows that the whole document arrived, not just its beginning.
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
        QVERIFY(m_ui->toasts.isEmpty());
    }

    void copiesLeaveInOrder()
    {
        QVERIFY(m_cups->addPrinter("copias", "Cópias"));
        printers().set({printerAt("copias", 3)});
        runTask(m_impressoras.printOrder(smallOrder()));

        QTRY_COMPARE(m_cups->jobNames("copias").size(), 3);
        const QStringList names = m_cups->jobNames("copias");
        qint64 previous = 0;
        for (int i = 0; i < 3; ++i) {
            // In "Receipt_1772712000000_2" section 2 is the copy number, counted from 0, and
            // section 1 is the sending time in milliseconds.
            QCOMPARE(names[i].section('_', 2), QString::number(i));
            const qint64 sentAt = names[i].section('_', 1, 1).toLongLong();
            // The first copy has nothing before it to compare with. The limit is 299 and not 300
            // because whole milliseconds may lose one.
            if (i > 0)
                QVERIFY2(sentAt - previous >= 299, qPrintable(names.join(' ')));
            previous = sentAt;
        }
    }

    // A stopped and a removed printer each show their toast once; the next
    // printer still gets its ticket.
    void failuresShowOncePerPrinter()
    {
        QVERIFY(m_cups->addPrinter("parada", "Parada"));
        QVERIFY(m_cups->stop("parada"));
        QVERIFY(m_cups->addPrinter("removida", "Removida"));
        QVERIFY(m_cups->remove("removida"));
        QVERIFY(m_cups->addPrinter("seguinte", "Seguinte"));
        // Two copies are asked of each failing printer, yet one toast each is expected: the first
        // failure ends that printer's copies.
        printers().set({printerAt("parada", 2), printerAt("removida", 2), printerAt("seguinte", 1)});
        runTask(m_impressoras.printOrder(smallOrder()));

        QStringList ids;
        for (const Toast &toast : m_ui->toasts)
            ids.append(toast.id.value_or(""));
        QCOMPARE(ids, QStringList({"impressao-parada", "impressao-removida"}));
        QTRY_COMPARE(m_cups->jobFiles("seguinte").size(), 1);
        QVERIFY(m_cups->jobFiles("parada").isEmpty());
    }
};

QTEST_MAIN(TestCupsPrinting)
#include "tst_cups_printing.moc"
