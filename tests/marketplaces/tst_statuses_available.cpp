/*
 * Checks which stages an order may move to next, given its marketplace, its current stage and
 * whether it has an address. table_data() writes the expected stages as plain names, and table()
 * turns the names into enum values, asks statusesAvailable() and compares the results as text. A
 * row may cover several marketplaces that share a rule, so the 21 rows expand to 7 marketplaces ×
 * 8 stages × 2 address cases, or 112 checks.
 */
#include "core/enum_names.h"
#include "marketplaces/statuses_available.h"

#include <QTest>

// Every marketplace × stage × address case of the stage table, written out
// by stage name so that a slip in the code shows against the table itself.
class TestStatusesAvailable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Names in a cell are separated by exactly one space, and their order counts, because the
    // result is joined the same way before the comparison. An empty cell means that no further
    // stage is offered.
    void table_data()
    {
        QTest::addColumn<QString>("providers");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("withAddress");
        QTest::addColumn<QString>("withoutAddress");

        // For stages with one rule for every marketplace. A new marketplace has to be added here
        // and also to the rows that list their marketplaces by name.
        const QString all = "ifood aipede deliverymuch uairango anotaai maisdelivery storefront";
        auto row = [](const char *name, QString providers, QString current, QString with, QString without) {
            QTest::newRow(name) << providers << current << with << without;
        };
        row("created", all, "created", "cancelled confirmed", "cancelled confirmed");
        row("ifood confirmed", "ifood storefront", "confirmed", "finishingPreparation cancelled",
            "finishingPreparation cancelled");
        // The address decides the route here: with one, the order can go out for delivery; without
        // one, it is prepared for pickup.
        row("aipede confirmed", "aipede", "confirmed", "findingDeliveryman dispatched",
            "finishingPreparation readyPickup");
        row("dm/ur confirmed", "deliverymuch uairango", "confirmed", "dispatched", "readyPickup");
        row("aa/md confirmed", "anotaai maisdelivery", "confirmed", "cancelled dispatched",
            "cancelled readyPickup");
        row("preparing ifood/storefront", "ifood storefront", "finishingPreparation", "cancelled dispatched",
            "cancelled readyPickup");
        row("preparing aipede", "aipede", "finishingPreparation", "readyPickup", "readyPickup");
        row("preparing others", "deliverymuch uairango anotaai maisdelivery", "finishingPreparation", "", "");
        row("finding deliveryman aipede", "aipede", "findingDeliveryman", "dispatched", "dispatched");
        row("finding deliveryman others", "ifood deliverymuch uairango anotaai maisdelivery storefront",
            "findingDeliveryman", "", "");
        row("ready ifood", "ifood", "readyPickup", "cancelled", "cancelled");
        row("ready aipede", "aipede", "readyPickup", "concluded", "concluded");
        row("ready dm/ur", "deliverymuch uairango", "readyPickup", "", "");
        row("ready aa/md", "anotaai maisdelivery", "readyPickup", "cancelled concluded",
            "cancelled concluded");
        row("ready storefront", "storefront", "readyPickup", "cancelled dispatched", "cancelled concluded");
        row("dispatched ifood", "ifood", "dispatched", "cancelled", "cancelled");
        row("dispatched aipede/storefront", "aipede storefront", "dispatched", "concluded", "concluded");
        row("dispatched dm/ur", "deliverymuch uairango", "dispatched", "", "");
        row("dispatched aa/md", "anotaai maisdelivery", "dispatched", "cancelled concluded",
            "cancelled concluded");
        row("concluded", all, "concluded", "", "");
        row("cancelled", all, "cancelled", "", "");
    }

    // A failed check returns from the function, so the marketplaces after it in the same row are
    // not tested in that run.
    void table()
    {
        QFETCH(QString, providers);
        QFETCH(QString, current);
        QFETCH(QString, withAddress);
        QFETCH(QString, withoutAddress);

        const auto status = enumFromName<OrderStatusEnum>(current);
        // Stops on a misspelled stage name in the table before the empty optional can be
        // dereferenced below.
        QVERIFY(status);
        for (const QString &name : providers.split(' ')) {
            const auto provider = enumFromName<ProviderEnum>(name);
            QVERIFY2(provider, qPrintable(name));
            for (bool address : {true, false}) {
                QStringList got;
                for (OrderStatusEnum s : ProviderRegistry::statusesAvailable(*provider, *status, address)) {
                    got.append(enumName(s));
                }
                const QString expected = address ? withAddress : withoutAddress;
                // The message names the failing case, since the row name alone may cover several
                // marketplaces. A missing stage would read "aipede confirmed with: got
                // [dispatched], want [findingDeliveryman dispatched]".
                QVERIFY2(got.join(' ') == expected,
                         qPrintable(
                             QStringLiteral("%1 %2 %3: got [%4], want [%5]")
                                 .arg(name, current, address ? "with" : "without", got.join(' '), expected)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestStatusesAvailable)
#include "tst_statuses_available.moc"
