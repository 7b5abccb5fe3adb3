#pragma once

#include "core/base_service.h"
#include "storefront/catalog/catalog_records.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

// The backend's storefront paths under "catalog". The store settings,
// schedule, coupon and address answers are handed on as their JSON objects;
// their records belong to the store settings.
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

    QCoro::Task<QJsonObject> getStore();
    // The logo and cover go as file parts when chosen.
    struct ImageFile
    {
        QByteArray bytes;
        QString fileName;
    };
    QCoro::Task<QJsonObject> saveStore(QJsonObject section, std::optional<ImageFile> cover,
                                       std::optional<ImageFile> logo);
    QCoro::Task<QJsonObject> pauseStorefront(bool paused);
    QCoro::Task<QJsonObject> openStorefrontNow();

    // Any failure status gives an empty list.
    QCoro::Task<QJsonArray> searchPlaces(QString text, QString sessionToken);
    QCoro::Task<QJsonObject> placeDetails(QString placeId, QString sessionToken);
    // Any failure status gives none; "has_number" is always true.
    QCoro::Task<std::optional<QJsonObject>> geocode(QString address);

    QCoro::Task<QJsonArray> getAvailabilities();
    QCoro::Task<QJsonObject> saveAvailability(QByteArray form, std::optional<qint64> id);
    QCoro::Task<> deleteAvailability(qint64 id);

    struct Coupons
    {
        QJsonArray coupons;
        QList<QPair<QString, QString>> types; // value, label
    };
    QCoro::Task<Coupons> getCoupons();
    QCoro::Task<QJsonObject> saveCoupon(QByteArray form, std::optional<qint64> id);
    QCoro::Task<> deleteCoupon(qint64 id);

    // The multipart body of a product save (exposed for its test).
    static MultipartBody productMultipart(const WriteForm &form, const QByteArray &bytes,
                                          const QString &fileName, bool update);
    static std::optional<MultipartBody> optionGroupMultipart(const CatalogOptionGroup &group, bool update);

private:
    QCoro::Task<HttpResponse> sendJson(QByteArray verb, QString path, QByteArray body);
};
