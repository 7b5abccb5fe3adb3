/*
 * Checks, without a server, how JSON answers turn into order, page and analytic reports, how
 * filters turn into a query, and which texts and figures the table and the analytic page show. The
 * fixtures are built in memory: a complete order answer that tests damage one key at a time, and
 * orders given directly in cents. A function ending in _data fills rows that its namesake fetches
 * by column name, so both must agree on names and types. The reading tests come in pairs, one for
 * values that fall back to a default and one for those that must throw.
 */
#include "core/errors.h"
#include "reports/analytic_view.h"
#include "reports/report_models.h"
#include "reports/report_service.h"
#include "reports/report_table.h"

#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

namespace {

// Malformed text gives an empty object instead of an error, so a typo in a fixture shows up as
// missing keys and could satisfy a test that expects a throw.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// A complete, valid answer that mixes amounts as text, as a number and as null. Tests change one
// key of their own copy, so whatever they then see comes from that key.
QJsonObject orderJson()
{
    return json(
        R"({"id": 7, "display_id": "1042", "provider_order_id": "998877", "merchant_name": "Sabor da Vila",
        "provider": {"id": 3, "provider": "ifood", "status": "active"},
        "status": "ready_pickup", "customer": {"id": 5, "name": "Ana Lima"},
        "benefits": "5.00", "sub_total": "40.10", "delivery_fee": 7.5, "additional_fees": null, "total": "42.60",
        "payment_method_description": "Pix", "provider_created_at": "2026-03-10T15:30:00.000Z",
        "order_type": "delivery", "benefit_description": null, "observation": "sem cebola"})");
}

// Amounts are in cents, and the five neighbouring integers are easy to swap. The total is stored
// as given, not worked out from the others.
OrderReport order(qint64 subTotal, qint64 delivery, qint64 benefits, qint64 additional, qint64 total)
{
    OrderReport o;
    o.subTotal = subTotal;
    o.deliveryFee = delivery;
    o.benefits = benefits;
    o.additionalFees = additional;
    o.total = total;
    return o;
}

} // namespace

