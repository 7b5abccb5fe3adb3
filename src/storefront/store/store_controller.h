#pragma once

#include "core/base_controller.h"
#include "storefront/places.h"
#include "storefront/store_form.h"
#include "storefront/store_offers.h"
#include "storefront/store_service.h"
#include "storefront/store_settings.h"

#include <QCoroTask>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

// The "Minha loja" page's state holder: the store settings with each
// section's save, the address search behind the location picker, coupons
// and schedules. QML reads plain maps and lists from it and calls its
// actions; every text built from data is made here.
class StoreController : public BaseController
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Store)
    QML_SINGLETON

    Q_PROPERTY(bool hasSettings READ hasSettings NOTIFY settingsChanged)
    Q_PROPERTY(QVariantMap settings READ settingsView NOTIFY settingsChanged)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY settingsChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY settingsChanged)
    Q_PROPERTY(bool storeLoading READ storeLoading NOTIFY loadingFlagsChanged)
    Q_PROPERTY(bool couponsLoading READ couponsLoading NOTIFY loadingFlagsChanged)
    Q_PROPERTY(bool availabilitiesLoading READ availabilitiesLoading NOTIFY loadingFlagsChanged)
    Q_PROPERTY(QVariantList coupons READ couponsView NOTIFY couponsChanged)
    Q_PROPERTY(QVariantList couponTypes READ couponTypes NOTIFY couponsChanged)
    Q_PROPERTY(QVariantList availabilities READ availabilitiesView NOTIFY availabilitiesChanged)
    Q_PROPERTY(QStringList palette READ palette CONSTANT)
    Q_PROPERTY(QVariantList weekdays READ weekdays CONSTANT)

public:
    struct Options
    {
        QString defaultDomain;
        // Products and categories may lose their schedule when one is removed.
        std::function<void()> reloadCatalog;
        // After a store save: the heartbeat refreshes the storefront status.
        std::function<QCoro::Task<>()> heartbeat;
    };

    explicit StoreController(Options options, QObject *parent = nullptr);
    ~StoreController() override;
    static StoreController *create(QQmlEngine *engine, QJSEngine *);
    // "Minha loja" in the page registry.
    static void registerPages();

    const std::optional<StoreSettings> &storeSettings() const { return m_settings; }
    const QList<StoreCoupon> &coupons() const { return m_coupons; }
    const QList<StoreAvailability> &availabilityList() const { return m_availabilities; }

    bool hasSettings() const { return m_settings.has_value(); }
    QVariantMap settingsView() const;
    QVariantList sections() const;
    QString subtitle() const;
    bool storeLoading() const { return m_storeLoading; }
    bool couponsLoading() const { return m_couponsLoading; }
    bool availabilitiesLoading() const { return m_availabilitiesLoading; }
    QVariantList couponsView() const;
    QVariantList couponTypes() const;
    QVariantList availabilitiesView() const;
    QStringList palette() const { return brandPalette(); }
    QVariantList weekdays() const;

    // The page opened: loads the settings unless they are here or loading.
    Q_INVOKABLE void pageOpened();
    // A section was chosen: coupons and schedules load when first shown empty.
    Q_INVOKABLE void sectionChosen(const QString &section);
    // Saves one section from the form's values; saveFinished tells how it went.
    Q_INVOKABLE void saveSection(const QString &section, const QVariantMap &values);
    Q_INVOKABLE void saveCoupon(const QVariantMap &values, const QVariant &id);
    Q_INVOKABLE void deleteCoupon(const QVariant &id);
    Q_INVOKABLE void saveAvailability(const QVariantMap &values, const QVariant &id);
    // Asks first when products or categories use it.
    Q_INVOKABLE void deleteAvailability(const QVariant &id);

    // The coupon form's starting values, for a coupon (by id) or a new one.
    Q_INVOKABLE QVariantMap couponForm(const QVariant &id) const;
    Q_INVOKABLE QVariantMap availabilityForm(const QVariant &id) const;
    Q_INVOKABLE QString couponCodeFilter(const QString &text) const;
    Q_INVOKABLE QString percentError(const QString &text) const;
    // The schedule picker's summary for a chosen id (or none), and whether
    // the id names an existing schedule.
    Q_INVOKABLE QString availabilitySummary(const QVariant &id) const;
    Q_INVOKABLE bool availabilityExists(const QVariant &id) const;

    // Weekly hours as the hours editor edits them: flat lists of
    // {day_of_week, start_time, end_time}.
    Q_INVOKABLE QVariantList hoursDays(const QVariantList &hours) const;
    Q_INVOKABLE QVariantList hoursTurnOn(const QVariantList &hours, const QString &day) const;
    Q_INVOKABLE QVariantList hoursTurnOff(const QVariantList &hours, const QString &day) const;
    Q_INVOKABLE QVariantList hoursAddShift(const QVariantList &hours, const QString &day) const;
    Q_INVOKABLE QVariantList hoursRemoveShift(const QVariantList &hours, const QString &day, int index) const;
    Q_INVOKABLE QVariantList hoursRepeat(const QVariantList &hours, const QString &day) const;
    Q_INVOKABLE QVariantList hoursSetTime(const QVariantList &hours, const QString &day, int index,
                                          bool start, const QString &text) const;
    Q_INVOKABLE bool crossesMidnight(const QString &start, const QString &end) const
    {
        return StoreHour{QString(), start, end}.crossesMidnight();
    }
    Q_INVOKABLE QString timeError(const QString &text) const { return timeFieldError(text); }
    Q_INVOKABLE QString colorError(const QString &text) const { return brandColorError(text); }
    Q_INVOKABLE bool isColor(const QString &text) const { return isColorCode(text); }
    Q_INVOKABLE QString kmError(const QString &text) const;
    // The address search's session: the time in microseconds, "-", a hash number.
    Q_INVOKABLE QString newSessionToken() const;
    // "Salvar entrega".
    Q_INVOKABLE QString saveLabel(const QString &section) const;
    Q_INVOKABLE QString sectionTitle(const QString &section) const;

    // The address operations, for the location picker.
    QCoro::Task<QList<PlaceSuggestion>> doSearchPlaces(QString text, QString sessionToken);
    QCoro::Task<std::optional<PlaceDetails>> doPlaceDetails(QString placeId, QString sessionToken);
    QCoro::Task<std::optional<PlaceDetails>> doGeocode(QString address);

    QCoro::Task<> doGetStore();
    QCoro::Task<bool> doSaveStore(QJsonObject section, std::optional<PickedImage> logo,
                                  std::optional<PickedImage> cover);
    QCoro::Task<> doGetAvailabilities();
    QCoro::Task<bool> doSaveAvailability(QJsonObject form, std::optional<qint64> id);
    QCoro::Task<bool> doDeleteAvailability(StoreAvailability availability);
    QCoro::Task<> doGetCoupons();
    QCoro::Task<bool> doSaveCoupon(QJsonObject form, std::optional<qint64> id);
    QCoro::Task<bool> doDeleteCoupon(StoreCoupon coupon);

    // The section map of a form's values (what saveSection sends).
    QJsonObject sectionMap(SecaoDaLoja section, const QVariantMap &values) const;
    static CouponDraft couponDraft(const QVariantMap &values);

