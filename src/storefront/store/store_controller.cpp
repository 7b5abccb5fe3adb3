/*
 * Holds the store's settings, coupons and availability schedules, and translates between them and
 * the plain maps that QML edits. Reading goes from StoreService into the cached members, then
 * through the view methods, with a signal for each kind of data. Writing goes the other way: an
 * invokable method converts the values, a static run coroutine asks for confirmation where needed,
 * and a do coroutine sends the request and refreshes the cache, after which saveFinished or
 * deleteFinished reports the result. Settings must be loaded before a section can be saved. The
 * opening-hours helpers keep no state: they take a list and return a new one.
 */
#include "store_controller.h"

#include "core/controllers_manager.h"
#include "core/ui_port.h"
#include "formats.h"
#include "kit/phone_input_formatter.h"
#include "qml_singletons.h"
#include "team/page_registry.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

namespace StoreViews {

QVariantList hoursList(const QList<StoreHour> &hours)
{
    QVariantList list;
    for (const StoreHour &hour : hours)
        list.append(hour.toJson().toVariantMap());
    return list;
}

// Rebuilds the hours from the maps QML holds. A missing key becomes an empty string and the entry
// is kept, so the result has as many entries as the input.
QList<StoreHour> hoursOf(const QVariantList &list)
{
    QList<StoreHour> hours;
    for (const QVariant &value : list) {
        const QVariantMap map = value.toMap();
        hours.append({map.value(QStringLiteral("day_of_week")).toString(),
                      map.value(QStringLiteral("start_time")).toString(),
                      map.value(QStringLiteral("end_time")).toString()});
    }
    return hours;
}

// Tells "not given" apart from zero: undefined, null, "" and "abc" give no value, "12" gives 12
// and 0 stays 0.
std::optional<qint64> optionalInt(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<QDate> optionalDate(const QVariant &value)
{
    return Formats::toDate(value);
}

} // namespace StoreViews

using namespace StoreViews;

namespace {

// An invalid QVariant reaches QML as undefined, so a missing number is not shown as 0.
QVariant orUndefined(const std::optional<qint64> &value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant orUndefined(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// Keeps only the calendar day; the time of the moment is dropped.
QVariant dayOrUndefined(const std::optional<QDateTime> &moment)
{
    return moment ? Formats::fromDate(moment->date()) : QVariant();
}

QVariantList labelledList(const LabelledValues &values)
{
    QVariantList list;
    for (const auto &[value, label] : values)
        list.append(QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("label"), label}});
    return list;
}

// An empty or missing map means that no place was confirmed. The complement is read from the map
// separately and set only when it isn't empty.
std::optional<PlaceDetails> placeOf(const QVariant &value)
{
    const QVariantMap map = value.toMap();
    if (map.isEmpty())
        return std::nullopt;
    PlaceDetails place = PlaceDetails::fromJson(QJsonObject::fromVariantMap(map));
    const QString complement = map.value(QStringLiteral("complement")).toString();
    if (!complement.isEmpty())
        place.complement = complement;
    return place;
}

// Loads a picked file whole into memory, with its bare name. An empty choice, an unreadable file
// and a file without content all give no image, and the save then goes on without one.
std::optional<PickedImage> readImage(const QVariant &file)
{
    const QString text = file.toString();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text);
    const QString path = url.isLocalFile() ? url.toLocalFile() : text;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    PickedImage image{in.readAll(), QFileInfo(path).fileName()};
    if (image.bytes.isEmpty())
        return std::nullopt;
    return image;
}

std::optional<qint64> idOf(const QVariant &value)
{
    return optionalInt(value);
}

} // namespace

StoreController::StoreController(Options options, QObject *parent)
    : BaseController(parent), m_options(std::move(options))
{
    // The reset is stored outside this object, so it holds a QPointer and does nothing once the
    // controller is gone.
    QPointer<StoreController> self(this);
    ControllersManager::registerReset(this, [self] {
        if (self)
            self->clearSession();
    });
}

StoreController::~StoreController()
{
    // A later controller at the same address registers its own reset.
    ControllersManager::unregisterReset(this);
}

StoreController *StoreController::create(QQmlEngine *engine, QJSEngine *)
{
    return QmlSingletons::take<StoreController>(engine);
}

void StoreController::registerPages()
{
    PageRegistry::registerPage(PageRegistry::entry(
        PagesEnum::storeSettings, QStringLiteral("Minha loja"), QStringLiteral("settings"),
        QStringLiteral("Store/StoreSettingsScreen.qml"), 40, Permissao::configurarLoja));
}

// Forgets the cached data. Empty caches are also what makes pageOpened and sectionChosen fetch
// again, so the next session loads its own data.
void StoreController::clearSession()
{
    m_settings.reset();
    m_coupons.clear();
    m_couponTypes.clear();
    m_availabilities.clear();
    Q_EMIT settingsChanged();
    Q_EMIT couponsChanged();
    Q_EMIT availabilitiesChanged();
}

// Takes the flag by reference so that the three loading flags share one signal, which is emitted
// only on a real change.
void StoreController::setFlag(bool &flag, bool on)
{
    if (flag == on)
        return;
    flag = on;
    Q_EMIT loadingFlagsChanged();
}

