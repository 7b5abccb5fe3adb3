/*
 * Drives Impressoras against a FakePrinting that records each job and answers as the test decides,
 * so order, pauses, time limits and failures can be checked without a printer. Before each test,
 * init builds a new fake, storage and toast recorder, empties the shared printer list and turns
 * automatic printing on; cleanup detaches them again. Tests then act through Impressoras and
 * compare what the fake received, what the storage holds and which toasts were shown. The stored
 * JSON form of the printer list is checked on its own, without printing.
 */
#include "fake_printing.h"
#include "orders/order_journal.h"
#include "printing/impressoras.h"
#include "recording_ui_port.h"
#include "run_task.h"
#include "storage/app_state.h"
#include "storage/local_storage.h"
#include "unavailable_keyring.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The name is the url in capitals, so a test can tell which of the two was used: for "parada" the
// toast's id carries "parada" and its text "PARADA".
Impressora printerAt(const QString &url, int copies = 1, PageFormatEnum format = PageFormatEnum::mm80)
{
    Impressora printer;
    printer.printer.url = url;
    printer.printer.name = url.toUpper();
    printer.pageFormat = format;
    printer.copies = copies;
    return printer;
}

Order smallOrder()
{
    Order order;
    order.displayId = QStringLiteral("77");
    order.providerCreatedAt = QDateTime(QDate(2026, 3, 5), QTime(12, 0));
    order.customer.name = QStringLiteral("Bruno");
    order.products.append(ProductOrder{});
    order.products[0].product.name = QStringLiteral("Coxinha");
    order.products[0].quantity = 3;
    order.products[0].unitPriceCents = 650;
    return order;
}

// Changes a copy of the current settings, so the other fields keep their values.
void setAutoPrinter(bool on)
{
    Setting setting = settings().value();
    setting.autoPrinter = on;
    settings().set(setting);
}

} // namespace

class TestImpressoras : public QObject
{
    Q_OBJECT

private:
    // Fields are built in the order they are declared: the journal needs the folder's path and
    // Impressoras needs the journal, so these three must keep this order.
    QTemporaryDir m_journalDir;
    OrderJournal m_journal{m_journalDir.path()};
    Impressoras m_impressoras{m_journal};
    Impressoras &impressoras() { return m_impressoras; }

    QStringList jobNamesFor(const QString &url) const
    {
        QStringList names;
        for (const FakePrinting::Job &job : m_fake->jobs) {
            // Keeps the copy number alone, in sending order: "Receipt_1772712000000_2" gives "2".
            // The time in the middle changes with each run and could not be compared.
            if (job.url == url)
                names.append(job.name.section('_', 2));
        }
        return names;
    }

    // Reads the saved text itself and not the list in memory, so a change that was never written
    // shows up. Missing text and text that does not decode both give an empty list.
    QList<Impressora> stored()
    {
        const auto text = runTask(m_storage->read(Impressoras::kStorageKey));
        return text ? ImpressoraList::decode(text->toUtf8()).value_or(QList<Impressora>{})
                    : QList<Impressora>{};
    }

    QTemporaryDir m_dir;
    std::shared_ptr<FakePrinting> m_fake;
    std::unique_ptr<LocalStorage> m_storage;
    std::unique_ptr<RecordingUiPort> m_ui;

private Q_SLOTS:
    void init()
    {
        m_fake = std::make_shared<FakePrinting>();
        // The folder outlives each test, so the file goes before the storage opens it; otherwise a
        // list saved by the previous test would still be there.
        QFile::remove(m_dir.filePath("storage.json"));
        m_storage = std::make_unique<LocalStorage>(std::make_unique<UnavailableKeyring>(),
                                                   m_dir.filePath("storage.json"));
        m_ui = std::make_unique<RecordingUiPort>();
        // The first 300 ms are the limit for a job's answer, kept short so that a silent printer
        // does not hold up the test; the second are the pause between copies.
        impressoras().setPorts({m_fake, m_storage.get(), 300ms, 300ms});
        printers().set({});
        setAutoPrinter(true);
    }

