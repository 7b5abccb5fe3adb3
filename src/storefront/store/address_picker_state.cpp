/*
 * Drives an address picker in two steps: typed text leads to suggestions, then the chosen
 * suggestion plus a house number leads to a confirmed place. Typing goes through a debounce clock,
 * and the requests run as coroutines on three replaceable operations that setStore binds to a
 * StoreController. Results land in member fields, with changed() telling the bindings to reread
 * them and confirmed() or cleared() telling the form what it may keep. Searches are numbered so
 * that a late answer cannot replace a newer one. Coroutines hold the picker through a QPointer and
 * test it again after waiting, since it may be destroyed meanwhile.
 */
#include "address_picker_state.h"

#include "store_controller.h"

namespace {

// Real-time clock on a single-shot QTimer, holding at most one pending callback.
class TimerClock : public PickerClock
{
public:
    TimerClock() { m_timer.setSingleShot(true); }
    void start(int ms, std::function<void()> fire) override
    {
        // Drops the handler of the previous start; without this, handlers would pile up and one
        // timeout would run the old callbacks along with the new one.
        m_timer.disconnect();
        QObject::connect(&m_timer, &QTimer::timeout, std::move(fire));
        m_timer.start(ms);
    }
    void cancel() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

} // namespace

AddressPickerState::AddressPickerState(QObject *parent)
    : QObject(parent), m_clock(std::make_unique<TimerClock>())
{
}

AddressPickerState::~AddressPickerState()
{
    m_clock->cancel();
}

// A callback still pending on the old clock is dropped, not moved to the new one. The new clock
// must not be null, because the other methods use it unchecked.
void AddressPickerState::setClock(std::unique_ptr<PickerClock> clock)
{
    m_clock->cancel();
    m_clock = std::move(clock);
}

// Replaces the three operations with ones that forward to the store, overwriting what
// setOperations installed. With a null or since destroyed store they answer with an empty list or
// no place instead of failing.
void AddressPickerState::setStore(StoreController *store)
{
    if (m_store == store)
        return;
    m_store = store;
    QPointer<StoreController> owner(store);
    Operations ops;
    ops.search = [owner](QString text, QString token) -> QCoro::Task<QList<PlaceSuggestion>> {
        // The coroutine takes its values as parameters because these are copied into its frame.
        // Captures would stay in the lambda object, which can be gone before a suspended coroutine
        // resumes.
        return [](QPointer<StoreController> owner, QString text,
                  QString token) -> QCoro::Task<QList<PlaceSuggestion>> {
            if (!owner)
                co_return QList<PlaceSuggestion>();
            co_return co_await owner->doSearchPlaces(text, token);
        }(owner, text, token);
    };
    ops.details = [owner](QString id, QString token) -> QCoro::Task<std::optional<PlaceDetails>> {
        return [](QPointer<StoreController> owner, QString id,
                  QString token) -> QCoro::Task<std::optional<PlaceDetails>> {
            if (!owner)
                co_return std::nullopt;
            co_return co_await owner->doPlaceDetails(id, token);
        }(owner, id, token);
    };
    ops.geocode = [owner](QString address) -> QCoro::Task<std::optional<PlaceDetails>> {
        return
            [](QPointer<StoreController> owner, QString address) -> QCoro::Task<std::optional<PlaceDetails>> {
                if (!owner)
                    co_return std::nullopt;
                co_return co_await owner->doGeocode(address);
            }(owner, address);
    };
    m_ops = std::move(ops);
    Q_EMIT storeChanged();
}

void AddressPickerState::setSessionToken(const QString &token)
{
    if (m_token == token)
        return;
    m_token = token;
    Q_EMIT storeChanged();
}

// The order matches m_suggestions, so a row's position in this list is the index that choose()
// expects.
QVariantList AddressPickerState::suggestions() const
{
    QVariantList list;
    for (const PlaceSuggestion &s : m_suggestions)
        list.append(QVariantMap{{QStringLiteral("placeId"), s.placeId},
                                {QStringLiteral("description"), s.description}});
    return list;
}

QString AddressPickerState::statusText() const
{
    // A confirmed place wins over a chosen one, since m_chosen stays set after confirmation. The
    // order must match statusKind so that text and icon agree.
    if (m_confirmed)
        return m_confirmed->isPrecise() ? QStringLiteral("Endereço confirmado.")
                                        : QStringLiteral("Endereço confirmado, mas o ponto é aproximado.");
    if (!m_chosen)
        return QStringLiteral(
            "Escolha a rua na lista e informe o número. Sem isso não dá para calcular a entrega "
            "por distância.");
    return QStringLiteral("Informe o número para confirmar o endereço.");
}

QString AddressPickerState::statusKind() const
{
    if (m_confirmed)
        return m_confirmed->isPrecise() ? QStringLiteral("ok") : QStringLiteral("approximate");
    return m_chosen ? QStringLiteral("info") : QStringLiteral("warning");
}

// Only fills in the text: no search starts and no place becomes chosen or confirmed.
void AddressPickerState::begin(const QString &address)
{
    m_search = address;
    Q_EMIT changed();
}

// Emits cleared() even when nothing was confirmed, and leaves changed() to the caller.
void AddressPickerState::clearConfirmed()
{
    m_confirmed.reset();
    Q_EMIT cleared();
}

void AddressPickerState::confirm(PlaceDetails place)
{
    m_confirmed = place;
    Q_EMIT changed();
    Q_EMIT confirmed(placeMap(place));
}

// An edit invalidates the chosen and confirmed places at once, so a number typed later cannot be
// joined to the previous street.
void AddressPickerState::typeSearch(const QString &text)
{
    m_clock->cancel();
    m_search = text;
    m_chosen.reset();
    clearConfirmed();
    // Blanks at the ends don't count: "ab " has 2 characters and clears the list, while "rua" has
    // 3 and is searched.
    if (text.trimmed().size() > 2) {
        // Numbered when typed, not when sent, so an earlier search still running is already stale
        // during the delay.
        const int request = ++m_searchRequest;
        QPointer<AddressPickerState> self(this);
        m_clock->start(kSearchDelayMs, [self, text, request] {
            if (self)
                runSearch(self, text, request);
        });
    } else {
        ++m_searchRequest; // an answer still on its way is stale
        m_suggestions.clear();
    }
    Q_EMIT changed();
}

// The caller must pass a live picker, as self is first tested after the wait. A failed search
// leaves the result empty, which clears the list if the request is still the latest.
QCoro::Task<> AddressPickerState::runSearch(QPointer<AddressPickerState> self, QString text, int request)
{
    if (!self->m_ops.search)
        co_return;
    ++self->m_inFlight;
    self->m_searching = true;
    Q_EMIT self->changed();
    QList<PlaceSuggestion> found;
    try {
        found = co_await self->m_ops.search(text, self->m_token);
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    // Answers can come back out of order: only the latest search counts.
    if (request == self->m_searchRequest)
        self->m_suggestions = found;
    // Overlapping searches keep the flag on until the last ends: with two running, the first to
    // finish leaves 1 and stays true, the second leaves 0 and turns it off.
    self->m_searching = --self->m_inFlight > 0;
    Q_EMIT self->changed();
}

void AddressPickerState::choose(int index)
{
    if (index < 0 || index >= m_suggestions.size())
        return;
    runChoose(this, m_suggestions.at(index));
}

// Nothing changes until the details arrive, so a failed lookup leaves the text and suggestions as
// they were. The suggestion is a copy because the list may be replaced during the wait.
QCoro::Task<> AddressPickerState::runChoose(QPointer<AddressPickerState> self, PlaceSuggestion suggestion)
{
    if (!self->m_ops.details)
        co_return;
    std::optional<PlaceDetails> details = co_await self->m_ops.details(suggestion.placeId, self->m_token);
    if (!self || !details)
        co_return;
    self->m_clock->cancel();
    // Makes searches still on their way stale, so they cannot reopen the list after a choice.
    ++self->m_searchRequest;
    self->m_search = details->formattedAddress.value_or(suggestion.description);
    self->m_suggestions.clear();
    self->m_chosen = *details;
    self->m_number = details->number.value_or(QString());
    self->m_noNumber = false;
    self->m_confirmed.reset();
    Q_EMIT self->changed();
    // A precise place that already has a number needs no geocoding. Otherwise runRefine geocodes
    // with the number, or reports cleared() if there is none yet.
    if (details->hasNumber && details->isPrecise()) {
        self->confirm(*details);
        co_return;
    }
    co_await runRefine(self);
}

// Shares the one clock with typeSearch, so number and complement edits restart a single delay and
// a new search text cancels a waiting refinement.
void AddressPickerState::scheduleRefine()
{
    m_clock->cancel();
    QPointer<AddressPickerState> self(this);
    m_clock->start(kRefineDelayMs, [self] {
        if (self)
            runRefine(self);
    });
}

void AddressPickerState::typeNumber(const QString &text)
{
    m_number = text;
    Q_EMIT changed();
    scheduleRefine();
}

void AddressPickerState::typeComplement(const QString &text)
{
    m_complement = text;
    Q_EMIT changed();
    scheduleRefine();
}

void AddressPickerState::setNoNumber(bool on)
{
    m_noNumber = on;
    Q_EMIT changed();
    runRefine(this);
}

// Geocodes the chosen street with the number and confirms the outcome. Without a chosen place it
// does nothing; with a blank number and noNumber off, it withdraws the confirmation.
QCoro::Task<> AddressPickerState::runRefine(QPointer<AddressPickerState> self)
{
    if (!self || !self->m_chosen || !self->m_ops.geocode)
        co_return;
    if (!self->m_noNumber && self->m_number.trimmed().isEmpty()) {
        self->m_confirmed.reset();
        Q_EMIT self->changed();
        Q_EMIT self->cleared();
        co_return;
    }
    // Copies taken before the wait, so the place built afterwards matches the query sent even if
    // the fields are edited meanwhile.
    const PlaceDetails chosen = *self->m_chosen;
    const bool noNumber = self->m_noNumber;
    const QString number = self->m_number.trimmed();
    const QString complement = self->m_complement.trimmed();
    const QString query = PlaceDetails::refineQuery(chosen, number, noNumber);
    self->m_refining = true;
    Q_EMIT self->changed();
    std::optional<PlaceDetails> result = co_await self->m_ops.geocode(query);
    if (!self)
        co_return;
    self->m_refining = false;
    if (!result) {
        self->m_confirmed.reset();
        Q_EMIT self->changed();
        Q_EMIT self->cleared();
        co_return;
    }
    // Merges two sources: position, precision and formatted address come from the geocoder, street
    // to postal code from the chosen suggestion, number and complement from the user.
    PlaceDetails place;
    place.formattedAddress = result->formattedAddress;
    place.latitude = result->latitude;
    place.longitude = result->longitude;
    place.precision = result->precision;
    place.street = chosen.street;
    place.neighborhood = chosen.neighborhood;
    place.city = chosen.city;
    place.state = chosen.state;
    place.postalCode = chosen.postalCode;
    place.number = noNumber ? std::nullopt : std::optional(number);
    place.complement = complement.isEmpty() ? std::nullopt : std::optional(complement);
    place.hasNumber = !noNumber;
    self->confirm(place);
}

QVariantMap AddressPickerState::placeMap(const PlaceDetails &place)
{
    QVariantMap map = place.toAddressFields().toVariantMap();
    map.insert(QStringLiteral("has_number"), place.hasNumber);
    // The key is left out when the precision is unknown, rather than sent empty.
    if (place.precision)
        map.insert(QStringLiteral("precision"), *place.precision);
    return map;
}