// Flattens the settings for the form; before the first load the map is empty. Optional texts
// become "", and optional minutes become text, so 30 shows as "30" and a missing value as a blank
// field rather than 0.
QVariantMap StoreController::settingsView() const
{
    if (!m_settings)
        return {};
    const StoreSettings &s = *m_settings;
    QVariantMap v;
    v.insert(QStringLiteral("name"), s.name);
    v.insert(QStringLiteral("slug"), s.slug.value_or(QString()));
    v.insert(QStringLiteral("hasSlug"), s.slug && !s.slug->isEmpty());
    v.insert(QStringLiteral("storefrontDomain"), s.storefrontDomain);
    v.insert(QStringLiteral("storefrontUrl"), s.storefrontUrl());
    v.insert(QStringLiteral("description"), s.description.value_or(QString()));
    v.insert(QStringLiteral("phone"), PhoneInputFormatter::format(s.phone.value_or(QString())));
    v.insert(QStringLiteral("whatsapp"), PhoneInputFormatter::format(s.whatsapp.value_or(QString())));
    v.insert(QStringLiteral("brandColor"), s.brandColor.value_or(QString()));
    v.insert(QStringLiteral("logoUrl"), s.logoUrl.value_or(QString()));
    v.insert(QStringLiteral("coverUrl"), s.coverUrl.value_or(QString()));
    v.insert(QStringLiteral("notice"), s.notice.value_or(QString()));
    // Tells whether an end is really set. The date and time below fall back to today and 23:59 as
    // a starting point for the editor, so they cannot show that by themselves.
    v.insert(QStringLiteral("noticeUntilOn"), s.noticeUntil.has_value());
    v.insert(QStringLiteral("noticeDate"),
             Formats::fromDate(s.noticeUntil ? s.noticeUntil->date() : QDate::currentDate()));
    v.insert(QStringLiteral("noticeTime"),
             s.noticeUntil ? s.noticeUntil->toString(QStringLiteral("HH:mm")) : QStringLiteral("23:59"));
    v.insert(QStringLiteral("hasExpiredNotice"), s.hasExpiredNotice());
    v.insert(QStringLiteral("preparation"),
             s.preparationMinutes ? QString::number(*s.preparationMinutes) : QString());
    v.insert(QStringLiteral("delivery"), s.deliveryMinutes ? QString::number(*s.deliveryMinutes) : QString());
    v.insert(QStringLiteral("acceptsScheduling"), s.acceptsScheduling);
    // Grouping by day and flattening again gives the list the same arrangement that the hours
    // helpers return.
    v.insert(QStringLiteral("hours"), hoursList(HoursEdit::flatten(HoursEdit::group(s.hours))));
    v.insert(QStringLiteral("mode"), s.deliveryFeeMode);
    QVariantList neighborhoods;
    for (const DeliveryArea &area : s.neighborhoods())
        neighborhoods.append(
            QVariantMap{{QStringLiteral("area"), area.toJson().toVariantMap()},
                        {QStringLiteral("neighborhood"), area.neighborhood.value_or(QString())},
                        {QStringLiteral("feeCents"), area.feeCents}});
    v.insert(QStringLiteral("neighborhoods"), neighborhoods);
    QVariantList bands;
    for (const DeliveryArea &area : s.distanceBands())
        bands.append(QVariantMap{{QStringLiteral("area"), area.toJson().toVariantMap()},
                                 {QStringLiteral("distance"),
                                  area.maxDistanceKm ? QString::number(*area.maxDistanceKm) : QString()},
                                 {QStringLiteral("feeCents"), area.feeCents}});
    v.insert(QStringLiteral("bands"), bands);
    v.insert(QStringLiteral("minOrderCents"), s.minOrderCents);
    v.insert(QStringLiteral("courierAvailable"), s.courierAvailable);
    v.insert(QStringLiteral("courierExtraFeeCents"), s.courierExtraFeeCents);
    v.insert(QStringLiteral("mapsAvailable"), s.mapsAvailable);
    // Undefined when missing, because 0 is a valid coordinate; hasLocation needs both halves.
    v.insert(QStringLiteral("latitude"), orUndefined(s.latitude));
    v.insert(QStringLiteral("longitude"), orUndefined(s.longitude));
    v.insert(QStringLiteral("hasLocation"), s.latitude.has_value() && s.longitude.has_value());
    v.insert(QStringLiteral("formattedAddress"), s.formattedAddress.value_or(QString()));
    v.insert(QStringLiteral("timezone"), s.timezone);
    v.insert(QStringLiteral("timezones"), labelledList(s.availableTimezones));
    v.insert(QStringLiteral("takeoutEnabled"), s.takeoutEnabled);
    v.insert(QStringLiteral("takeoutMinOrderCents"), s.takeoutMinOrderCents);
    v.insert(QStringLiteral("takeoutPreparation"),
             s.takeoutPreparationMinutes ? QString::number(*s.takeoutPreparationMinutes) : QString());
    v.insert(QStringLiteral("takeoutHours"), hoursList(HoursEdit::flatten(HoursEdit::group(s.takeoutHours))));
    QVariantList payments;
    for (const StorePaymentMethod &method : s.paymentMethods)
        payments.append(method.toJson().toVariantMap());
    v.insert(QStringLiteral("payments"), payments);
    v.insert(QStringLiteral("paymentMethods"), labelledList(s.availablePaymentMethods));
    v.insert(QStringLiteral("openingLine"), openingLine(s));
    v.insert(QStringLiteral("isOpen"), s.isOpen);
    return v;
}

