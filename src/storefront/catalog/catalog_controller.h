#pragma once

#include "core/base_controller.h"
#include "core/observable.h"
#include "storefront/catalog/catalog_records.h"
#include "storefront/catalog/catalog_service.h"

#include <QCoroTask>

#include <functional>
#include <optional>

// The catalog's state holder: each action runs as overlay, request, success
// toast, reload of what changed, and an error toast on failure. It owns the
// last loaded catalog, which other parts of the desk read. The store
// settings, schedules and coupons belong to StoreController.
class CatalogController : public BaseController
{
    Q_OBJECT

public:
    explicit CatalogController(QObject *parent = nullptr);
    ~CatalogController() override;

    Observable<std::optional<Catalog>> &catalog() { return m_catalog; }

    bool catalogLoading() const { return m_catalogLoading; }

    // After a saved product, the signed-in user's heartbeat runs;
    // the desk binds it, tests may leave it out.
    using Heartbeat = std::function<QCoro::Task<>()>;
    void setHeartbeat(Heartbeat heartbeat) { m_heartbeat = std::move(heartbeat); }

    QCoro::Task<> doGetCatalog();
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

    // Sign-out: the catalog goes.
    void reset();

Q_SIGNALS:
    void catalogLoadingChanged();

private:
    void setCatalogLoading(bool on);
    QCoro::Task<bool> runSave(std::function<QCoro::Task<>()> call, QString overlay,
                              std::optional<QString> success);

    Observable<std::optional<Catalog>> m_catalog;
    bool m_catalogLoading = false;
    Heartbeat m_heartbeat;
    // A load started before a reset must not publish into the next session.
    quint64 m_generation = 0;
};
