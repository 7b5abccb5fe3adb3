/*
 * Carries catalog reads and edits to the backend as coroutines over the request calls of
 * BaseService. A write builds a path, sends JSON or, when there is a picture, a multipart body,
 * and has the reply's status checked before anything is read from it. Saves return a record built
 * from the reply, while deletes and reorders return nothing. The catalog read differs in that its
 * body is parsed on a worker thread. No state is kept here between calls.
 */
#include "storefront/catalog/catalog_service.h"

#include <QCoroFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// For example, "catalog/items" and 7 give "catalog/items/7".
QString idPath(const char *prefix, qint64 id)
{
    return QString::fromLatin1(prefix) + QLatin1Char('/') + QString::number(id);
}

QJsonObject bodyObject(const HttpResponse &response)
{
    const QJsonValue json = response.requireJson();
    // toObject() on an array or a bare value gives an empty object, which would pass on as a
    // record without data, so other shapes stop here.
    if (!json.isObject()) {
        throw JsonParseError(QStringLiteral("Resposta sem objeto"));
    }
    return json.toObject();
}

QByteArray contentTypeOf(const QString &fileName, const QByteArray &bytes)
{
    // The content helps to decide where the file name alone does not settle the type.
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

// Multipart bodies go out by POST for new and existing records alike, so this field is what asks
// for an update.
void markUpdate(MultipartBody &body, bool update)
{
    if (update) {
        body.fields.append({QStringLiteral("_method"), QStringLiteral("PUT")});
    }
}

} // namespace

// The arguments are taken by value so that the coroutine owns them while it is suspended.
QCoro::Task<HttpResponse> CatalogService::sendJson(QByteArray verb, QString path, QByteArray body)
{
    co_return co_await send(std::move(verb), std::move(path), QUrlQuery(), std::move(body),
                            QByteArray("application/json"));
}

namespace {
// Result of one parse: either the catalog is set, or it is empty and error holds the text.
struct ParsedCatalog
{
    std::optional<Catalog> catalog;
    QString error;
};

// A large catalog takes a moment to read: it is read beside the interface's
// thread, so that the screen keeps drawing.
ParsedCatalog readCatalog(const QByteArray &body)
{
    ParsedCatalog parsed;
    try {
        // A parse failure leaves the worker as text, and getCatalog throws it again for its own
        // caller.
        parsed.catalog = Catalog::fromJson(body);
    } catch (const JsonParseError &error) {
        parsed.error = error.text();
    }
    return parsed;
}
} // namespace

QCoro::Task<Catalog> CatalogService::getCatalog()
{
    const HttpResponse response = co_await get(QStringLiteral("catalog"));
    ensureStatus(response, {200});
    // QtConcurrent::run keeps its own copy of the body for the task, so the byte view that the
    // parser takes stays valid until it ends.
    QFuture<ParsedCatalog> reading = QtConcurrent::run(readCatalog, response.body);
    ParsedCatalog parsed = co_await reading;
    // Failure is judged by the missing catalog, not by the text, which could be empty.
    if (!parsed.catalog) {
        throw JsonParseError(parsed.error);
    }
    Catalog catalog = std::move(*parsed.catalog);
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
    // The order of the array is the order asked for: ids 3, 1, 2 go out as [3, 1, 2].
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
    // Must follow the assignment of the fields, which would otherwise wipe out the added
    // "_method".
    markUpdate(body, update);
    body.files.append(filePart(QStringLiteral("image"), bytes, fileName));
    return body;
}

// The id chooses between create and update, the picture between JSON and multipart. With id 7 and
// a picture this is a POST to "catalog/items/7" with "_method" set to PUT; with no picture it is a
// plain PUT to the same path. Bytes without a file name, or a name without bytes, take the JSON
// way.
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
    // Only the status is sent, so the caller needs no other product data.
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
    // The ids are those of products within this one category, listed in their new order.
    form.add(QStringLiteral("category_id"), categoryId).add(QStringLiteral("ids"), list);
    const HttpResponse response =
        co_await sendJson("POST", QStringLiteral("catalog/items/reorder"), form.toJson());
    ensureStatus(response, {200});
}

// Gives nothing when no option has a pending picture, which tells saveOptionGroup to send JSON
// instead.
std::optional<MultipartBody> CatalogService::optionGroupMultipart(const CatalogOptionGroup &group,
                                                                  bool update)
{
    QList<MultipartFile> files;
    for (qsizetype i = 0; i < group.options.size(); ++i) {
        const CatalogOption &option = group.options.at(i);
        if (option.pendingImageBytes) {
            // The index is the option's place in the whole group, not among the pictures: if only
            // the third of three options has one, the part is "options[2][image]". Counting the
            // files instead would tie a picture to the wrong option. The fallback name also feeds
            // the content type lookup.
            files.append(filePart(QStringLiteral("options[%1][image]").arg(i), *option.pendingImageBytes,
                                  option.pendingImageName.value_or(QStringLiteral("foto.jpg"))));
        }
    }
    if (files.isEmpty()) {
        return std::nullopt;
    }
    MultipartBody body;
    // The fields cover the whole group, including options without a picture.
    body.fields = group.toJson().flatten();
    markUpdate(body, update);
    body.files = files;
    return body;
}

// A group without an id, such as a blank or duplicated one, is created; one with an id is updated
// at its own path.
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
        // The first toJson() builds the group's form, the second the form's bytes.
        response = co_await sendJson(group.id ? "PUT" : "POST", path, group.toJson().toJson());
    }
    ensureStatus(response, {200, 201});
    // Read from the reply rather than from the group passed in, so pending pictures are not
    // carried into the result.
    CatalogOptionGroup saved = CatalogOptionGroup::fromJson(bodyObject(response));
    co_return saved;
}

QCoro::Task<> CatalogService::deleteOptionGroup(qint64 id)
{
    const HttpResponse response = co_await deleteResource(idPath("catalog/option-groups", id));
    ensureStatus(response, {200});
}
