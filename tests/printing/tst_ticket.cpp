/*
 * Tests the printed ticket of an order at two depths. The outline of the text document shows the
 * exact lines, rules and tables before any layout, while the PDF is read back with the command
 * line tools pdftotext and pdfinfo to check words, positions, page sizes and page counts. Both
 * start from the sample orders built here, which the tests alter for single cases. The two tools
 * must be installed, because a failed run ends the whole test program.
 */
#include "printing/order_ticket.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>

#include <functional>

using OrderTicket::Rule;

namespace {

// The price is for one unit, and no group means the option is printed without a heading.
OptionOrder option(const QString &name, qint64 quantity, qint64 priceCents, std::optional<OptionGroup> group)
{
    OptionOrder line;
    line.option.name = name;
    line.quantity = quantity;
    line.unitPriceCents = priceCents;
    line.group = std::move(group);
    return line;
}

const OptionGroup kAdicionais{1, QStringLiteral("Adicionais")};
const OptionGroup kMolhos{2, QStringLiteral("Molhos")};

ProductOrder product(const QString &name, qint64 quantity, qint64 priceCents, QList<OptionOrder> options = {})
{
    ProductOrder line;
    line.product.name = name;
    line.quantity = quantity;
    line.unitPriceCents = priceCents;
    line.options = std::move(options);
    return line;
}

// A takeout iFood order without address, one burger with an option.
Order takeoutOrder()
{
    Order order;
    order.displayId = QStringLiteral("4821");
    order.provider = Provider{};
    order.provider->provider = ProviderEnum::ifood;
    order.orderType = OrderTypeEnum::takeout;
    order.providerCreatedAt = QDateTime(QDate(2026, 3, 5), QTime(19, 42, 7));
    order.customer.name = QStringLiteral("Ana Souza");
    order.ordersCount = 1;
    order.products = {product(QStringLiteral("X-Burguer"), 2, 2550,
                              {option(QStringLiteral("Bacon"), 1, 400, kAdicionais)})};
    // Two burgers with one bacon each: 2 x (2550 + 400) = 5900 cents. There are no fees or
    // discounts, so the total is the same.
    order.subTotalCents = 5900;
    order.totalCents = 5900;
    return order;
}

// Starts from the takeout order, so a change there also changes the delivery ticket's expected
// lines.
Order deliveryOrder()
{
    Order order = takeoutOrder();
    order.orderType = OrderTypeEnum::delivery;
    order.merchantName = QStringLiteral("Lanchonete Boa Praça");
    order.customer.phone = QStringLiteral("(11) 91234-5678");
    order.customer.phoneLocalizer = QStringLiteral("4321 1234");
    order.customer.document = QStringLiteral("123.456.789-00");
    order.ordersCount = 7;
    ProductOrder juice = product(QStringLiteral("Suco de laranja"), 12, 800);
    juice.size = QStringLiteral("500 ml");
    juice.observation = QStringLiteral("sem gelo");
    order.products.append(juice);
    // The amounts are given, not computed: the two items alone would come to 5900 + 9600 cents,
    // yet the ticket must print the 67,00 set here. The total does follow from the subtotal: 6700
    // + 650 + 99 - 500 = 6949.
    order.subTotalCents = 6700;
    order.deliveryFeeCents = 650;
    order.additionalFeesCents = 99;
    order.benefitsCents = 500;
    order.totalCents = 6949;
    order.paymentMethodDescription = QStringLiteral("Dinheiro");
    // Cents handed over in cash, printed beside the payment method as "Troco para R$ 100,00".
    order.trocoCents = 10000;
    DeliveryAddress address;
    address.streetName = QStringLiteral("Rua das Flores");
    address.streetNumber = QStringLiteral("120");
    address.complement = QStringLiteral("Apto 31");
    address.neighborhood = QStringLiteral("Centro");
    address.city = QStringLiteral("Campinas");
    address.postalCode = QStringLiteral("13010-000");
    order.deliveryAddress = address;
    return order;
}

// The ticket as written into its document, top to bottom: one entry per
// line, "<dashed>" and "<dotted>" for rules, a table's rows as their cells
// joined by " | " ("[...]" around a boxed table's rows).
QStringList outline(const QTextDocument &document)
{
    QStringList lines;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        // The iterator of the root frame gives either a child frame or a block, never both. For a
        // block the current frame is null, the cast gives null and the code below handles it.
        if (QTextTable *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            const bool boxed = table->format().hasProperty(OrderTicket::kBoxProperty);
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                // Takes the first block of each cell, so further paragraphs in the same cell would
                // not show in the outline. Empty cells remain as empty text, which gives rows such
                // as " | Adicionais | ".
                for (int c = 0; c < table->columns(); ++c)
                    cells.append(table->cellAt(r, c).firstCursorPosition().block().text());
                const QString row = cells.join(QStringLiteral(" | "));
                lines.append(boxed ? QLatin1Char('[') + row + QLatin1Char(']') : row);
            }
            continue;
        }
        const QTextBlock block = it.currentBlock();
        // Rules are blocks marked with a property. This is tested before the text, because a rule
        // without text would otherwise be dropped like an empty spacing block.
        if (block.blockFormat().hasProperty(OrderTicket::kRuleProperty)) {
            const auto rule = Rule(block.blockFormat().intProperty(OrderTicket::kRuleProperty));
            lines.append(rule == Rule::dashed ? QStringLiteral("<dashed>") : QStringLiteral("<dotted>"));
        } else if (!block.text().isEmpty()) {
            lines.append(block.text());
        }
    }
    return lines;
}

