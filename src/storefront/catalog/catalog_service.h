#pragma once

#include "core/base_service.h"
#include "storefront/catalog/catalog_records.h"

#include <optional>

// The backend's catalog paths: the catalog, its categories, products and
// option groups. The store's own paths (settings, schedules, coupons,
// addresses, pause and open) are StoreService's and StorefrontService's.
class CatalogService : public BaseService
{
public:
    using BaseService::BaseService;

    QCoro::Task<Catalog> getCatalog();

    QCoro::Task<CatalogCategory> createCategory(WriteForm form);
    QCoro::Task<CatalogCategory> updateCategory(qint64 id, WriteForm form);
    QCoro::Task<> deleteCategory(qint64 id);
    QCoro::Task<> reorderCategories(QList<qint64> ids);

    // Sent as multipart only when both the bytes and the file name are there.
    QCoro::Task<CatalogProduct> saveProduct(WriteForm form, std::optional<QByteArray> imageBytes,
                                            std::optional<QString> imageFilename, std::optional<qint64> id);
    QCoro::Task<CatalogProduct> changeProductStatus(qint64 id, CatalogStatusEnum status);
    QCoro::Task<> deleteProduct(qint64 id);
    QCoro::Task<> reorderProducts(qint64 categoryId, QList<qint64> ids);

    // Multipart when some option holds a picked image.
    QCoro::Task<CatalogOptionGroup> saveOptionGroup(CatalogOptionGroup group);
    QCoro::Task<> deleteOptionGroup(qint64 id);

    // The multipart body of a product save (exposed for its test).
    static MultipartBody productMultipart(const WriteForm &form, const QByteArray &bytes,
                                          const QString &fileName, bool update);
    static std::optional<MultipartBody> optionGroupMultipart(const CatalogOptionGroup &group, bool update);

private:
    QCoro::Task<HttpResponse> sendJson(QByteArray verb, QString path, QByteArray body);
};
