#include "storefront/catalog/catalog_controller.h"

#include "core/controllers_manager.h"

#include <QPointer>

namespace {

QCoro::Task<> saveCategoryCall(WriteForm form, std::optional<qint64> id)
{
    CatalogService service;
    if (id) {
        co_await service.updateCategory(*id, form);
    } else {
        co_await service.createCategory(form);
    }
}

QCoro::Task<> deleteCategoryCall(qint64 id)
{
    CatalogService service;
    co_await service.deleteCategory(id);
}

QCoro::Task<> saveProductCall(WriteForm form, std::optional<QByteArray> bytes, std::optional<QString> name,
                              std::optional<qint64> id)
{
    CatalogService service;
    co_await service.saveProduct(form, bytes, name, id);
}

QCoro::Task<> deleteProductCall(qint64 id)
{
    CatalogService service;
    co_await service.deleteProduct(id);
}

QCoro::Task<> toggleProductCall(qint64 id, CatalogStatusEnum status)
{
    CatalogService service;
    co_await service.changeProductStatus(id, status);
}

QCoro::Task<> saveOptionGroupCall(CatalogOptionGroup group)
{
    CatalogService service;
    co_await service.saveOptionGroup(group);
}

QCoro::Task<> deleteOptionGroupCall(qint64 id)
{
    CatalogService service;
    co_await service.deleteOptionGroup(id);
}

QCoro::Task<> saveAvailabilityCall(QByteArray form, std::optional<qint64> id)
{
    CatalogService service;
    co_await service.saveAvailability(form, id);
}

QCoro::Task<> deleteAvailabilityCall(qint64 id)
{
    CatalogService service;
    co_await service.deleteAvailability(id);
}

QCoro::Task<> saveCouponCall(QByteArray form, std::optional<qint64> id)
{
    CatalogService service;
    co_await service.saveCoupon(form, id);
}

QCoro::Task<> deleteCouponCall(qint64 id)
{
    CatalogService service;
    co_await service.deleteCoupon(id);
}

QCoro::Task<QJsonObject> saveStoreCall(QJsonObject section, std::optional<CatalogService::ImageFile> cover,
                                       std::optional<CatalogService::ImageFile> logo)
{
    CatalogService service;
    QJsonObject saved = co_await service.saveStore(section, cover, logo);
    co_return saved;
}

std::optional<qint64> idOf(const QJsonObject &record)
{
    const QJsonValue id = record.value(QStringLiteral("id"));
    return id.isDouble() ? std::optional<qint64>(id.toInteger()) : std::nullopt;
}

} // namespace

CatalogController::CatalogController(QObject *parent) : BaseController(parent)
{
    // The reset list outlives controllers and has no removal: each controller
    // registers under a key of its own and is reached through a guard.
    const void *key = new char;
    ControllersManager::registerReset(key, [guard = QPointer<CatalogController>(this)] {
        if (guard) {
            guard->reset();
        }
    });
}

void CatalogController::reset()
{
    ++m_generation;
    m_catalog.set(std::nullopt);
    m_storeSettings.set(std::nullopt);
    setCatalogLoading(false);
    setStoreLoading(false);
    m_availabilities = {};
    m_availabilitiesLoading = false;
    Q_EMIT availabilitiesChanged();
    m_coupons = {};
    m_couponTypes.clear();
    m_couponsLoading = false;
    Q_EMIT couponsChanged();
}

void CatalogController::setCatalogLoading(bool on)
{
    if (m_catalogLoading != on) {
        m_catalogLoading = on;
        Q_EMIT catalogLoadingChanged();
        Q_EMIT changed();
    }
}

void CatalogController::setStoreLoading(bool on)
{
    if (m_storeLoading != on) {
        m_storeLoading = on;
        Q_EMIT storeLoadingChanged();
        Q_EMIT changed();
    }
}

QCoro::Task<> CatalogController::doGetCatalog()
{
    const quint64 generation = m_generation;
    // A load left running may outlive the controller.
    const QPointer<CatalogController> guard(this);
    setCatalogLoading(true);
    try {
        CatalogService service;
        Catalog loaded = co_await service.getCatalog();
        if (!guard) {
            co_return;
        }
        if (generation == m_generation) {
            m_catalog.set(std::move(loaded));
        }
    } catch (const std::exception &error) {
        if (!guard) {
            co_return;
        }
        showError(error);
    }
    if (generation == m_generation) {
        setCatalogLoading(false);
    }
}

QCoro::Task<> CatalogController::doGetStore()
{
    const quint64 generation = m_generation;
    // A load left running may outlive the controller.
    const QPointer<CatalogController> guard(this);
    setStoreLoading(true);
    try {
        CatalogService service;
        QJsonObject store = co_await service.getStore();
        if (!guard) {
            co_return;
        }
        if (generation == m_generation) {
            m_storeSettings.set(std::move(store));
        }
    } catch (const std::exception &error) {
        if (!guard) {
            co_return;
        }
        showError(error);
    }
    if (generation == m_generation) {
        setStoreLoading(false);
    }
}