// Reading the report answers, the query the desk sends, the table's totals
// row and the analytic page's figures.
class TestReportRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A start at 22:00 three hours behind UTC is the next day on the wire.
    void datesAreCutInUtc_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("wire");
        // A fixed offset, so the rows depend neither on daylight saving nor on the time zone of
        // the machine.
        const QTimeZone brasilia(-3 * 3600);
        // 22:00 plus three hours is 01:00 UTC on the 11th.
        QTest::newRow("22:00 at UTC-3")
            << QDateTime(QDate(2026, 3, 10), QTime(22, 0), brasilia) << "2026-03-11";
        // 20:59 is 23:59 UTC, the last minute that still keeps its own date.
        QTest::newRow("20:59 at UTC-3")
            << QDateTime(QDate(2026, 3, 10), QTime(20, 59), brasilia) << "2026-03-10";
        // 23:30 is 02:30 UTC, which moves day, month and year together.
        QTest::newRow("new year's eve")
            << QDateTime(QDate(2025, 12, 31), QTime(23, 30), brasilia) << "2026-01-01";
    }

    void datesAreCutInUtc()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, wire);
        QCOMPARE(ReportService::wireDate(moment), wire);
    }

    void queryNamesEnumsNotWireNames()
    {
        ReportFilters filters;
        filters.start = QDateTime(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc());
        filters.end = QDateTime(QDate(2026, 3, 7), QTime(10, 0), QTimeZone::utc());
        // Filters left unset add no key at all, while the page is written even when it is 0.
        QCOMPARE(ReportService::ordersQuery(filters, 0).toString(),
                 "start_date=2026-03-01&end_date=2026-03-07&page=0");
        filters.provider = ProviderEnum::deliverymuch;
        filters.customerId = 41;
        filters.status = OrderStatusEnum::readyPickup;
        filters.orderType = OrderTypeEnum::dine_in;
        // The status goes out as readyPickup, although the answers spell it ready_pickup. The
        // comparison is on the whole text, so the order of the keys counts too.
        QCOMPARE(ReportService::ordersQuery(filters, 2).toString(),
                 "start_date=2026-03-01&end_date=2026-03-07&provider=deliverymuch&customer_id=41"
                 "&status=readyPickup&order_type=dine_in&page=2");
    }

    void orderReportReading()
    {
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
        const OrderReport read = OrderReport::fromJson(orderJson(), now);
        QCOMPARE(read.displayId, "1042");
        QCOMPARE(read.status, OrderStatusEnum::readyPickup);
        QCOMPARE(read.provider.provider, ProviderEnum::ifood);
        // "40.10" becomes 4010: amounts are held as whole cents, so sums stay exact.
        QCOMPARE(read.subTotal, 4010);
        QCOMPARE(read.deliveryFee, 750);  // a number reads as well as a text
        QCOMPARE(read.additionalFees, 0); // null
        QCOMPARE(read.total, 4260);
        // The moment is kept in local time. Comparing it in UTC below makes the check hold in
        // whatever zone the machine runs.
        QCOMPARE(read.providerCreatedAt.timeSpec(), Qt::LocalTime);
        QCOMPARE(read.providerCreatedAt.toUTC(),
                 QDateTime(QDate(2026, 3, 10), QTime(15, 30), QTimeZone::utc()));
        QCOMPARE(read.orderType, OrderTypeEnum::delivery);
        // Writing is not the mirror of reading: the status is written by its enum name, and the
        // nested provider object becomes a flat provider_id.
        const QJsonObject written = read.toJson();
        QCOMPARE(written.value("status").toString(), "readyPickup");
        QCOMPARE(written.value("provider_id").toInteger(), 3);
        QCOMPARE(written.value("provider_order_id").toString(), "998877");
    }

    void orderReportLenientFields_data()
    {
        // The key is what changes in the JSON, the field is what is read back; they differ for
        // order_type, which is read as "type". An undefined value means the key is taken out.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<qint64>("expected");
        // Amounts: cents; enums: the enum's index.
        QTest::newRow("amount absent")
            << "total" << QJsonValue(QJsonValue::Undefined) << "total" << qint64(0);
        QTest::newRow("amount not a number") << "total" << QJsonValue("abc") << "total" << qint64(0);
        // Half a cent rounds up: 10.005 is 1001 cents, where cutting off the rest would give 1000.
        QTest::newRow("amount half a centavo") << "total" << QJsonValue("10.005") << "total" << qint64(1001);
        // 0.1 + 0.2 is slightly more than 0.3 in binary, and rounding to cents brings it back to
        // 30.
        QTest::newRow("amount binary error") << "total" << QJsonValue(0.1 + 0.2) << "total" << qint64(30);
        QTest::newRow("negative amount") << "benefits" << QJsonValue("-2.5") << "benefits" << qint64(-250);
        // A status the program does not know reads as concluded instead of making the whole order
        // fail.
        QTest::newRow("unknown stage")
            << "status" << QJsonValue("on_the_moon") << "status" << qint64(OrderStatusEnum::concluded);
        // By exact name: the address does not make it a delivery.
        QTest::newRow("type with other case")
            << "order_type" << QJsonValue("Delivery") << "type" << qint64(OrderTypeEnum::takeout);
        QTest::newRow("unknown type")
            << "order_type" << QJsonValue("drone") << "type" << qint64(OrderTypeEnum::takeout);
    }

    void orderReportLenientFields()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, field);
        QFETCH(qint64, expected);
        QJsonObject json = orderJson();
        json.insert("delivery_address", QJsonObject{{"street_name", "Rua da Bahia"}});
        if (value.isUndefined())
            json.remove(key);
        else
            json.insert(key, value);
        const OrderReport read = OrderReport::fromJson(json);
        // Cents and enum values share one integer column. A field name not listed here falls
        // through to the order type, so a row for a new field needs its own branch.
        const qint64 got = field == "total"      ? read.total
                           : field == "benefits" ? read.benefits
                           : field == "status"   ? qint64(read.status)
                                                 : qint64(read.orderType);
        QCOMPARE(got, expected);
    }

    void orderReportUnparsableDate()
    {
        QJsonObject json = orderJson();
        json.insert("provider_created_at", "ontem");
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
        // An unreadable date does not throw: the order is placed 30 seconds before the given now,
        // here at 11:59:30.
        QCOMPARE(OrderReport::fromJson(json, now).providerCreatedAt, now.addSecs(-30));
    }

    void orderReportBrokenFields_data()
    {
        // These keys have no default. The valid order has a null benefit description and still
        // reads, so null is accepted there while a list is refused.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("no display id") << "display_id" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("provider not an object") << "provider" << QJsonValue("ifood");
        QTest::newRow("no customer") << "customer" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("observation a number") << "observation" << QJsonValue(3);
        QTest::newRow("benefit description a list") << "benefit_description" << QJsonValue(QJsonArray());
    }

    void orderReportBrokenFields()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject json = orderJson();
        if (value.isUndefined())
            json.remove(key);
        else
            json.insert(key, value);
        // Passes only for a JsonParseError; an exception of an unrelated type fails the row just
        // as a normal return does.
        QVERIFY_THROWS_EXCEPTION(JsonParseError, OrderReport::fromJson(json));
    }

    void pagination_data()
    {
        // The tail is pasted in after current_page, so a tail that is not empty must begin with
        // its own comma.
        QTest::addColumn<QString>("tail");
        QTest::addColumn<bool>("more");
        QTest::newRow("absent") << "" << false;
        QTest::newRow("null") << R"(, "next_page_url": null)" << false;
        QTest::newRow("address") << R"(, "next_page_url": "http://x/api/reports/orders?page=1")" << true;
    }

    void pagination()
    {
        QFETCH(QString, tail);
        QFETCH(bool, more);
        // The single entry is empty and lacks the display_id an order requires, yet the page
        // reads: entries are counted here without being read as orders.
        const Report page =
            Report::fromJson(json(qPrintable(R"({"data": [{}], "current_page": 0)" + tail + "}")));
        QCOMPARE(page.hasNextPage, more);
        QCOMPARE(page.data.size(), 1);
        // A missing next page address means the last page, but a missing data list is an error,
        // not an empty page.
        QVERIFY_THROWS_EXCEPTION(JsonParseError, Report::fromJson(json(R"({"current_page": 0})")));
    }

    void analyticAbsentParts()
    {
        // The summary and the metrics must be there but may be almost empty: absent figures read
        // as 0, absent lists as empty, and an absent comparison stays unset.
        const AnalyticReport report =
            AnalyticReport::fromJson(json(R"({"summary": {"total_orders": 3}, "performance_metrics": {}})"));
        QCOMPARE(report.summary.totalOrders, 3);
        QCOMPARE(report.summary.totalRevenue, 0.0);
        QVERIFY(report.byStatus.isEmpty());
        QVERIFY(report.hourlyDistribution.isEmpty());
        QVERIFY(!report.comparison);
        QCOMPARE(report.performanceMetrics.cancellationRate, 0.0);

        const AnalyticReport compared =
            AnalyticReport::fromJson(json(R"({"summary": {}, "performance_metrics": {},
            "comparison": {"previous_period": {"total_orders": 4, "total_revenue": 80.5, "growth_orders": -25,
            "growth_revenue": 12.5, "start_date": "2026-03-01", "end_date": "2026-03-07"}},
            "top_customers": [{"customer_id": 9, "customer_name": "Ana", "orders_count": 2, "total_revenue": 40,
            "average_ticket": 20, "provider": null}]})"));
        QVERIFY(compared.comparison);
        QCOMPARE(compared.comparison->previousPeriod.totalOrders, 4);
        QCOMPARE(compared.comparison->previousPeriod.growthRevenue, 12.5);
        QCOMPARE(compared.topCustomers.size(), 1);
        // A null provider leaves the optional unset; it does not turn into an empty text.
        QVERIFY(!compared.topCustomers.first().provider);
    }

    void analyticBrokenParts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no summary") << R"({"performance_metrics": {}})";
        QTest::newRow("no metrics") << R"({"summary": {}})";
        // Stricter than the order amounts, where a number written as text is accepted.
        QTest::newRow("count as text") << R"({"summary": {"total_orders": "3"}, "performance_metrics": {}})";
        // Counts must be whole: 2.5 is refused, neither rounded nor cut.
        QTest::newRow("fraction of an order")
            << R"({"summary": {"total_orders": 2.5}, "performance_metrics": {}})";
        // The comparison may be absent, but once present it must carry its previous period.
        QTest::newRow("comparison without period")
            << R"({"summary": {}, "performance_metrics": {}, "comparison": {}})";
        QTest::newRow("unkept key of a wrong type")
            << R"({"summary": {"total_subtotal": "x"}, "performance_metrics": {}})";
        // An object in place of a list throws, although leaving the list out is fine.
        QTest::newRow("list not a list") << R"({"summary": {}, "performance_metrics": {}, "by_status": {}})";
    }

    void analyticBrokenParts()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(JsonParseError, AnalyticReport::fromJson(json(qPrintable(text))));
    }

    // Hiding columns moves the count and the two blanks onto the first three
    // shown, so an amount among them has no total.
    void footer_data()
    {
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("default columns")
            << ReportTable::defaultHidden()
            << QStringList{"Total: 2 pedidos", "", "", "", "", "", "R$ 1.250,40"};
        // This row fixes the full layout of twelve cells: the count at 0, amounts at 6 to 9, a
        // blank at 10 and the total at 11.
        QTest::newRow("every column")
            << QStringList{}
            << QStringList{"Total: 2 pedidos", "",         "",         "",        "", "",
                           "R$ 1.200,10",      "R$ 60,30", "R$ 10,00", "R$ 0,00", "", "R$ 1.250,40"};
        QTest::newRow("no order, date or customer")
            << QStringList{"Pedido", "Data", "Cliente"}
            << QStringList{"Total: 2 pedidos", "",        "", "R$ 1.200,10", "R$ 60,30",
                           "R$ 10,00",         "R$ 0,00", "", "R$ 1.250,40"};
        // Subtotal, delivery and benefits are now the first three columns shown, so the count and
        // the blanks take their cells. The first amount left is the additional fees, R$ 0,00.
        QTest::newRow("an amount among the first three")
            << QStringList{"Pedido", "Data", "Cliente", "Tipo", "Integração", "Status"}
            << QStringList{"Total: 2 pedidos", "", "", "R$ 0,00", "", "R$ 1.250,40"};
    }

    void footer()
    {
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, cells);
        // Sums by column in cents: 100005 + 20005 = 120010, shown as R$ 1.200,10, and 105035 +
        // 20005 = 125040, shown as R$ 1.250,40.
        const ReportTable::Totals totals =
            ReportTable::totals({order(100005, 6030, 1000, 0, 105035), order(20005, 0, 0, 0, 20005)});
        QCOMPARE(ReportTable::footer(totals, ReportTable::visible(hidden)), cells);
    }

    void pdfIntegrationNamesTheShop()
    {
        OrderReport o = OrderReport::fromJson(orderJson());
        // The PDF adds the shop's name to the integration and the screen does not. Without a name
        // the separator goes too, and a missing payment method prints as a dash.
        QCOMPARE(ReportTable::pdfText(o, ReportTable::Column::integracao), "IFood - Sabor da Vila");
        QCOMPARE(ReportTable::screenText(o, ReportTable::Column::integracao), "IFood");
        o.merchantName.reset();
        o.paymentMethodDescription.reset();
        QCOMPARE(ReportTable::pdfText(o, ReportTable::Column::integracao), "IFood");
        QCOMPARE(ReportTable::pdfText(o, ReportTable::Column::pagamento), "-");
    }

    void growth_data()
    {
        QTest::addColumn<double>("growth");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("up");
        // The direction follows the number itself and not its rounded text: -0.004 prints as 0.00%
        // with no sign, yet still counts as down.
        QTest::newRow("down") << -3.456 << "-3.46%" << false;
        QTest::newRow("zero is up") << 0.0 << "+0.00%" << true;
        QTest::newRow("up") << 12.5 << "+12.50%" << true;
        QTest::newRow("rounds to zero") << -0.004 << "0.00%" << false;
    }

    void growth()
    {
        QFETCH(double, growth);
        QFETCH(QString, text);
        QFETCH(bool, up);
        QCOMPARE(AnalyticView::growthText(growth), text);
        AnalyticReport report;
        // The same growth goes in for orders and for revenue, so the first item shows it whichever
        // of the two it stands for.
        report.comparison = AnalyticComparison{{3, 10, growth, growth}};
        const QVariantMap item = AnalyticView::build(report).value("comparison").toList().first().toMap();
        QCOMPARE(item.value("up").toBool(), up);
        QCOMPARE(item.value("growth").toString(), text);
    }

    void paymentSharesComeFromRevenue()
    {
        // The percentages passed in, 10 and 90, contradict the revenue on purpose. The share must
        // be 30 of 30 + 10, which is 75%, and the bar is filled by that share as well.
        const QVariantList entries = AnalyticView::paymentEntries(
            {AnalyticBreakdown{"Pix", 1, 30, 10}, AnalyticBreakdown{"Dinheiro", 3, 10, 90}});
        QCOMPARE(entries.at(0).toMap().value("right").toString(), "R$ 30,00 (75.0%)");
        QCOMPARE(entries.at(1).toMap().value("right").toString(), "R$ 10,00 (25.0%)");
        QCOMPARE(entries.at(0).toMap().value("sub").toString(), "1 pedido");
        QCOMPARE(entries.at(1).toMap().value("sub").toString(), "3 pedidos");
        QCOMPARE(entries.at(0).toMap().value("fill").toDouble(), 0.75);
        // With no revenue at all the share is 0.0%, not the result of dividing by zero.
        const QVariantList none = AnalyticView::paymentEntries({AnalyticBreakdown{"Pix", 2, 0, 0}});
        QCOMPARE(none.first().toMap().value("right").toString(), "R$ 0,00 (0.0%)");
    }

    void breakdownBars()
    {
        const QVariantList bars = AnalyticView::breakdownEntries(
            {AnalyticBreakdown{"ready_pickup", 2, 50, 40}, AnalyticBreakdown{"concluded", 4, 100, 60},
             AnalyticBreakdown{"em_revisao", 1, 5, 0}},
            AnalyticView::statusLabel);
        // Bars are measured against the largest entry: 2 of 4 orders, like 50 of 100 in revenue,
        // fills half.
        QCOMPARE(bars.at(0).toMap().value("fill").toDouble(), 0.5);
        QCOMPARE(bars.at(1).toMap().value("fill").toDouble(), 1.0);
        // Here, unlike in the payments, the percentage is shown as received: 2 of the 7 orders
        // would be 28.6%, not 40.0%.
        QCOMPARE(bars.at(0).toMap().value("right").toString(), "2 (40.0%)");
        QCOMPARE(bars.at(2).toMap().value("label").toString(), "em_revisao"); // shown as received
        // The same label keeps its colour.
        QCOMPARE(bars.at(1).toMap().value("color").value<QColor>(),
                 AnalyticView::barColor(bars.at(1).toMap().value("label").toString()));

        // The largest entry is 0 as well, so the fill must come out as 0 rather than as a division
        // of zero by zero.
        const QVariantList empty = AnalyticView::breakdownEntries(
            {AnalyticBreakdown{"delivery", 0, 0, 0}, AnalyticBreakdown{"takeout", 0, 0, 0}},
            AnalyticView::orderTypeLabel);
        for (const QVariant &bar : empty)
            QCOMPARE(bar.toMap().value("fill").toDouble(), 0.0);
    }

    void chartsHideWithoutEntries()
    {
        AnalyticReport report;
        report.byStatus = {AnalyticBreakdown{"concluded", 2, 20, 100}};
        report.dailyEvolution = {AnalyticDailyEvolution{"2026-03-10", 2, 20, 10},
                                 AnalyticDailyEvolution{"2026-03-11", 1, 100, 100}};
        const QVariantMap view = AnalyticView::build(report);
        // Only the status list has entries, so one chart remains; the days are kept apart under
        // their own key.
        QCOMPARE(view.value("charts").toList().size(), 1);
        QVERIFY(view.value("hours").toList().isEmpty());
        // A missing comparison leaves its key out, whereas the hours stay present as an empty
        // list.
        QVERIFY(!view.contains("comparison"));
        const QVariantList days = view.value("days").toList();
        QCOMPARE(days.size(), 2);
        // Heights follow revenue, with 170 for the best day: 20 of 100 gives 34. The day with more
        // orders is the lower bar here.
        QCOMPARE(days.at(0).toMap().value("height").toDouble(), 34.0);
        QCOMPARE(days.at(0).toMap().value("inside").toString(), "20");
        QCOMPARE(days.at(0).toMap().value("label").toString(), "10/03");
        QCOMPARE(days.at(1).toMap().value("height").toDouble(), 170.0);
        QCOMPARE(days.at(0).toMap().value("tip").toString(), "10/03/2026\n2 pedidos\nR$ 20,00");
    }

    void cardsPerRow_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("charts");
        // The limits are exclusive: 1401 gets the widest layout and 1400 already the next one,
        // just as 351 keeps two cards and 350 drops to one.
        QTest::newRow("1401") << 1401.0 << 6 << 3;
        QTest::newRow("1400") << 1400.0 << 4 << 2;
        QTest::newRow("1000") << 1000.0 << 2 << 1;
        QTest::newRow("600") << 600.0 << 2 << 1;
        QTest::newRow("351") << 351.0 << 2 << 1;
        QTest::newRow("350") << 350.0 << 1 << 1;
    }

    void cardsPerRow()
    {
        QFETCH(qreal, width);
        QFETCH(int, cards);
        QFETCH(int, charts);
        QCOMPARE(AnalyticView::cardsPerRow(width), cards);
        QCOMPARE(AnalyticView::chartsPerRow(width), charts);
    }
};

// Runs on a core application without a GUI, so tests added here must not need windows or fonts.
// The .moc is included below because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TestReportRecords)
#include "tst_report_records.moc"
