/*
 * Runs the catalog's requests and keeps the last loaded catalog current. Saves and deletions are
 * packed into a callable, go through runSave() to the base controller's attempt(), and are
 * followed by a full reload once they succeed. doGetCatalog() is where a loaded catalog is
 * published, and reset() raises m_generation so that a load already on its way finds itself
 * outdated. Code that resumes after a request must allow for both a reset and the end of the
 * controller.
 */
#include "storefront/catalog/catalog_controller.h"

#include "core/controllers_manager.h"

#include <QPointer>

namespace {

// The request helpers are free coroutines with parameters by value, so the coroutine frame owns
// the arguments. A capturing lambda that was itself a coroutine would read its captures from the
// closure, which may be gone when it resumes.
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

} // namespace

CatalogController::CatalogController(QObject *parent) : BaseController(parent)
{
    // Registered under its own address and dropped when it goes, so that a
    // later controller at the same address registers again.
    ControllersManager::registerReset(this, [guard = QPointer<CatalogController>(this)] {
        // QPointer turns null when the controller is destroyed, so a callback that is run later
        // does nothing.
        if (guard) {
            guard->reset();
        }
    });
}

CatalogController::~CatalogController()
{
    ControllersManager::unregisterReset(this);
}

void CatalogController::reset()
{
    // A load still waiting holds the former number and will neither publish its catalog nor touch
    // the loading flag. That is why the flag has to be lowered here as well.
    ++m_generation;
    m_catalog.set(std::nullopt);
    setCatalogLoading(false);
}

void CatalogController::setCatalogLoading(bool on)
{
    // Both signals go out on a real change only, so lowering the flag a second time is silent.
    if (m_catalogLoading != on) {
        m_catalogLoading = on;
        Q_EMIT catalogLoadingChanged();
        Q_EMIT changed();
    }
}

QCoro::Task<> CatalogController::doGetCatalog()
{
    // Taken before the first suspension, to be compared after it. A load that starts at generation
    // 0 and returns after one reset compares 0 with 1 and drops its catalog.
    const quint64 generation = m_generation;
    // A load left running may outlive the controller.
    const QPointer<CatalogController> guard(this);
    setCatalogLoading(true);
    try {
        CatalogService service;
        Catalog loaded = co_await service.getCatalog();
        // The guard has to be tested before any member is read, m_generation included, since the
        // controller may have been destroyed during the wait.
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
    // After a reset the flag may already belong to a newer load, which lowers it itself.
    if (generation == m_generation) {
        setCatalogLoading(false);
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

QCoro::Task<bool> CatalogController::doSaveCategory(QString name, QString description,
                                                    std::optional<qint64> availabilityId,
                                                    std::optional<qint64> id)
{
    WriteForm form = CatalogWriteForms::category(name, description, availabilityId);
    // The lambda is no coroutine: it copies its captures into saveCategoryCall()'s parameters and
    // returns the task, so the closure need not outlive the call.
    std::function<QCoro::Task<>()> call = [form, id]() { return saveCategoryCall(form, id); };
    const bool ok =
        co_await runSave(std::move(call), QStringLiteral("Salvando categoria, por favor aguarde..."),
                         id ? QStringLiteral("Categoria atualizada!") : QStringLiteral("Categoria criada!"));
    // The result speaks for the save alone. If the reload fails, doGetCatalog() shows that error
    // and keeps the previous catalog, and the method still returns true.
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
        // Runs after the reload, for created and edited products alike, and is awaited, so the
        // caller gets its result only once the heartbeat is done.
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
    // The new status is derived from the copy that was passed in, not from m_catalog: a product
    // shown as available is sent as unavailable, and the other way round.
    const CatalogStatusEnum next =
        product.isAvailable() ? CatalogStatusEnum::unavailable : CatalogStatusEnum::available;
    const qint64 id = product.id;
    std::function<QCoro::Task<>()> call = [id, next]() { return toggleProductCall(id, next); };
    // If this throws, the exception leaves the method and the reload below does not run.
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
        // C++ forbids co_await inside a catch handler, so the reload is only started here. A QCoro
        // task begins at once and goes on after its Task object is gone, which means this method
        // can finish before the catalog has been reloaded.
        auto reload = doGetCatalog();
    }
}

QCoro::Task<> CatalogController::doReorderProducts(qint64 categoryId, QList<qint64> ids)
{
    try {
        // On success nothing is reloaded, as in doReorderCategories(); the order on the screen
        // stands.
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