// Lists the sections even before the settings arrive; the pending marks are then worked out
// without an activation.
QVariantList StoreController::sections() const
{
    const std::optional<Activation> activation = m_settings ? m_settings->activation : std::nullopt;
    QVariantList list;
    for (SecaoDaLoja section : SecoesDaLoja::all())
        list.append(QVariantMap{{QStringLiteral("name"), SecoesDaLoja::name(section)},
                                {QStringLiteral("title"), SecoesDaLoja::title(section)},
                                {QStringLiteral("description"), SecoesDaLoja::description(section)},
                                {QStringLiteral("icon"), SecoesDaLoja::icon(section)},
                                {QStringLiteral("pending"), SecoesDaLoja::hasPending(section, activation)}});
    return list;
}

QString StoreController::subtitle() const
{
    return SecoesDaLoja::subtitle(m_settings ? m_settings->activation : std::nullopt);
}

QVariantList StoreController::couponsView() const
{
    QVariantList list;
    for (const StoreCoupon &c : m_coupons)
        list.append(
            QVariantMap{{QStringLiteral("id"), orUndefined(c.id)},
                        {QStringLiteral("code"), c.code},
                        {QStringLiteral("resumo"), c.resumo()},
                        {QStringLiteral("active"), c.active},
                        {QStringLiteral("details"), c.detailsLine()},
                        {QStringLiteral("numbers"), c.numbersLine()},
                        {QStringLiteral("returned"), c.report.usos > 0 ? c.returnedTag() : QString()}});
    return list;
}

QVariantList StoreController::couponTypes() const
{
    return labelledList(m_couponTypes);
}

QVariantList StoreController::availabilitiesView() const
{
    QVariantList list;
    for (const StoreAvailability &a : m_availabilities)
        list.append(QVariantMap{{QStringLiteral("id"), orUndefined(a.id)},
                                {QStringLiteral("name"), a.name},
                                {QStringLiteral("resumo"), a.resumo()},
                                {QStringLiteral("usage"), a.usageLine()}});
    return list;
}

QVariantList StoreController::weekdays() const
{
    QVariantList list;
    for (const QString &day : Weekdays::keys())
        list.append(QVariantMap{{QStringLiteral("key"), day}, {QStringLiteral("name"), Weekdays::name(day)}});
    return list;
}

// Loads once: a page opened again finds the settings cached or the load already running. The task
// starts at the call and sets its flag before it first waits, so two quick openings send one
// request; dropping the returned task does not stop it.
void StoreController::pageOpened()
{
    if (!m_settings && !m_storeLoading)
        auto loading = doGetStore();
}

// Coupons and schedules are fetched when their section is first chosen, not with the page. The
// test is for an empty list, so a store without coupons asks again on each visit.
void StoreController::sectionChosen(const QString &section)
{
    if (section == QLatin1String("cupons") && m_coupons.isEmpty() && !m_couponsLoading)
        auto loading = doGetCoupons();
    if (section == QLatin1String("agendas") && m_availabilities.isEmpty() && !m_availabilitiesLoading)
        auto loading = doGetAvailabilities();
}

QCoro::Task<> StoreController::doGetStore()
{
    setFlag(m_storeLoading, true);
    try {
        StoreService service(m_options.defaultDomain);
        // Received into a local first, so a failed request leaves the previous settings in place
        // and emits no settingsChanged.
        StoreSettings settings = co_await service.getStore();
        m_settings = std::move(settings);
        Q_EMIT settingsChanged();
    } catch (const std::exception &error) {
        showError(error);
    }
    // Reached after success and failure alike; a flag left on would keep pageOpened from trying
    // again.
    setFlag(m_storeLoading, false);
}

// Sends one section, with images if given, and returns whether it was saved. The service answers
// with the full settings, which replace the cache, so no separate reload follows.
QCoro::Task<bool> StoreController::doSaveStore(QJsonObject section, std::optional<PickedImage> logo,
                                               std::optional<PickedImage> cover)
{
    // Copied so that the request below doesn't depend on this controller.
    const QString domain = m_options.defaultDomain;
    std::function<QCoro::Task<StoreSettings>()> call = [domain, section, logo, cover]() {
        // The values are passed as parameters to be kept in the coroutine's frame; captures would
        // belong to the lambda object, which may be destroyed while the request is suspended. The
        // save and delete methods below use the same form.
        return [](QString domain, QJsonObject section, std::optional<PickedImage> logo,
                  std::optional<PickedImage> cover) -> QCoro::Task<StoreSettings> {
            StoreService service(domain);
            co_return co_await service.saveStore(section, logo, cover);
        }(domain, section, logo, cover);
    };
    CallOptions options;
    options.overlay = QStringLiteral("Salvando a loja, por favor aguarde...");
    options.successTitle = QStringLiteral("Loja atualizada!");
    std::optional<StoreSettings> saved = co_await attempt<StoreSettings>(std::move(call), std::move(options));
    if (!saved)
        co_return false;
    m_settings = std::move(*saved);
    Q_EMIT settingsChanged();
    if (m_options.heartbeat) {
        // The save has already succeeded here, so a failing heartbeat is ignored and the result is
        // still true.
        try {
            co_await m_options.heartbeat();
        } catch (const std::exception &) {
        }
    }
    co_return true;
}

// Gives an empty list on failure without showing an error, so to the picker a failed search looks
// like one without matches.
QCoro::Task<QList<PlaceSuggestion>> StoreController::doSearchPlaces(QString text, QString sessionToken)
{
    try {
        StoreService service(m_options.defaultDomain);
        co_return co_await service.searchPlaces(text, sessionToken);
    } catch (const std::exception &) {
        co_return QList<PlaceSuggestion>();
    }
}

