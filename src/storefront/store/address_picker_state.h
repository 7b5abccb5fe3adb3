/*
 * Declares the state behind an address picker and the clock that delays its requests. QML reads
 * the properties and calls the invokable methods; edits change the private fields, and changed()
 * makes the bindings reread them. The network side enters through Operations and the timing
 * through PickerClock, so both can be swapped without touching the logic. The class owns its clock
 * but only observes its store.
 */
#pragma once

#include "store_controller.h"
#include "storefront/places.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// When the picker's debounce fires; tests drive a fake one.
class PickerClock
{
public:
    // Virtual because the picker deletes its clock through a pointer to this base.
    virtual ~PickerClock() = default;
    // Runs fire once after ms milliseconds. The picker calls cancel() before each start, so one
    // callback at most is waiting.
    virtual void start(int ms, std::function<void()> fire) = 0;
    virtual void cancel() = 0;
};

// The location picker's logic: the search typed, the suggestions, the number
// step and the place handed to the form.
class AddressPickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(StoreController *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString sessionToken READ sessionToken WRITE setSessionToken NOTIFY storeChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)
    Q_PROPERTY(QVariantList suggestions READ suggestions NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    Q_PROPERTY(bool refining READ refining NOTIFY changed)
    Q_PROPERTY(bool hasChosen READ hasChosen NOTIFY changed)
    Q_PROPERTY(QString number READ number NOTIFY changed)
    Q_PROPERTY(QString complement READ complement NOTIFY changed)
    Q_PROPERTY(bool noNumber READ noNumber NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    // "ok", "approximate", "warning" or "info": the status line's icon.
    Q_PROPERTY(QString statusKind READ statusKind NOTIFY changed)

public:
    // Delay in milliseconds after the last search keystroke before a request is sent.
    static constexpr int kSearchDelayMs = 400;
    // The same delay for edits to the number or complement.
    static constexpr int kRefineDelayMs = 600;

    // The requests the picker depends on. An empty function is allowed: the step that needs it
    // ends without doing anything.
    struct Operations
    {
        // Takes the text and the session token.
        std::function<QCoro::Task<QList<PlaceSuggestion>>(QString, QString)> search;
        // Takes the place id and the session token; no value means the lookup failed.
        std::function<QCoro::Task<std::optional<PlaceDetails>>(QString, QString)> details;
        std::function<QCoro::Task<std::optional<PlaceDetails>>(QString)> geocode;
    };

    explicit AddressPickerState(QObject *parent = nullptr);
    ~AddressPickerState() override;

    // Emits no signal, and a later setStore() with a different store overwrites these.
    void setOperations(Operations operations) { m_ops = std::move(operations); }
    void setClock(std::unique_ptr<PickerClock> clock);

    // Turns null by itself when the controller is destroyed.
    StoreController *store() const { return m_store; }
    void setStore(StoreController *store);
    QString sessionToken() const { return m_token; }
    void setSessionToken(const QString &token);

    QString searchText() const { return m_search; }
    QVariantList suggestions() const;
    bool searching() const { return m_searching; }
    bool refining() const { return m_refining; }
    bool hasChosen() const { return m_chosen.has_value(); }
    QString number() const { return m_number; }
    QString complement() const { return m_complement; }
    bool noNumber() const { return m_noNumber; }
    QString statusText() const;
    QString statusKind() const;
    const std::optional<PlaceDetails> &confirmedPlace() const { return m_confirmed; }
    const std::optional<PlaceDetails> &chosenPlace() const { return m_chosen; }

    // The form's address, before any typing.
    Q_INVOKABLE void begin(const QString &address);
    Q_INVOKABLE void typeSearch(const QString &text);
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void typeNumber(const QString &text);
    Q_INVOKABLE void typeComplement(const QString &text);
    Q_INVOKABLE void setNoNumber(bool on);

    // The place's map as the form keeps it and sends it back.
    static QVariantMap placeMap(const PlaceDetails &place);

Q_SIGNALS:
    void storeChanged();
    void changed();
    // Carries the map built by placeMap(), after changed() has been emitted.
    void confirmed(const QVariantMap &place);
    // The form should drop the place it holds; this may come when none was confirmed.
    void cleared();

private:
    // These coroutines are static and take a QPointer because they can outlive the picker; a
    // member coroutine would resume on a dangling this.
    static QCoro::Task<> runSearch(QPointer<AddressPickerState> self, QString text, int request);
    static QCoro::Task<> runChoose(QPointer<AddressPickerState> self, PlaceSuggestion suggestion);
    static QCoro::Task<> runRefine(QPointer<AddressPickerState> self);
    void clearConfirmed();
    void confirm(PlaceDetails place);
    void scheduleRefine();

    QPointer<StoreController> m_store;
    QString m_token;
    Operations m_ops;
    std::unique_ptr<PickerClock> m_clock;
    QString m_search;
    QList<PlaceSuggestion> m_suggestions;
    bool m_searching = false;
    bool m_refining = false;
    QString m_number;
    QString m_complement;
    bool m_noNumber = false;
    // The suggestion picked, with its details; the base for refinement until the search text is
    // edited.
    std::optional<PlaceDetails> m_chosen;
    // The final place, set by confirm() alone.
    std::optional<PlaceDetails> m_confirmed;
    // Number of the latest search; an answer carrying another number is ignored.
    int m_searchRequest = 0;
    // Searches sent and not yet finished, stale ones included; m_searching is derived from it.
    int m_inFlight = 0;
};
