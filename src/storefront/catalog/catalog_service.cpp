#include "storefront/catalog/catalog_service.h"

#include <QJsonDocument>
#include <QMimeDatabase>

namespace {

QString idPath(const char *prefix, qint64 id)
{
    return QString::fromLatin1(prefix) + QLatin1Char('/') + QString::number(id);
}

QJsonObject bodyObject(const HttpResponse &response)
{
    const QJsonValue json = response.requireJson();
    if (!json.isObject()) {
        throw JsonParseError(QStringLiteral("Resposta sem objeto"));
    }
    return json.toObject();
}

QByteArray contentTypeOf(const QString &fileName, const QByteArray &bytes)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(fileName, bytes);
    return type.isValid() ? type.name().toLatin1() : QByteArray("application/octet-stream");
}

MultipartFile filePart(const QString &name, const QByteArray &bytes, const QString &fileName)
{
    MultipartFile file;
    file.name = name;
    file.fileName = fileName;
    file.bytes = bytes;
    file.contentType = contentTypeOf(fileName, bytes);
    return file;
}

void markUpdate(MultipartBody &body, bool update)
{
    if (update) {
        body.fields.append({QStringLiteral("_method"), QStringLiteral("PUT")});
    }
}

QByteArray emptyObject()
{
    return QByteArrayLiteral("{}");
}

} // namespace

QCoro::Task<HttpResponse> CatalogService::sendJson(QByteArray verb, QString path, QByteArray body)
{
    co_return co_await send(std::move(verb), std::move(path), QUrlQuery(), std::move(body),
                            QByteArray("application/json"));
}

QCoro::Task<Catalog> CatalogService::getCatalog()
{
    const HttpResponse response = co_await get(QStringLiteral("catalog"));
    ensureStatus(response, {200});
    Catalog catalog = Catalog::fromJson(response.body);
    co_return catalog;
}

QCoro::Task<CatalogCategory> CatalogService::createCategory(WriteForm form)
{
    const HttpResponse response =
        co_await sendJson("POST", QStringLiteral("catalog/categories"), form.toJson());
    ensureStatus(response, {200, 201});
    CatalogCategory category = CatalogCategory::fromJson(bodyObject(response));
    co_return category;
}

QCoro::Task<CatalogCategory> CatalogService::updateCategory(qint64 id, WriteForm form)
{
    const HttpResponse response = co_await sendJson("PUT", idPath("catalog/categories", id), form.toJson());
    ensureStatus(response, {200, 201});
    CatalogCategory category = CatalogCategory::fromJson(bodyObject(response));
    co_return category;
}

QCoro::Task<> CatalogService::deleteCategory(qint64 id)
{
    const HttpResponse response = co_await deleteResource(idPath("catalog/categories", id));
    ensureStatus(response, {200});
}

QCoro::Task<> CatalogService::reorderCategories(QList<qint64> ids)
{
    QJsonArray list;
    for (qint64 id : ids) {
        list.append(id);
    }
    WriteForm form;
    form.add(QStringLiteral("ids"), list);
    const HttpResponse response =
        co_await sendJson("POST", QStringLiteral("catalog/categories/reorder"), form.toJson());
    ensureStatus(response, {200});
}

MultipartBody CatalogService::productMultipart(const WriteForm &form, const QByteArray &bytes,
                                               const QString &fileName, bool update)
{
    MultipartBody body;
    body.fields = form.flatten();
    markUpdate(body, update);
    body.files.append(filePart(QStringLiteral("image"), bytes, fileName));
    return body;
}

QCoro::Task<CatalogProduct> CatalogService::saveProduct(WriteForm form, std::optional<QByteArray> imageBytes,
                                                        std::optional<QString> imageFilename,
                                                        std::optional<qint64> id)
{
    const QString path = id ? idPath("catalog/items", *id) : QStringLiteral("catalog/items");
    HttpResponse response;
    if (imageBytes && imageFilename) {
        MultipartBody body = productMultipart(form, *imageBytes, *imageFilename, id.has_value());
        response = co_await postMultipart(path, std::move(body));
    } else {
        response = co_await sendJson(id ? "PUT" : "POST", path, form.toJson());
    }
    ensureStatus(response, {200, 201});
    CatalogProduct product = CatalogProduct::fromJson(bodyObject(response));
    co_return product;
}