// Unlike the search and the geocoding, a failure here is shown to the user; the caller then gets
// no place.
QCoro::Task<std::optional<PlaceDetails>> StoreController::doPlaceDetails(QString placeId,
                                                                         QString sessionToken)
{
    try {
        StoreService service(m_options.defaultDomain);
        PlaceDetails details = co_await service.placeDetails(placeId, sessionToken);
        co_return details;
    } catch (const std::exception &error) {
        showError(error);
        co_return std::nullopt;
    }
}

// Stays silent on failure. The picker treats the missing place as an address that isn't confirmed,
// which its status line already shows.
QCoro::Task<std::optional<PlaceDetails>> StoreController::doGeocode(QString address)
{
    try {
        StoreService service(m_options.defaultDomain);
        co_return co_await service.geocode(address);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

// Replaces the list only after a complete answer, so an error leaves the old schedules on screen.
QCoro::Task<> StoreController::doGetAvailabilities()
{
    setFlag(m_availabilitiesLoading, true);
    try {
        StoreService service(m_options.defaultDomain);
        QList<StoreAvailability> list = co_await service.getAvailabilities();
        m_availabilities = std::move(list);
        Q_EMIT availabilitiesChanged();
    } catch (const std::exception &error) {
        showError(error);
    }
    setFlag(m_availabilitiesLoading, false);
}

// Creates a schedule when id is empty and updates that one otherwise; the success title follows
// the same test. The list is reloaded after a successful save, but the returned value speaks for
// the save alone, whatever the reload does.
QCoro::Task<bool> StoreController::doSaveAvailability(QJsonObject form, std::optional<qint64> id)
{
    const QString domain = m_options.defaultDomain;
    std::function<QCoro::Task<>()> call = [domain, form, id]() {
        return [](QString domain, QJsonObject form, std::optional<qint64> id) -> QCoro::Task<> {
            StoreService service(domain);
            co_await service.saveAvailability(form, id);
        }(domain, form, id);
    };
    CallOptions options;
    options.overlay = QStringLiteral("Salvando agenda, por favor aguarde...");
    options.successTitle = id ? QStringLiteral("Agenda atualizada!") : QStringLiteral("Agenda criada!");
    const bool ok = co_await attempt(std::move(call), std::move(options));
    if (ok)
        co_await doGetAvailabilities();
    co_return ok;
}

QCoro::Task<bool> StoreController::doDeleteAvailability(StoreAvailability availability)
{
    // A schedule without an id can't be addressed on the server, so this returns false without
    // sending a request.
    if (!availability.id)
        co_return false;
    const QString domain = m_options.defaultDomain;
    const qint64 id = *availability.id;
    std::function<QCoro::Task<>()> call = [domain, id]() {
        return [](QString domain, qint64 id) -> QCoro::Task<> {
            StoreService service(domain);
            co_await service.deleteAvailability(id);
        }(domain, id);
    };
    CallOptions options;
    options.successTitle = QStringLiteral("Agenda removida");
    const bool ok = co_await attempt(std::move(call), std::move(options));
    if (ok) {
        co_await doGetAvailabilities();
        // The catalog is reloaded too, as products that used the schedule are no longer limited by
        // it. The callback is optional.
        if (m_options.reloadCatalog)
            m_options.reloadCatalog();
    }
    co_return ok;
}

QCoro::Task<> StoreController::doGetCoupons()
{
    setFlag(m_couponsLoading, true);
    try {
        StoreService service(m_options.defaultDomain);
        auto answer = co_await service.getCoupons();
        // Coupons and their types come in one answer and are replaced together before the single
        // signal, so a view never pairs new coupons with old types.
        m_coupons = std::move(answer.first);
        m_couponTypes = std::move(answer.second);
        Q_EMIT couponsChanged();
    } catch (const std::exception &error) {
        showError(error);
    }
    setFlag(m_couponsLoading, false);
}

// Follows the same rule as doSaveAvailability: an empty id creates, a given id updates, and
// success reloads the list so that it shows what the server stored.
QCoro::Task<bool> StoreController::doSaveCoupon(QJsonObject form, std::optional<qint64> id)
{
    const QString domain = m_options.defaultDomain;
    std::function<QCoro::Task<>()> call = [domain, form, id]() {
        return [](QString domain, QJsonObject form, std::optional<qint64> id) -> QCoro::Task<> {
            StoreService service(domain);
            co_await service.saveCoupon(form, id);
        }(domain, form, id);
    };
    CallOptions options;
    options.overlay = QStringLiteral("Salvando cupom, por favor aguarde...");
    options.successTitle = id ? QStringLiteral("Cupom atualizado!") : QStringLiteral("Cupom criado!");
    const bool ok = co_await attempt(std::move(call), std::move(options));
    if (ok)
        co_await doGetCoupons();
    co_return ok;
}

// Returns false at once for a coupon without an id. The list is reloaded only if the removal
// succeeded.
QCoro::Task<bool> StoreController::doDeleteCoupon(StoreCoupon coupon)
{
    if (!coupon.id)
        co_return false;
    const QString domain = m_options.defaultDomain;
    const qint64 id = *coupon.id;
    std::function<QCoro::Task<>()> call = [domain, id]() {
        return [](QString domain, qint64 id) -> QCoro::Task<> {
            StoreService service(domain);
            co_await service.deleteCoupon(id);
        }(domain, id);
    };
    CallOptions options;
    options.successTitle = QStringLiteral("Cupom removido");
    const bool ok = co_await attempt(std::move(call), std::move(options));
    if (ok)
        co_await doGetCoupons();
    co_return ok;
}

// Turns one section's form values into the JSON to send. The keys are those of the form being
// saved and are not the same as in settingsView: takeout arrives as "enabled" there and leaves as
// "takeoutEnabled" here, for example, so a renamed field must be changed in QML as well.
QJsonObject StoreController::sectionMap(SecaoDaLoja section, const QVariantMap &v) const
{
    // A missing key reads as an empty string.
    auto text = [&v](const char *key) { return v.value(QString::fromLatin1(key)).toString(); };
    switch (section) {
    case SecaoDaLoja::identidade: {
        // A color of blanks counts as no color, not as an empty one.
        const QString color = text("brandColor").trimmed();
        return StoreSectionMaps::identidade(text("name"), text("slug"), text("description"),
                                            color.isEmpty() ? std::nullopt : std::optional(color),
                                            text("phone"), text("whatsapp"));
    }
    case SecaoDaLoja::local: {
        // Accepts 0 as a coordinate; a missing, null or non-numeric value gives none.
        auto number = [&v](const char *key) -> std::optional<double> {
            const QVariant value = v.value(QString::fromLatin1(key));
            bool ok = false;
            const double n = value.toDouble(&ok);
            return value.isValid() && !value.isNull() && ok ? std::optional(n) : std::nullopt;
        };
        // Passes on both the newly confirmed place, if there is one, and the location the form
        // already had.
        return StoreSectionMaps::local(text("timezone"), placeOf(v.value(QStringLiteral("confirmed"))),
                                       number("latitude"), number("longitude"), text("formattedAddress"));
    }
    case SecaoDaLoja::entrega: {
        StoreSectionMaps::Delivery form;
        form.hours = hoursOf(v.value(QStringLiteral("hours")).toList());
        form.mode = text("mode");
        // A cleared money field stays empty here rather than turning into 0 cents.
        form.minOrderCents = optionalInt(v.value(QStringLiteral("minOrderCents")));
        form.preparation = text("preparation");
        form.delivery = text("delivery");
        form.acceptsScheduling = v.value(QStringLiteral("acceptsScheduling")).toBool();
        form.courierExtraFeeCents = optionalInt(v.value(QStringLiteral("courierExtraFeeCents")));
        for (const QVariant &row : v.value(QStringLiteral("neighborhoods")).toList()) {
            const QVariantMap r = row.toMap();
            // Starts from the area that settingsView attached to the row; the edited name and fee
            // are handed over beside it.
            DeliveryArea area = DeliveryArea::fromJson(QJsonObject::fromVariantMap(r.value("area").toMap()));
            form.neighborhoods.append(
                {area, r.value(QStringLiteral("neighborhood")).toString(), optionalInt(r.value("feeCents"))});
        }
        for (const QVariant &row : v.value(QStringLiteral("bands")).toList()) {
            const QVariantMap r = row.toMap();
            DeliveryArea area = DeliveryArea::fromJson(QJsonObject::fromVariantMap(r.value("area").toMap()));
            // The distance stays as the typed text, unlike the fee, which is already a number of
            // cents.
            form.bands.append(
                {area, r.value(QStringLiteral("distance")).toString(), optionalInt(r.value("feeCents"))});
        }
        return StoreSectionMaps::entrega(form);
    }
    case SecaoDaLoja::retirada:
        return StoreSectionMaps::retirada(v.value(QStringLiteral("enabled")).toBool(),
                                          optionalInt(v.value(QStringLiteral("minOrderCents"))),
                                          text("preparation"),
                                          hoursOf(v.value(QStringLiteral("hours")).toList()));
    case SecaoDaLoja::pagamento: {
        QList<StorePaymentMethod> methods;
        for (const QVariant &value : v.value(QStringLiteral("payments")).toList())
            methods.append(StorePaymentMethod::fromJson(QJsonObject::fromVariantMap(value.toMap())));
        return StoreSectionMaps::pagamento(methods);
    }
    case SecaoDaLoja::aviso:
        // The current day is passed in alongside the chosen date and time, so the section map
        // doesn't have to read the clock.
        return StoreSectionMaps::aviso(text("notice"), v.value(QStringLiteral("until")).toBool(),
                                       optionalDate(v.value(QStringLiteral("date"))), text("time"),
                                       QDate::currentDate());
    // These two sections are lists with their own save methods, so they have no map here.
    case SecaoDaLoja::cupons:
    case SecaoDaLoja::agendas:
        break;
    }
    return {};
}

void StoreController::saveSection(const QString &section, const QVariantMap &values)
{
    runSaveSection(this, section, values);
}

// Saves one section and reports through saveFinished. An unknown section name, or settings not
// loaded yet, ends it without a request or a signal.
QCoro::Task<> StoreController::runSaveSection(QPointer<StoreController> self, QString section,
                                              QVariantMap values)
{
    const auto which = SecoesDaLoja::fromName(section);
    if (!self || !which || !self->m_settings)
        co_return;
    // Built before the question below, so what gets saved is the form as it was when the user
    // pressed save.
    const QJsonObject map = self->sectionMap(*which, values);
    std::optional<PickedImage> logo;
    std::optional<PickedImage> cover;
    if (*which == SecaoDaLoja::identidade) {
        // A copy, because the cached settings can be replaced or reset while the dialog is open.
        const StoreSettings current = *self->m_settings;
        const QString slug = values.value(QStringLiteral("slug")).toString().trimmed();
        // Asks only when an existing address would change. A first slug saves directly, and so
        // does "loja-a" typed as " loja-a "; going from "loja-a" to "loja-b" or to blank brings up
        // the warning.
        if (current.slug && !current.slug->isEmpty() && slug != *current.slug) {
            const QString text =
                QStringLiteral("O link atual (https://%1.%2) vai parar de funcionar. Quem já o "
                               "salvou não vai mais encontrar seu cardápio, e será preciso enviar "
                               "o novo link.")
                    .arg(*current.slug, current.storefrontDomain);
            const auto answer =
                co_await uiPort().confirm(QStringLiteral("Trocar mesmo assim"), text,
                                          QStringLiteral("Trocar o endereço do cardápio"), true);
            // The controller may have been destroyed while the dialog was open, so it is tested
            // before being used again.
            if (!self)
                co_return;
            // Anything but an explicit yes counts as a refusal. The signal is still sent, so the
            // form learns that the save is over.
            if (answer != true) {
                Q_EMIT self->saveFinished(section, false);
                co_return;
            }
        }
        // Read after the confirmation, so a refused change loads no files. Sections other than
        // identidade send no images.
        logo = readImage(values.value(QStringLiteral("logoFile")));
        cover = readImage(values.value(QStringLiteral("coverFile")));
    }
    const bool ok = co_await self->doSaveStore(map, logo, cover);
    if (self)
        Q_EMIT self->saveFinished(section, ok);
}

// Reads the form into a draft that makes the JSON. Missing keys get the defaults couponForm gives
// a new coupon: type "fixed", once per customer, active, and not limited to first orders. Percent
// and maximum uses stay as typed text.
CouponDraft StoreController::couponDraft(const QVariantMap &v)
{
    CouponDraft d;
    d.code = v.value(QStringLiteral("code")).toString();
    d.type = v.value(QStringLiteral("type"), QStringLiteral("fixed")).toString();
    d.valueCents = optionalInt(v.value(QStringLiteral("valueCents")));
    d.percent = v.value(QStringLiteral("percent")).toString();
    d.maxDiscountCents = optionalInt(v.value(QStringLiteral("maxDiscountCents")));
    d.minOrderCents = optionalInt(v.value(QStringLiteral("minOrderCents")));
    d.startsAt = optionalDate(v.value(QStringLiteral("startsAt")));
    d.endsAt = optionalDate(v.value(QStringLiteral("endsAt")));
    d.maxUses = v.value(QStringLiteral("maxUses")).toString();
    d.oncePerCustomer = v.value(QStringLiteral("oncePerCustomer"), true).toBool();
    d.firstOrderOnly = v.value(QStringLiteral("firstOrderOnly")).toBool();
    d.active = v.value(QStringLiteral("active"), true).toBool();
    return d;
}

// An id that is undefined or not a number means a new coupon.
void StoreController::saveCoupon(const QVariantMap &values, const QVariant &id)
{
    runSaveCoupon(this, couponDraft(values).toJson(), idOf(id));
}

QCoro::Task<> StoreController::runSaveCoupon(QPointer<StoreController> self, QJsonObject form,
                                             std::optional<qint64> id)
{
    const bool ok = co_await self->doSaveCoupon(form, id);
    // The controller is tested after the wait, since the page's engine may have gone down
    // meanwhile.
    if (self)
        Q_EMIT self->saveFinished(QStringLiteral("cupom"), ok);
}

// An id that isn't in the loaded list is ignored, without a signal. The coroutine gets a copy of
// the coupon because the list is replaced by the reload that follows the removal.
void StoreController::deleteCoupon(const QVariant &id)
{
    if (const auto coupon = couponById(id))
        runDeleteCoupon(this, *coupon);
}

QCoro::Task<> StoreController::runDeleteCoupon(QPointer<StoreController> self, StoreCoupon coupon)
{
    const bool ok = co_await self->doDeleteCoupon(coupon);
    if (self)
        Q_EMIT self->deleteFinished(QStringLiteral("cupom"), ok);
}

void StoreController::saveAvailability(const QVariantMap &values, const QVariant &id)
{
    StoreAvailability a;
    a.name = values.value(QStringLiteral("name")).toString();
    // With the period switched off, dates still in the form are ignored. With it on, either end
    // may be missing, which leaves that side open.
    if (values.value(QStringLiteral("period")).toBool()) {
        if (const auto start = optionalDate(values.value(QStringLiteral("startDate"))))
            a.startDate = start->startOfDay();
        if (const auto end = optionalDate(values.value(QStringLiteral("endDate"))))
            a.endDate = end->startOfDay();
    }
    // Grouping and flattening puts the shifts in the same arrangement that the form receives when
    // it opens.
    a.hours = HoursEdit::flatten(HoursEdit::group(hoursOf(values.value(QStringLiteral("hours")).toList())));
    runSaveAvailability(this, a.toJson(), idOf(id));
}

QCoro::Task<> StoreController::runSaveAvailability(QPointer<StoreController> self, QJsonObject form,
                                                   std::optional<qint64> id)
{
    const bool ok = co_await self->doSaveAvailability(form, id);
    if (self)
        Q_EMIT self->saveFinished(QStringLiteral("agenda"), ok);
}

void StoreController::deleteAvailability(const QVariant &id)
{
    if (const auto availability = availabilityById(id))
        runDeleteAvailability(this, *availability);
}

// Deletes at once when nothing uses the schedule; otherwise it first warns that the products will
// appear all day, every day. Refusing ends it without deleteFinished, as nothing was attempted.
QCoro::Task<> StoreController::runDeleteAvailability(QPointer<StoreController> self,
                                                     StoreAvailability availability)
{
    // Taken from the copied schedule, so the text doesn't depend on the list staying unchanged
    // during the dialog.
    const QString usage = availability.usageLine();
    if (!usage.isEmpty()) {
        const auto answer = co_await uiPort().confirm(
            QStringLiteral("Remover"),
            usage +
                QStringLiteral(". Sem a agenda, passam a aparecer no cardápio todos os dias, o dia inteiro."),
            QStringLiteral("Remover \"%1\"?").arg(availability.name), true);
        if (!self || answer != true)
            co_return;
    }
    const bool ok = co_await self->doDeleteAvailability(availability);
    if (self)
        Q_EMIT self->deleteFinished(QStringLiteral("agenda"), ok);
}

std::optional<StoreCoupon> StoreController::couponById(const QVariant &id) const
{
    const auto wanted = idOf(id);
    for (const StoreCoupon &coupon : m_coupons)
        if (wanted && coupon.id == wanted)
            return coupon;
    return std::nullopt;
}

// Searches the loaded list only, and like couponById it never matches on an empty id. The result
// is a copy that stays valid when the list is reloaded.
std::optional<StoreAvailability> StoreController::availabilityById(const QVariant &id) const
{
    const auto wanted = idOf(id);
    for (const StoreAvailability &a : m_availabilities)
        if (wanted && a.id == wanted)
            return a;
    return std::nullopt;
}

// Gives the starting values of the coupon form. An unknown id gives a blank form for a new coupon,
// with the same keys as the filled one, so QML can bind to them in both cases.
QVariantMap StoreController::couponForm(const QVariant &id) const
{
    const auto coupon = couponById(id);
    if (!coupon)
        return {{QStringLiteral("code"), QString()},
                {QStringLiteral("type"), QStringLiteral("fixed")},
                {QStringLiteral("valueCents"), QVariant()},
                {QStringLiteral("percent"), QString()},
                {QStringLiteral("maxDiscountCents"), QVariant()},
                {QStringLiteral("minOrderCents"), QVariant()},
                {QStringLiteral("startsAt"), QVariant()},
                {QStringLiteral("endsAt"), QVariant()},
                {QStringLiteral("maxUses"), QString()},
                {QStringLiteral("oncePerCustomer"), true},
                {QStringLiteral("firstOrderOnly"), false},
                {QStringLiteral("active"), true},
                {QStringLiteral("usedText"), QString()}};
    const StoreCoupon &c = *coupon;
    // Gives "Já usado 1 vez." for one use, "Já usado 3 vezes." for three, and nothing for an
    // unused coupon.
    const QString used = c.uses > 0 ? QStringLiteral("Já usado %1 %2.")
                                          .arg(c.uses)
                                          .arg(c.uses == 1 ? QStringLiteral("vez") : QStringLiteral("vezes"))
                                    : QString();
    // Amounts stay numbers or undefined, while percent and maximum uses become text for their
    // input fields; couponDraft reads them back in the same forms.
    return {{QStringLiteral("code"), c.code},
            {QStringLiteral("type"), c.type},
            {QStringLiteral("valueCents"), orUndefined(c.valueCents)},
            {QStringLiteral("percent"), c.percent ? QString::number(*c.percent) : QString()},
            {QStringLiteral("maxDiscountCents"), orUndefined(c.maxDiscountCents)},
            {QStringLiteral("minOrderCents"), orUndefined(c.minOrderCents)},
            {QStringLiteral("startsAt"), dayOrUndefined(c.startsAt)},
            {QStringLiteral("endsAt"), dayOrUndefined(c.endsAt)},
            {QStringLiteral("maxUses"), c.maxUses ? QString::number(*c.maxUses) : QString()},
            {QStringLiteral("oncePerCustomer"), c.oncePerCustomer},
            {QStringLiteral("firstOrderOnly"), c.firstOrderOnly},
            {QStringLiteral("active"), c.active},
            {QStringLiteral("usedText"), used}};
}

// Gives the starting values of the schedule form, blank for an unknown id.
QVariantMap StoreController::availabilityForm(const QVariant &id) const
{
    const auto a = availabilityById(id);
    if (!a)
        return {{QStringLiteral("name"), QString()},
                {QStringLiteral("hours"), QVariantList()},
                {QStringLiteral("period"), false},
                {QStringLiteral("startDate"), QVariant()},
                {QStringLiteral("endDate"), QVariant()}};
    return {{QStringLiteral("name"), a->name},
            {QStringLiteral("hours"), hoursList(HoursEdit::flatten(HoursEdit::group(a->hours)))},
            {QStringLiteral("period"), a->startDate.has_value() || a->endDate.has_value()},
            {QStringLiteral("startDate"), dayOrUndefined(a->startDate)},
            {QStringLiteral("endDate"), dayOrUndefined(a->endDate)}};
}

// Drops the characters a code can't contain, then cuts to 40, so refused characters don't use up
// the length: "PROMO 10%" becomes "PROMO10". Case is kept.
QString StoreController::couponCodeFilter(const QString &text) const
{
    static const QRegularExpression refused(QStringLiteral("[^A-Za-z0-9._-]"));
    return QString(text).remove(refused).left(40);
}

// Returns an empty string when the text is valid. " 15 " passes after trimming; "", "0", "100" and
// "12.5" give the message.
QString StoreController::percentError(const QString &text) const
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= 1 && value <= 99 ? QString() : QStringLiteral("de 1 a 99");
}

// Describes a schedule in one sentence; an id that isn't found is described as having no schedule.
QString StoreController::availabilitySummary(const QVariant &id) const
{
    const auto a = availabilityById(id);
    if (!a)
        return QStringLiteral("Sem agenda, aparece no cardápio sempre que a loja está aberta.");
    QString text = a->resumo();
    // Dates are added if at least one is set: a start on 1 March without an end reads "01/03 a sem
    // prazo".
    if (a->startDate || a->endDate) {
        auto day = [](const std::optional<QDateTime> &moment) {
            return moment ? moment->toString(QStringLiteral("dd/MM")) : QStringLiteral("sem prazo");
        };
        text += QStringLiteral(" · ") + day(a->startDate) + QStringLiteral(" a ") + day(a->endDate);
    }
    return text + QStringLiteral(". Fora disso, sai do cardápio e volta sozinho.");
}

bool StoreController::availabilityExists(const QVariant &id) const
{
    return availabilityById(id).has_value();
}

// Lays the flat list out by weekday for the editor. Days without shifts are included with an empty
// list, so closed days still get a row.
QVariantList StoreController::hoursDays(const QVariantList &hours) const
{
    const HoursMap map = HoursEdit::group(hoursOf(hours));
    QVariantList days;
    for (const QString &day : Weekdays::keys()) {
        QVariantList intervals;
        for (const StoreHour &hour : HoursEdit::ofDay(map, day))
            intervals.append(QVariantMap{{QStringLiteral("start"), hour.startTime},
                                         {QStringLiteral("end"), hour.endTime},
                                         {QStringLiteral("crosses"), hour.crossesMidnight()}});
        days.append(QVariantMap{{QStringLiteral("key"), day},
                                {QStringLiteral("name"), Weekdays::name(day)},
                                {QStringLiteral("intervals"), intervals}});
    }
    return days;
}

// Like the hours methods below, it groups the given list by day, applies one edit and flattens the
// result. Nothing is stored in the controller, so the caller must keep the returned list and pass
// it to the next edit.
QVariantList StoreController::hoursTurnOn(const QVariantList &hours, const QString &day) const
{
    return hoursList(HoursEdit::flatten(HoursEdit::turnOn(HoursEdit::group(hoursOf(hours)), day)));
}

QVariantList StoreController::hoursTurnOff(const QVariantList &hours, const QString &day) const
{
    return hoursList(HoursEdit::flatten(HoursEdit::turnOff(HoursEdit::group(hoursOf(hours)), day)));
}

QVariantList StoreController::hoursAddShift(const QVariantList &hours, const QString &day) const
{
    return hoursList(HoursEdit::flatten(HoursEdit::addShift(HoursEdit::group(hoursOf(hours)), day)));
}

// The index counts shifts within that day, as in the intervals of hoursDays, and not positions in
// the flat list.
QVariantList StoreController::hoursRemoveShift(const QVariantList &hours, const QString &day, int index) const
{
    return hoursList(
        HoursEdit::flatten(HoursEdit::removeShift(HoursEdit::group(hoursOf(hours)), day, index)));
}

QVariantList StoreController::hoursRepeat(const QVariantList &hours, const QString &day) const
{
    return hoursList(HoursEdit::flatten(HoursEdit::repeat(HoursEdit::group(hoursOf(hours)), day)));
}

// The start flag chooses which end of the shift the text applies to: true for the opening time,
// false for the closing time.
QVariantList StoreController::hoursSetTime(const QVariantList &hours, const QString &day, int index,
                                           bool start, const QString &text) const
{
    return hoursList(
        HoursEdit::flatten(HoursEdit::setTime(HoursEdit::group(hoursOf(hours)), day, index, start, text)));
}

// Returns an empty string when the distance can be read as a number. A decimal comma is accepted
// by turning it into a point, so "2,5" is read as 2.5; "" and "abc" give "km" as the error.
QString StoreController::kmError(const QString &text) const
{
    bool ok = false;
    QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return ok ? QString() : QStringLiteral("km");
}

// Joins the current time with a random number, so two tokens made in the same millisecond still
// differ in all likelihood. Nothing is remembered here: the caller must keep the token for the
// searches that belong together.
QString StoreController::newSessionToken() const
{
    QObject marker;
    return QStringLiteral("%1-%2")
        .arg(QDateTime::currentMSecsSinceEpoch() * 1000)
        .arg(qHash(quintptr(&marker)) ^ QRandomGenerator::global()->generate());
}

QString StoreController::saveLabel(const QString &section) const
{
    return QStringLiteral("Salvar ") + sectionTitle(section).toLower();
}

// An unknown section name gives an empty title, and saveLabel then has just its verb.
QString StoreController::sectionTitle(const QString &section) const
{
    const auto which = SecoesDaLoja::fromName(section);
    return which ? SecoesDaLoja::title(*which) : QString();
}
