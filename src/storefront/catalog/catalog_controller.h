#pragma once

#include "core/base_controller.h"
#include "core/observable.h"
#include "storefront/catalog/catalog_records.h"
#include "storefront/catalog/catalog_service.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <optional>

// The one state holder of the storefront screens: each action runs as
// overlay, request, success toast, reload of what changed, and an error
// toast on failure. It owns the last loaded catalog and store settings,
// which other parts of the desk read.
class CatalogController : public BaseController
{
    Q_OBJECT

public:
    explicit CatalogController(QObject *parent = nullptr);

    Observable<std::optional<Catalog>> &catalog() { return m_catalog; }
    // The store settings' JSON until their record joins it.
    Observable<std::optional<QJsonObject>> &storeSettings() { return m_storeSettings; }

    bool catalogLoading() const { return m_catalogLoading; }
    bool storeLoading() const { return m_storeLoading; }
    bool availabilitiesLoading() const { return m_availabilitiesLoading; }
    bool couponsLoading() const { return m_couponsLoading; }
    const QJsonArray &availabilities() const { return m_availabilities; }
    const QJsonArray &coupons() const { return m_coupons; }
    const QList<QPair<QString, QString>> &couponTypes() const { return m_couponTypes; }

    // After a saved product or store, the signed-in user's heartbeat runs;
    // the desk binds it, tests may leave it out.
    using Heartbeat = std::function<QCoro::Task<>()>;
    void setHeartbeat(Heartbeat heartbeat) { m_heartbeat = std::move(heartbeat); }

    QCoro::Task<> doGetCatalog();
    QCoro::Task<> doGetStore();
    QCoro::Task<bool> doSaveStore(QJsonObject section, std::optional<CatalogService::ImageFile> cover,
                                  std::optional<CatalogService::ImageFile> logo);
    QCoro::Task<bool> doSaveCategory(QString name, QString description, std::optional<qint64> availabilityId,
                                     std::optional<qint64> id);
    QCoro::Task<bool> doDeleteCategory(qint64 id);
    QCoro::Task<bool> doSaveProduct(WriteForm form, std::optional<QByteArray> imageBytes,
                                    std::optional<QString> imageFilename, std::optional<qint64> id);
    QCoro::Task<bool> doDeleteProduct(CatalogProduct product);
    // Reports a failure, then passes it on.
    QCoro::Task<> doToggleProduct(CatalogProduct product);
    // The screen has already moved the item; a failure reloads the catalog.
    QCoro::Task<> doReorderCategories(QList<qint64> ids);
    QCoro::Task<> doReorderProducts(qint64 categoryId, QList<qint64> ids);
    QCoro::Task<bool> doSaveOptionGroup(CatalogOptionGroup group);
    QCoro::Task<bool> doDeleteOptionGroup(qint64 id);

    QCoro::Task<QJsonArray> doSearchPlaces(QString text, QString sessionToken);
    QCoro::Task<std::optional<QJsonObject>> doPlaceDetails(QString placeId, QString sessionToken);
    QCoro::Task<std::optional<QJsonObject>> doGeocode(QString address);
    QCoro::Task<> doGetAvailabilities();
    QCoro::Task<bool> doSaveAvailability(QByteArray form, std::optional<qint64> id);
    QCoro::Task<bool> doDeleteAvailability(QJsonObject availability);
    QCoro::Task<> doGetCoupons();
    QCoro::Task<bool> doSaveCoupon(QByteArray form, std::optional<qint64> id);
    QCoro::Task<bool> doDeleteCoupon(QJsonObject coupon);

    // Sign-out: the catalog and store settings go, the lists empty.
    void reset();

Q_SIGNALS:
    void catalogLoadingChanged();
    void storeLoadingChanged();
    void availabilitiesChanged();
    void couponsChanged();

private:
    void setCatalogLoading(bool on);
    void setStoreLoading(bool on);
    QCoro::Task<bool> runSave(std::function<QCoro::Task<>()> call, QString overlay,
                              std::optional<QString> success);

    Observable<std::optional<Catalog>> m_catalog;
    Observable<std::optional<QJsonObject>> m_storeSettings;
    bool m_catalogLoading = false;
    bool m_storeLoading = false;
    bool m_availabilitiesLoading = false;
    bool m_couponsLoading = false;
    QJsonArray m_availabilities;
    QJsonArray m_coupons;
    QList<QPair<QString, QString>> m_couponTypes;
    Heartbeat m_heartbeat;
    // A load started before a reset must not publish into the next session.
    quint64 m_generation = 0;
};
