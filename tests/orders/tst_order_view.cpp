/*
 * Checks the texts, links and prices that OrderView derives from an order, and how the board
 * treats a scheduled order once it is due. The time-dependent functions take the current time as
 * an argument, so a fixed noon makes the expected strings exact. The phone and preparation tests
 * are table driven: QTest calls the method ending in _data first, then runs its namesake once per
 * row, and QTEST compares a result with the named column of that row.
 */
#include "core/provider.h"
#include "orders/order_board_model.h"
#include "orders/order_view.h"

#include <QTest>

namespace {

const QDateTime kNow = QDateTime::fromString("2026-12-14T12:00:00", Qt::ISODate);

Order orderFrom(std::optional<ProviderEnum> provider, const QString &phone, const QString &localizer = {})
{
    Order order;
    order.id = 7;
    order.displayId = "7";
    if (provider) {
        Provider connection;
        connection.provider = *provider;
        order.provider = connection;
    }
    order.customer.phone = phone;
    // An empty localizer leaves the field unset instead of storing an empty string.
    if (!localizer.isEmpty()) {
        order.customer.phoneLocalizer = localizer;
    }
    return order;
}

OptionOrder option(const QString &name, std::optional<qint64> group, qint64 quantity, qint64 unitCents)
{
    OptionOrder line;
    line.option.name = name;
    if (group) {
        // The heading is made from the id, so group 2 reads "Grupo 2"; without an id the line has
        // no group at all.
        line.group = OptionGroup{group, QStringLiteral("Grupo %1").arg(*group)};
    }
    line.quantity = quantity;
    line.unitPriceCents = unitCents;
    return line;
}

} // namespace

