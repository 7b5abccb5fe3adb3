#include "core/shared_optional.h"
#include "orders/order.h"

#include <QTest>

using Text = SharedOptional<QString>;
Q_DECLARE_METATYPE(Text)

class TestSharedOptional : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Copies share their value until one writes it: the write is that
    // copy's alone, whichever way it is made.
    void aWriteStaysInItsCopy()
    {
        Text first(QStringLiteral("Rua da Bahia"));
        Text second = first;
        second->append(QStringLiteral(", 1200"));
        QCOMPARE(*first, QStringLiteral("Rua da Bahia"));
        QCOMPARE(*second, QStringLiteral("Rua da Bahia, 1200"));

        Text third = first;
        *third = QStringLiteral("Avenida Afonso Pena");
        QCOMPARE(*first, QStringLiteral("Rua da Bahia"));

        // The way the desk writes one: an order taken from the queue and
        // changed leaves the queued one as it was.
        Order queued;
        queued.deliveryAddress = DeliveryAddress{};
        queued.deliveryAddress->streetName = QStringLiteral("Rua da Bahia");
        queued.provider = Provider{};
        Order changed = queued;
        changed.deliveryAddress->streetName = QStringLiteral("Rua Goiás");
        changed.provider->id = 7;
        QCOMPARE(queued.deliveryAddress->streetName, QStringLiteral("Rua da Bahia"));
        QCOMPARE(queued.provider->id, 0);
        QVERIFY(!(queued == changed));
    }

    // Compared by value, as std::optional is: the same text made twice is
    // equal, and nothing equals something.
    void comparesValues_data()
    {
        QTest::addColumn<Text>("a");
        QTest::addColumn<Text>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("both empty") << Text() << Text(std::nullopt) << true;
        QTest::newRow("made apart, same text")
            << Text(QStringLiteral("x")) << Text(QStringLiteral("x")) << true;
        QTest::newRow("different texts") << Text(QStringLiteral("x")) << Text(QStringLiteral("y")) << false;
        QTest::newRow("empty and a text") << Text() << Text(QStringLiteral("x")) << false;
        QTest::newRow("empty and an empty text") << Text() << Text(QString()) << false;
    }
    void comparesValues()
    {
        QFETCH(Text, a);
        QFETCH(Text, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        QCOMPARE(b == a, equal);
    }

    void readsAsAnOptional()
    {
        Text text(std::optional<QString>(QStringLiteral("x")));
        QVERIFY(text.has_value());
        QCOMPARE(text.toOptional(), std::optional<QString>(QStringLiteral("x")));
        text.reset();
        QVERIFY(!text);
        QCOMPARE(text.toOptional(), std::nullopt);
        QVERIFY_THROWS_EXCEPTION(std::bad_optional_access, text.value());
        QCOMPARE(text.emplace(3, QLatin1Char('a')), QStringLiteral("aaa"));
        QCOMPARE(Text(std::optional<QString>()).has_value(), false);
    }
};

QTEST_GUILESS_MAIN(TestSharedOptional)
#include "tst_shared_optional.moc"