    void cleanup()
    {
        // Impressoras keeps a plain pointer to the storage, which the next init replaces, so the
        // ports are cleared first.
        impressoras().setPorts({});
        m_ui.reset();
    }

    void storedEntry_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<PageFormatEnum>("format");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("name");

        QTest::newRow("no copies") << QByteArray(
                                          R"({"printer":{"url":"p","name":"Caixa"},"pageFormat":"80mm"})")
                                   << PageFormatEnum::mm80 << 1 << "Caixa";
        // The format is matched whatever its case, copies are read from a string, and a printer
        // without a name takes its url, here "p".
        QTest::newRow("A4 in capitals")
            << QByteArray(R"({"printer":{"url":"p"},"pageFormat":"A4","copies":"2"})") << PageFormatEnum::a4
            << 2 << "p";
        // An unknown format falls back to 80 mm and the entry is kept.
        QTest::newRow("letter") << QByteArray(R"({"printer":{"url":"p"},"pageFormat":"letter","copies":"1"})")
                                << PageFormatEnum::mm80 << 1 << "p";
        QTest::newRow("57MM") << QByteArray(R"({"printer":{"url":"p"},"pageFormat":"57MM","copies":"3"})")
                              << PageFormatEnum::mm57 << 3 << "p";
        QTest::newRow("copies not a number")
            << QByteArray(R"({"printer":{"url":"p"},"copies":"dois"})") << PageFormatEnum::mm80 << 1 << "p";
        // A fraction is not cut down to 2: text that is not a whole number counts as one copy,
        // like "dois" above.
        QTest::newRow("copies with a fraction")
            << QByteArray(R"({"printer":{"url":"p"},"copies":"2.5"})") << PageFormatEnum::mm80 << 1 << "p";
        // Zero is raised to one copy, so a stored printer always prints something.
        QTest::newRow("zero copies") << QByteArray(R"({"printer":{"url":"p"},"copies":"0"})")
                                     << PageFormatEnum::mm80 << 1 << "p";
    }

    void storedEntry()
    {
        QFETCH(QByteArray, json);
        QFETCH(PageFormatEnum, format);
        QFETCH(int, copies);
        QFETCH(QString, name);
        const auto list = ImpressoraList::decode("[" + json + "]");
        QVERIFY(list);
        QCOMPARE(list->size(), 1);
        QCOMPARE(list->first().pageFormat, format);
        QCOMPARE(list->first().copies, copies);
        QCOMPARE(list->first().printer.name, name);
        // None of the rows gives these two fields, so this checks their defaults: available and
        // not the system's default printer.
        QVERIFY(list->first().printer.available);
        QVERIFY(!list->first().printer.isDefault);
    }

    void storedForm()
    {
        Impressora printer = printerAt("cozinha", 2, PageFormatEnum::mm57);
        printer.printer.model = "Elgin i9";
        printer.printer.isDefault = true;
        const QJsonArray array = QJsonDocument::fromJson(ImpressoraList::encode({printer})).array();
        const QJsonObject entry = array.first().toObject();
        QCOMPARE(entry.value("pageFormat").toString(), "57mm");
        // Copies are written as a string, the same form the decoder reads in the rows above.
        QCOMPARE(entry.value("copies").toString(), "2");
        const QJsonObject system = entry.value("printer").toObject();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical. Fields
        // without a value, such as the location here, are written too, and isDefault is stored as
        // "default".
        QCOMPARE(system.keys(),
                 QStringList({"available", "comment", "default", "location", "model", "name", "url"}));
        QCOMPARE(ImpressoraList::decode(ImpressoraList::encode({printer})), QList<Impressora>{printer});
        QCOMPARE(printer.description(), "COZINHA - 57mm");
    }

    void loadKeepsTheListWhenTheTextIsBad()
    {
        const QList<Impressora> before{printerAt("a")};
        printers().set(before);
        // The last text is valid JSON, but its entry has no printer, and that is enough to refuse
        // the whole list. A refused text changes neither the result of load nor the list in
        // memory.
        for (const QString &bad : {QString("não é json"), QString(), QString(R"([{"pageFormat":"a4"}])")}) {
            runTask(m_storage->write(Impressoras::kStorageKey, bad));
            QCOMPARE(runTask(impressoras().load()), before);
            QCOMPARE(printers().value(), before);
        }
        // A good text does replace the list, which shows that load was really reading the storage
        // in the loop.
        runTask(m_storage->write(Impressoras::kStorageKey, ImpressoraList::encode({printerAt("b")})));
        QCOMPARE(runTask(impressoras().load()), QList<Impressora>{printerAt("b")});
    }

    void addUpdateRemove()
    {
        const Impressora a = printerAt("a"), b = printerAt("b", 2);
        runTask(impressoras().add(a));
        runTask(impressoras().add(b));
        QCOMPARE(stored(), QList<Impressora>({a, b}));

        const Impressora a2 = printerAt("a", 4, PageFormatEnum::a4);
        // The new entry takes the place of the old one, so a2 stays ahead of b. The old entry is
        // found by its full value, which is why a second update of a finds nothing.
        runTask(impressoras().update(a, a2));
        QCOMPARE(stored(), QList<Impressora>({a2, b}));
        // An entry no longer in the list is not replaced.
        runTask(impressoras().update(a, printerAt("x")));
        QCOMPARE(printers().value(), QList<Impressora>({a2, b}));

        runTask(impressoras().remove(b));
        QCOMPARE(stored(), QList<Impressora>{a2});
        QCOMPARE(printers().value(), QList<Impressora>{a2});
    }

    // Copies leave in order, each 300 ms after the previous one ended, and
    // one printer after the other; a manual print sends one.
    void automaticPrintWithCopies()
    {
        printers().set({printerAt("balcao", 3), printerAt("cozinha", 1, PageFormatEnum::a4)});
        runTask(impressoras().printOrder(smallOrder()));

        QCOMPARE(m_fake->jobs.size(), 4);
        QCOMPARE(jobNamesFor("balcao"), QStringList({"0", "1", "2"}));
        QCOMPARE(jobNamesFor("cozinha"), QStringList({"0"}));
        // The second printer comes last although it has a single copy: all three copies of the
        // first go out before it. The loop below measures the pauses between those three.
        QCOMPARE(m_fake->jobs.last().url, "cozinha");
        // (Milliseconds since the epoch are whole: one may be lost.)
        for (int i = 1; i < 3; ++i)
            QVERIFY(m_fake->jobs[i].sentAt - m_fake->jobs[i - 1].sentAt >= 299);
        for (const FakePrinting::Job &job : m_fake->jobs) {
            QVERIFY(job.name.startsWith("Receipt_"));
            QVERIFY(job.pdf.startsWith("%PDF"));
        }
        QVERIFY(m_ui->toasts.isEmpty());

        // Without this the three automatic copies would be counted together with the manual one.
        m_fake->jobs.clear();
        QVERIFY(runTask(impressoras().printOrderWithPrinter(smallOrder(), printerAt("balcao", 3), false)));
        QCOMPARE(jobNamesFor("balcao"), QStringList({"0"}));
    }

    // Printers sharing a paper get the same ticket, made once (the very
    // same bytes); each paper has its own, and each manual print too.
    void oneTicketPerPaper()
    {
        printers().set(
            {printerAt("balcao"), printerAt("cozinha"), printerAt("escritorio", 1, PageFormatEnum::a4)});
        runTask(impressoras().printOrder(smallOrder()));
        QCOMPARE(m_fake->jobs.size(), 3);
        // Compares addresses, not contents: QByteArray shares its buffer when copied, so equal
        // pointers mean that one ticket was made and passed to both printers.
        QCOMPARE(m_fake->jobs[0].pdf.constData(), m_fake->jobs[1].pdf.constData());
        QVERIFY(m_fake->jobs[2].pdf != m_fake->jobs[0].pdf);

        QVERIFY(runTask(impressoras().printOrderWithPrinter(smallOrder(), printerAt("balcao"), false)));
        QVERIFY(runTask(impressoras().printOrderWithPrinter(smallOrder(), printerAt("cozinha"), false)));
        QCOMPARE(m_fake->jobs.size(), 5);
        // Both tickets are still held by the job list, so their addresses cannot coincide by one
        // buffer being reused after the other.
        QVERIFY(m_fake->jobs[3].pdf.constData() != m_fake->jobs[4].pdf.constData());
    }

    void automaticPrintOff()
    {
        setAutoPrinter(false);
        printers().set({printerAt("balcao", 2)});
        runTask(impressoras().printOrder(smallOrder()));
        QVERIFY(m_fake->jobs.isEmpty());
        // The print dialog of a card prints all the same.
        QVERIFY(runTask(impressoras().printOrderWithPrinter(smallOrder(), printerAt("balcao", 2), false)));
        QCOMPARE(m_fake->jobs.size(), 1);
    }

    // Two prints at once: the second job waits until the first has its
    // answer.
    void oneJobAtATime()
    {
        // The limit must be far longer than the test. With the usual 300 ms the unanswered first
        // job could give up and let the second one through.
        impressoras().setPorts({m_fake, m_storage.get(), 30s, 300ms});
        m_fake->answer = [](const FakePrinting::Job &) { return std::nullopt; };
        auto first = impressoras().printOrderWithPrinter(smallOrder(), printerAt("a"), false);
        auto second = impressoras().printOrderWithPrinter(smallOrder(), printerAt("b"), false);
        QTRY_COMPARE(m_fake->jobs.size(), 1);
        // Gives a second job time to show up wrongly; checking at once would prove nothing.
        QTest::qWait(100);
        QCOMPARE(m_fake->jobs.size(), 1);
        // The job in the list is a copy, but it shares its promise with the future that
        // Impressoras waits for, so answering here releases the print.
        m_fake->jobs[0].answer(true);
        QTRY_COMPARE(m_fake->jobs.size(), 2);
        QCOMPARE(m_fake->jobs[1].url, "b");
        // Answered before the tasks are awaited, otherwise the second would wait for its 30 s
        // limit.
        m_fake->jobs[1].answer(true);
        QVERIFY(runTask(std::move(first)));
        QVERIFY(runTask(std::move(second)));
    }

    // A refused job shows its printer's toast and ends that printer's
    // copies; a job without an answer gives up at the limit without one;
    // the jobs after them go on.
    void failuresDoNotBlock()
    {
        m_fake->answer = [](const FakePrinting::Job &job) -> std::optional<bool> {
            if (job.url == "parada")
                return false;
            if (job.url == "muda")
                return std::nullopt;
            return true;
        };
        // Each print sends four jobs: one to parada, whose refusal drops copies 1 and 2, one to
        // muda, which runs into the 300 ms limit, and two to ok. Printing twice shows that neither
        // failure carries over to the next order.
        printers().set({printerAt("parada", 3), printerAt("muda", 1), printerAt("ok", 2)});
        runTask(impressoras().printOrder(smallOrder()));
        runTask(impressoras().printOrder(smallOrder()));

        QCOMPARE(jobNamesFor("parada"), QStringList({"0", "0"}));
        QCOMPARE(jobNamesFor("muda"), QStringList({"0", "0"}));
        QCOMPARE(jobNamesFor("ok"), QStringList({"0", "1", "0", "1"}));

        // Each print's failure replaces the last one of that printer.
        QCOMPARE(m_ui->toasts.size(), 2);
        // Two prints give two toasts, both for parada: its three copies do not give three, and
        // muda gives none. The equal id is what lets the later toast take the place of the earlier
        // one.
        for (const Toast &toast : m_ui->toasts) {
            QCOMPARE(toast.kind, Toast::Kind::Error);
            QCOMPARE(toast.id.value_or(""), "impressao-parada");
            QCOMPARE(toast.title.value_or(""), "Não foi possível imprimir");
            QCOMPARE(
                toast.description.value_or(""),
                "O pedido não saiu na impressora PARADA. Confira se ela está ligada e instalada no sistema.");
        }
    }
};

QTEST_MAIN(TestImpressoras)
#include "tst_impressoras.moc"
