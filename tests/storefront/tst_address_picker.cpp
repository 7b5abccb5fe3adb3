/*
 * Drives an AddressPickerState through typing, choosing, numbering and clearing, with neither
 * network nor real waiting. A fake clock stands in for the debounce timer, and three lambda
 * operations record what was asked and answer from the fixture's fields. A test sets the canned
 * answer, types, moves the clock, then reads the picker's state and signals. The answer must be
 * set before the step that triggers the request, because it is copied at that moment.
 */
#include "address_picker_state.h"
#include "storefront/places.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Fires the picker's debounce only when the test moves time on.
class FakeClock : public PickerClock
{
public:
    // Holds a single timer: starting again replaces both the due time and the callback, so a new
    // keystroke pushes the deadline back. Started at 0 for 400 ms and again at 300, it is due at
    // 700.
    void start(int ms, std::function<void()> fire) override
    {
        m_due = m_now + ms;
        m_fire = std::move(fire);
    }
    void cancel() override { m_fire = nullptr; }
    void advance(int ms)
    {
        m_now += ms;
        if (m_fire && m_now >= m_due) {
            // The callback is moved out and the slot emptied before the call, so a callback that
            // starts the clock again keeps its new timer. Emptying by hand matters because a
            // moved-from std::function has no guaranteed state.
            auto fire = std::move(m_fire);
            m_fire = nullptr;
            fire();
        }
    }
    bool pending() const { return m_fire != nullptr; }

private:
    qint64 m_now = 0;
    qint64 m_due = 0;
    std::function<void()> m_fire;
};

// Builds one fixed street, varying only precision and number. With a null number the field is left
// unset, which is distinct from hasNumber: a place can claim a number without carrying its text.
PlaceDetails place(const char *precision, bool hasNumber, const char *number = nullptr)
{
    PlaceDetails p;
    p.street = "Rua Coronel Quirino";
    p.neighborhood = "Cambuí";
    p.city = "Campinas";
    p.state = "SP";
    p.postalCode = "13025-000";
    p.formattedAddress = "Rua Coronel Quirino - Cambuí, Campinas - SP";
    p.latitude = -22.89;
    p.longitude = -47.05;
    p.precision = QString::fromLatin1(precision);
    p.hasNumber = hasNumber;
    if (number)
        p.number = QString::fromLatin1(number);
    return p;
}

} // namespace

// The address picker: searches 400 ms after the last keystroke, confirms a
// precise place at once, refines others by geocoding 600 ms after the number
// is typed, and says where the user stands.
class TestAddressPicker : public QObject
{
    Q_OBJECT

private:
    AddressPickerState *m_picker = nullptr;
    FakeClock *m_clock = nullptr;
    QStringList m_searches;
    QStringList m_geocodes;
    PlaceDetails m_details;
    std::optional<PlaceDetails> m_geocoded;

private Q_SLOTS:
    void init()
    {
        m_searches.clear();
        m_geocodes.clear();
        m_geocoded.reset();
        m_picker = new AddressPickerState(this);
        auto clock = std::make_unique<FakeClock>();
        // Ownership goes to the picker on the next line, so this raw pointer is good only until
        // cleanup deletes the picker; init renews it for the next test.
        m_clock = clock.get();
        m_picker->setClock(std::move(clock));
        m_picker->setSessionToken("tok-1");
        AddressPickerState::Operations ops;
        // The outer lambda is no coroutine, so the request is recorded at the call itself. The
        // inner one takes its data as a parameter, which is copied into the coroutine frame; a
        // capture would live in the temporary lambda and could dangle.
        ops.search = [this](QString text, QString token) -> QCoro::Task<QList<PlaceSuggestion>> {
            m_searches.append(text + "|" + token);
            return [](QString text) -> QCoro::Task<QList<PlaceSuggestion>> {
                co_return QList<PlaceSuggestion>{{"gz-1", text + " - Cambuí, Campinas"}};
            }(text);
        };
        ops.details = [this](QString, QString) -> QCoro::Task<std::optional<PlaceDetails>> {
            return [](PlaceDetails details) -> QCoro::Task<std::optional<PlaceDetails>> {
                co_return details;
            }(m_details);
        };
        ops.geocode = [this](QString address) -> QCoro::Task<std::optional<PlaceDetails>> {
            m_geocodes.append(address);
            return [](std::optional<PlaceDetails> found) -> QCoro::Task<std::optional<PlaceDetails>> {
                co_return found;
            }(m_geocoded);
        };
        m_picker->setOperations(std::move(ops));
    }

    void cleanup()
    {
        // The picker is a child of the test object, which outlives the single tests, so without
        // this delete the pickers would pile up until the end.
        delete m_picker;
        m_picker = nullptr;
    }

    void searchWaitsForTheLastKeystroke()
    {
        m_picker->typeSearch("ru");
        m_clock->advance(1000);
        QVERIFY(m_searches.isEmpty());
        QVERIFY(m_picker->suggestions().isEmpty());

        m_picker->typeSearch("rua");
        m_clock->advance(300);
        m_picker->typeSearch("rua c");
        // This is 699 ms after "rua" but 399 after "rua c", so a timer that was not restarted
        // would have searched already.
        m_clock->advance(399);
        QVERIFY(m_searches.isEmpty());
        m_clock->advance(1);
        QCOMPARE(m_searches, QStringList{"rua c|tok-1"});
        QCOMPARE(m_picker->suggestions().size(), 1);
        QCOMPARE(m_picker->statusText(),
                 QString("Escolha a rua na lista e informe o número. Sem isso não dá para "
                         "calcular a entrega por distância."));

        // Back to two letters: the list empties and nothing is asked.
        m_picker->typeSearch("ru");
        QVERIFY(m_picker->suggestions().isEmpty());
        QVERIFY(!m_clock->pending());
    }