QCoro::Task<bool> CatalogController::runSave(std::function<QCoro::Task<>()> call, QString overlay,
                                             std::optional<QString> success)
{
    CallOptions options;
    options.overlay = overlay;
    options.successTitle = success;
    co_return co_await attempt(std::move(call), std::move(options));
}

QCoro::Task<bool> CatalogController::doSaveStore(QJsonObject section,
                                                 std::optional<CatalogService::ImageFile> cover,
                                                 std::optional<CatalogService::ImageFile> logo)
{
    std::function<QCoro::Task<QJsonObject>()> call = [section, cover, logo]() {
        return saveStoreCall(section, cover, logo);
    };
    CallOptions options;
    options.overlay = QStringLiteral("Salvando a loja, por favor aguarde...");
    options.successTitle = QStringLiteral("Loja atualizada!");
    std::optional<QJsonObject> saved = co_await attempt<QJsonObject>(std::move(call), std::move(options));
    if (!saved) {
        co_return false;
    }
    m_storeSettings.set(*saved);
    if (m_heartbeat) {
        co_await m_heartbeat();
    }
    co_return true;
}

QCoro::Task<bool> CatalogController::doSaveCategory(QString name, QString description,
                                                    std::optional<qint64> availabilityId,
                                                    std::optional<qint64> id)
{
    WriteForm form = CatalogWriteForms::category(name, description, availabilityId);
    std::function<QCoro::Task<>()> call = [form, id]() { return saveCategoryCall(form, id); };
    const bool ok =
        co_await runSave(std::move(call), QStringLiteral("Salvando categoria, por favor aguarde..."),
                         id ? QStringLiteral("Categoria atualizada!") : QStringLiteral("Categoria criada!"));
    if (ok) {
        co_await doGetCatalog();
    }
    co_return ok;
}

QCoro::Task<bool> CatalogController::doDeleteCategory(qint64 id)
{
    std::function<QCoro::Task<>()> call = [id]() { return deleteCategoryCall(id); };
    const bool ok =
        co_await runSave(std::move(call), QStringLiteral("Excluindo categoria, por favor aguarde..."),
                         QStringLiteral("Categoria excluída!"));
    if (ok) {
        co_await doGetCatalog();
    }
    co_return ok;
}

QCoro::Task<bool> CatalogController::doSaveProduct(WriteForm form, std::optional<QByteArray> imageBytes,
                                                   std::optional<QString> imageFilename,
                                                   std::optional<qint64> id)
{
    std::function<QCoro::Task<>()> call = [form, imageBytes, imageFilename, id]() {
        return saveProductCall(form, imageBytes, imageFilename, id);
    };
    const bool ok =
        co_await runSave(std::move(call), QStringLiteral("Salvando produto, por favor aguarde..."),
                         id ? QStringLiteral("Produto atualizado!") : QStringLiteral("Produto criado!"));
    if (ok) {
        co_await doGetCatalog();
        if (m_heartbeat) {
            co_await m_heartbeat();
        }
    }
    co_return ok;
}

QCoro::Task<bool> CatalogController::doDeleteProduct(CatalogProduct product)
{
    const qint64 id = product.id;
    std::function<QCoro::Task<>()> call = [id]() { return deleteProductCall(id); };
    const bool ok =
        co_await runSave(std::move(call), QStringLiteral("Excluindo produto, por favor aguarde..."),
                         QStringLiteral("Produto excluído!"));
    if (ok) {
        co_await doGetCatalog();
    }
    co_return ok;
}

QCoro::Task<> CatalogController::doToggleProduct(CatalogProduct product)
{
    const CatalogStatusEnum next =
        product.isAvailable() ? CatalogStatusEnum::unavailable : CatalogStatusEnum::available;
    const qint64 id = product.id;
    std::function<QCoro::Task<>()> call = [id, next]() { return toggleProductCall(id, next); };
    co_await perform<void>(std::move(call));
    co_await doGetCatalog();
}

QCoro::Task<> CatalogController::doReorderCategories(QList<qint64> ids)
{
    try {
        CatalogService service;
        co_await service.reorderCategories(ids);
    } catch (const std::exception &error) {
        showError(error);
        auto reload = doGetCatalog();
    }
}

QCoro::Task<> CatalogController::doReorderProducts(qint64 categoryId, QList<qint64> ids)
{
    try {
        CatalogService service;
        co_await service.reorderProducts(categoryId, ids);
    } catch (const std::exception &error) {
        showError(error);
        auto reload = doGetCatalog();
    }
}

QCoro::Task<bool> CatalogController::doSaveOptionGroup(CatalogOptionGroup group)
{
    std::function<QCoro::Task<>()> call = [group]() { return saveOptionGroupCall(group); };
    const bool ok =
        co_await runSave(std::move(call), QStringLiteral("Salvando complementos, por favor aguarde..."),
                         QStringLiteral("Complementos salvos!"));
    if (ok) {
        co_await doGetCatalog();
    }
    co_return ok;
}