QCoro::Task<CatalogProduct> CatalogService::changeProductStatus(qint64 id, CatalogStatusEnum status)
{
    WriteForm form;
    form.add(QStringLiteral("status"), CatalogStatus::name(status));
    const HttpResponse response = co_await sendJson("PATCH", idPath("catalog/items", id), form.toJson());
    ensureStatus(response, {200});
    CatalogProduct product = CatalogProduct::fromJson(bodyObject(response));
    co_return product;
}

QCoro::Task<> CatalogService::deleteProduct(qint64 id)
{
    const HttpResponse response = co_await deleteResource(idPath("catalog/items", id));
    ensureStatus(response, {200});
}

QCoro::Task<> CatalogService::reorderProducts(qint64 categoryId, QList<qint64> ids)
{
    QJsonArray list;
    for (qint64 id : ids) {
        list.append(id);
    }
    WriteForm form;
    form.add(QStringLiteral("category_id"), categoryId).add(QStringLiteral("ids"), list);
    const HttpResponse response =
        co_await sendJson("POST", QStringLiteral("catalog/items/reorder"), form.toJson());
    ensureStatus(response, {200});
}

std::optional<MultipartBody> CatalogService::optionGroupMultipart(const CatalogOptionGroup &group,
                                                                  bool update)
{
    QList<MultipartFile> files;
    for (qsizetype i = 0; i < group.options.size(); ++i) {
        const CatalogOption &option = group.options.at(i);
        if (option.pendingImageBytes) {
            files.append(filePart(QStringLiteral("options[%1][image]").arg(i), *option.pendingImageBytes,
                                  option.pendingImageName.value_or(QStringLiteral("foto.jpg"))));
        }
    }
    if (files.isEmpty()) {
        return std::nullopt;
    }
    MultipartBody body;
    body.fields = group.toJson().flatten();
    markUpdate(body, update);
    body.files = files;
    return body;
}

QCoro::Task<CatalogOptionGroup> CatalogService::saveOptionGroup(CatalogOptionGroup group)
{
    const QString path =
        group.id ? idPath("catalog/option-groups", *group.id) : QStringLiteral("catalog/option-groups");
    std::optional<MultipartBody> multipart = optionGroupMultipart(group, group.id.has_value());
    HttpResponse response;
    if (multipart) {
        MultipartBody body = *multipart;
        response = co_await postMultipart(path, std::move(body));
    } else {
        response = co_await sendJson(group.id ? "PUT" : "POST", path, group.toJson().toJson());
    }
    ensureStatus(response, {200, 201});
    CatalogOptionGroup saved = CatalogOptionGroup::fromJson(bodyObject(response));
    co_return saved;
}

QCoro::Task<> CatalogService::deleteOptionGroup(qint64 id)
{
    const HttpResponse response = co_await deleteResource(idPath("catalog/option-groups", id));
    ensureStatus(response, {200});
}

QCoro::Task<QJsonObject> CatalogService::getStore()
{
    const HttpResponse response = co_await get(QStringLiteral("catalog/store"));
    ensureStatus(response, {200});
    QJsonObject store = bodyObject(response);
    co_return store;
}

QCoro::Task<QJsonObject> CatalogService::saveStore(QJsonObject section, std::optional<ImageFile> cover,
                                                   std::optional<ImageFile> logo)
{
    HttpResponse response;
    if (cover || logo) {
        MultipartBody body;
        body.fields = flattenFormFields(section);
        if (logo) {
            body.files.append(filePart(QStringLiteral("logo"), logo->bytes, logo->fileName));
        }
        if (cover) {
            body.files.append(filePart(QStringLiteral("cover"), cover->bytes, cover->fileName));
        }
        response = co_await postMultipart(QStringLiteral("catalog/store"), std::move(body));
    } else {
        response = co_await post(QStringLiteral("catalog/store"), section);
    }
    if (response.status != 200) {
        // The message, else the text form of "errors"; a body that is no map
        // leaves the client's default text.
        const QJsonValue json = response.json();
        std::optional<QString> message;
        if (json.isObject()) {
            const QJsonObject object = json.toObject();
            if (object.value(QStringLiteral("message")).isString()) {
                message = object.value(QStringLiteral("message")).toString();
            } else if (object.contains(QStringLiteral("errors"))) {
                const QJsonValue errors = object.value(QStringLiteral("errors"));
                message = errors.isString()
                              ? errors.toString()
                              : QString::fromUtf8(
                                    errors.isArray()
                                        ? QJsonDocument(errors.toArray()).toJson(QJsonDocument::Compact)
                                        : QJsonDocument(errors.toObject()).toJson(QJsonDocument::Compact));
            }
        }
        throw defaultException(message);
    }
    QJsonObject store = bodyObject(response);
    co_return store;
}