// Blocks until the program ends. A program that cannot be started, needs more than 30 seconds or
// exits with an error aborts all tests through qFatal, so callers need not check the result.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Writes PDF bytes to a file of its own so that the tools can read them. The file is deleted with
// the object, so the path must not be used after that.
class PdfFile
{
public:
    explicit PdfFile(const QByteArray &bytes) : m_path(m_dir.filePath(QStringLiteral("ticket.pdf")))
    {
        QFile file(m_path);
        // A short write counts as a failure too. The file is closed when the constructor ends, so
        // the content is complete before a tool opens it.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(m_path));
    }

    // The text lines, runs of spaces between columns made one.
    QStringList lines() const
    {
        QStringList lines;
        const QString text =
            run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_path, QStringLiteral("-")});
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            // Also trims the ends, so a total set in two columns reads "VALOR TOTAL R$ 59,00"
            // whatever the width of the gap.
            const QString simple = line.simplified();
            if (!simple.isEmpty())
                lines.append(simple);
        }
        return lines;
    }

    // pdfinfo's "Key: value" lines.
    QString info(const QString &key) const
    {
        const QString text = run(QStringLiteral("pdfinfo"), {m_path});
        // The multiline option lets ^ and $ match at each line instead of only at the ends of the
        // output. The key goes into the pattern as it is, so it must not contain regular
        // expression characters. With no match the result is empty.
        const QRegularExpression pattern(QStringLiteral("^%1:\\s*(.*)$").arg(key),
                                         QRegularExpression::MultilineOption);
        return pattern.match(text).captured(1).trimmed();
    }

    // Reads a value such as "595 x 842 pts": split at the spaces, part 0 is the width, part 1 the
    // "x" and part 2 the height, in points. Fewer parts give an invalid size.
    QSizeF pageSize() const
    {
        const QStringList parts = info(QStringLiteral("Page size")).split(QLatin1Char(' '));
        return parts.size() >= 3 ? QSizeF(parts[0].toDouble(), parts[2].toDouble()) : QSizeF();
    }

    // Each word's box: (word, xMin, yMin, xMax, yMax) from the bbox output.
    struct Word
    {
        QString text;
        QRectF box;
    };
    // Positions are in points with y growing downwards from the top of the page, so a box's bottom
    // is its yMax. The words keep the order in which pdftotext lists them.
    QList<Word> words() const
    {
        QList<Word> words;
        const QString html =
            run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), m_path, QStringLiteral("-")});
        // Static, so the pattern is compiled once. The first four groups are the box's edges and
        // the fifth is the word.
        static const QRegularExpression word(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                           "yMax=\"([\\d.]+)\">([^<]*)</word>"));
        for (auto match = word.globalMatch(html); match.hasNext();) {
            const auto m = match.next();
            words.append(
                {m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
        }
        return words;
    }

    const QString &path() const { return m_path; }

private:
    // Must stay declared before m_path, whose initializer asks this directory for the file's path.
    QTemporaryDir m_dir;
    QString m_path;
};

using Change = std::function<void(Order &)>;

} // namespace