QCoro::Task<bool> CatalogController::doDeleteOptionGroup(qint64 id)
{
    std::function<QCoro::Task<>()> call = [id]() { return deleteOptionGroupCall(id); };
    const bool ok =
        co_await runSave(std::move(call), QStringLiteral("Excluindo complementos, por favor aguarde..."),
                         QStringLiteral("Complementos excluídos!"));
    if (ok) {
        co_await doGetCatalog();
    }
    co_return ok;
}

QCoro::Task<QJsonArray> CatalogController::doSearchPlaces(QString text, QString sessionToken)
{
    try {
        CatalogService service;
        QJsonArray results = co_await service.searchPlaces(text, sessionToken);
        co_return results;
    } catch (const std::exception &) {
        co_return QJsonArray();
    }
}

QCoro::Task<std::optional<QJsonObject>> CatalogController::doPlaceDetails(QString placeId,
                                                                          QString sessionToken)
{
    try {
        CatalogService service;
        QJsonObject details = co_await service.placeDetails(placeId, sessionToken);
        co_return details;
    } catch (const std::exception &error) {
        showError(error);
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QJsonObject>> CatalogController::doGeocode(QString address)
{
    try {
        CatalogService service;
        std::optional<QJsonObject> details = co_await service.geocode(address);
        co_return details;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<> CatalogController::doGetAvailabilities()
{
    const quint64 generation = m_generation;
    // A load left running may outlive the controller.
    const QPointer<CatalogController> guard(this);
    m_availabilitiesLoading = true;
    Q_EMIT availabilitiesChanged();
    try {
        CatalogService service;
        QJsonArray list = co_await service.getAvailabilities();
        if (!guard) {
            co_return;
        }
        if (generation == m_generation) {
            m_availabilities = list;
        }
    } catch (const std::exception &error) {
        if (!guard) {
            co_return;
        }
        showError(error);
    }
    if (generation == m_generation) {
        m_availabilitiesLoading = false;
        Q_EMIT availabilitiesChanged();
    }
}

QCoro::Task<bool> CatalogController::doSaveAvailability(QByteArray form, std::optional<qint64> id)
{
    std::function<QCoro::Task<>()> call = [form, id]() { return saveAvailabilityCall(form, id); };
    const bool ok =
        co_await runSave(std::move(call), QStringLiteral("Salvando agenda, por favor aguarde..."),
                         id ? QStringLiteral("Agenda atualizada!") : QStringLiteral("Agenda criada!"));
    if (ok) {
        co_await doGetAvailabilities();
    }
    co_return ok;
}

QCoro::Task<bool> CatalogController::doDeleteAvailability(QJsonObject availability)
{
    const std::optional<qint64> id = idOf(availability);
    if (!id) {
        co_return false;
    }
    const qint64 value = *id;
    std::function<QCoro::Task<>()> call = [value]() { return deleteAvailabilityCall(value); };
    CallOptions options;
    options.successTitle = QStringLiteral("Agenda removida");
    const bool ok = co_await attempt(std::move(call), std::move(options));
    if (ok) {
        co_await doGetAvailabilities();
        co_await doGetCatalog();
    }
    co_return ok;
}

QCoro::Task<> CatalogController::doGetCoupons()
{
    const quint64 generation = m_generation;
    // A load left running may outlive the controller.
    const QPointer<CatalogController> guard(this);
    m_couponsLoading = true;
    Q_EMIT couponsChanged();
    try {
        CatalogService service;
        CatalogService::Coupons loaded = co_await service.getCoupons();
        if (!guard) {
            co_return;
        }
        if (generation == m_generation) {
            m_coupons = loaded.coupons;
            m_couponTypes = loaded.types;
        }
    } catch (const std::exception &error) {
        if (!guard) {
            co_return;
        }
        showError(error);
    }
    if (generation == m_generation) {
        m_couponsLoading = false;
        Q_EMIT couponsChanged();
    }
}

QCoro::Task<bool> CatalogController::doSaveCoupon(QByteArray form, std::optional<qint64> id)
{
    std::function<QCoro::Task<>()> call = [form, id]() { return saveCouponCall(form, id); };
    const bool ok =
        co_await runSave(std::move(call), QStringLiteral("Salvando cupom, por favor aguarde..."),
                         id ? QStringLiteral("Cupom atualizado!") : QStringLiteral("Cupom criado!"));
    if (ok) {
        co_await doGetCoupons();
    }
    co_return ok;
}

QCoro::Task<bool> CatalogController::doDeleteCoupon(QJsonObject coupon)
{
    const std::optional<qint64> id = idOf(coupon);
    if (!id) {
        co_return false;
    }
    const qint64 value = *id;
    std::function<QCoro::Task<>()> call = [value]() { return deleteCouponCall(value); };
    CallOptions options;
    options.successTitle = QStringLiteral("Cupom removido");
    const bool ok = co_await attempt(std::move(call), std::move(options));
    if (ok) {
        co_await doGetCoupons();
    }
    co_return ok;
}