QCoro::Task<QJsonObject> CatalogService::pauseStorefront(bool paused)
{
    WriteForm form;
    form.add(QStringLiteral("paused"), paused);
    const HttpResponse response =
        co_await sendJson("POST", QStringLiteral("catalog/store/pause"), form.toJson());
    ensureStatus(response, {200});
    QJsonObject status = bodyObject(response);
    co_return status;
}

QCoro::Task<QJsonObject> CatalogService::openStorefrontNow()
{
    const HttpResponse response =
        co_await sendJson("POST", QStringLiteral("catalog/store/open"), emptyObject());
    ensureStatus(response, {200});
    QJsonObject status = bodyObject(response);
    co_return status;
}

QCoro::Task<QJsonArray> CatalogService::searchPlaces(QString text, QString sessionToken)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), text);
    query.addQueryItem(QStringLiteral("session_token"), sessionToken);
    const HttpResponse response = co_await get(QStringLiteral("catalog/places/search"), query);
    if (response.status != 200) {
        co_return QJsonArray();
    }
    QJsonArray results = bodyObject(response).value(QStringLiteral("results")).toArray();
    co_return results;
}

QCoro::Task<QJsonObject> CatalogService::placeDetails(QString placeId, QString sessionToken)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("place_id"), placeId);
    query.addQueryItem(QStringLiteral("session_token"), sessionToken);
    const HttpResponse response = co_await get(QStringLiteral("catalog/places/details"), query);
    ensureStatus(response, {200});
    QJsonObject details = bodyObject(response);
    co_return details;
}

QCoro::Task<std::optional<QJsonObject>> CatalogService::geocode(QString address)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("address"), address);
    const HttpResponse response = co_await get(QStringLiteral("catalog/places/geocode"), query);
    if (response.status != 200) {
        co_return std::nullopt;
    }
    QJsonObject details = bodyObject(response);
    details.insert(QStringLiteral("has_number"), true);
    co_return details;
}

QCoro::Task<QJsonArray> CatalogService::getAvailabilities()
{
    const HttpResponse response = co_await get(QStringLiteral("catalog/availabilities"));
    ensureStatus(response, {200});
    QJsonArray list = bodyObject(response).value(QStringLiteral("availabilities")).toArray();
    co_return list;
}

QCoro::Task<QJsonObject> CatalogService::saveAvailability(QByteArray form, std::optional<qint64> id)
{
    const HttpResponse response = co_await sendJson(id ? "PUT" : "POST",
                                                    id ? idPath("catalog/availabilities", *id)
                                                       : QStringLiteral("catalog/availabilities"),
                                                    std::move(form));
    ensureStatus(response, {200, 201});
    QJsonObject saved = bodyObject(response);
    co_return saved;
}

QCoro::Task<> CatalogService::deleteAvailability(qint64 id)
{
    const HttpResponse response = co_await deleteResource(idPath("catalog/availabilities", id));
    ensureStatus(response, {200});
}

QCoro::Task<CatalogService::Coupons> CatalogService::getCoupons()
{
    const HttpResponse response = co_await get(QStringLiteral("catalog/coupons"));
    ensureStatus(response, {200});
    const QJsonObject body = bodyObject(response);
    Coupons result;
    result.coupons = body.value(QStringLiteral("coupons")).toArray();
    for (const QJsonValue &type : body.value(QStringLiteral("available_types")).toArray()) {
        const QJsonObject entry = type.toObject();
        result.types.append({entry.value(QStringLiteral("value")).toString(),
                             entry.value(QStringLiteral("label")).toString()});
    }
    co_return result;
}

QCoro::Task<QJsonObject> CatalogService::saveCoupon(QByteArray form, std::optional<qint64> id)
{
    const HttpResponse response = co_await sendJson(
        id ? "PUT" : "POST", id ? idPath("catalog/coupons", *id) : QStringLiteral("catalog/coupons"),
        std::move(form));
    ensureStatus(response, {200, 201});
    QJsonObject saved = bodyObject(response);
    co_return saved;
}

QCoro::Task<> CatalogService::deleteCoupon(qint64 id)
{
    const HttpResponse response = co_await deleteResource(idPath("catalog/coupons", id));
    ensureStatus(response, {200});
}