class TestTicket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every line of a full delivery ticket, in order.
    void deliveryTicketOutline()
    {
        OrderTicket::Ticket ticket(deliveryOrder(), PageFormatEnum::mm80);
        // Prices in the item rows have no space after "R$", while those in the boxed tables do.
        // Item totals multiply the unit price, options included, by the quantity: 2 x 29,50 =
        // 59,00 and 12 x 8,00 = 96,00. The outline does not trim, so the space after the phone
        // number counts.
        const QStringList expected{
            "**** PEDIDO #4821 ****",
            "Delivery",
            "Lanchonete Boa Praça",
            "Data do Pedido: 05/03/2026 19:42:07",
            "Cliente: Ana Souza",
            "Telefone: (11) 91234-5678 ",
            "Localizador: 4321 1234",
            "7 pedidos na sua loja",
            "<dashed>",
            "ITENS DO PEDIDO",
            "2x | X-Burguer | R$25,50",
            " | Adicionais | ",
            " | 1x Bacon | R$4,00",
            " | Total do item: | R$59,00",
            "<dotted>",
            "12x | Suco de laranja (500 ml) | R$8,00",
            "Obs: sem gelo",
            " | Total do item: | R$96,00",
            "<dotted>",
            "VALORES",
            "[Valor total itens | R$ 67,00]",
            "[Taxa de Entrega | R$ 6,50]",
            "[Taxa Adicional | R$ 0,99]",
            "[Desconto | -R$ 5,00]",
            "[VALOR TOTAL | R$ 69,49]",
            "FORMAS DE PAGAMENTO",
            "[Dinheiro - Troco para R$ 100,00]",
            "Informações Adicionais:",
            "Incluir CPF na nota fiscal: 123.456.789-00",
            "<dashed>",
            "ENTREGA PEDIDO #4821",
            "Cliente: Ana Souza",
            "Endereço: Rua das Flores, 120",
            "Comp: Apto 31",
            "Bairro: Centro",
            "Cidade: Campinas",
            "CEP: 13010-000",
            "<dashed>",
            "Impresso por: Quintova",
        };
        QCOMPARE(outline(ticket.document()), expected);
    }

    // Without an address the delivery section and the rule that closes it are both left out, so
    // the footer's rule directly follows the total.
    void takeoutTicketEndsWithOneRule()
    {
        OrderTicket::Ticket ticket(takeoutOrder(), PageFormatEnum::mm80);
        const QStringList lines = outline(ticket.document());
        const QStringList tail{"[VALOR TOTAL | R$ 59,00]", "<dashed>", "Impresso por: Quintova"};
        QCOMPARE(lines.mid(lines.size() - 3), tail);
        QCOMPARE(lines.count("<dashed>"), 2); // the header's and the footer's
        QVERIFY(!lines.join('\n').contains("ENTREGA"));
    }

    // What the printed text says, read back from the PDF.
    void printedText_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");

        // The two texts differ in the plural: "pedidos na sua loja" is not part of the line for a
        // first order.
        QTest::newRow("first order") << Change([](Order &o) { o.ordersCount = 1; })
                                     << QStringList{"Primeiro pedido na sua loja"}
                                     << QStringList{"pedidos na sua loja"};
        QTest::newRow("second order")
            << Change([](Order &o) { o.ordersCount = 2; }) << QStringList{"2 pedidos na sua loja"}
            << QStringList{"Primeiro pedido"};
        // The takeout order sets no fees either, so this also checks that amounts of zero get no
        // line.
        QTest::newRow("no discount") << Change([](Order &o) { o.benefitsCents = 0; })
                                     << QStringList{"VALOR TOTAL R$ 59,00"}
                                     << QStringList{"Desconto", "Taxa de Entrega", "Taxa Adicional"};
        QTest::newRow("discount of 5") << Change([](Order &o) { o.benefitsCents = 500; })
                                       << QStringList{"Desconto -R$ 5,00"} << QStringList{};
        QTest::newRow("group heading once") << Change([](Order &o) {
            // Covers two options of one group, a second group, and an option without a group.
            // Options that cost nothing still show their price as R$0,00.
            o.products[0].options = {option("Bacon", 1, 400, kAdicionais), option("Ovo", 2, 250, kAdicionais),
                                     option("Barbecue", 1, 0, kMolhos), option("Guardanapo", 1, 0, {})};
        }) << QStringList{"Adicionais", "1x Bacon R$4,00",    "2x Ovo R$2,50",
                          "Molhos",     "1x Barbecue R$0,00", "1x Guardanapo R$0,00"}
                                            << QStringList{};
        QTest::newRow("iFood option of one")
            << Change([](Order &) {}) << QStringList{"1x Bacon R$4,00"} << QStringList{};
        // For this provider a quantity of one is not printed, while larger quantities are: "Bacon"
        // stands alone but "2x Cheddar" keeps its count. The iFood row above shows the other case.
        QTest::newRow("Delivery Much option of one") << Change([](Order &o) {
            o.provider->provider = ProviderEnum::deliverymuch;
            o.products[0].options.append(option("Cheddar", 2, 300, {}));
        }) << QStringList{"Bacon R$4,00", "2x Cheddar R$3,00"}
                                                     << QStringList{"1x Bacon"};
        // No amount is set for change, so the payment line ends after the method.
        QTest::newRow("change and tax number") << Change([](Order &o) {
            o.paymentMethodDescription = "Cartão de crédito";
            o.customer.document = "123.456.789-00";
        })
                                               << QStringList{"FORMAS DE PAGAMENTO", "Cartão de crédito",
                                                              "Incluir CPF na nota fiscal: 123.456.789-00"}
                                               << QStringList{"Troco"};
        // The order is still a takeout, so it is the address and not the order type that brings
        // the delivery section. Without a number the street keeps its comma, and the label for the
        // neighbourhood is printed with nothing after it, while the lines for city, postal code
        // and complement disappear.
        QTest::newRow("address without number or neighbourhood") << Change([](Order &o) {
            DeliveryAddress address;
            address.streetName = "Rua Sete";
            o.deliveryAddress = address;
        }) << QStringList{"ENTREGA PEDIDO #4821", "Endereço: Rua Sete,", "Bairro:"}
                                                                 << QStringList{"Cidade", "CEP", "Comp"};
    }

    // Each row's change is applied to a fresh takeout order. Texts in present must equal a whole
    // line, while those in absent must not occur even as part of one.
    void printedText()
    {
        QFETCH(Change, change);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        Order order = takeoutOrder();
        change(order);

        // The temporary PdfFile lives until the end of this statement, long enough for lines() to
        // run the tool and return its own list.
        const QStringList lines = PdfFile(OrderTicket::generatePdf(order, PageFormatEnum::mm80)).lines();
        for (const QString &line : present)
            QVERIFY2(lines.contains(line), qPrintable(line + "\nnot in:\n" + lines.join('\n')));
        for (const QString &text : absent) {
            for (const QString &line : lines)
                QVERIFY2(!line.contains(text), qPrintable(line));
        }
        // Finding the heading among the lines would also succeed if it were printed for each
        // option, so it is counted here.
        if (QTest::currentDataTag() == QLatin1String("group heading once"))
            QCOMPARE(lines.count("Adicionais"), 1);
    }

    // The two rolls print the same words; only the width and the type size
    // differ, and each page ends where the ticket does.
    void rollsFollowTheirContent()
    {
        const Order order = deliveryOrder();
        // Widths are in points, 72 to the inch: 57 x 72 / 25.4 = 161.5748 and 80 x 72 / 25.4 =
        // 226.7717. The base is the type size that the checks below scale with.
        struct Roll
        {
            PageFormatEnum format;
            qreal width;
            qreal base;
        };
        // Empty during the first roll, so the comparison takes place at the second, against the
        // words of the first.
        QStringList previousWords;
        for (const Roll &roll :
             {Roll{PageFormatEnum::mm57, 161.5748, 7}, Roll{PageFormatEnum::mm80, 226.7717, 9}}) {
            OrderTicket::Ticket ticket(order, roll.format);
            // The height depends on the content, so the expected value comes from the ticket
            // itself; the width is checked against the fixed figure.
            const QSizeF expected = ticket.pageSize();
            const PdfFile pdf(ticket.toPdf());
            QCOMPARE(pdf.info("Pages"), QStringLiteral("1"));
            // PDF page boxes are whole points.
            const QSizeF page = pdf.pageSize();
            QVERIFY2(qAbs(page.width() - roll.width) <= 0.5, qPrintable(QString::number(page.width())));
            QVERIFY2(qAbs(page.height() - expected.height()) <= 0.5,
                     qPrintable(QString::number(page.height())));

            const QList<PdfFile::Word> words = pdf.words();
            QVERIFY(!words.isEmpty());
            // The footer is the last text, one margin above the page's end.
            QCOMPARE(words.last().text, QStringLiteral("Quintova"));
            // The margin is 14.17 points, which is 5 mm. Half a point is allowed below it for the
            // rounded page size and one base size above it for the space under the letters: on the
            // 80 mm roll the distance must lie between 13.67 and 23.17.
            const qreal below = page.height() - words.last().box.bottom();
            QVERIFY2(below > 14.17 - 0.5 && below < 14.17 + roll.base, qPrintable(QString::number(below)));
            // The type grows with the base size.
            QVERIFY2(qAbs(words.last().box.height() / roll.base - 1.4) < 0.2,
                     qPrintable(QString::number(words.last().box.height())));

            // Positions are left out here, because line breaks and sizes may differ between the
            // rolls while the words may not.
            QStringList texts;
            for (const PdfFile::Word &word : words)
                texts.append(word.text);
            if (!previousWords.isEmpty())
                QCOMPARE(texts, previousWords);
            previousWords = texts;
        }

        Order longer = order;
        // Eight products of two lines each at a base size of 9 must lengthen the ticket by more
        // than 8 x 2 x 9 = 144 points.
        for (int i = 0; i < 8; ++i)
            longer.products.append(product(QStringLiteral("Pastel %1").arg(i), 1, 900));
        // Each product adds at least its two lines.
        QVERIFY(OrderTicket::Ticket(longer, PageFormatEnum::mm80).pageSize().height() >
                OrderTicket::Ticket(order, PageFormatEnum::mm80).pageSize().height() + 8 * 2 * 9);
    }

    // An A4 ticket is an A4 page; one too long for it goes on to more.
    void a4Sheets()
    {
        // A short ticket still gets a full sheet of 210 x 297 mm, which is 595.28 x 841.89 points;
        // unlike a roll, the page is not cut to its content.
        const PdfFile one(OrderTicket::generatePdf(takeoutOrder(), PageFormatEnum::a4));
        QCOMPARE(one.info("Pages"), QStringLiteral("1"));
        QVERIFY(qAbs(one.pageSize().width() - 595.28) <= 0.5);
        QVERIFY(qAbs(one.pageSize().height() - 841.89) <= 0.5);

        Order longOrder = deliveryOrder();
        // Enough items to overflow one sheet, each with its own number so that a lost or repeated
        // line can be named.
        for (int i = 0; i < 30; ++i)
            longOrder.products.append(product(QStringLiteral("Esfiha %1").arg(i), 1, 500));
        const PdfFile more(OrderTicket::generatePdf(longOrder, PageFormatEnum::a4));
        QVERIFY(more.info("Pages").toInt() > 1);
        // Every line once, none lost or repeated where a sheet ends.
        const QStringList lines = more.lines();
        // The count compares whole lines, so "Esfiha 1" is not confused with "Esfiha 10".
        for (int i = 0; i < 30; ++i)
            QVERIFY2(lines.count(QStringLiteral("1x Esfiha %1 R$5,00").arg(i)) == 1,
                     qPrintable(lines.join('\n')));
        // The footer belongs to the end of the ticket and not to each sheet, so it appears once
        // and comes last.
        QCOMPARE(lines.count("Impresso por: Quintova"), 1);
        QCOMPARE(lines.last(), QStringLiteral("Impresso por: Quintova"));
    }

    // Passes an existing but empty directory as the place to load fonts from. The failure must
    // arrive as a TicketError whose text starts and ends as given; the part in between is not
    // checked.
    void missingFonts()
    {
        QTemporaryDir empty;
        try {
            OrderTicket::generatePdf(takeoutOrder(), PageFormatEnum::mm80, empty.path());
            // Reached only if no exception was thrown; QFAIL then records the failure and leaves
            // the test.
            QFAIL("no error");
        } catch (const OrderTicket::TicketError &error) {
            QVERIFY2(error.text().startsWith("Erro ao carregar fontes Poppins: "), qPrintable(error.text()));
            QVERIFY(error.text().endsWith(
                ". Certifique-se de que os arquivos de fonte estão presentes em assets/fonts/"));
        }
    }
};

QTEST_MAIN(TestTicket)
#include "tst_ticket.moc"