class TestOrderView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void phoneButtons_data()
    {
        QTest::addColumn<int>("provider"); // -1: the storefront
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("localizer");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("whatsapp");
        // Nine digits lack an area code, so neither link is offered.
        QTest::newRow("nine digits") << -1 << "987654321"
                                     << ""
                                     << ""
                                     << "";
        // Punctuation is dropped, and only the WhatsApp link gets the country code 55 in front.
        QTest::newRow("ten digits") << -1 << "(11) 8765-4321"
                                    << ""
                                    << "tel:1187654321"
                                    << "https://wa.me/551187654321";
        // The localizer follows the number after two commas, which diallers treat as pauses. Such
        // a number gets no WhatsApp link.
        QTest::newRow("localizer") << -1 << "0800 123 4567"
                                   << "12345678"
                                   << "tel:08001234567,,12345678"
                                   << "";
        // A complete mobile number, yet only the call link: for an iFood order the WhatsApp one
        // stays empty.
        QTest::newRow("ifood") << int(ProviderEnum::ifood) << "11987654321"
                               << ""
                               << "tel:11987654321"
                               << "";
    }
    void phoneButtons()
    {
        QFETCH(int, provider);
        QFETCH(QString, phone);
        QFETCH(QString, localizer);
        // The table holds the provider as an int, so -1 has to become an empty optional before the
        // cast to the enum.
        const Order order =
            orderFrom(provider < 0 ? std::nullopt : std::optional(ProviderEnum(provider)), phone, localizer);
        QTEST(OrderView::callAddress(order), "call");
        QTEST(OrderView::whatsappAddress(order, "https://wa.me/"), "whatsapp");
    }

    void optionLines()
    {
        ProductOrder line;
        line.quantity = 1;
        OptionOrder withSubs = option("Bacon", 2, 1, 0);
        SubOptionOrder sub;
        sub.subOption.name = "Crocante";
        sub.quantity = 2;
        sub.unitPriceCents = 150;
        withSubs.subOptions.append(sub);
        // Queijo and Bacon share group 2 and must keep this order after sorting, so the sort has
        // to be stable. Bacon then comes second in its group and gets no heading of its own.
        line.options = {option("Queijo", 2, 3, 200), option("Sem cebola", std::nullopt, 1, 0), withSubs,
                        option("Coca", 1, 1, 500)};

        const QList<OrderView::OptionLine> lines = OrderView::optionLines(line);
        QStringList seen;
        for (const OrderView::OptionLine &entry : lines) {
            seen.append(entry.heading + "|" + entry.text + "|" + entry.price);
        }
        // Sorted by group (none counts as 0); one heading per run of a group;
        // a prefix only from 2 units; the price is the unit price times the units.
        QCOMPARE(seen, (QStringList{"|Sem cebola|", "Grupo 1|Coca|+ R$ 5,00", "Grupo 2|3× Queijo|+ R$ 6,00",
                                    "|Bacon|"}));
        // The sub-option of Bacon: 2 × 150 = 300 cents. Here the price has no plus sign and the
        // quantity prefix is written differently from an option's.
        const OrderView::SubOptionLine sublines = lines[3].subOptions.first();
        QCOMPARE(sublines.text, QString("2x - Crocante"));
        QCOMPARE(sublines.price, QString("R$ 3,00"));
    }

    void prepareCountdown_data()
    {
        QTest::addColumn<qint64>("offset"); // seconds from now to "prepare_at"
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        // 3720 seconds are 62 minutes, so 1h2min late.
        QTest::newRow("late") << qint64(-3720) << "Preparar agora · atrasado 1h2min"
                              << "bell-ring";
        // Less than a full minute left already counts as now, with no remaining time in the text.
        QTest::newRow("within a minute") << qint64(59) << "Preparar agora"
                                         << "bell-ring";
        // Due at 12:45:30; the half minute is dropped from both the time and the minutes left.
        QTest::newRow("later") << qint64(45 * 60 + 30) << "Preparar às 12:45 · faltam 45min"
                               << "clock";
    }
    void prepareCountdown()
    {
        QFETCH(qint64, offset);
        Order order;
        order.prepareAt = kNow.addSecs(offset);
        const OrderView::PrepareCountdown pill = OrderView::prepareCountdown(order, kNow);
        QVERIFY(pill.shown);
        QTEST(pill.text, "text");
        QTEST(pill.icon, "icon");
        // An order without a preparation time has no countdown.
        QVERIFY(!OrderView::prepareCountdown(Order{}, kNow).shown);
    }

    void confirmationCountdown()
    {
        // The argument is in milliseconds. Exactly one hour still reads as 60 minutes; at 3661
        // seconds the hours get a field of their own.
        QCOMPARE(OrderView::remainingText(65'000), QString("01:05"));
        QCOMPARE(OrderView::remainingText(3'600'000), QString("60:00"));
        QCOMPARE(OrderView::remainingText(3'661'000), QString("01:01:01"));

        Order order;
        order.status = OrderStatusEnum::created;
        order.confirmableUntil = kNow.addSecs(-1);
        // Past the limit the result is a negative number, not an empty one. Callers can thus tell
        // an expired order from one that has no countdown, as checked below.
        QVERIFY(*OrderView::confirmationRemaining(order, kNow) < 0); // expired at once
        order.status = OrderStatusEnum::confirmed;
        QVERIFY(!OrderView::confirmationRemaining(order, kNow)); // only created orders count down
    }

    void cardTime()
    {
        Order order;
        order.id = 1;
        order.displayId = "1";
        order.providerCreatedAt = kNow.addSecs(-600);
        QCOMPARE(OrderView::card(order, kNow, false).timeText, QString("14/12/2026 11:50"));

        order.isScheduled = true;
        // The delivery window is 13:00 to 14:00 on the same day as kNow, hence "Hoje". Preparation
        // is due at 12:30, still ahead, so the countdown shows too.
        order.scheduleStartAt = kNow.addSecs(3600);
        order.scheduleEndAt = kNow.addSecs(7200);
        order.prepareAt = kNow.addSecs(1800);
        OrderView::Card card = OrderView::card(order, kNow, false);
        QCOMPARE(card.timeText, QString("Hoje, 13:00 - 14:00"));
        QVERIFY(card.timeColored());
        QVERIFY(card.countdown.shown);

        // The schedule fields are still set; the status alone switches the card back to the
        // creation time and hides the countdown.
        order.status = OrderStatusEnum::concluded; // finished orders show when they came in
        card = OrderView::card(order, kNow, false);
        QCOMPARE(card.timeText, QString("14/12/2026 11:50"));
        QVERIFY(!card.timeColored());
        QVERIFY(!card.countdown.shown);
    }

    void refreshMovesDueScheduledOrders()
    {
        Order order;
        order.id = 1;
        order.status = OrderStatusEnum::confirmed;
        order.isScheduled = true;
        // Due at 12:02: still scheduled when the board is filled at 12:00, but due when it is
        // refreshed at 12:03.
        order.prepareAt = kNow.addSecs(120);
        OrderBoardModel board;
        board.apply({order}, kNow);
        QCOMPARE(board.data(board.index(0), OrderBoardModel::KeyRole).toString(), QString("scheduled"));
        // The order itself is unchanged and only the time has moved on. The card goes to the
        // column of its status, and the emptied scheduled column disappears, which leaves one row.
        board.refresh({order}, kNow.addSecs(180));
        QCOMPARE(board.rowCount(), 1);
        QCOMPARE(board.data(board.index(0), OrderBoardModel::TitleRole).toString(), QString("Confirmado"));
    }
};

QTEST_GUILESS_MAIN(TestOrderView)
#include "tst_order_view.moc"