Q_SIGNALS:
    void settingsChanged();
    void loadingFlagsChanged();
    void couponsChanged();
    void availabilitiesChanged();
    // what: a section's name, "cupom" or "agenda".
    void saveFinished(const QString &what, bool ok);
    void deleteFinished(const QString &what, bool ok);

private:
    static QCoro::Task<> runSaveSection(QPointer<StoreController> self, QString section, QVariantMap values);
    static QCoro::Task<> runSaveCoupon(QPointer<StoreController> self, QJsonObject form,
                                       std::optional<qint64> id);
    static QCoro::Task<> runSaveAvailability(QPointer<StoreController> self, QJsonObject form,
                                             std::optional<qint64> id);
    static QCoro::Task<> runDeleteAvailability(QPointer<StoreController> self,
                                               StoreAvailability availability);
    static QCoro::Task<> runDeleteCoupon(QPointer<StoreController> self, StoreCoupon coupon);
    void setFlag(bool &flag, bool on);
    void clearSession();
    std::optional<StoreCoupon> couponById(const QVariant &id) const;
    std::optional<StoreAvailability> availabilityById(const QVariant &id) const;

    Options m_options;
    std::optional<StoreSettings> m_settings;
    QList<StoreCoupon> m_coupons;
    LabelledValues m_couponTypes;
    QList<StoreAvailability> m_availabilities;
    bool m_storeLoading = false;
    bool m_couponsLoading = false;
    bool m_availabilitiesLoading = false;
};

// Values crossing to and from QML.
namespace StoreViews {
QVariantList hoursList(const QList<StoreHour> &hours);
QList<StoreHour> hoursOf(const QVariantList &list);
std::optional<qint64> optionalInt(const QVariant &value);
std::optional<QDate> optionalDate(const QVariant &value);
} // namespace StoreViews