    void aPreciseChoiceConfirmsAtOnce()
    {
        m_details = place("ROOFTOP", true, "1200");
        QSignalSpy confirmed(m_picker, &AddressPickerState::confirmed);
        m_picker->typeSearch("coronel quirino");
        m_clock->advance(400);
        m_picker->choose(0);
        QTRY_COMPARE(confirmed.size(), 1);
        QVERIFY(m_geocodes.isEmpty());
        QCOMPARE(m_picker->number(), QString("1200"));
        QCOMPARE(m_picker->searchText(), QString("Rua Coronel Quirino - Cambuí, Campinas - SP"));
        QVERIFY(m_picker->suggestions().isEmpty());
        QCOMPARE(m_picker->statusText(), QString("Endereço confirmado."));
        QCOMPARE(confirmed[0][0].toMap().value("number").toString(), QString("1200"));
    }

    void aNumberIsRefinedAfterItIsTyped()
    {
        m_details = place("GEOMETRIC_CENTER", false);
        QSignalSpy cleared(m_picker, &AddressPickerState::cleared);
        QSignalSpy confirmed(m_picker, &AddressPickerState::confirmed);
        m_picker->typeSearch("coronel quirino");
        m_clock->advance(400);
        m_picker->choose(0);
        // Without a number the place cannot be confirmed yet.
        QTRY_VERIFY(m_picker->hasChosen());
        QVERIFY(m_geocodes.isEmpty());
        QCOMPARE(m_picker->statusText(), QString("Informe o número para confirmar o endereço."));

        // The geocoder's answer has no number text of its own, so the "12" checked below can only
        // come from what was typed.
        m_geocoded = place("APPROXIMATE", true);
        m_geocoded->formattedAddress = "Rua Coronel Quirino, 12 - Cambuí";
        m_picker->typeNumber("1");
        m_clock->advance(300);
        m_picker->typeNumber("12");
        m_picker->typeComplement(" fundos ");
        // 899 ms after "1" but 599 after "12": still silent, so the second digit restarted the
        // wait.
        m_clock->advance(599);
        QVERIFY(m_geocodes.isEmpty());
        m_clock->advance(1);
        // Neither the complement nor the postal code goes into the query, yet both are in the
        // confirmed map.
        QCOMPARE(m_geocodes, QStringList{"Rua Coronel Quirino, 12, Cambuí, Campinas, SP"});
        QTRY_COMPARE(confirmed.size(), 1);
        const QVariantMap sent = confirmed[0][0].toMap();
        QCOMPARE(sent.value("number").toString(), QString("12"));
        QCOMPARE(sent.value("complement").toString(), QString("fundos"));
        QCOMPARE(sent.value("postal_code").toString(), QString("13025-000"));
        QCOMPARE(sent.value("formatted_address").toString(), QString("Rua Coronel Quirino, 12 - Cambuí"));
        QCOMPARE(m_picker->statusText(), QString("Endereço confirmado, mas o ponto é aproximado."));

        // A number the geocoder cannot place clears the confirmation.
        m_geocoded.reset();
        // Earlier steps may already have emitted this signal, so the test looks for growth and not
        // for an exact count.
        const qsizetype before = cleared.size();
        m_picker->typeNumber("99999");
        m_clock->advance(600);
        QTRY_VERIFY(cleared.size() > before);
        QVERIFY(!m_picker->confirmedPlace());
        QCOMPARE(m_picker->statusText(), QString("Informe o número para confirmar o endereço."));
    }

    void withoutNumberGeocodesAtOnce()
    {
        m_details = place("GEOMETRIC_CENTER", false);
        m_picker->typeSearch("coronel quirino");
        m_clock->advance(400);
        m_picker->choose(0);
        QTRY_VERIFY(m_picker->hasChosen());
        // The answer claims a number on purpose: the confirmed place must still have none, since
        // the user's choice outranks the geocoder.
        m_geocoded = place("GEOMETRIC_CENTER", true);
        m_picker->setNoNumber(true);
        // The clock has not moved since the choice, so the request came straight from setNoNumber
        // without the debounce.
        QCOMPARE(m_geocodes, QStringList{"Rua Coronel Quirino, s/n, Cambuí, Campinas, SP"});
        QTRY_VERIFY(m_picker->confirmedPlace());
        QVERIFY(!m_picker->confirmedPlace()->hasNumber);
        QVERIFY(!m_picker->confirmedPlace()->number);

        // Typing in the search again drops the choice and tells the form.
        QSignalSpy cleared(m_picker, &AddressPickerState::cleared);
        m_picker->typeSearch("avenida");
        QCOMPARE(cleared.size(), 1);
        QVERIFY(!m_picker->hasChosen());
        QVERIFY(!m_picker->confirmedPlace());
    }
};

QTEST_GUILESS_MAIN(TestAddressPicker)
#include "tst_address_picker.moc"
